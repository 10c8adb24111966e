#include "platform/win32/win32_text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/win32/win32_constants.h"

namespace winapi {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

const char* CharsetOf(UINT codePage) {
    switch (codePage) {
        case CP_ACP:
        case CP_GBK:
            return "GBK";
        case CP_UTF8:
            return "UTF-8";
        default:
            return nullptr;
    }
}

// How many input bytes, at a position iconv stopped at, one replacement stands for.
using ReplacedSpan = size_t (*)(const char* at, size_t left);

size_t OneByte(const char*, size_t) { return 1; }

// A surrogate pair is one code point.
size_t OneUtf16CodePoint(const char* at, size_t left) {
    const auto unit = [at](size_t index) {
        return static_cast<unsigned>(static_cast<unsigned char>(at[2 * index])) |
               (static_cast<unsigned>(static_cast<unsigned char>(at[2 * index + 1])) << 8);
    };
    if (left < 2) {
        return left;
    }
    const unsigned first = unit(0);
    if (first >= 0xD800 && first < 0xDC00 && left >= 4 && unit(1) >= 0xDC00 && unit(1) < 0xE000) {
        return 4;
    }
    return 2;
}

// The length its lead byte gives a sequence, or one byte where the text ends before it.
size_t OneUtf8Sequence(const char* at, size_t left) {
    const auto lead = static_cast<unsigned char>(*at);
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 1;
    return length <= left ? length : 1;
}

// Input bytes given to one iconv call: where a step of a chained conversion (UTF-16 to GBK goes
// through the library's own form) stops at a character, the library converts its window again up
// to that place, so a window bounds what each replaced character costs.
constexpr size_t kInputWindow = 256;

// One iconv conversion of the whole text through one converter; what does not convert (the input
// span `replacedSpan` gives at the place it stops) becomes the replacement, or, when strict,
// fails the whole conversion.
bool Convert(const char* from, const char* to, const char* input, size_t inputBytes, std::string* output, bool strict,
             const char* replacement, size_t replacementBytes, bool* replaced, ReplacedSpan replacedSpan = OneByte) {
    iconv_t handle = iconv_open(to, from);
    if (handle == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    output->clear();
    char* in = const_cast<char*>(input);
    size_t inLeft = inputBytes;
    std::vector<char> chunk(4 * kInputWindow);
    bool ok = true;
    while (inLeft > 0) {
        char* out = chunk.data();
        size_t outLeft = chunk.size();
        const size_t window = std::min(inLeft, kInputWindow);
        size_t windowLeft = window;
        const size_t result = iconv(handle, &in, &windowLeft, &out, &outLeft);
        const int error = errno;
        inLeft -= window - windowLeft;
        output->append(chunk.data(), chunk.size() - outLeft);
        // A sequence cut by the window's end is whole in the next one.
        if (result != static_cast<size_t>(-1) || error == E2BIG || (error == EINVAL && windowLeft < inLeft)) {
            continue;
        }
        if (strict) {
            ok = false;
            break;
        }
        // EILSEQ or EINVAL: replace what stopped the converter and go on.
        output->append(replacement, replacementBytes);
        if (replaced != nullptr) {
            *replaced = true;
        }
        const size_t span = std::max<size_t>(1, std::min(inLeft, replacedSpan(in, inLeft)));
        in += span;
        inLeft -= span;
        iconv(handle, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(handle);
    return ok;
}

size_t InputLength(const char* input, int32_t length) {
    return length < 0 ? std::strlen(input) + 1 : static_cast<size_t>(length);
}

size_t WideInputLength(const WCHAR* input, int32_t length) {
    if (length >= 0) {
        return static_cast<size_t>(length);
    }
    size_t count = 0;
    while (input[count] != 0) {
        ++count;
    }
    return count + 1;
}

}  // namespace

int32_t MultiByteToWideChar(UINT codePage, DWORD flags, const char* input, int32_t inputLength, WCHAR* output,
                            int32_t outputSize) {
    const char* charset = CharsetOf(codePage);
    if (charset == nullptr || input == nullptr || inputLength == 0 || outputSize < 0) {
        return 0;
    }
    const char replacement[2] = {static_cast<char>(kReplacement & 0xFF), static_cast<char>(kReplacement >> 8)};
    std::string utf16;
    if (!Convert(charset, "UTF-16LE", input, InputLength(input, inputLength), &utf16,
                 (flags & MB_ERR_INVALID_CHARS) != 0, replacement, sizeof(replacement), nullptr)) {
        return 0;
    }
    const int32_t units = static_cast<int32_t>(utf16.size() / 2);
    if (outputSize == 0) {
        return units;
    }
    if (output == nullptr || units > outputSize) {
        return 0;
    }
    for (int32_t i = 0; i < units; ++i) {
        output[i] = static_cast<WCHAR>(static_cast<unsigned char>(utf16[2 * i]) |
                                       (static_cast<unsigned char>(utf16[2 * i + 1]) << 8));
    }
    return units;
}

int32_t WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* input, int32_t inputLength, char* output,
                            int32_t outputSize, const char* defaultChar, BOOL* usedDefault) {
    const char* charset = CharsetOf(codePage);
    if (charset == nullptr || input == nullptr || inputLength == 0 || outputSize < 0) {
        return 0;
    }
    const size_t units = WideInputLength(input, inputLength);
    std::string wide(units * 2, '\0');
    for (size_t i = 0; i < units; ++i) {
        wide[2 * i] = static_cast<char>(input[i] & 0xFF);
        wide[2 * i + 1] = static_cast<char>(input[i] >> 8);
    }
    // A code point the code page lacks becomes one default char.
    std::string converted;
    bool replaced = false;
    const char fallback = defaultChar != nullptr ? *defaultChar : '?';
    if (!Convert("UTF-16LE", charset, wide.data(), wide.size(), &converted, false, &fallback, 1, &replaced,
                 OneUtf16CodePoint)) {
        return 0;
    }
    if (usedDefault != nullptr) {
        *usedDefault = replaced ? 1 : 0;
    }
    const int32_t bytes = static_cast<int32_t>(converted.size());
    if (outputSize == 0) {
        return bytes;
    }
    if (output == nullptr || bytes > outputSize) {
        return 0;
    }
    std::memcpy(output, converted.data(), converted.size());
    return bytes;
}

std::string AnsiToUtf8(std::string_view ansi) {
    std::string utf8;
    Convert("GBK", "UTF-8", ansi.data(), ansi.size(), &utf8, false, "?", 1, nullptr);
    return utf8;
}

std::string Utf8ToAnsi(std::string_view utf8) {
    // A character GBK lacks becomes a single '?'.
    std::string ansi;
    Convert("UTF-8", "GBK", utf8.data(), utf8.size(), &ansi, false, "?", 1, nullptr, OneUtf8Sequence);
    return ansi;
}

bool IsValidUtf8(std::string_view text) {
    std::string ignored;
    return Convert("UTF-8", "UTF-16LE", text.data(), text.size(), &ignored, true, nullptr, 0, nullptr);
}

}  // namespace winapi
