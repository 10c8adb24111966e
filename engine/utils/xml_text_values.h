#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// How text documents turn element and attribute texts into values and back. Each reader
// stores the default when the text is null (a missing value) or does not convert, and answers
// whether the stored value came from the text.
namespace zubo::utils {

// "true" / "false" in any case; any other text keeps the default.
bool ReadBoolText(const char* text, bool* out, bool defaultValue);
// The leading decimal number, whatever follows; text without a number gives 0.
bool ReadFloatText(const char* text, float* out, float defaultValue);
// Base 10 with the 32-bit C library's rules: out-of-range text saturates, and for the unsigned
// form a leading minus sign wraps around.
bool ReadIntText(const char* text, int32_t* out, int32_t defaultValue);
bool ReadUIntText(const char* text, uint32_t* out, uint32_t defaultValue);
bool ReadStringText(const char* text, char* out, size_t size, const char* defaultValue);
bool ReadStringText(const char* text, std::string* out, const char* defaultValue);

// Copies at most size - 1 bytes and a terminating zero; a size of 0 writes nothing.
// Null text copies as "". False when nothing could be written.
bool CopyTextBounded(const char* text, char* out, size_t size);

bool EqualsIgnoreCaseAscii(const char* text, const char* word);

std::string FormatBoolText(bool value);
// Six decimals, as 1.500000.
std::string FormatFloatText(float value);
std::string FormatIntText(int32_t value);
std::string FormatUIntText(uint32_t value);

}  // namespace zubo::utils
