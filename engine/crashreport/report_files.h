#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zubo::crashreport {

// The whole file, with a zero byte after it when asked; false (and data emptied) when it cannot be
// read. A file larger than limit is refused, so that no stray file fills the memory.
bool readFileToMemory(const std::string& path, std::vector<char>& data, bool addZero, size_t limit);
// The pieces of text between separators; two separators in a row, or one at either end, add no
// piece.
std::vector<std::string>& splitString(const std::string& text, const std::string& separator,
                                      std::vector<std::string>& pieces);
// Folder and file name at the path's last "/", else its last "\"; without either the whole path is
// the file name.
bool splitPath(const std::string& path, std::string& folder, std::string& fileName);

}  // namespace zubo::crashreport
