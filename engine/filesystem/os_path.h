#pragma once

#include <string>
#include <string_view>

namespace zubo::filesystem {

// The operating system's absolute form of an engine path: '/' separators, a relative path taken
// against the current folder.
std::string AbsoluteSystemPath(std::string_view enginePath);

// The engine form of a system path: '\' separators.
std::string EnginePath(std::string_view systemPath);

}  // namespace zubo::filesystem
