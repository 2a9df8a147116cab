/*
 * Generates environment lines from a shape and a seed, mixing ordinary variables with the odd
 * cases a Windows block can hold. SyntheticEnvironment owns one Random and passes it by reference
 * to the helpers, so the number and order of draws are part of the result: one draw more or less
 * changes the lines after it. New names are remembered so that later lines can repeat them in
 * another case. BlockBytes works on such a list afterwards and draws nothing.
 */
#include "SyntheticEnvironment.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace bench {
namespace {

// SplitMix64: a fixed, library-independent sequence (std distributions differ between
// implementations, which would change the block from one toolchain to another).
class Random {
public:
    // Seeds need no preparation, not even 0, because Next adds its constant before it mixes.
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        // Unsigned arithmetic wraps modulo 2^64, which the sequence relies on. The state moves by
        // a fixed step; the shifts and multiplications below mix a copy and leave the state alone.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform enough in [low, high] for test data.
    std::size_t Between(std::size_t low, std::size_t high) {
        // Both ends are included: Between(1, 4) adds a remainder of 0 to 3 to 1. low must not
        // exceed high, since the unsigned difference would wrap.
        return low + static_cast<std::size_t>(Next() % (high - low + 1));
    }
    // For p = 30 the remainders 0 to 29 give true; 0 gives false throughout and 100 true.
    bool Percent(unsigned p) { return Next() % 100 < p; }
    template <class Container>
    const auto& Pick(const Container& c) {
        // The container must not be empty, as size() - 1 would wrap. The result refers to the
        // element itself, so it is valid as long as that is.
        return c[Between(0, c.size() - 1)];
    }

private:
    std::uint64_t state_;
};

// Picked by index, so adding, removing or moving an entry changes the names a seed gives. The
// pieces are upper-case ASCII and not empty; FreshName relies on both.
constexpr std::array<std::string_view, 64> kNamePieces = {
    "PATH",       "TEMP",    "TMP",      "USER",   "PROGRAM", "FILES",     "COMMON",
    "APP",        "DATA",    "SYSTEM",   "ROOT",   "DRIVE",   "PROCESSOR", "ARCHITECTURE",
    "IDENTIFIER", "LEVEL",   "REVISION", "NUMBER", "OF",      "PROFILE",   "PUBLIC",
    "SESSION",    "NAME",    "COMPUTER", "LOGON",  "SERVER",  "DOMAIN",    "DIR",
    "CONFIG",     "CACHE",   "JAVA",     "PYTHON", "NODE",    "GO",        "CARGO",
    "MAVEN",      "GRADLE",  "ANT",      "VS",     "SDK",     "TOOLS",     "BIN",
    "LIB",        "INCLUDE", "OPT",      "PS",     "MODULE",  "WIN",       "ONE",
    "CLASS",      "VERSION", "BUILD",    "AGENT",  "PROXY",   "NO",        "EXT",
    "COM",        "SHELL",   "ROAMING",  "DRIVER", "MSYS",    "VCPKG",     "ORACLE",
    "PERL"};

// Names the common case variants gather on, as on a real Windows machine.
constexpr std::array<std::string_view, 16> kHotNames = {"Path",
                                                        "PATHEXT",
                                                        "TEMP",
                                                        "TMP",
                                                        "windir",
                                                        "PROMPT",
                                                        "SystemRoot",
                                                        "ProgramFiles",
                                                        "APPDATA",
                                                        "USERPROFILE",
                                                        "OneDrive",
                                                        "PSModulePath",
                                                        "ALLUSERSPROFILE",
                                                        "NUMBER_OF_PROCESSORS",
                                                        "COMPUTERNAME",
                                                        "USERNAME"};

// Some words hold characters of more than one byte, which is why values are shortened with CutTo.
// As with the name pieces, their order is part of the result.
constexpr std::array<std::string_view, 24> kValueWords = {"C:\\Program Files",
                                                          "C:\\Windows\\system32",
                                                          "\\bin",
                                                          "\\lib",
                                                          ";",
                                                          ":",
                                                          "/usr/local/bin",
                                                          "/opt/tools",
                                                          "%SystemRoot%",
                                                          "x86_64",
                                                          "Intel64 Family 6 Model 158",
                                                          "1",
                                                          "0x1F",
                                                          "true",
                                                          "off",
                                                          ".COM;.EXE;.BAT;.CMD",
                                                          "Jürgen Müller",
                                                          "C:\\Users\\Åsa",
                                                          "https://proxy.example:8080",
                                                          "utf-8",
                                                          " ",
                                                          "-",
                                                          "Ünïcödé 値",
                                                          "D:\\WORK\\src"};

// Prefixes (compared in upper case, so every case variant is covered) of names that glibc, ICU,
// Qt, fontconfig or a desktop session read: such a name would change what a child measures.
constexpr std::array<std::string_view, 28> kSteeringPrefixes = {
    "QT",         "QML",     "LC_",   "LANG",    "LD_",     "XDG",     "DBUS",
    "GTK",        "GDK",     "KDE",   "GNOME",   "GLIBC",   "MALLOC",  "ICU",
    "FONTCONFIG", "FC_",     "GCONV", "NLSPATH", "LOCPATH", "DESKTOP", "SESSION_MANAGER",
    "WAYLAND",    "DISPLAY", "HOME",  "TZ",      "TMPDIR",  "TERM",    "POSIXLY"};

// "TmpDir7" becomes "TMPDIR7" and matches TMPDIR, while "TMP_DIR" does not. The match is at the
// start alone, so "MY_HOME" passes. toupper needs an unsigned char, since a negative value would
// be undefined.
bool Steers(std::string_view name) {
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return std::any_of(kSteeringPrefixes.begin(), kSteeringPrefixes.end(),
                       [&](std::string_view p) { return upper.starts_with(p); });
}

// Cuts s to at most size bytes without splitting a UTF-8 character.
void CutTo(std::string& s, std::size_t size) {
    if (s.size() <= size) {
        return;
    }
    // s[size] is the first byte to go. If it is a continuation byte (10xxxxxx), the cut lies
    // inside a character and moves back to its start. Cutting "Jürgen" to 2 finds the second byte
    // of the ü there, moves to 1 and leaves "J". The early return above keeps the index within the
    // string.
    while (size > 0 && (static_cast<unsigned char>(s[size]) & 0xC0) == 0x80) {
        --size;
    }
    s.resize(size);
}

// Draws names until one passes Steers. A rejected name has used up its draws, so the next attempt
// differs.
std::string FreshName(Random& random, std::size_t maxLength) {
    for (;;) {
        const std::size_t pieces = random.Between(1, 4);
        // Of the ten styles 0 to 4 give upper case, 5 to 7 camel case and 8 and 9 lower case. JAVA
        // and BIN become "JAVA_BIN", "JavaBin" or "java_bin".
        const unsigned style = static_cast<unsigned>(random.Between(0, 9));
        std::string name;
        for (std::size_t i = 0; i < pieces; ++i) {
            std::string piece(random.Pick(kNamePieces));
            if (style >= 5) {  // CamelCase or lower_snake instead of UPPER_SNAKE
                std::transform(piece.begin() + 1, piece.end(), piece.begin() + 1,
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                if (style >= 8) {
                    piece[0] =
                        static_cast<char>(std::tolower(static_cast<unsigned char>(piece[0])));
                }
            }
            if (i > 0 && (style < 5 || style >= 8)) {
                name.push_back('_');
            }
            name += piece;
        }
        if (random.Percent(40)) {  // spreads the names over far more than the piece combinations
            name += std::to_string(random.Between(0, 9999));
        }
        // The cut comes after the number, so a long name can lose its digits again.
        CutTo(name, maxLength);
        // Pads with digits, as "GO" to "GO7". This follows the cut, so a maxLength below 3 still
        // gives names of 3 characters.
        while (name.size() < 3) {
            name.push_back(static_cast<char>('0' + random.Between(0, 9)));
        }
        // Tested on the finished name, because joining pieces can form a prefix that no single
        // piece has, as TMP and DIR do.
        if (!Steers(name)) {
            return name;
        }
    }
}

// Picks one of four forms with equal chance: upper case, lower case, a capital first letter, or a
// coin toss for each letter. The result may equal the name passed in, which then makes a plain
// duplicate name. The name must not be empty, since the third form writes to its first character.
std::string CaseVariant(Random& random, std::string name) {
    const auto change = [&](auto f) {
        std::transform(name.begin(), name.end(), name.begin(),
                       [&](unsigned char c) { return static_cast<char>(f(c)); });
    };
    switch (random.Between(0, 3)) {
        case 0:
            change([](unsigned char c) { return std::toupper(c); });
            break;
        case 1:
            change([](unsigned char c) { return std::tolower(c); });
            break;
        case 2:
            change([](unsigned char c) { return std::tolower(c); });
            name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
            break;
        default:
            change([&](unsigned char c) {
                return random.Percent(50) ? std::toupper(c) : std::tolower(c);
            });
            break;
    }
    return name;
}

std::string Value(Random& random, std::size_t maxLength) {
    // Empty values come from the 5 percent here and also from a drawn length of 0.
    const std::size_t length = random.Percent(5) ? 0 : random.Between(0, maxLength);
    std::string value;
    // Words are added until the length is reached, and the excess is cut. For a length of 5, "1",
    // "off" and "true" make "1offtrue", which becomes "1offt". Where the cut meets a longer
    // character, the value ends a byte or two short.
    while (value.size() < length) {
        value += random.Pick(kValueWords);
        if (random.Percent(30)) {
            value += std::to_string(random.Between(0, 99999));
        }
    }
    CutTo(value, length);
    return value;
}

// "=C:=C:\WORK", "=ExitCode=00000001", "=::=::\": the hidden per-drive lines of a Windows block.
std::string HiddenLine(Random& random, std::size_t maxValueLength) {
    // One line in ten is the fixed one, one in ten an exit code, and the other eight are drive
    // directories.
    switch (random.Between(0, 9)) {
        case 0:
            return "=::=::\\";
        case 1:
            // The offset keeps the number at eight digits, from 10000000 to 99999999.
            return "=ExitCode=" + std::to_string(10000000 + random.Between(0, 89999999));
        default: {
            // One drive's current directory.
            const std::string drive{static_cast<char>('A' + random.Between(0, 25)), ':'};
            std::string path = drive + "\\";
            // The path begins with three characters such as "C:\", so 3 is the least length. The
            // max keeps the range valid for a smaller maxValueLength, which the path then exceeds.
            const std::size_t length = random.Between(3, std::max<std::size_t>(maxValueLength, 3));
            while (path.size() < length) {
                path += random.Pick(kNamePieces);
                path += random.Percent(50) ? "\\" : "";
            }
            CutTo(path, length);
            return "=" + drive + "=" + path;
        }
    }
}

}  // namespace

std::vector<std::string> SyntheticEnvironment(const BlockShape& shape, std::uint64_t seed) {
    Random random(seed);
    std::vector<std::string> lines;
    std::vector<std::string> names;  // every name used so far, for case variants
    lines.reserve(shape.lines);
    for (std::size_t i = 0; i < shape.lines; ++i) {
        // One draw decides the kind: 15 percent hidden lines, 2 without "=", 5 repeated lines, 28
        // case variants and 50 new names. While there is nothing to repeat or vary, those kinds
        // fall through to the last branch, so the first line is never one of them.
        const std::size_t kind = random.Between(0, 99);
        if (kind < 15) {
            lines.push_back(HiddenLine(random, shape.maxValueLength));
        } else if (kind < 17) {
            // This name is not added to names, so no case variant is made from it.
            lines.push_back(FreshName(random, shape.maxNameLength));  // no "=" at all
        } else if (kind < 22 && !lines.empty()) {
            // The copy can be of any earlier kind, a hidden line or another copy included.
            lines.push_back(random.Pick(lines));  // an identical line
        } else if (kind < 50 && !names.empty()) {
            // One variant in five uses a common name, the others a name generated earlier.
            // Variants are not added to names, so each starts from a new name's own spelling.
            std::string base(random.Percent(20) ? std::string(random.Pick(kHotNames))
                                                : random.Pick(names));
            // The common names ignore the shape's limit until here: at 10, "NUMBER_OF_PROCESSORS"
            // becomes "NUMBER_OF_".
            CutTo(base, shape.maxNameLength);
            lines.push_back(CaseVariant(random, std::move(base)) + "=" +
                            Value(random, shape.maxValueLength));
        } else {
            // Stored before the line is built, so that later lines can draw it for a variant.
            names.push_back(FreshName(random, shape.maxNameLength));
            lines.push_back(names.back() + "=" + Value(random, shape.maxValueLength));
        }
    }
    return lines;
}

// Counts one byte per line beyond its text, as for a terminating null: "A=1" and "B=22" give 4 + 5
// = 9. An empty list gives 0, so no further null for the end of the block is included.
std::size_t BlockBytes(const std::vector<std::string>& lines) {
    std::size_t bytes = 0;
    for (const std::string& line : lines) {
        bytes += line.size() + 1;
    }
    return bytes;
}

}  // namespace bench
