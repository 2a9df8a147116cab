#pragma once

#include <sys/types.h>

#include <string>

namespace bench {

// An X server of the benchmark's own: Xvfb on a display number it picks itself, one
// 1024x768x24 screen, no TCP and no window manager. Ready once constructed; ended and reaped
// when destroyed. Throws std::runtime_error when Xvfb cannot be started or never gets ready.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // The DISPLAY value, e.g. ":3".
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace bench
