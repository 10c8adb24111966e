#pragma once

#include <cstddef>
#include <string>

namespace zubo::crashreport {

// The reporter's three encodings. Its tables keep the system code page, which is UTF-8 here, so the
// narrow conversions hand their text back unchanged and lose nothing; paths and lengths that the
// reporter counts in UTF-16 go through the wide forms. A byte that starts no valid UTF-8 sequence
// becomes U+FFFD, and an unpaired surrogate in wide text becomes U+FFFD in UTF-8.
std::string ansiToUtf8(const std::string& text);
std::string utf8ToAnsi(const std::string& text);
std::u16string ansiToWide(const std::string& text);
std::u16string utf8ToWide(const std::string& text);
std::string wideToAnsi(const std::u16string& text);
std::string wideToUtf8(const std::u16string& text);
// UTF-16 code units of the converted text; 0 for null.
size_t utf8WideLength(const char* text);

}  // namespace zubo::crashreport
