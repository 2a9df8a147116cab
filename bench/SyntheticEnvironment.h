#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// Bounds of the lines a synthetic block holds.
struct BlockShape {
    std::size_t lines = 0;
    std::size_t maxNameLength = 30;   // names are 3..maxNameLength bytes
    std::size_t maxValueLength = 80;  // values are 0..maxValueLength bytes
};

// Environment lines in the mixture a busy Windows-style environment shows: NAME=VALUE lines,
// many case variants of the same names (Path / PATH / path), some identical lines, a good share
// of "=C:=C:\WORK"-style lines and a few lines without "=". The same shape and seed give the same
// lines on every run. No line is empty or holds "\n" or NUL, so the lines can go to sort(1) one
// per line and into a real environment. No name can steer the child programs the lines are
// handed to (QT_*, LC_*, LD_*, XDG_*, HOME and the like never occur).
std::vector<std::string> SyntheticEnvironment(const BlockShape& shape, std::uint64_t seed);

// Sum of the lines' bytes, their NUL terminators included.
std::size_t BlockBytes(const std::vector<std::string>& lines);

}  // namespace bench
