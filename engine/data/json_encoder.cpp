/*
 * Turns a value into JSON text by asking the encoder's callbacks what it is and writing the answer
 * into one growing buffer. JSON_EncodeObject runs three steps in order: BeginEncoding settles
 * options and buffer, EncodeValue walks the value, recursing through EncodeContainer for items and
 * members, and EndEncoding terminates the text. The encoder carries the shared state: start,
 * offset and end of the buffer, the nesting level and the first thing checked after a step,
 * errorMessage. The low-level Put functions do no bounds check, so room must have been reserved
 * before them.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/data/json_codec.h"
#include "engine/data/json_writer.h"

namespace zubo::data::json_writer {
namespace {

constexpr int kDefaultRecursionLimit = 1024;
// At 15 places the scaled fraction stays below 10^15, which PutDouble can split into two words of
// at most eight digits.
constexpr int kMaxDoublePrecision = 15;
constexpr size_t kOwnBufferSize = 32768;
constexpr double kExponentThreshold = 1e16;
constexpr char kHexDigits[] = "0123456789abcdef";

size_t Used(const JsonEncoder* enc) { return static_cast<size_t>(enc->offset - enc->start); }

constexpr uint64_t kZeroDigits = 0x3030303030303030ull;

// The eight decimal places of a value below 10^8, one a byte, the first in the lowest byte:
// halves of four places, quarters of two, then single places, each split by multiplying with
// a reciprocal (exact below 10^4 and 10^2, so no division).
[[gnu::always_inline]] inline uint64_t DigitBytes(uint32_t value) {
    // For 12345678 the low half holds 1234 and the high half 5678; the next steps give 12, 34, 56,
    // 78 and then 1 to 8, one a byte. On a little-endian machine, copying the word to memory puts
    // the first place first.
    const uint64_t halves = (value / 10000) | (static_cast<uint64_t>(value % 10000) << 32);
    const uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007Full;
    const uint64_t quarters = hundreds | ((halves - hundreds * 100) << 16);
    const uint64_t tens = ((quarters * 103) >> 10) & 0x000F000F000F000Full;
    return tens | ((quarters - tens * 10) << 8);
}

}  // namespace

// Growth doubles until the text so far and the need fit; a caller's buffer is copied into the
// first block of our own.
bool Grow(JsonEncoder* enc, size_t need) {
    // Kept as a count because the block may move; offset is rebuilt from it below.
    const size_t used = Used(enc);
    size_t size = static_cast<size_t>(enc->end - enc->start);
    // Doubling zero would never end, so an empty buffer starts from one byte.
    if (size == 0) {
        size = 1;
    }
    // With 32000 bytes used of 32768 and 1000 more needed, one doubling to 65536 is enough. The
    // body runs at least once, so the buffer at least doubles on each call.
    do {
        // One more doubling would wrap around to a small size.
        if (size > (SIZE_MAX >> 1)) {
            SetError(enc, nullptr, "Could not reserve memory block");
            return false;
        }
        size <<= 1;
    } while (size < used + need);
    char* block = nullptr;
    // Only a block that came from the encoder's allocator may go to reallocate; a caller's buffer
    // is left alone and stays the caller's.
    if (enc->heap) {
        block = static_cast<char*>(enc->reallocate(enc->start, size));
    } else {
        block = static_cast<char*>(enc->allocate(size));
        if (block != nullptr && used > 0) {
            std::memcpy(block, enc->start, used);
        }
    }
    // The encoder's fields are still unchanged here, so EndEncoding can release the old block if
    // it is our own.
    if (block == nullptr) {
        SetError(enc, nullptr, "Could not reserve memory block");
        return false;
    }
    // From now on EndEncoding frees the block on an error, and the text no longer lies in a buffer
    // the caller passed in.
    enc->heap = 1;
    enc->start = block;
    enc->offset = block + used;
    enc->end = block + size;
    return true;
}

void PutUnicodeEscape(JsonEncoder* enc, uint32_t unit) {
    char text[6] = {'\\',
                    'u',
                    kHexDigits[(unit >> 12) & 15],
                    kHexDigits[(unit >> 8) & 15],
                    kHexDigits[(unit >> 4) & 15],
                    kHexDigits[unit & 15]};
    PutText(enc, text, sizeof(text));
}

// Splits the number into a whole part and a fraction scaled to an integer, rounds the fraction,
// carries into the whole part if needed, and drops trailing zeros. The caller must have reserved
// kScalarRoom, since the digits are stored as full eight-byte words even when fewer are kept.
void PutDouble(JsonEncoder* enc, JsonValue value, double number) {
    if (std::isinf(number)) {
        SetError(enc, value, "Invalid Inf value when encoding double");
        return;
    }
    if (std::isnan(number)) {
        SetError(enc, value, "Invalid Nan value when encoding double");
        return;
    }
    // From here on the number is a magnitude; the sign is written once rounding is done.
    const bool negative = number < 0;
    if (negative) {
        number = -number;
    }
    // Past 10^16 the exponent form is written before any conversion to an integer, which could
    // not hold values past 2^64.
    if (number > kExponentThreshold) {
        char text[32];
        // The longest result, a sign, 16 digits, the point and a three-digit exponent with its
        // sign, takes 23 characters and fits. This form always has 15 places, whatever
        // doublePrecision says.
        const int length = std::snprintf(text, sizeof(text), "%.15e", negative ? -number : number);
        PutText(enc, text, static_cast<size_t>(length));
        return;
    }
    const int precision = enc->doublePrecision;
    const double pow10 = static_cast<double>(kDigitLimits[precision]);
    // Both are below 2^63 here, where the signed conversions, both ways, give the same and take
    // one step (the unsigned ones test the sign first).
    const auto signedWhole = static_cast<int64_t>(number);
    auto whole = static_cast<uint64_t>(signedWhole);
    const double scaled = (number - static_cast<double>(signedWhole)) * pow10;
    const auto signedFrac = static_cast<int64_t>(scaled);
    auto frac = static_cast<uint64_t>(signedFrac);
    double diff = scaled - static_cast<double>(signedFrac);
    // A half goes to the even neighbour, except that a zero fraction is rounded up. With one
    // place, 0.25 scales to 2.5 and stays 2, while 0.75 scales to 7.5 and becomes 8.
    if (diff > 0.5 || (diff == 0.5 && (frac == 0 || (frac & 1) != 0))) {
        ++frac;
    }
    // Rounding can fill the fraction: with two places, 1.999 scales to 99.9, rounds to 100, and
    // must come out as 2.0 with the carry in the whole part.
    if (precision >= 1 && frac >= kDigitLimits[precision]) {
        frac = 0;
        ++whole;
    }
    if (negative) {
        Put(enc, '-');
    }
    // Without places the fraction above is not used; the whole part is rounded half to even
    // instead, so 2.5 gives 2 and 3.5 gives 4.
    if (precision == 0) {
        diff = number - static_cast<double>(whole);
        if (diff > 0.5 || (diff == 0.5 && (whole & 1) != 0)) {
            ++whole;
        }
        PutUnsigned(enc, whole);
        return;
    }
    PutUnsigned(enc, whole);
    Put(enc, '.');
    // One zero is kept so that the text still reads as a floating-point number, as in 3.0. It also
    // keeps zero away from __builtin_clzll below, where its result is undefined.
    if (frac == 0) {
        Put(enc, '0');
        return;
    }
    // All the places as digit bytes in registers, eight to a word (the first place in the low
    // byte), so that the trailing zeros are counted, not read back; then the places kept.
    char* const digits = enc->offset;
    const uint64_t low = DigitBytes(static_cast<uint32_t>(frac % 100000000));
    size_t places = static_cast<size_t>(precision);
    if (precision > 8) {
        const uint64_t high = DigitBytes(static_cast<uint32_t>(frac / 100000000));
        const auto highPlaces = static_cast<size_t>(precision - 8);
        // The word always holds eight places with leading zeros, so the unwanted ones in the low
        // bytes are shifted out. With 15 places seven are kept, and the shift is one byte.
        const uint64_t highText = (high | kZeroDigits) >> (8 * (8 - highPlaces));
        std::memcpy(digits, &highText, sizeof(highText));
        const uint64_t lowText = low | kZeroDigits;
        // Overwrites the surplus bytes of the first word, so it has to be stored second.
        std::memcpy(digits + highPlaces, &lowText, sizeof(lowText));
        // Trailing zeros are zero bytes at the top of the word, counted before '0' is added. If
        // the low eight places are all zero, they are dropped together and the count goes on in
        // the high word, which cannot be zero because frac is not.
        places -= low != 0 ? static_cast<size_t>(__builtin_clzll(low)) / 8
                           : 8 + static_cast<size_t>(__builtin_clzll(high)) / 8;
    } else {
        // With three places, 0.25 gives frac 250: the shift leaves the text 250, one top byte of
        // low is zero, and two places are kept.
        const uint64_t lowText = (low | kZeroDigits) >> (8 * (8 - places));
        std::memcpy(digits, &lowText, sizeof(lowText));
        places -= static_cast<size_t>(__builtin_clzll(low)) / 8;
    }
    // Only the kept places count; the bytes written past them are overwritten by whatever comes
    // next.
    enc->offset += places;
}

namespace {

// Escapes of the bytes below 128; 0 means the byte is written as it stands.
char ShortEscape(unsigned char byte) {
    switch (byte) {
        case '"':
            return '"';
        case '\\':
            return '\\';
        case '\b':
            return 'b';
        case '\f':
            return 'f';
        case '\n':
            return 'n';
        case '\r':
            return 'r';
        case '\t':
            return 't';
        default:
            return 0;
    }
}

}  // namespace

void PutAsciiByte(JsonEncoder* enc, unsigned char byte) {
    if (const char escape = ShortEscape(byte); escape != 0) {
        Put(enc, '\\');
        Put(enc, escape);
    } else if (byte == '/' && enc->escapeForwardSlashes) {
        Put(enc, '\\');
        Put(enc, '/');
    } else if ((byte == '<' || byte == '>' || byte == '&') && enc->encodeHtmlChars) {
        PutUnicodeEscape(enc, byte);
    } else if (byte < 32) {
        PutUnicodeEscape(enc, byte);
    } else {
        Put(enc, static_cast<char>(byte));
    }
}

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Writes one UTF-8 sequence starting at text[0] as \u escapes; returns the bytes used, 0 on an
// error. Bytes that begin no valid sequence are escaped one by one as the decoder reads them.
size_t PutAsciiSequence(JsonEncoder* enc, JsonValue value, const unsigned char* text, size_t left) {
    const unsigned char lead = text[0];
    if (lead >= 248 && lead <= 253) {
        SetError(enc, value, "Unsupported UTF-8 sequence length when encoding string");
        return 0;
    }
    size_t length = 0;
    uint32_t codePoint = 0;
    if (lead >= 192 && lead <= 223) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 224 && lead <= 239) {
        length = 3;
        codePoint = lead & 0x0Fu;
    } else if (lead >= 240 && lead <= 247) {
        length = 4;
        codePoint = lead & 0x07u;
    } else {
        // A stray continuation byte, 254 or 255.
        PutUnicodeEscape(enc, lead);
        return 1;
    }
    // Checked before any continuation byte is read, so the loop below stays inside the text.
    if (left < length) {
        SetError(enc, value, "Unterminated UTF-8 sequence when encoding string");
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if (!IsContinuation(text[i])) {
            PutUnicodeEscape(enc, lead);
            return 1;
        }
        codePoint = (codePoint << 6) | (text[i] & 0x3Fu);
    }
    // Indexed by sequence length: a smaller code point would have fitted a shorter form. C0 80
    // decodes to 0, below 0x80, and is refused.
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    static constexpr const char* kOverlong[] = {nullptr, nullptr,
                                                "Overlong 2 byte UTF-8 sequence detected when encoding string",
                                                "Overlong 3 byte UTF-8 sequence detected when encoding string",
                                                "Overlong 4 byte UTF-8 sequence detected when encoding string"};
    if (codePoint < kSmallest[length]) {
        SetError(enc, value, kOverlong[length]);
        return 0;
    }
    if (codePoint > 0x10FFFF) {
        PutUnicodeEscape(enc, lead);
        return 1;
    }
    if (codePoint >= 0x10000) {
        codePoint -= 0x10000;
        PutUnicodeEscape(enc, 0xD800 + (codePoint >> 10));
        PutUnicodeEscape(enc, 0xDC00 + (codePoint & 0x3FF));
    } else {
        PutUnicodeEscape(enc, codePoint);
    }
    return length;
}

// The bytes below 128 that every option set writes as they stand: printable, and neither a quote,
// a backslash, a slash nor one of < > &.
constexpr bool IsAlwaysPlain(unsigned char byte) {
    return byte >= 32 && byte < 128 && byte != '"' && byte != '\\' && byte != '/' && byte != '<' && byte != '>' &&
           byte != '&';
}

// One flag per byte value, filled at compile time, so that the scan in PutEscaped needs a single
// lookup for a byte. Bytes from 128 up are false here because their treatment depends on
// forceAscii.
struct PlainTable {
    bool plain[256];
};

constexpr PlainTable MakePlainTable() {
    PlainTable table{};
    for (int byte = 0; byte < 256; ++byte) {
        table.plain[byte] = IsAlwaysPlain(static_cast<unsigned char>(byte));
    }
    return table;
}

constexpr PlainTable kPlain = MakePlainTable();

}  // namespace

// Room is reserved by the caller: six bytes for each input byte. Runs of plain bytes are copied
// whole; every other byte goes through the escapes below.
bool PutEscaped(JsonEncoder* enc, JsonValue value, const char* text, size_t length) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const bool copyHigh = !enc->forceAscii;
    size_t i = 0;
    while (i < length) {
        const size_t runStart = i;
        // Without forceAscii the high bytes join the run and are copied unchecked, so UTF-8 is
        // validated only when it has to be turned into escapes.
        while (i < length && (kPlain.plain[bytes[i]] || (copyHigh && bytes[i] >= 128))) {
            ++i;
        }
        if (i > runStart) {
            PutText(enc, text + runStart, i - runStart);
            continue;
        }
        const unsigned char byte = bytes[i];
        if (byte < 128) {
            PutAsciiByte(enc, byte);
            ++i;
        } else if (!enc->forceAscii) {
            Put(enc, static_cast<char>(byte));
            ++i;
        } else {
            // Zero can stand for failure because a successful call uses at least one byte.
            const size_t used = PutAsciiSequence(enc, value, bytes + i, length - i);
            if (used == 0) {
                return false;
            }
            i += used;
        }
    }
    return true;
}

bool PutQuoted(JsonEncoder* enc, JsonValue value, const char* text, size_t length) {
    // The two extra bytes are the quotes: a text of two bytes reserves 14.
    if (!Reserve(enc, length * kEscapedByteSize + 2)) {
        return false;
    }
    Put(enc, '"');
    if (!PutEscaped(enc, value, text, length)) {
        return false;
    }
    Put(enc, '"');
    return true;
}

bool PutName(JsonEncoder* enc, JsonValue value, const char* name, size_t length) {
    if (!PutQuoted(enc, value, name, length) || !Reserve(enc, 2)) {
        return false;
    }
    Put(enc, ':');
    // A negative indent gets this space too, though PutLineBreak and PutIndent write nothing for
    // it, which gives spaced output on one line.
    if (enc->indent != 0) {
        Put(enc, ' ');
    }
    return true;
}

namespace {

// Arrays, objects and objects from items: items and members come from the iteration callbacks.
void EncodeContainer(JsonValue value, JsonEncoder* enc, JsonTypeContext* tc, bool named) {
    const char open = named ? '{' : '[';
    const char close = named ? '}' : ']';
    if (!PutSeparator(enc, open) || !PutLineBreak(enc)) {
        return;
    }
    int count = 0;
    // EncodeValue returns nothing, so a failed item is noticed here through errorMessage before
    // the next one is asked for.
    while (enc->errorMessage == nullptr && enc->iterNext(value, tc)) {
        // The comma is written before every item but the first, so none is left behind the last
        // one.
        if (count++ > 0 && (!PutSeparator(enc, ',') || !PutLineBreak(enc))) {
            return;
        }
        JsonValue item = enc->iterGetValue(value, tc);
        size_t itemNameLength = 0;
        const char* itemName = named ? enc->iterGetName(value, tc, &itemNameLength) : nullptr;
        // The level is raised here for the item, and EncodeValue lowers it when the item is done,
        // so the closing bracket is indented at the container's own level.
        enc->level++;
        if (!PutIndent(enc, enc->level)) {
            return;
        }
        EncodeValue(item, enc, itemName, itemNameLength);
    }
    if (enc->errorMessage != nullptr) {
        return;
    }
    enc->iterEnd(value, tc);
    if (PutLineBreak(enc) && PutIndent(enc, enc->level)) {
        PutSeparator(enc, close);
    }
}

// Relies on the kScalarRoom reserved by EncodeValue; a 64-bit integer takes at most 20 characters
// with its sign.
void EncodeScalar(JsonValue value, JsonEncoder* enc, JsonTypeContext* tc) {
    switch (tc->kind) {
        case kJsonNull:
            PutText(enc, "null", 4);
            return;
        case kJsonTrue:
            PutText(enc, "true", 4);
            return;
        case kJsonFalse:
            PutText(enc, "false", 5);
            return;
        case kJsonInt:
            PutSigned(enc, enc->getIntValue(value, tc));
            return;
        case kJsonLong:
            PutSigned(enc, enc->getLongValue(value, tc));
            return;
        case kJsonUnsignedLong:
            PutUnsigned(enc, enc->getUnsignedLongValue(value, tc));
            return;
        case kJsonDouble:
            PutDouble(enc, value, enc->getDoubleValue(value, tc));
            return;
        default:
            return;
    }
}

// A string is quoted and escaped, a raw value is copied exactly as the callback gives it, and an
// object id is written as the letter O and its characters without quotes. Each case reserves its
// own room, because the room EncodeValue asked for does not count the text.
void EncodeText(JsonValue value, JsonEncoder* enc, JsonTypeContext* tc) {
    size_t length = 0;
    const char* text = enc->getStringValue(value, tc, &length);
    if (tc->kind == kJsonObjectId) {
        // Only an identifier of its full length can be read back.
        if (text == nullptr || length != kJsonObjectIdLength) {
            SetError(enc, value, "object id encoding error");
            return;
        }
        if (Reserve(enc, length * kEscapedByteSize + 8)) {
            Put(enc, 'O');
            PutText(enc, text, length);
        }
        return;
    }
    if (text == nullptr) {
        SetError(enc, value, "utf-8 encoding error");
        return;
    }
    if (tc->kind == kJsonString) {
        PutQuoted(enc, value, text, length);
    } else if (Reserve(enc, length)) {
        PutText(enc, text, length);
    }
}

}  // namespace

void EncodeValue(JsonValue value, JsonEncoder* enc, const char* name, size_t nameLength) {
    // The outermost value has level 0, so with the default limit levels 0 to 1024 are accepted and
    // 1025 is refused.
    if (enc->level > enc->recursionMaxDepth) {
        SetError(enc, value, "Maximum recursion level reached");
        return;
    }
    // Covers the name with every byte escaped, plus its quotes, colon and space. The errorMessage
    // test keeps a writer from going on after an earlier failure.
    if (!Reserve(enc, nameLength * kEscapedByteSize + kScalarRoom) || enc->errorMessage != nullptr) {
        return;
    }
    if (name != nullptr && !PutName(enc, value, name, nameLength)) {
        return;
    }
    // Each value has its own context, zeroed before beginTypeContext and passed to the callbacks
    // until endTypeContext.
    JsonTypeContext tc{};
    tc.encoderPrv = enc->prv;
    enc->beginTypeContext(value, &tc);
    switch (tc.kind) {
        case kJsonInvalid:
            return;
        case kJsonString:
        case kJsonRaw:
        case kJsonObjectId:
            EncodeText(value, enc, &tc);
            break;
        case kJsonArray:
            EncodeContainer(value, enc, &tc, false);
            break;
        case kJsonObject:
        case kJsonObjectFromItems:
            EncodeContainer(value, enc, &tc, true);
            break;
        default:
            // The name may have used up to four bytes of the scalar's share for its quotes, colon
            // and space, so the full room is asked for again.
            if (Reserve(enc, kScalarRoom)) {
                EncodeScalar(value, enc, &tc);
            }
            break;
    }
    // The writers above report failure only through errorMessage, so control comes here after a
    // failed text or container too, and its context is still ended.
    enc->endTypeContext(value, &tc);
    enc->level--;
}

// Clears the error and level of an earlier run, so one encoder can be used again.
bool BeginEncoding(JsonValue value, JsonEncoder* enc, char* buffer, size_t bufferSize) {
    enc->errorMessage = nullptr;
    enc->errorValue = nullptr;
    // A caller that sets its own allocator must set all three functions to match, as a block from
    // allocate is later handed to reallocate and release.
    if (enc->allocate == nullptr) {
        enc->allocate = std::malloc;
    }
    if (enc->reallocate == nullptr) {
        enc->reallocate = std::realloc;
    }
    if (enc->release == nullptr) {
        enc->release = std::free;
    }
    if (enc->recursionMaxDepth < 1) {
        enc->recursionMaxDepth = kDefaultRecursionLimit;
    }
    // Zero places is a valid choice; a negative or too large precision becomes 15, which also
    // keeps the index into kDigitLimits in range.
    if (enc->doublePrecision < 0 || enc->doublePrecision > kMaxDoublePrecision) {
        enc->doublePrecision = kMaxDoublePrecision;
    }
    enc->level = 0;
    if (buffer != nullptr && bufferSize > 0) {
        enc->heap = 0;
        enc->start = buffer;
        enc->end = buffer + bufferSize;
    } else {
        enc->heap = 1;
        enc->start = static_cast<char*>(enc->allocate(kOwnBufferSize));
        if (enc->start == nullptr) {
            SetError(enc, value, "Could not reserve memory block");
            return false;
        }
        enc->end = enc->start + kOwnBufferSize;
    }
    enc->offset = enc->start;
    return true;
}

char* EndEncoding(JsonEncoder* enc) {
    // The terminator needs room as well, and failing to get it turns the whole encoding into an
    // error, hence the second test below.
    if (enc->errorMessage == nullptr && Reserve(enc, 1)) {
        Put(enc, '\0');
    }
    if (enc->errorMessage != nullptr) {
        if (enc->heap) {
            enc->release(enc->start);
        }
        return nullptr;
    }
    // If heap is set, the block now belongs to the caller, who must free it with the matching
    // release function. A caller that passed a buffer has to compare pointers, since growth moves
    // the text out of it.
    return enc->start;
}

}  // namespace zubo::data::json_writer

extern "C" char* JSON_EncodeObject(JsonValue value, JsonEncoder* enc, char* buffer, size_t bufferSize) {
    if (!zubo::data::json_writer::BeginEncoding(value, enc, buffer, bufferSize)) {
        return nullptr;
    }
    zubo::data::json_writer::EncodeValue(value, enc, nullptr, 0);
    return zubo::data::json_writer::EndEncoding(enc);
}
