#pragma once

#include <cstddef>
#include <string>

namespace zubo::crashreport {

// The reporter's encodings. Its tables keep the system code page, which is UTF-8 here, so the narrow
// conversions hand their text back unchanged and lose nothing; paths stay the system's bytes.
std::string ansiToUtf8(const std::string& text);
std::string utf8ToAnsi(const std::string& text);
// UTF-16 code units of the text converted to UTF-16, where a byte that starts no valid UTF-8 sequence
// becomes one U+FFFD; 0 for null.
size_t utf8WideLength(const char* text);

}  // namespace zubo::crashreport
