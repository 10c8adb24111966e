#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace mirel2d {

// printf-style text of at most 102,399 characters; empty when the scratch buffer cannot be had.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same into text; false, with text untouched, when the scratch buffer cannot be had.
bool formatTextList(const char* format, va_list arguments, std::string* text);

namespace utils {

// The C runtime's atof of the text kept to 255 characters and 7 digits after the first point;
// null gives 0.
double atof(const char* text);

// Writes the code point's UTF-8 bytes (one to four) and answers how many; surrogates and codes
// above U+10FFFF are not characters and write nothing.
size_t encodeUtf8(char32_t code, char (&bytes)[4]);

}  // namespace utils
}  // namespace mirel2d
