#pragma once

#include <string>

namespace zubo::win32 {

// UTF-8 to wide (UTF-16) text. Empty input gives empty output and true; on failure the
// output is left as it was and the result is false.
bool Utf8ToWide(const std::string& input, std::u16string& output);

}  // namespace zubo::win32
