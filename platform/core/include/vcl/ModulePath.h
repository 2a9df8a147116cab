#pragma once

#include <string>
#include <string_view>

namespace vcl {

// The full path of the running executable, symbolic links resolved, of any length. Throws
// vcl::Exception when the system cannot tell it.
std::string ModuleFileName();

// Makes ModuleFileName() answer path instead of asking the system; an empty path asks the system
// again. Tests hand in a folder of their own this way, so the settings file that lives beside
// the program lands there.
void SetModuleFileName(std::string path);

// path with its file name's extension (from the last "." after the last "/") replaced by ext, or
// ext appended when the file name has no "."; a dot in a folder name never counts.
std::string ChangeFileExt(std::string_view path, std::string_view ext);

}  // namespace vcl
