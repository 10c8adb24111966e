/*
 * Turns Base64 text into bytes through a 256-entry table built at compile time. The public
 * function allocates the buffer and keeps ownership until decoding succeeds; the inner decoder
 * fills it, three bytes for every four characters, and rejects an incomplete ending.
 */
#include "engine/mirel2d/mirel/base/base64.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/mirel2d/mirel/base/log.h"

namespace mirel2d {
namespace {

constexpr int8_t kNotInAlphabet = -1;

struct Alphabet {
    int8_t values[256];
    constexpr Alphabet() : values() {
        for (int8_t& value : values) {
            value = kNotInAlphabet;
        }
        const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int8_t i = 0; i < 64; ++i) {
            // 'A' maps to 0, 'a' to 26, '0' to 52 and '/' to 63; the other entries keep -1.
            values[static_cast<unsigned char>(letters[i])] = i;
        }
    }
};
constexpr Alphabet kAlphabet;

// Answers false on an incomplete final group.
bool Decode(const unsigned char* in, unsigned int inLength, unsigned char* out, unsigned int& outLength) {
    uint32_t group = 0;
    int characters = 0;
    bool padded = false;
    outLength = 0;
    for (unsigned int i = 0; i < inLength; ++i) {
        if (in[i] == '=') {
            padded = true;
            break;
        }
        const int8_t value = kAlphabet.values[in[i]];
        if (value == kNotInAlphabet) {
            continue;
        }
        // Each character adds 6 bits, so four fill 24. "TWFu" gives 19, 22, 5 and 46, which make
        // the bytes 77, 97 and 110, "Man".
        group = (group << 6) | static_cast<uint32_t>(value);
        if (++characters == 4) {
            out[outLength++] = static_cast<unsigned char>(group >> 16);
            out[outLength++] = static_cast<unsigned char>(group >> 8);
            out[outLength++] = static_cast<unsigned char>(group);
            group = 0;
            characters = 0;
        }
    }
    if (characters == 1) {
        std::fprintf(stderr, "base64Decode: encoding incomplete: at least 2 bits missing\n");
        return false;
    }
    // A rest of two or three characters is accepted only if "=" ended the text. Two carry 12 bits,
    // 4 more than a byte; three carry 18, 2 more than two bytes.
    if (characters > 1 && !padded) {
        std::fprintf(stderr, "base64 encoding incomplete: at least %d bits truncated\n", characters == 2 ? 4 : 2);
        return false;
    }
    // Two characters make one byte, three make two.
    if (characters == 2) {
        // "TQ==" leaves 19 and 16, so group is 1232, and dropping the 4 spare bits gives 77, "M".
        out[outLength++] = static_cast<unsigned char>(group >> 4);
    } else if (characters == 3) {
        out[outLength++] = static_cast<unsigned char>(group >> 10);
        out[outLength++] = static_cast<unsigned char>(group >> 2);
    }
    return true;
}

}  // namespace

int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out) {
    *out = nullptr;
    // Widened before multiplying, so a long input does not wrap where size_t is wider than int.
    // The extra byte keeps the request above zero for empty input.
    const size_t capacity = static_cast<size_t>(inLength) * 3 / 4 + 1;
    auto* buffer = static_cast<unsigned char*>(std::malloc(capacity));
    if (buffer == nullptr) {
        return 0;
    }
    unsigned int length = 0;
    if (!Decode(in, inLength, buffer, length)) {
        log("Base64Utils: error decoding");
        std::free(buffer);
        return 0;
    }
    *out = buffer;
    // Empty text also answers 0, but with a buffer to free; the pointer, not the length, tells it
    // from failure.
    return static_cast<int>(length);
}

}  // namespace mirel2d
