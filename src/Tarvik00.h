#pragma once

#include <string>

// Full path of the settings file: the running executable's path with the extension ".ini".
// Empty until the main window is first shown.
extern std::string IniFileName;
