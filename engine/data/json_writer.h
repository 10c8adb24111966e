#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/data/json_codec.h"

// The pieces the codec's encoder writes its text with, for a writer that knows its values without
// asking the callbacks. Every piece keeps the encoder's buffer, level and error as the encoder does.
namespace zubo::data::json_writer {

// Worst case of one escaped input byte, and the room of a scalar or the brackets around a value.
constexpr size_t kEscapedByteSize = 6;
constexpr size_t kScalarRoom = 258;

inline void SetError(JsonEncoder* enc, JsonValue value, const char* message) {
    enc->errorValue = value;
    enc->errorMessage = message;
}

// Room for need more bytes, false with the error set when it could not be had.
bool Grow(JsonEncoder* enc, size_t need);

// Every value asks for room: the common case, room enough, stays in the caller.
inline bool Reserve(JsonEncoder* enc, size_t need) {
    return static_cast<size_t>(enc->end - enc->offset) >= need || Grow(enc, need);
}

// These write into room already reserved.
inline void Put(JsonEncoder* enc, char c) { *enc->offset++ = c; }

inline void PutText(JsonEncoder* enc, const char* text, size_t length) {
    std::memcpy(enc->offset, text, length);
    enc->offset += length;
}

// A byte below 128 as the options write it, and one \u escape.
void PutAsciiByte(JsonEncoder* enc, unsigned char byte);
void PutUnicodeEscape(JsonEncoder* enc, uint32_t unit);

// "00" to "99": two digits per division.
struct DigitPairs {
    char text[200];
};

constexpr DigitPairs MakeDigitPairs() {
    DigitPairs pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs.text[2 * i] = static_cast<char>('0' + i / 10);
        pairs.text[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}

inline constexpr DigitPairs kDigitPairs = MakeDigitPairs();

inline constexpr uint64_t kDigitLimits[20] = {1ull,
                                              10ull,
                                              100ull,
                                              1000ull,
                                              10000ull,
                                              100000ull,
                                              1000000ull,
                                              10000000ull,
                                              100000000ull,
                                              1000000000ull,
                                              10000000000ull,
                                              100000000000ull,
                                              1000000000000ull,
                                              10000000000000ull,
                                              100000000000000ull,
                                              1000000000000000ull,
                                              10000000000000000ull,
                                              100000000000000000ull,
                                              1000000000000000000ull,
                                              10000000000000000000ull};

// The count of decimal digits: the bit length times log10(2) guesses it, one comparison settles it.
inline size_t DigitCount(uint64_t value) {
    const auto bits = static_cast<size_t>(64 - __builtin_clzll(value | 1));
    const size_t guess = (bits * 1233) >> 12;
    return guess + (value >= kDigitLimits[guess] ? 1 : 0) + (value == 0 ? 1 : 0);
}

// The digits go straight to their places, the last pair first.
inline void PutUnsigned(JsonEncoder* enc, uint64_t value) {
    const size_t count = DigitCount(value);
    char* at = enc->offset + count;
    enc->offset = at;
    while (value >= 100) {
        const auto pair = static_cast<size_t>(value % 100) * 2;
        value /= 100;
        at -= 2;
        std::memcpy(at, kDigitPairs.text + pair, 2);
    }
    if (value >= 10) {
        std::memcpy(at - 2, kDigitPairs.text + value * 2, 2);
    } else {
        at[-1] = static_cast<char>('0' + value);
    }
}

inline void PutSigned(JsonEncoder* enc, int64_t value) {
    if (value < 0) {
        Put(enc, '-');
        // The magnitude is taken unsigned so that the 64-bit minimum is written in full.
        PutUnsigned(enc, 0 - static_cast<uint64_t>(value));
        return;
    }
    PutUnsigned(enc, static_cast<uint64_t>(value));
}

// Sets the error for infinities and NaN.
void PutDouble(JsonEncoder* enc, JsonValue value, double number);

// These reserve their own room; false once an error is set.
bool PutQuoted(JsonEncoder* enc, JsonValue value, const char* text, size_t length);
// A member's quoted name and its colon.
bool PutName(JsonEncoder* enc, JsonValue value, const char* name, size_t length);

inline bool PutLineBreak(JsonEncoder* enc) {
    if (enc->indent <= 0) {
        return true;
    }
    if (!Reserve(enc, 1)) {
        return false;
    }
    Put(enc, '\n');
    return true;
}

inline bool PutIndent(JsonEncoder* enc, int level) {
    if (enc->indent <= 0 || level <= 0) {
        return true;
    }
    const size_t count = static_cast<size_t>(level) * static_cast<size_t>(enc->indent);
    if (!Reserve(enc, count)) {
        return false;
    }
    std::memset(enc->offset, ' ', count);
    enc->offset += count;
    return true;
}

inline bool PutSeparator(JsonEncoder* enc, char c) {
    if (!Reserve(enc, 1)) {
        return false;
    }
    Put(enc, c);
    return true;
}

// One value (a member's when name is set) through the encoder's callbacks.
void EncodeValue(JsonValue value, JsonEncoder* enc, const char* name, size_t nameLength);

// The options settled and the buffer set up; false with the error set when no buffer could be had.
bool BeginEncoding(JsonValue value, JsonEncoder* enc, char* buffer, size_t bufferSize);
// The zero-terminated text, or null with the error set (the encoder's own block released).
char* EndEncoding(JsonEncoder* enc);

}  // namespace zubo::data::json_writer
