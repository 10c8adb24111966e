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
void PutUnsigned(JsonEncoder* enc, uint64_t value);
void PutSigned(JsonEncoder* enc, int64_t value);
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
