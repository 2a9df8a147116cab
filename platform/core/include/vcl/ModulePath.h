#pragma once

#include <string>
#include <string_view>

namespace vcl {

// The full path of the running executable, symbolic links resolved, of any length. Throws
// vcl::Exception when the system cannot tell it.
std::string ModuleFileName();

// path with its file name's extension (from the last "." after the last path separator) replaced
// by ext, or ext appended when the file name has no ".". Separators are "/", and on Windows also
// "\" and ":"; a dot in a folder name never counts.
std::string ChangeFileExt(std::string_view path, std::string_view ext);

}  // namespace vcl
