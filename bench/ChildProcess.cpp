/*
 * Starts child processes with posix_spawn, collects their wait statuses and samples their memory
 * and CPU time from /proc. A pid returned by Spawn goes to Reap or Terminate, which block until
 * the child has ended. AwaitPeakMemory polls a child in between and leaves it running when it
 * returns, so the caller still has to end it. RaisedStackLimit stands apart: it changes a limit of
 * this process, which children inherit when they are started.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace bench {
namespace {

// The pointers lead into the given strings, so that vector must outlive the result and stay
// unchanged. The exec family wants a null after the last pointer, hence the one extra place.
std::vector<char*> Pointers(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (const std::string& s : strings) {
        pointers.push_back(const_cast<char*>(s.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

// The error number is a parameter because posix_spawn returns its error instead of setting errno.
[[noreturn]] void Fail(const std::string& what, int error) {
    throw std::runtime_error(what + ": " + std::strerror(error));
}

// The value of a "Key:   123 kB" line of /proc/PID/status; -1 when missing.
long StatusKiB(pid_t pid, const std::string& key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(key)) {
            // stol skips the blanks and stops at the unit: "VmHWM:   5120 kB" gives 5120.
            return std::stol(line.substr(key.size()));
        }
    }
    return -1;
}

// utime + stime of /proc/PID/stat, in clock ticks; -1 when unreadable.
long long CpuTicks(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The last ')' counts, since the name may hold parentheses too: in "7 (a) b) S 1" the fields
    // start at S.
    const std::size_t close = stat.rfind(')');  // the command name may hold spaces
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    long long utime = 0;
    long long stime = 0;
    // After the name: state is field 3, utime 14, stime 15.
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14) {
            utime = std::stoll(field);
        } else if (n == 15) {
            stime = std::stoll(field);
        }
    }
    return utime + stime;
}

}  // namespace

pid_t Spawn(const ChildCommand& command) {
    std::vector<char*> argv = Pointers(command.args);
    std::vector<char*> envp;
    if (command.environment != nullptr) {
        envp = Pointers(*command.environment);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The order matters: stderr is made a copy of stdout after stdout leads to /dev/null. The
    // other way round it would keep the old stdout.
    if (command.quiet) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    if (!command.workingDirectory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, command.workingDirectory.c_str());
    }
    char** env = command.environment != nullptr ? envp.data() : environ;
    pid_t pid = 0;
    const int error =
        command.searchPath
            ? posix_spawnp(&pid, command.program.c_str(), &actions, nullptr, argv.data(), env)
            : posix_spawn(&pid, command.program.c_str(), &actions, nullptr, argv.data(), env);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Fail("cannot start " + command.program, error);
    }
    return pid;
}

int Reap(pid_t pid) {
    int status = 0;
    // A signal caught by this process can interrupt the wait, which then has to be started again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            Fail("waitpid", errno);
        }
    }
    return status;
}

// pid must not have been reaped yet. A child that has already ended keeps its pid until then, so
// the signal does nothing and Reap returns the status it ended with.
int Terminate(pid_t pid) {
    kill(pid, SIGTERM);
    return Reap(pid);
}

bool EndedByTermination(int status) {
    return (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) ||
           (WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

std::string DescribeStatus(int status) {
    if (WIFEXITED(status)) {
        return "exit code " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        return "killed by signal " + std::to_string(WTERMSIG(status));
    }
    return "wait status " + std::to_string(status);
}

PeakMemory AwaitPeakMemory(pid_t pid, std::chrono::milliseconds quiet,
                           std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point lastChange = start;
    PeakMemory peak;
    // Neither -1 here nor the 0 in peak matches a first reading of a running child, so the first
    // pass counts as a change.
    long long ticks = -1;
    for (;;) {
        int status = 0;
        // WNOHANG gives 0 while the child runs. When it gives the pid, the child is reaped here,
        // and the caller must not reap it again after the exception.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            throw std::runtime_error("the program ended before it settled: " +
                                     DescribeStatus(status));
        }
        const long hwm = StatusKiB(pid, "VmHWM:");
        const long long nowTicks = CpuTicks(pid);
        const Clock::time_point now = Clock::now();
        // CPU time is compared as well because a child can be busy without raising its peak. A
        // missing VmHWM reads as -1 and does not count as settled.
        if (hwm != peak.hwmKiB || nowTicks != ticks) {
            peak.hwmKiB = hwm;
            ticks = nowTicks;
            lastChange = now;
        } else if (hwm > 0 && now - lastChange >= quiet) {
            peak.settled = true;
            return peak;
        }
        if (now - start >= limit) {
            return peak;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// With a soft limit of 8 MiB, bytes of 24 MiB and a hard limit of 16 MiB, the soft limit becomes
// 16 MiB. A soft limit that is unlimited or high enough stays, and changed_ stays false.
RaisedStackLimit::RaisedStackLimit(rlim_t bytes) {
    if (getrlimit(RLIMIT_STACK, &saved_) != 0) {
        Fail("getrlimit", errno);
    }
    rlimit raised = saved_;
    if (raised.rlim_cur != RLIM_INFINITY && raised.rlim_cur < bytes) {
        raised.rlim_cur =
            raised.rlim_max == RLIM_INFINITY ? bytes : std::min(bytes, raised.rlim_max);
        if (setrlimit(RLIMIT_STACK, &raised) != 0) {
            Fail("setrlimit", errno);
        }
        changed_ = true;
    }
}

RaisedStackLimit::~RaisedStackLimit() {
    if (changed_) {
        setrlimit(RLIMIT_STACK, &saved_);
    }
}

}  // namespace bench
