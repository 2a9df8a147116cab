#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Golden files of the profile layer (tests/unit/ini), a temporary folder for its tests, and
// child processes that act as other users.
namespace tarvik_test {

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);

// The value of key as the program reads it: the file read whole, the value found through the
// 1024-byte buffer it reads with, the bytes copied over the length returned.
std::string ReadProfile(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view def);

// One value written as a save writes it, with a save's whole wait for other processes' locks.
bool WriteProfile(std::string_view section, std::string_view key, std::string_view value,
                  const std::string& file);

// A fresh folder under the system's temporary folder, removed with all it holds (immutable flags
// cleared first) when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Sets or clears the immutable flag (chattr +i). False when the file system or the process
// cannot (no CAP_LINUX_IMMUTABLE, or a file system without the flag).
bool SetImmutable(const std::filesystem::path& path, bool on);

// A user to act as: user and group ids, and the supplementary groups.
struct User {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
};

inline const User kNobody{65534, 65534, {}};

// Runs body in a child process, as user when one is given and this process is root (root may
// write any file, so refusals by permission need another user), else as this process; body's
// answer, or nullopt when the child could not become user or ended otherwise.
std::optional<bool> InChild(const std::optional<User>& user, const std::function<bool()>& body);

// Golden fields are tab-separated; "\\", "\t", "\r", "\n", "\0" and "\xHH" stand for bytes.
std::string Unescape(std::string_view field);

// One query of a read golden: the expected value, and Wine's own answer where it differs.
struct ReadRow {
    int line;
    std::string section, key, def, expected;
    std::optional<std::string> wine;
};

struct ReadCase {
    std::string name;
    std::filesystem::path file;
    std::vector<ReadRow> rows;
};

// One step of a write golden: 'W' a write, 'X' a write that must be refused, 'R' a read whose
// expected value is in value.
struct WriteOp {
    char kind;
    std::string section, key, value;
};

struct WriteCase {
    std::string name;
    std::optional<std::filesystem::path> input;  // none: the file does not exist at first
    std::vector<WriteOp> ops;
    std::filesystem::path expected;      // the file's bytes after the writes
    std::filesystem::path wineExpected;  // the file's bytes after the same writes through Wine
};

// Test names show the case's name, not its bytes.
void PrintTo(const ReadCase& c, std::ostream* os);
void PrintTo(const WriteCase& c, std::ostream* os);

// Every case under tests/unit/ini/read and tests/unit/ini/write, sorted by name.
std::vector<ReadCase> ReadCases();
std::vector<WriteCase> WriteCases();

}  // namespace tarvik_test
