#pragma once

#include <string>
#include <string_view>

namespace zubo::filesystem {

// The operating system's absolute form of an engine path: '/' separators, a relative path taken
// against the current folder.
std::string AbsoluteSystemPath(std::string_view enginePath);

// The engine form of a system path: '\' separators.
std::string EnginePath(std::string_view systemPath);
// Whether std::filesystem's lexically_normal would give the path back unchanged: no empty, "."
// or ".." part. Answers false in every doubtful case.
bool IsLexicallyNormal(std::string_view systemPath);

}  // namespace zubo::filesystem
