#include "platform/win32/win32_text.h"

#include <iconv.h>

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

// One iconv conversion; a character that does not convert is replaced (or, when strict,
// fails the whole conversion).
bool Convert(const char* from, const char* to, const char* input, size_t inputBytes, std::string* output, bool strict,
             const char* replacement, size_t replacementBytes, bool* replaced) {
    iconv_t handle = iconv_open(to, from);
    if (handle == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    output->clear();
    char* in = const_cast<char*>(input);
    size_t inLeft = inputBytes;
    std::vector<char> chunk(256);
    bool ok = true;
    while (inLeft > 0) {
        char* out = chunk.data();
        size_t outLeft = chunk.size();
        const size_t result = iconv(handle, &in, &inLeft, &out, &outLeft);
        output->append(chunk.data(), chunk.size() - outLeft);
        if (result != static_cast<size_t>(-1)) {
            continue;
        }
        if (errno == E2BIG) {
            continue;
        }
        if (strict) {
            ok = false;
            break;
        }
        // EILSEQ or EINVAL: replace one input byte and go on.
        output->append(replacement, replacementBytes);
        if (replaced != nullptr) {
            *replaced = true;
        }
        ++in;
        --inLeft;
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
    // Code point by code point, so that one the code page lacks becomes one default char.
    std::string converted;
    bool replaced = false;
    const char fallback = defaultChar != nullptr ? *defaultChar : '?';
    size_t i = 0;
    while (i < units) {
        size_t take = 1;
        if (input[i] >= 0xD800 && input[i] < 0xDC00 && i + 1 < units && input[i + 1] >= 0xDC00 &&
            input[i + 1] < 0xE000) {
            take = 2;
        }
        char bytes[4];
        for (size_t k = 0; k < take; ++k) {
            bytes[2 * k] = static_cast<char>(input[i + k] & 0xFF);
            bytes[2 * k + 1] = static_cast<char>(input[i + k] >> 8);
        }
        std::string piece;
        if (Convert("UTF-16LE", charset, bytes, take * 2, &piece, true, nullptr, 0, nullptr)) {
            converted += piece;
        } else {
            converted += fallback;
            replaced = true;
        }
        i += take;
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
    // Character by character, so that one that GBK lacks becomes a single '?'.
    std::string ansi;
    size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        if (i + length > utf8.size()) {
            length = 1;
        }
        std::string piece;
        if (!Convert("UTF-8", "GBK", utf8.data() + i, length, &piece, true, nullptr, 0, nullptr)) {
            piece = "?";
        }
        ansi += piece;
        i += length;
    }
    return ansi;
}

bool IsValidUtf8(std::string_view text) {
    std::string ignored;
    return Convert("UTF-8", "UTF-16LE", text.data(), text.size(), &ignored, true, nullptr, 0, nullptr);
}

}  // namespace winapi
