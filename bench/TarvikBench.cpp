// Benchmarks of reading the environment into the main window's grid, against GNU sort -f on the
// same lines, of the program's peak memory with a large environment, and of its start-up against
// a minimal Qt program's. A summary of the figures and their goals follows the benchmark table.

#include "ChildProcess.h"
#include "MapWatcher.h"
#include "StartUpComparison.h"
#include "SyntheticEnvironment.h"
#include "Tarvik01.h"
#include "TemporaryFolder.h"
#include "VirtualDisplay.h"
#include "vcl/Collation.h"
#include "vcl/EnvironmentBlock.h"
#include "vcl/Graphics.h"
#include "vcl/TFont.h"
#include "vcl/TStringGrid.h"
#include "vcl/TStringList.h"

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#ifndef TARVIK_PROGRAM
#error "TARVIK_PROGRAM must name the Tarvik binary"
#endif
#ifndef MINIMAL_WINDOW_PROGRAM
#error "MINIMAL_WINDOW_PROGRAM must name the minimal Qt program"
#endif

namespace {

constexpr std::uint64_t kSeed = 0x54617276696B0001;  // any fixed value: the block never changes
constexpr std::size_t kSmall = 100'000;
constexpr std::size_t kLarge = 1'000'000;
constexpr std::size_t kTiny = 50;  // an everyday environment
constexpr int kRepetitions = 3;

// The block handed to the real program as its environment: shorter lines than the timed blocks'
// keep it, with its pointers, under the 6 MiB exec allows.
constexpr bench::BlockShape kMemoryShape{kSmall, 14, 36};
constexpr std::size_t kMaxExecBytes = 5 << 20;
constexpr rlim_t kStackLimit = rlim_t{64} << 20;  // a quarter of it, capped at 6 MiB, for exec
constexpr std::chrono::milliseconds kSettleQuiet{500};
constexpr std::chrono::milliseconds kSettleLimit{10'000};
constexpr std::chrono::seconds kShownFor{1};
constexpr std::chrono::seconds kWindowTimeout{20};

constexpr int kStartUpRounds = 40;
constexpr int kStartUpWarmUpRounds = 2;

// Goals.
constexpr double kFillGoalMs = 300;
constexpr double kScaleGoal = 15;
constexpr double kSortShare = 0.25;  // of sort -f's time, at 100,000 lines
constexpr double kMemoryGoalMB = 100;
constexpr double kMemoryGoalRatio = 3;  // to the bytes of the block as exec hands it over
constexpr double kStartUpGoal = 1.10;
constexpr double kPaintGoalMs = 1000.0 / 60 / 3;  // a third of a frame at 60 Hz

std::string ReadAndFillName(bool sorted, std::size_t lines) {
    return std::string("BM_ReadAndFill/") + (sorted ? "sorted/" : "block/") + std::to_string(lines);
}
std::string SortName(std::size_t lines) {
    return "BM_SortF/" + std::to_string(lines);
}
std::string OtherCodesetName(bool sorted, std::size_t lines) {
    return std::string("BM_ListLatin1/") + (sorted ? "sorted/" : "block/") + std::to_string(lines);
}
const char* const kPeakRssName = "BM_PeakRss/100000";
const char* const kShownPeakRssName = "BM_PeakRssShown/100000";
const char* const kFirstSortName = "BM_FirstSort/50";

// The grid painted whole, a screenful of rows of everyday values, of which one or all are
// replaced by values of 128 KiB, the most a value can be, of one kind of text.
constexpr int kPaintedRows = 40;
constexpr std::size_t kLongValueBytes = 128 * 1024 - 16;
struct LongValue {
    const char* name;
    const char* description;
    const char* start;  // the value begins with this, then unit follows to kLongValueBytes
    const char* unit;
};
constexpr LongValue kLongValues[] = {
    {"latin", "Latin", "", "/usr/local/bin:"},
    {"hebrew", "Hebrew words", "", "\u05E9\u05DC\u05D5\u05DD "},
    {"mixed", "Hebrew, Latin and numbers", "", "PATH \u05E9\u05DC\u05D5\u05DD 123 "},
    {"marks", "letters and format marks", "", "a\u200B\u05D1\u200F"},
    {"zero-width", "a letter, then characters of no width", "a", "\u034F"},
};
constexpr int kLongRowCounts[] = {1, kPaintedRows};

std::string PaintName(const LongValue* value, int longRows) {
    return std::string("BM_PaintGrid/") + (value ? value->name : "everyday") + "/" +
           std::to_string(value ? longRows : 0);
}
// Where the start-up is measured, and against what.
struct StartUpSetting {
    const char* name;
    const char* description;
    bool withWindowManager;     // which maps a window only after framing it: both wait for that
    const char* minimalLayout;  // the yardstick's argument: what its window lays out, if anything
    bool firstStarts;           // no settings file beside the program, as at its first start
    bool isGoal;
};
constexpr StartUpSetting kStartUpSettings[] = {
    {"desktop-table",
     "on Xvfb with openbox, against a QMainWindow with the program's menu bar and a two-column "
     "table of the environment",
     true, "--table", false, true},
    {"desktop-table-first",
     "on Xvfb with openbox, against the same, each a first start without a settings file", true,
     "--table", true, false},
    {"desktop-menu", "on Xvfb with openbox, against a QMainWindow with a one-menu menu bar", true,
     "--menu", false, false},
    {"desktop", "on Xvfb with openbox, against an empty QMainWindow", true, nullptr, false, false},
    {"bare", "on Xvfb without a window manager, against an empty QMainWindow", false, nullptr,
     false, false},
};

std::string StartUpName(const StartUpSetting& setting) {
    return std::string("BM_StartUp/") + setting.name + "/" + std::to_string(kStartUpRounds);
}

// Built once, so every benchmark of a size sees the very same lines.
const std::vector<std::string>& Lines(std::size_t count) {
    static std::map<std::size_t, std::vector<std::string>> blocks;
    auto [at, fresh] = blocks.try_emplace(count);
    if (fresh) {
        at->second = bench::SyntheticEnvironment({count, 30, 80}, kSeed);
    }
    return at->second;
}

void BM_ReadAndFill(benchmark::State& state, std::size_t count, bool sorted) {
    try {
        const vcl::EnvironmentBlock block = vcl::EnvironmentBlock::FromStrings(Lines(count));
        TMainWindow window([&block] { return block; });
        window.ListSorted = sorted;
        for (auto _ : state) {
            // Each pass starts from an empty grid, as the program's first fill does, so the rows
            // are inserted and every cell is written rather than found unchanged.
            state.PauseTiming();
            window.StringGrid->SetRowCount(2);
            state.ResumeTiming();
            window.ReadEnvironment();
            window.FillGrid();
        }
        if (window.StringGrid->RowCount() != static_cast<int>(count) + 1) {
            state.SkipWithError("the grid does not hold one row per line");
        }
        state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

// The values of the painted rows: the everyday environment's, the first longRows of them
// replaced by long (none when long is null).
std::vector<std::string> PaintedRowValues(const LongValue* long_, int longRows) {
    std::vector<std::string> rows;
    for (int row = 0; row < kPaintedRows; ++row) {
        if (long_ == nullptr || row >= longRows) {
            const std::string& line = Lines(kTiny)[std::size_t(row) % kTiny];
            rows.push_back(line.substr(line.find('=') + 1));
            continue;
        }
        std::string value = long_->start;
        const std::string unit = long_->unit;
        while (value.size() + unit.size() <= kLongValueBytes) {
            value += unit;
        }
        rows.push_back(value);
    }
    return rows;
}

// A grid as the main window sets it up, in the default font, 1000 x 700 pixels, rendered into
// an image: every cell in view is drawn.
void BM_PaintGrid(benchmark::State& state, const LongValue* long_, int longRows) {
    vcl::TStringGrid grid;
    grid.SetColCount(2);
    grid.SetRowCount(kPaintedRows + 1);
    grid.setFont(vcl::ToQFont(vcl::TFont()));
    grid.SetDefaultRowHeight(17);
    grid.resize(1000, 700);
    grid.SetColWidths(0, 120);
    grid.SetColWidths(1, 1000 - 120 - grid.GridLineWidth());
    const std::vector<std::string> rows = PaintedRowValues(long_, longRows);
    for (int row = 0; row < kPaintedRows; ++row) {
        grid.SetCells(0, row + 1, std::string(1, 'V').append(std::to_string(row)));
        grid.SetCells(1, row + 1, rows[std::size_t(row)]);
    }
    QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        grid.render(&image);
    }
    benchmark::DoNotOptimize(image.constBits());
}

// The list's share of a fill where the rank table does not apply: a collator of ISO-8859-1 text
// (whose bytes above 0x7F are letters), so that every comparison goes through ICU. The list is
// reloaded and every row's value looked up, as a fill does.
void BM_ListLatin1(benchmark::State& state, std::size_t count, bool sorted) {
    try {
        const vcl::Collator collator("de_DE.ISO-8859-1");
        const vcl::EnvironmentBlock block = vcl::EnvironmentBlock::FromStrings(Lines(count));
        vcl::TStringList list(collator);
        for (auto _ : state) {
            list.Clear();
            list.SetSorted(sorted);
            list.AddStrings(block.Strings());
            for (int i = 0; i < list.Count(); ++i) {
                benchmark::DoNotOptimize(list.ValueForNameOf(i));
            }
        }
        state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

// The locale the collator follows, and the variable that names it (none when none is set).
struct UserCollationLocale {
    std::string name = "C";
    const char* variable = nullptr;
};

UserCollationLocale UserLocale() {
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return {value, variable};
        }
    }
    return {};
}

// What the collation costs a start with an everyday environment: the user's collator opened
// afresh, the lines sorted and every row's value looked up.
void BM_FirstSort(benchmark::State& state) {
    const std::vector<std::string>& lines = Lines(kTiny);
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    for (auto _ : state) {
        const vcl::Collator collator(UserLocale().name);
        vcl::TStringList list(collator);
        list.SetSorted(true);
        list.AddStrings(views);
        for (int i = 0; i < list.Count(); ++i) {
            benchmark::DoNotOptimize(list.ValueForNameOf(i));
        }
    }
}

// The lines, one per line, in a file that goes when this does.
class LinesFile {
public:
    explicit LinesFile(const std::vector<std::string>& lines) {
        const char* dir = std::getenv("TMPDIR");
        path_ = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/tarvik-bench-XXXXXX";
        const int fd = mkstemp(path_.data());
        if (fd < 0) {
            throw std::runtime_error("mkstemp: " + std::string(std::strerror(errno)));
        }
        std::FILE* file = fdopen(fd, "w");
        bool ok = file != nullptr;
        for (const std::string& line : lines) {
            ok = ok && std::fwrite(line.data(), 1, line.size(), file) == line.size() &&
                 std::fputc('\n', file) != EOF;
        }
        ok = file != nullptr ? std::fclose(file) == 0 && ok : (close(fd), false);
        if (!ok) {
            unlink(path_.c_str());
            throw std::runtime_error("cannot write " + path_);
        }
    }
    ~LinesFile() { unlink(path_.c_str()); }
    LinesFile(const LinesFile&) = delete;
    LinesFile& operator=(const LinesFile&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

bool Succeeded(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// sort inherits this process's environment, so it collates in the same locale as the list.
void BM_SortF(benchmark::State& state, std::size_t count) {
    try {
        const LinesFile file(Lines(count));
        const bench::ChildCommand command{
            "sort", {"sort", "-f", file.Path(), "-o", "/dev/null"}, nullptr, true, false};
        for (auto _ : state) {
            const int status = bench::Reap(bench::Spawn(command));
            if (!Succeeded(status)) {
                state.SkipWithError(("sort -f: " + bench::DescribeStatus(status)).c_str());
                break;
            }
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

// Peak RSS of the real program started with exactly environment, in KiB. It runs from a copy in
// a folder of its own, where the settings file it saves when terminated goes. With a watcher the
// program is shown as a user starts it: on the watcher's display, with that DISPLAY and the
// folder as HOME after environment, and the peak is read once its window has been mapped for a
// second.
bench::PeakMemory ProgramPeak(std::vector<std::string> environment,
                              bench::MapWatcher* watcher = nullptr,
                              const std::string& display = {}) {
    const bench::TemporaryFolder folder("tarvik-memory");
    const std::string program = (folder.Path() / "Tarvik").string();
    std::filesystem::copy_file(TARVIK_PROGRAM, program);
    if (watcher != nullptr) {
        environment.push_back("DISPLAY=" + display);
        environment.push_back("HOME=" + folder.Path().string());
    }
    const auto start = bench::MapWatcher::Clock::now();
    const pid_t pid = bench::Spawn({program, {program}, &environment, false, true});
    bench::PeakMemory peak;
    try {
        if (watcher != nullptr) {
            watcher->AwaitMapOf(pid, start + kWindowTimeout);
            std::this_thread::sleep_for(kShownFor);
        }
        peak = bench::AwaitPeakMemory(pid, kSettleQuiet, kSettleLimit);
    } catch (...) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        throw;
    }
    const int status = bench::Terminate(pid);
    if (!bench::EndedByTermination(status)) {
        throw std::runtime_error("the program ended by itself: " + bench::DescribeStatus(status));
    }
    return peak;
}

double KiBToMB(long kib) {
    return static_cast<double>(kib) * 1024.0 / 1e6;
}

void BM_PeakRss(benchmark::State& state) {
    try {
        const std::string platform = "QT_QPA_PLATFORM=offscreen";
        std::vector<std::string> full = bench::SyntheticEnvironment(kMemoryShape, kSeed + 1);
        full.push_back(platform);
        const std::vector<std::string> empty{platform};
        // What exec copies: the strings, their pointers and the program's path as argv[0].
        const std::size_t execBytes = bench::BlockBytes(full) + sizeof(char*) * (full.size() + 3) +
                                      std::strlen(TARVIK_PROGRAM) + 1;
        if (execBytes > kMaxExecBytes) {
            state.SkipWithError("the memory block is too large to hand to exec");
            return;
        }
        const bench::RaisedStackLimit stack(kStackLimit);
        bench::PeakMemory none;
        bench::PeakMemory with;
        for (auto _ : state) {
            none = ProgramPeak(empty);
            with = ProgramPeak(full);
        }
        state.counters["empty_MB"] = KiBToMB(none.hwmKiB);
        state.counters["block_MB"] = KiBToMB(with.hwmKiB);
        state.counters["diff_MB"] = KiBToMB(with.hwmKiB - none.hwmKiB);
        state.counters["exec_MB"] = static_cast<double>(execBytes) / 1e6;
        state.counters["strings_MB"] = static_cast<double>(bench::BlockBytes(full)) / 1e6;
        state.counters["settled"] = none.settled && with.settled ? 1 : 0;
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

// The same as a user measures it: the program shown for a second on an X display of its own,
// with two variables against the same two after the 100,000 lines. The block's bytes are what
// the lines add to what exec copies: their strings and pointers.
void BM_PeakRssShown(benchmark::State& state) {
    try {
        const std::vector<std::string> lines = bench::SyntheticEnvironment(kMemoryShape, kSeed + 1);
        const std::size_t blockBytes = bench::BlockBytes(lines) + sizeof(char*) * lines.size();
        const bench::RaisedStackLimit stack(kStackLimit);
        const bench::VirtualDisplay display;
        bench::MapWatcher watcher(display.Name());
        bench::PeakMemory two;
        bench::PeakMemory with;
        for (auto _ : state) {
            two = ProgramPeak({}, &watcher, display.Name());
            with = ProgramPeak(lines, &watcher, display.Name());
        }
        state.counters["two_MB"] = KiBToMB(two.hwmKiB);
        state.counters["block_MB"] = KiBToMB(with.hwmKiB);
        state.counters["diff_MB"] = KiBToMB(with.hwmKiB - two.hwmKiB);
        state.counters["lines_MB"] = static_cast<double>(blockBytes) / 1e6;
        state.counters["settled"] = two.settled && with.settled ? 1 : 0;
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

// Medians of the time from spawn to the first mapped main window, the real program's and the
// minimal Qt program's, started alternately in one run.
void BM_StartUp(benchmark::State& state, const StartUpSetting& setting) {
    try {
        bench::StartUpTimes times;
        std::vector<std::string> minimalArguments;
        if (setting.minimalLayout != nullptr) {
            minimalArguments.push_back(setting.minimalLayout);
        }
        for (auto _ : state) {
            times = bench::CompareStartUp({TARVIK_PROGRAM, MINIMAL_WINDOW_PROGRAM, kStartUpRounds,
                                           kStartUpWarmUpRounds, setting.withWindowManager,
                                           minimalArguments, setting.firstStarts});
        }
        const double program = bench::Median(times.programMs);
        const double minimal = bench::Median(times.minimalMs);
        state.counters["tarvik_ms"] = program;
        state.counters["minimal_ms"] = minimal;
        state.counters["ratio"] = program / minimal;
        // The quartiles say how much the starts of each varied.
        state.counters["tarvik_q1"] = bench::Quantile(times.programMs, 0.25);
        state.counters["tarvik_q3"] = bench::Quantile(times.programMs, 0.75);
        state.counters["minimal_q1"] = bench::Quantile(times.minimalMs, 0.25);
        state.counters["minimal_q3"] = bench::Quantile(times.minimalMs, 0.75);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

// A benchmark timed by the clock on the wall and repeated, with only its repetitions' aggregates
// shown.
void Repeated(benchmark::internal::Benchmark* benchmark,
              benchmark::TimeUnit unit = benchmark::kMillisecond) {
    benchmark->Unit(unit)->UseRealTime()->Repetitions(kRepetitions)->DisplayAggregatesOnly(true);
}

// A benchmark that repeats what it measures itself (peaks of processes, series of starts): run
// once.
void Once(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

void RegisterAll() {
    for (std::size_t lines : {kSmall, kLarge}) {
        for (bool sorted : {true, false}) {
            Repeated(benchmark::RegisterBenchmark(ReadAndFillName(sorted, lines).c_str(),
                                                  BM_ReadAndFill, lines, sorted));
        }
        for (bool sorted : {true, false}) {
            Repeated(benchmark::RegisterBenchmark(OtherCodesetName(sorted, lines).c_str(),
                                                  BM_ListLatin1, lines, sorted));
        }
        Repeated(benchmark::RegisterBenchmark(SortName(lines).c_str(), BM_SortF, lines));
    }
    const auto registerPaint = [](const LongValue* value, int longRows) {
        Repeated(benchmark::RegisterBenchmark(PaintName(value, longRows).c_str(), BM_PaintGrid,
                                              value, longRows));
    };
    registerPaint(nullptr, 0);
    for (const LongValue& value : kLongValues) {
        for (int longRows : kLongRowCounts) {
            registerPaint(&value, longRows);
        }
    }
    Repeated(benchmark::RegisterBenchmark(kFirstSortName, BM_FirstSort), benchmark::kMicrosecond);
    Once(benchmark::RegisterBenchmark(kPeakRssName, BM_PeakRss));
    Once(benchmark::RegisterBenchmark(kShownPeakRssName, BM_PeakRssShown));
    for (const StartUpSetting& setting : kStartUpSettings) {
        Once(benchmark::RegisterBenchmark(StartUpName(setting).c_str(), BM_StartUp, setting));
    }
}

// The console table, plus what the summary needs: the median time of each benchmark (the only
// repetition's when there is one) and its counters.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.error_occurred) {
                errors_[name] = run.error_message;
            } else if (run.run_type == Run::RT_Iteration ||
                       (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")) {
                results_[name] = {run.GetAdjustedRealTime(), run.counters};
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints the summary; returns the exit code: 1 when a benchmark failed.
    int PrintSummary() const;

private:
    class GoalPrinter;
    void PrintFillTimes(GoalPrinter& out) const;
    void PrintScale(GoalPrinter& out) const;
    void PrintSortComparison(GoalPrinter& out) const;
    void PrintOtherCodeset(GoalPrinter& out) const;
    void PrintMemory(GoalPrinter& out) const;
    void PrintPaint(GoalPrinter& out) const;
    void PrintShownMemory(GoalPrinter& out) const;
    void PrintStartUp(GoalPrinter& out, const StartUpSetting& setting) const;
    int PrintFailures() const;
    struct Result {
        double time = 0;  // in the unit the benchmark is registered with
        benchmark::UserCounters counters;
    };

    std::optional<double> Median(const std::string& name) const {
        const auto found = results_.find(name);
        return found == results_.end() ? std::nullopt : std::optional(found->second.time);
    }
    std::optional<double> Counter(const std::string& name, const std::string& counter) const {
        const auto found = results_.find(name);
        if (found == results_.end()) {
            return std::nullopt;
        }
        const auto value = found->second.counters.find(counter);
        return value == found->second.counters.end() ? std::nullopt
                                                     : std::optional(value->second.value);
    }

    std::map<std::string, Result> results_;
    std::map<std::string, std::string> errors_;
};

std::string CollationLocale() {
    const UserCollationLocale locale = UserLocale();
    return locale.variable ? locale.name + " (from " + locale.variable + ")"
                           : "C (none of LC_ALL, LC_COLLATE, LANG set)";
}

// Summary lines: a figure, or a figure with its goal and whether it was met. A missing figure
// (its benchmark filtered out or failed) reads "not measured".
class SummaryReporter::GoalPrinter {
public:
    void Figure(const std::string& what, std::optional<double> figure, const char* unit,
                int decimals = 1) {
        std::printf("  %-50s %14s\n", what.c_str(), Format(figure, unit, decimals).c_str());
    }
    void Goal(const std::string& what, std::optional<double> figure, const char* unit,
              const char* goal, std::optional<bool> met, int decimals = 1) {
        const char* verdict = !met ? "not measured" : *met ? "met" : "NOT MET";
        std::printf("  %-50s %14s   %-30s %s\n", what.c_str(),
                    Format(figure, unit, decimals).c_str(), goal, verdict);
        ++(!met ? unknown_ : *met ? met_ : missed_);
    }
    void Totals() const {
        std::printf("  Goals met: %d, missed: %d, not measured: %d\n", met_, missed_, unknown_);
    }

private:
    static std::string Format(std::optional<double> figure, const char* unit, int decimals) {
        char text[64] = "not measured";
        if (figure) {
            std::snprintf(text, sizeof text, "%.*f %s", decimals, *figure, unit);
        }
        return text;
    }

    int met_ = 0;
    int missed_ = 0;
    int unknown_ = 0;
};

// test(*a, *b), or nothing when a figure is missing.
template <class F>
auto Test(std::optional<double> a, std::optional<double> b, F test)
    -> std::optional<decltype(test(0.0, 0.0))> {
    if (!a || !b) {
        return std::nullopt;
    }
    return test(*a, *b);
}

std::string OrderName(bool sorted) {
    return sorted ? "sorted" : "block order";
}

// " (q1 to q3 ms)", or nothing when they were not measured.
std::string Quartiles(std::optional<double> q1, std::optional<double> q3) {
    if (!q1 || !q3) {
        return {};
    }
    char text[64];
    std::snprintf(text, sizeof text, " (%.1f to %.1f)", *q1, *q3);
    return text;
}

void SummaryReporter::PrintFillTimes(GoalPrinter& out) const {
    for (bool sorted : {true, false}) {
        const auto ms = Median(ReadAndFillName(sorted, kSmall));
        out.Goal("ReadEnvironment+FillGrid, 100000 lines, " + OrderName(sorted), ms, "ms",
                 "goal < 300 ms", Test(ms, ms, [](double a, double) { return a < kFillGoalMs; }));
    }
}

void SummaryReporter::PrintScale(GoalPrinter& out) const {
    for (bool sorted : {true, false}) {
        const auto small = Median(ReadAndFillName(sorted, kSmall));
        const auto large = Median(ReadAndFillName(sorted, kLarge));
        out.Figure("ReadEnvironment+FillGrid, 1000000 lines, " + OrderName(sorted), large, "ms");
        const auto ratio = Test(large, small, [](double l, double s) { return l / s; });
        out.Goal("  time ratio to 100000 lines", ratio, "x", "goal <= 15",
                 Test(ratio, ratio, [](double r, double) { return r <= kScaleGoal; }));
    }
}

// At 100,000 lines each order is held against sort -f; at a million lines only shown beside it.
void SummaryReporter::PrintSortComparison(GoalPrinter& out) const {
    for (std::size_t lines : {kSmall, kLarge}) {
        const auto sortMs = Median(SortName(lines));
        out.Figure("sort -f, " + std::to_string(lines) + " lines", sortMs, "ms");
        for (bool sorted : {true, false}) {
            const std::string what = "  ReadEnvironment+FillGrid, " + OrderName(sorted);
            const auto fillMs = Median(ReadAndFillName(sorted, lines));
            if (lines != kSmall) {
                out.Figure(what, fillMs, "ms");
                continue;
            }
            out.Goal(what, fillMs, "ms", "goal: <= a quarter of sort -f",
                     Test(fillMs, sortMs, [](double a, double b) { return a <= b * kSortShare; }));
        }
    }
}

void SummaryReporter::PrintOtherCodeset(GoalPrinter& out) const {
    for (std::size_t lines : {kSmall, kLarge}) {
        for (bool sorted : {true, false}) {
            out.Figure("List alone, ISO-8859-1 collator, " + std::to_string(lines) + " lines, " +
                           OrderName(sorted),
                       Median(OtherCodesetName(sorted, lines)), "ms");
        }
    }
}

// The block's bytes are what exec copies into the program: the strings, their pointers and the
// program's path; the strings alone are shown beside them.
void SummaryReporter::PrintMemory(GoalPrinter& out) const {
    const auto counter = [&](const char* name) { return Counter(kPeakRssName, name); };
    const auto diff = counter("diff_MB");
    const auto exec = counter("exec_MB");
    const auto strings = counter("strings_MB");
    const auto settled = counter("settled");
    std::printf("  Peak RSS (VmHWM) of the real program, started with posix_spawn%s:\n",
                settled && *settled == 0 ? " (not settled within the time limit)" : "");
    out.Figure("  empty environment (QT_QPA_PLATFORM only)", counter("empty_MB"), "MB");
    out.Figure("  100000-line environment", counter("block_MB"), "MB");
    out.Goal("  difference", diff, "MB", "goal <= 100 MB",
             Test(diff, diff, [](double d, double) { return d <= kMemoryGoalMB; }));
    out.Figure("  the block as exec hands it over (strings, pointers)", exec, "MB", 2);
    out.Figure("  its strings alone", strings, "MB", 2);
    const auto ratio = Test(diff, exec, [](double d, double e) { return d / e; });
    out.Goal("  difference to the block's bytes", ratio, "x", "goal <= 3 x",
             Test(ratio, ratio, [](double r, double) { return r <= kMemoryGoalRatio; }), 2);
    out.Figure("  difference to its strings' bytes",
               Test(diff, strings, [](double d, double b) { return d / b; }), "x", 2);
}

// One value of 128 KiB among everyday ones may cost a paint no more than a third of a frame
// at 60 Hz over the everyday grid's; a screenful of them is shown beside it.
void SummaryReporter::PrintPaint(GoalPrinter& out) const {
    const auto everyday = Median(PaintName(nullptr, 0));
    std::printf("  Grid paint, %d rows of 1000 x 700 pixels in view:\n", kPaintedRows);
    out.Figure("  everyday values (the 50-line environment)", everyday, "ms", 2);
    for (const LongValue& value : kLongValues) {
        const std::string kind = std::string(" of 128 KiB, ") + value.description;
        const auto one = Median(PaintName(&value, 1));
        const auto added = Test(one, everyday, [](double o, double e) { return o - e; });
        out.Goal("  one value" + kind + ", added", added, "ms", "goal <= 5.6 ms",
                 Test(added, added, [](double a, double) { return a <= kPaintGoalMs; }), 2);
        out.Figure("  every value" + kind, Median(PaintName(&value, kPaintedRows)), "ms", 2);
    }
}

void SummaryReporter::PrintShownMemory(GoalPrinter& out) const {
    const auto counter = [&](const char* name) { return Counter(kShownPeakRssName, name); };
    const auto diff = counter("diff_MB");
    const auto lines = counter("lines_MB");
    const auto settled = counter("settled");
    std::printf("  Peak RSS (VmHWM) of the real program shown for a second on Xvfb%s:\n",
                settled && *settled == 0 ? " (not settled within the time limit)" : "");
    out.Figure("  two variables (DISPLAY, HOME)", counter("two_MB"), "MB");
    out.Figure("  the same after 100000 lines", counter("block_MB"), "MB");
    out.Figure("  difference", diff, "MB");
    out.Figure("  the lines as exec hands them over (strings, pointers)", lines, "MB", 2);
    const auto ratio = Test(diff, lines, [](double d, double b) { return d / b; });
    out.Goal("  difference to the lines' bytes", ratio, "x", "goal <= 3 x",
             Test(ratio, ratio, [](double r, double) { return r <= kMemoryGoalRatio; }), 2);
}

void SummaryReporter::PrintStartUp(GoalPrinter& out, const StartUpSetting& setting) const {
    const std::string name = StartUpName(setting);
    const auto counter = [&](const char* what) { return Counter(name, what); };
    const auto program = counter("tarvik_ms");
    const auto minimal = counter("minimal_ms");
    const auto ratio = Test(program, minimal, [](double p, double m) { return p / m; });
    std::printf(
        "  Start-up to the first mapped main window %s, median (quartiles) of %d starts "
        "each:\n",
        setting.description, kStartUpRounds);
    const auto spread = [&](const char* q1, const char* q3) {
        return Quartiles(counter(q1), counter(q3));
    };
    out.Figure("  yardstick, minimal Qt 6 program" + spread("minimal_q1", "minimal_q3"), minimal,
               "ms");
    out.Figure("  the real program" + spread("tarvik_q1", "tarvik_q3"), program, "ms");
    if (setting.isGoal) {
        out.Goal("  ratio", ratio, "x", "goal <= 1.10 x",
                 Test(ratio, ratio, [](double r, double) { return r <= kStartUpGoal; }), 2);
    } else {
        out.Figure("  ratio", ratio, "x", 2);
    }
}

int SummaryReporter::PrintFailures() const {
    for (const auto& [name, message] : errors_) {
        std::printf("  FAILED %s: %s\n", name.c_str(), message.c_str());
    }
    return errors_.empty() ? 0 : 1;
}

int SummaryReporter::PrintSummary() const {
    std::printf(
        "\nSummary (real time, median of %d repetitions; locale of the list and of sort: %s%s)\n",
        kRepetitions, CollationLocale().c_str(),
        vcl::Collator::UserDefault().UsesIcu() ? ", ICU collation" : ", ASCII fallback");
    GoalPrinter out;
    PrintFillTimes(out);
    PrintScale(out);
    PrintSortComparison(out);
    PrintOtherCodeset(out);
    out.Figure("Fresh collator, " + std::to_string(kTiny) + " lines sorted and looked up",
               Median(kFirstSortName), "us");
    PrintMemory(out);
    PrintShownMemory(out);
    PrintPaint(out);
    for (const StartUpSetting& setting : kStartUpSettings) {
        PrintStartUp(out, setting);
    }
    out.Totals();
    return PrintFailures();
}

}  // namespace

int main(int argc, char** argv) {
    // Line by line, so the table and the summary interleave with Qt's messages as they happen.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    RegisterAll();
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fflush(stdout);
    return reporter.PrintSummary();
}
