#pragma once

#include <sys/types.h>

#include <string>

namespace bench {

// An X server of the benchmark's own: Xvfb on a display number it picks itself, one
// 1024x768x24 screen, no TCP, and a window manager (openbox) only when asked for, as a desktop
// has one. Ready once constructed, the window manager included; both ended and reaped when
// destroyed. Throws std::runtime_error when either cannot be started or never gets ready.
class VirtualDisplay {
public:
    explicit VirtualDisplay(bool withWindowManager = false);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // The DISPLAY value, e.g. ":3".
    const std::string& Name() const { return name_; }

private:
    void StartWindowManager();

    pid_t pid_ = -1;
    pid_t windowManager_ = -1;
    std::string name_;
};

}  // namespace bench
