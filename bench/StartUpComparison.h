#pragma once

#include <string>
#include <vector>

namespace bench {

// What CompareStartUp starts, and how often.
struct StartUpPlan {
    std::string program;             // the real binary
    std::string minimal;             // the minimal Qt program it is measured against
    int rounds = 40;                 // measured starts of each
    int warmUpRounds = 2;            // starts of each made first and not counted
    bool withWindowManager = false;  // openbox on the X server, as on a desktop
    std::vector<std::string> minimalArguments = {};  // after its own name
    // The settings file that the program writes beside itself at every close is removed before
    // each of its starts, so that each is a first start; otherwise each start after the first
    // reads the one the start before wrote.
    bool firstStarts = false;
};

// Milliseconds from spawning a program to the map of its main window, one figure per round.
struct StartUpTimes {
    std::vector<double> programMs;
    std::vector<double> minimalMs;
};

// The title both programs give their main window.
extern const char* const kMainWindowTitle;

// Starts the two programs in turn, each first every other round, on an X server of its own
// (with a window manager when the plan says so), and times each start from spawn to the MapNotify
// of its main window. Each runs from a copy in a temporary folder (so nothing a program writes
// beside itself outlives the run), with the same environment of 50 lines, the same empty HOME and
// XDG_RUNTIME_DIR and the same working folder, all removed at the end, and is ended with SIGTERM
// once its window is mapped. Throws std::runtime_error when a program does not start, shows no
// window within 20 s, titles it otherwise, or ends by itself.
StartUpTimes CompareStartUp(const StartUpPlan& plan);

// The middle value (the mean of the two middle ones for an even count); NaN when there is none.
double Median(std::vector<double> values);

// The value below which fraction (0 to 1) of values lie, the nearest rank; NaN when there is none.
double Quantile(std::vector<double> values, double fraction);

}  // namespace bench
