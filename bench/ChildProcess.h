#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace bench {

// How a child is started. args[0] is the child's own name.
struct ChildCommand {
    std::string program;  // a path, or a name searched in PATH when searchPath is set
    std::vector<std::string> args;
    const std::vector<std::string>* environment = nullptr;  // exactly these; null: this process's
    bool searchPath = false;
    bool quiet = false;                 // stdout and stderr to /dev/null
    std::string workingDirectory = {};  // empty: this process's
};

// Starts the child with posix_spawn(p), no shell involved. Throws std::runtime_error on failure.
pid_t Spawn(const ChildCommand& command);

// Waits for the child to end and returns its wait status.
int Reap(pid_t pid);

// Sends SIGTERM and reaps the child; returns its wait status.
int Terminate(pid_t pid);

// Whether a wait status is that of a child ended by Terminate: killed by SIGTERM, or exit code 0
// from a program that closes itself when asked so (Tarvik, which saves its settings first).
bool EndedByTermination(int status);

// "exit code 0", "killed by signal 15" and the like.
std::string DescribeStatus(int status);

struct PeakMemory {
    long hwmKiB = 0;       // VmHWM when last read
    bool settled = false;  // false: limit passed while the child was still busy
};

// Reads /proc/PID until neither VmHWM nor the child's CPU time has changed for quiet, or limit
// has passed. Throws std::runtime_error when the child ends first.
PeakMemory AwaitPeakMemory(pid_t pid, std::chrono::milliseconds quiet,
                           std::chrono::milliseconds limit);

// Raises the soft RLIMIT_STACK (within the hard limit) while it lives, for the children started
// meanwhile: Linux lets exec take an environment of up to a quarter of it, at most 6 MiB.
class RaisedStackLimit {
public:
    explicit RaisedStackLimit(rlim_t bytes);
    ~RaisedStackLimit();
    RaisedStackLimit(const RaisedStackLimit&) = delete;
    RaisedStackLimit& operator=(const RaisedStackLimit&) = delete;

private:
    rlimit saved_{};
    bool changed_ = false;
};

}  // namespace bench
