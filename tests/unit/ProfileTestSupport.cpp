/*
 * Turns golden lists into test cases, and gives the profile tests raw file access, temporary
 * folders and child processes. A list is found by its extension, read whole, split into lines,
 * split at tabs and unescaped field by field; its fields are then taken by position. ReadBytes
 * throws when it cannot open a file, so an unreadable list is not mistaken for an empty one.
 * InChild answers through an exit status, so what its body changes in memory does not reach the
 * caller.
 */
#include "ProfileTestSupport.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "vcl/PrivateProfile.h"

namespace tarvik_test {
namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    std::ostringstream bytes;
    // Inserting an empty file's buffer sets failbit on bytes, not on in; str() still gives the
    // empty string.
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings a failed open or a late write error into the check; left to the
    // destructor, the error would be lost.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

std::string ReadProfile(const fs::path& file, std::string_view section, std::string_view key,
                        std::string_view def) {
    std::array<char, 1024> buffer{};
    const std::size_t n =
        vcl::GetProfileStringFrom(vcl::ReadProfileFile(file.string()), section, key, def, buffer);
    if (buffer[n] != '\0') {
        throw std::logic_error("GetProfileStringFrom left its text unterminated");
    }
    // Built from the length, not up to the first NUL, so a NUL inside the value would show in a
    // comparison.
    return std::string(buffer.data(), n);
}

bool WriteProfile(std::string_view section, std::string_view key, std::string_view value,
                  const std::string& file) {
    // A local of its own, so every call starts with the full wait.
    std::chrono::steady_clock::duration lockWait = vcl::kProfileWriteWait;
    return vcl::WritePrivateProfileString(section, key, value, file, lockWait);
}

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "tarvik-ini-XXXXXX").string();
    // mkdtemp replaces the six X in place, so pattern must be a writable string and holds the real
    // name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code error;
    // An immutable folder refuses the removal of its entries, so its own flag goes first.
    SetImmutable(path_, false);
    for (const auto& entry : fs::recursive_directory_iterator(path_, error)) {
        // SetImmutable opens through links, so following one could change a file outside this
        // folder.
        if (!entry.is_symlink()) {
            SetImmutable(entry.path(), false);
        }
    }
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(path_, error);
}

bool SetImmutable(const fs::path& path, bool on) {
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; read-only access also
    // lets folders be opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Only the one bit changes; the flags just read are written back with it, so the file's
        // other attributes survive.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

std::optional<bool> InChild(const std::optional<User>& user, const std::function<bool()>& body) {
    const pid_t pid = ::fork();
    // Both ways out of this branch use _exit, so the child runs no destructors or exit handlers
    // copied from the parent; a TempFolder living in the caller is not removed by the child.
    // Status 0 means true, 1 false, and 3 that the change of user failed.
    if (pid == 0) {
        // Groups, then group id, then user id: once the user id is no longer root, the process may
        // not change the other two.
        if (user && ::geteuid() == 0 &&
            (::setgroups(user->groups.size(), user->groups.data()) != 0 ||
             ::setresgid(user->gid, user->gid, user->gid) != 0 ||
             ::setresuid(user->uid, user->uid, user->uid) != 0)) {
            ::_exit(3);
        }
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    // A child killed by a signal has no exit status, and one above 1 is not an answer from body,
    // so both give nullopt rather than false.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) > 1) {
        return std::nullopt;
    }
    return WEXITSTATUS(status) == 0;
}

std::string Unescape(std::string_view field) {
    std::string bytes;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (field[i] != '\\' || i + 1 == field.size()) {
            bytes.push_back(field[i]);
            continue;
        }
        switch (const char c = field[++i]) {
            case 't':
                bytes.push_back('\t');
                break;
            case 'r':
                bytes.push_back('\r');
                break;
            case 'n':
                bytes.push_back('\n');
                break;
            // One digit only, not octal: "\012" gives a NUL followed by the characters 1 and 2.
            case '0':
                bytes.push_back('\0');
                break;
            case 'x':
                bytes.push_back(
                    static_cast<char>(std::stoi(std::string(field.substr(i + 1, 2)), nullptr, 16)));
                // Steps over the two digits: in "\x41b", i moves from the x to the 1, and the loop
                // goes on with b. Without digits, stoi throws.
                i += 2;
                break;
            default:
                // Any other character stands for itself, which is how a doubled backslash becomes
                // one.
                bytes.push_back(c);
        }
    }
    return bytes;
}

namespace {

const fs::path& DataFolder() {
    static const fs::path folder = TARVIK_INI_TESTDATA;
    return folder;
}

// Empty fields count: "a", tab, tab, "b" gives three fields, a final tab adds an empty one, and an
// empty line gives one empty field.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
        fields.push_back(line.substr(start, tab - start));
    }
    fields.push_back(line.substr(start));
    return fields;
}

// The non-comment lines of a golden list, split into unescaped fields, with their line numbers.
std::vector<std::pair<int, std::vector<std::string>>> Rows(const fs::path& file) {
    std::vector<std::pair<int, std::vector<std::string>>> rows;
    std::istringstream in(ReadBytes(file));
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before the skip, so comments and blank lines keep the numbers in step with the
        // file.
        ++number;
        // Tested before unescaping, so a first field that starts with # can be written as "\#".
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // Split first, unescape second: an escaped tab is then part of its field and not a
        // separator.
        std::vector<std::string> fields = Fields(line);
        for (std::string& field : fields) {
            field = Unescape(field);
        }
        rows.emplace_back(number, std::move(fields));
    }
    return rows;
}

std::vector<fs::path> CaseFiles(const fs::path& folder, const char* extension) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == extension) {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting keeps the order of the cases the same from run to
    // run.
    std::ranges::sort(files);
    return files;
}

const std::string kWinePrefix = "wine:";

}  // namespace

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<ReadCase> ReadCases() {
    std::vector<ReadCase> cases;
    for (const fs::path& list : CaseFiles(DataFolder() / "read", ".expected")) {
        ReadCase c{list.stem().string(), fs::path(list).replace_extension(".ini"), {}};
        for (auto& [line, f] : Rows(list)) {
            // The columns are section, key, default and expected value. at() throws on a row that
            // is too short, so a malformed list cannot pass for a valid query.
            ReadRow row{line, f.at(0), f.at(1), f.at(2), f.at(3), std::nullopt};
            if (f.size() > 4 && f[4].starts_with(kWinePrefix)) {
                // "wine:5" gives "5", and a bare "wine:" gives an empty answer, which is not the
                // same as nullopt. A fifth field without the prefix is ignored.
                row.wine = f[4].substr(kWinePrefix.size());
            }
            c.rows.push_back(std::move(row));
        }
        cases.push_back(std::move(c));
    }
    return cases;
}

std::vector<WriteCase> WriteCases() {
    std::vector<WriteCase> cases;
    for (const fs::path& opsFile : CaseFiles(DataFolder() / "write", ".ops")) {
        WriteCase c;
        c.name = opsFile.stem().string();
        const fs::path input = fs::path(opsFile).replace_extension(".ini");
        if (fs::exists(input)) {
            c.input = input;
        }
        for (auto& [line, f] : Rows(opsFile)) {
            // The kind is the first character of the first column. All four columns must be there,
            // though the last three may be empty.
            c.ops.push_back({f.at(0).at(0), f.at(1), f.at(2), f.at(3)});
        }
        c.expected = fs::path(opsFile).replace_extension(".expected");
        c.wineExpected = fs::path(opsFile).replace_extension(".wine");
        cases.push_back(std::move(c));
    }
    return cases;
}

}  // namespace tarvik_test
