#pragma once

#include <string>
#include <string_view>

#include "platform/win32/win32_types.h"

// Code-page conversions. The ANSI code page (CP_ACP) is GBK (936).
namespace winapi {

// A length of -1 takes the text up to and with its terminating zero; an output size of 0
// asks for the size needed. Answers the code units written (or needed), 0 on failure.
// Without MB_ERR_INVALID_CHARS an invalid sequence becomes U+FFFD.
int32_t MultiByteToWideChar(UINT codePage, DWORD flags, const char* input, int32_t inputLength, WCHAR* output,
                            int32_t outputSize);
// A character the code page lacks becomes '?'.
int32_t WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* input, int32_t inputLength, char* output,
                            int32_t outputSize, const char* defaultChar, BOOL* usedDefault);

// The SDL2 boundary: GBK text to UTF-8 and back; what does not convert becomes '?'.
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);
bool IsValidUtf8(std::string_view text);

}  // namespace winapi
