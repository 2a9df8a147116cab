// Saves the thirteen settings values over and over, in the order the program's close writes
// them, until it is killed. Round n writes n into every number, "Font n" as the face name and
// n's parity into every truth value; it goes on from the round that Position/Left holds.
// Usage: ini_save_loop FILE [ROUNDS]   (without ROUNDS: forever)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "vcl/IniFiles.h"

namespace {

void SaveRound(vcl::TIniFile& ini, int n) {
    ini.WriteInteger("Position", "Left", n);
    ini.WriteInteger("Position", "Top", n);
    ini.WriteInteger("Position", "Width", n);
    ini.WriteInteger("Position", "Height", n);
    ini.WriteInteger("Position", "ColSplit", n);
    ini.WriteString("Font", "Name", "Font " + std::to_string(n));
    ini.WriteInteger("Font", "Size", n);
    ini.WriteInteger("Font", "Color", n);
    ini.WriteBool("Font", "Bold", n % 2 != 0);
    ini.WriteBool("Font", "Italic", n % 2 != 0);
    ini.WriteBool("Options", "Toolbar", n % 2 != 0);
    ini.WriteBool("Options", "Hints", n % 2 != 0);
    ini.WriteBool("Options", "Sorted", n % 2 != 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [ROUNDS]\n", argv[0]);
        return 2;
    }
    vcl::TIniFile ini(argv[1]);
    const long rounds = argc > 2 ? std::atol(argv[2]) : 0;
    const int first = ini.ReadInteger("Position", "Left", 0) + 1;
    for (long done = 0; rounds == 0 || done < rounds; ++done) {
        SaveRound(ini, first + static_cast<int>(done));
    }
    return 0;
}
