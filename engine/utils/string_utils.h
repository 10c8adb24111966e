#pragma once

#include <string>
#include <string_view>
#include <vector>

// Case rules follow the process's global locale.
namespace zubo::common {

// Keeps empty pieces; false (with an empty list) for empty text, null or non-ASCII delimiters.
bool SplitString(std::string_view text, const char* delimiters, std::vector<std::string>& output);

void StringToLower(char* text);
std::string ToLowerCopy(std::string_view text);

// Whether a begins / ends with b.
bool IStartsWith(std::string_view a, std::string_view b);
bool IEndsWith(std::string_view a, std::string_view b);
bool StartsWith(std::string_view a, std::string_view b);
bool EndsWith(std::string_view a, std::string_view b);

void TrimString(std::string& text);
// An empty search text leaves the text as it is.
std::string ReplaceAll(std::string_view text, std::string_view search, std::string_view replacement);

}  // namespace zubo::common
