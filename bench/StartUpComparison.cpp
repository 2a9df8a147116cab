#include "StartUpComparison.h"

#include "ChildProcess.h"
#include "MapWatcher.h"
#include "SyntheticEnvironment.h"
#include "TemporaryFolder.h"
#include "VirtualDisplay.h"

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace bench {

// The extern declaration in the header gives this const pointer external linkage; without it the
// name would be local to this source.
const char* const kMainWindowTitle = "Display DOS Environment variables";

namespace {

namespace fs = std::filesystem;

// Counts the fixed lines as well as the synthetic ones.
constexpr std::size_t kEnvironmentLines = 50;
constexpr std::uint64_t kEnvironmentSeed = 0x54617276696B0002;
constexpr std::chrono::seconds kWindowTimeout{20};

// The folders the children share: copies of the programs, HOME, XDG_RUNTIME_DIR and the working
// folder, all inside one temporary folder.
struct Sandbox {
    // Must stay the first member: the paths below are initialized from it, in order of
    // declaration.
    TemporaryFolder root{"tarvik-startup"};
    fs::path bin = root.Path() / "bin";
    fs::path home = root.Path() / "home";
    fs::path runtime = root.Path() / "runtime";
    fs::path work = root.Path() / "work";

    Sandbox() {
        for (const fs::path& dir : {bin, home, runtime, work}) {
            fs::create_directory(dir);
        }
        fs::permissions(runtime, fs::perms::owner_all);  // what Qt asks of XDG_RUNTIME_DIR
    }

    // The copy keeps its file name, so the two programs need different ones: copy_file throws when
    // the target exists.
    std::string Copy(const std::string& program) const {
        const fs::path copy = bin / fs::path(program).filename();
        fs::copy_file(program, copy);
        return copy.string();
    }
};

// A session's usual variables first, so that the synthetic lines that follow cannot override
// them (the first of equal names wins), then synthetic lines up to kEnvironmentLines. The locale
// variables are this process's, so both programs collate as the benchmarks above do.
std::vector<std::string> ChildEnvironment(const std::string& display, const Sandbox& sandbox) {
    std::vector<std::string> lines = {
        "DISPLAY=" + display,
        "HOME=" + sandbox.home.string(),
        "XDG_RUNTIME_DIR=" + sandbox.runtime.string(),
        "PWD=" + sandbox.work.string(),
        // No session bus, and none to be started on demand.
        "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (sandbox.runtime / "bus").string(),
        "QT_QPA_PLATFORM=xcb",
        "PATH=/usr/local/bin:/usr/bin:/bin",
        "SHELL=/bin/sh",
        "USER=tarvik",
        "LOGNAME=tarvik",
    };
    // A variable that is not set is left out, not passed on as empty.
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        if (const char* value = std::getenv(variable)) {
            lines.push_back(std::string(variable) + "=" + value);
        }
    }
    // The subtraction is unsigned and relies on the lines so far being fewer than 50. There are 10
    // fixed ones and up to 3 for the locale, which leaves 37 to 40.
    const std::vector<std::string> filler =
        SyntheticEnvironment({kEnvironmentLines - lines.size(), 20, 60}, kEnvironmentSeed);
    lines.insert(lines.end(), filler.begin(), filler.end());
    return lines;
}

// Spawns the program, waits for its window and ends it; returns the milliseconds to the map.
double MillisecondsToWindow(MapWatcher& watcher, const std::string& program,
                            const std::vector<std::string>& arguments,
                            const std::vector<std::string>& environment, const fs::path& work) {
    std::vector<std::string> args = {program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    const ChildCommand command{.program = program,
                               .args = args,
                               .environment = &environment,
                               .quiet = true,
                               .workingDirectory = work.string()};
    // Read before Spawn, so the figure includes the cost of spawning. It is the clock that stamps
    // the map, which makes the two times comparable.
    const auto start = MapWatcher::Clock::now();
    const pid_t pid = Spawn(command);
    MapWatcher::Map map;
    try {
        map = watcher.AwaitMapOf(pid, start + kWindowTimeout);
    } catch (...) {
        // SIGKILL cannot be caught or ignored, so Reap does not wait for a stuck program. A child
        // that has already ended still has to be reaped here.
        kill(pid, SIGKILL);
        Reap(pid);
        throw;
    }
    // The title is read while the program lives, since its window goes with it. The checks wait
    // until Terminate has reaped the child, so that their exceptions leave no process behind.
    const std::string title = watcher.Title(map.window);
    const int status = Terminate(pid);
    if (title != kMainWindowTitle) {
        throw std::runtime_error(program + " showed a window titled \"" + title + "\"");
    }
    if (!EndedByTermination(status)) {
        throw std::runtime_error(program + " ended by itself: " + DescribeStatus(status));
    }
    return std::chrono::duration<double, std::milli>(map.at - start).count();
}

}  // namespace

StartUpTimes CompareStartUp(const StartUpPlan& plan) {
    const Sandbox sandbox;
    const std::string program = sandbox.Copy(plan.program);
    const std::string minimal = sandbox.Copy(plan.minimal);
    const VirtualDisplay display(plan.withWindowManager);
    const std::vector<std::string> environment = ChildEnvironment(display.Name(), sandbox);
    MapWatcher watcher(display.Name());
    StartUpTimes times;
    // Beside the program, named as it is with the extension .ini.
    const fs::path settings = fs::path(program).replace_extension(".ini");
    const auto time = [&](const std::string& path) {
        const std::vector<std::string> none;
        if (plan.firstStarts && path == program) {
            fs::remove(settings);
        }
        return MillisecondsToWindow(watcher, path, path == minimal ? plan.minimalArguments : none,
                                    environment, sandbox.work);
    };
    for (int round = 0; round < plan.warmUpRounds + plan.rounds; ++round) {
        // Each goes first every other round, so neither always finds the caches the other warmed.
        double programMs = 0;
        double minimalMs = 0;
        if (round % 2 == 0) {
            programMs = time(program);
            minimalMs = time(minimal);
        } else {
            minimalMs = time(minimal);
            programMs = time(program);
        }
        if (round >= plan.warmUpRounds) {
            times.programMs.push_back(programMs);
            times.minimalMs.push_back(minimalMs);
        }
    }
    return times;
}

// Takes a copy because nth_element reorders it. For {4, 1, 3, 2} the middle is index 2, which
// receives 3; the part before it then holds 1 and 2, and the result is (3 + 2) / 2 = 2.5.
double Median(std::vector<double> values) {
    if (values.empty()) {
        return std::nan("");
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 != 0) {
        return *middle;
    }
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

// For 10 values and a fraction of 0.75 the rank is 7.5 rounded up to 8, which is index 7. The
// clamp lets a fraction of 0 give the smallest value instead of an index below the first.
double Quantile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return std::nan("");
    }
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * double(values.size())));
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(
                                         std::clamp<std::size_t>(rank, 1, values.size()) - 1);
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

}  // namespace bench
