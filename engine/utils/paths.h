#pragma once

#include <string>
#include <string_view>

// Engine paths use '\' as separator; ToSystemPath is the one place a path is
// turned into the operating system's form.
namespace zubo::common {

// Null gives ""; drops one trailing separator when longer than one character.
std::string MakeBackslashPath(const char* text);
// Turns '/' into '\', then drops one trailing '\' when at least two characters.
std::string MakeBackslashPath(const std::string& text);
void AssignBackslashPath(std::string& path, std::string_view text);

std::string JoinPath(std::string_view base, std::string_view rel);
// path = JoinPath(path, rel)
void AppendPath(std::string& path, std::string_view rel);

std::string GetFileName(std::string_view path);
std::string GetParentPath(std::string_view path);
std::string GetRootName(std::string_view path);
std::string GetRootDirectory(std::string_view path);
bool HasRootDirectory(std::string_view path);
// True for "C:\..." and for paths that begin with '/' or '\' (the root of this platform).
bool IsAbsolutePath(std::string_view path);
// False when the path begins with a separator or a drive ("C:"); null is relative.
bool IsRelativePath(const char* path);

bool PathExists(std::string_view path);
bool CreateDirectories(std::string_view path);

std::string GetProgramFilePath();
std::string GetProgramDirectory();
// The current folder as at the first successful call, with '\' separators; null on failure.
const char* GetWorkingDirectory();

std::string ToSystemPath(std::string_view enginePath);

}  // namespace zubo::common
