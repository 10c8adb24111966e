#include <cerrno>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/data/json_codec.h"

namespace {

constexpr size_t kStackUnits = 65536;
constexpr int kMaxDepth = 1024;
constexpr size_t kMaxUnits = 0x7FFFFFFF;
constexpr int kFastFractionDigits = 15;
constexpr uint32_t kMaxCodePoint = 0x10FFFF;

enum class Last { kNone, kString, kOther };

struct DecoderState {
    const char* pos;
    const char* end;
    uint16_t* units;
    uint16_t* unitsEnd;
    bool heapUnits;
    Last last;
    int depth;
    JsonDecoder* dec;
};

// The end of the input reads as a zero byte, so no scan passes the given length.
unsigned char Peek(const DecoderState& ds, size_t ahead = 0) {
    return static_cast<size_t>(ds.end - ds.pos) > ahead ? static_cast<unsigned char>(ds.pos[ahead]) : 0;
}

JsonValue Fail(DecoderState& ds, const char* message) {
    ds.dec->errorMessage = message;
    ds.dec->errorOffset = ds.pos - 1;
    return nullptr;
}

void SkipWhitespace(DecoderState& ds) {
    while (ds.pos < ds.end) {
        const char c = *ds.pos;
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            return;
        }
        ++ds.pos;
    }
}

JsonValue DecodeAny(DecoderState& ds);

JsonValue DecodeLiteral(DecoderState& ds, const char* word, const char* message, JsonValue (*make)(void*)) {
    const size_t length = std::strlen(word);
    for (size_t i = 0; i < length; ++i) {
        if (Peek(ds, i) != static_cast<unsigned char>(word[i])) {
            ds.pos += i;
            return Fail(ds, message);
        }
    }
    ds.pos += length;
    ds.last = Last::kOther;
    return make(ds.dec->prv);
}

bool EnsureUnits(DecoderState& ds, size_t need) {
    if (need <= static_cast<size_t>(ds.unitsEnd - ds.units)) {
        return true;
    }
    if (need > kMaxUnits) {
        return false;
    }
    void* block = ds.heapUnits ? ds.dec->reallocate(ds.units, need * sizeof(uint16_t))
                               : ds.dec->allocate(need * sizeof(uint16_t));
    if (block == nullptr) {
        return false;
    }
    ds.units = static_cast<uint16_t*>(block);
    ds.unitsEnd = ds.units + need;
    ds.heapUnits = true;
    return true;
}

int HexValue(unsigned char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads the four digits after \u; -1 after setting the error.
int32_t ReadUnicodeEscape(DecoderState& ds) {
    int32_t unit = 0;
    for (int i = 0; i < 4; ++i) {
        const unsigned char c = Peek(ds);
        if (c == 0) {
            Fail(ds, "Unterminated unicode escape sequence when decoding 'string'");
            return -1;
        }
        const int digit = HexValue(c);
        if (digit < 0) {
            Fail(ds, "Unexpected character in unicode escape sequence when decoding 'string'");
            return -1;
        }
        unit = (unit << 4) | digit;
        ++ds.pos;
    }
    return unit;
}

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Decodes one UTF-8 sequence of the given length; the code point, or -1 after setting the error.
int64_t ReadUtf8(DecoderState& ds, int length) {
    const unsigned char lead = Peek(ds);
    uint32_t codePoint = lead & (length == 2 ? 0x1Fu : length == 3 ? 0x0Fu : 0x07u);
    for (int i = 1; i < length; ++i) {
        const unsigned char next = Peek(ds, static_cast<size_t>(i));
        if ((next & 0x80) == 0) {
            ds.pos += i;
            Fail(ds, "Invalid octet in UTF-8 sequence when decoding 'string'");
            return -1;
        }
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    ds.pos += length;
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    static constexpr const char* kOverlong[] = {nullptr, nullptr,
                                                "Overlong 2 byte UTF-8 sequence detected when decoding 'string'",
                                                "Overlong 3 byte UTF-8 sequence detected when decoding 'string'",
                                                "Overlong 4 byte UTF-8 sequence detected when decoding 'string'"};
    if (codePoint < kSmallest[length]) {
        Fail(ds, kOverlong[length]);
        return -1;
    }
    if (codePoint > kMaxCodePoint) {
        Fail(ds, "Code point beyond U+10FFFF when decoding 'string'");
        return -1;
    }
    return codePoint;
}

JsonValue DecodeString(DecoderState& ds) {
    ++ds.pos;
    // Every input byte gives at most one unit, a four-byte sequence two.
    if (!EnsureUnits(ds, static_cast<size_t>(ds.end - ds.pos) + 1)) {
        return Fail(ds, "Could not reserve memory block");
    }
    uint16_t* out = ds.units;
    int32_t heldHigh = -1;
    for (;;) {
        const unsigned char c = Peek(ds);
        if (c == 0) {
            return Fail(ds, "Unmatched ''\"' when when decoding 'string'");
        }
        if (c == '"') {
            ++ds.pos;
            break;
        }
        if (c == '\\') {
            ++ds.pos;
            const unsigned char escape = Peek(ds);
            ++ds.pos;
            switch (escape) {
                case '"':
                case '\\':
                case '/':
                    *out++ = escape;
                    continue;
                case 'b':
                    *out++ = '\b';
                    continue;
                case 'f':
                    *out++ = '\f';
                    continue;
                case 'n':
                    *out++ = '\n';
                    continue;
                case 'r':
                    *out++ = '\r';
                    continue;
                case 't':
                    *out++ = '\t';
                    continue;
                case 'u':
                    break;
                case 0:
                    return Fail(ds, "Unterminated escape sequence when decoding 'string'");
                default:
                    return Fail(ds, "Unrecognized escape sequence when decoding 'string'");
            }
            const int32_t unit = ReadUnicodeEscape(ds);
            if (unit < 0) {
                return nullptr;
            }
            if (heldHigh >= 0) {
                if (!IsLowSurrogate(static_cast<uint32_t>(unit))) {
                    return Fail(ds, "Unpaired high surrogate when decoding 'string'");
                }
                *out++ = static_cast<uint16_t>(heldHigh);
                *out++ = static_cast<uint16_t>(unit);
                heldHigh = -1;
            } else if (IsHighSurrogate(static_cast<uint32_t>(unit))) {
                heldHigh = unit;
            } else {
                *out++ = static_cast<uint16_t>(unit);
            }
            continue;
        }
        if (c < 192) {
            *out++ = c;
            ++ds.pos;
            continue;
        }
        if (c >= 248) {
            ++ds.pos;
            return Fail(ds, "Invalid UTF-8 sequence length when decoding 'string'");
        }
        const int64_t codePoint = ReadUtf8(ds, c < 224 ? 2 : c < 240 ? 3 : 4);
        if (codePoint < 0) {
            return nullptr;
        }
        if (codePoint >= 0x10000) {
            const uint32_t offset = static_cast<uint32_t>(codePoint) - 0x10000;
            *out++ = static_cast<uint16_t>(0xD800 + (offset >> 10));
            *out++ = static_cast<uint16_t>(0xDC00 + (offset & 0x3FF));
        } else {
            *out++ = static_cast<uint16_t>(codePoint);
        }
    }
    // A high surrogate left without its pair is kept as the lone unit it is.
    if (heldHigh >= 0) {
        *out++ = static_cast<uint16_t>(heldHigh);
    }
    ds.last = Last::kString;
    return ds.dec->newString(ds.dec->prv, ds.units, out);
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool IsNumberChar(unsigned char c) { return IsDigit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'; }

// The C library's conversion reads a bounded copy, so it stops at the given length too.
JsonValue DecodePreciseDouble(DecoderState& ds, const char* first) {
    const char* stop = first;
    while (stop < ds.end && IsNumberChar(static_cast<unsigned char>(*stop))) {
        ++stop;
    }
    const std::string copy(first, stop);
    char* parsedEnd = nullptr;
    errno = 0;
    const double value = std::strtod(copy.c_str(), &parsedEnd);
    ds.pos = first + (parsedEnd - copy.c_str());
    if (errno == ERANGE) {
        return Fail(ds, "Range error when decoding numeric as double");
    }
    ds.last = Last::kOther;
    return ds.dec->newDouble(ds.dec->prv, value);
}

JsonValue DecodeNumber(DecoderState& ds) {
    const char* first = ds.pos;
    const bool negative = Peek(ds) == '-';
    if (negative) {
        ++ds.pos;
    }
    uint64_t whole = 0;
    while (IsDigit(Peek(ds))) {
        const unsigned digit = Peek(ds) - '0';
        if (whole > (UINT64_MAX - digit) / 10) {
            ++ds.pos;
            return Fail(ds, negative ? "Value is too small" : "Value is too big!");
        }
        whole = whole * 10 + digit;
        ++ds.pos;
    }
    if (negative && whole > (uint64_t{1} << 63)) {
        return Fail(ds, "Value is too small");
    }
    const unsigned char next = Peek(ds);
    if (next != '.' && next != 'e' && next != 'E') {
        ds.last = Last::kOther;
        if (!negative && whole >= (uint64_t{1} << 63)) {
            return ds.dec->newUnsignedLong(ds.dec->prv, whole);
        }
        if (whole >= (uint64_t{1} << 31)) {
            const int64_t value = negative ? static_cast<int64_t>(0 - whole) : static_cast<int64_t>(whole);
            return ds.dec->newLong(ds.dec->prv, value);
        }
        const int32_t value =
            static_cast<int32_t>(negative ? -static_cast<int64_t>(whole) : static_cast<int64_t>(whole));
        return ds.dec->newInt(ds.dec->prv, value);
    }
    if (ds.dec->preciseFloat) {
        return DecodePreciseDouble(ds, first);
    }
    double fraction = 0;
    int fractionDigits = 0;
    if (Peek(ds) == '.') {
        ++ds.pos;
        while (IsDigit(Peek(ds))) {
            if (fractionDigits < kFastFractionDigits) {
                fraction = fraction * 10 + (Peek(ds) - '0');
                ++fractionDigits;
            }
            ++ds.pos;
        }
    }
    // Powers of ten up to 1e22 are exact doubles: the same quotient as pow gives, without the call.
    static constexpr double kExactPowersOf10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    static_assert(std::size(kExactPowersOf10) > kFastFractionDigits);
    double value = static_cast<double>(whole) + fraction / kExactPowersOf10[fractionDigits];
    if (negative) {
        value = -value;
    }
    if (Peek(ds) == 'e' || Peek(ds) == 'E') {
        ++ds.pos;
        bool negativeExponent = false;
        if (Peek(ds) == '-' || Peek(ds) == '+') {
            negativeExponent = Peek(ds) == '-';
            ++ds.pos;
        }
        double exponent = 0;
        while (IsDigit(Peek(ds))) {
            exponent = exponent * 10 + (Peek(ds) - '0');
            ++ds.pos;
        }
        value *= std::pow(10.0, negativeExponent ? -exponent : exponent);
    }
    ds.last = Last::kOther;
    return ds.dec->newDouble(ds.dec->prv, value);
}

JsonValue DecodeObjectId(DecoderState& ds) {
    ++ds.pos;
    if (static_cast<size_t>(ds.end - ds.pos) < kJsonObjectIdLength) {
        return Fail(ds, "Cannot create object id");
    }
    JsonValue id = ds.dec->newObjectId(ds.dec->prv, ds.pos);
    if (id == nullptr) {
        return Fail(ds, "Cannot create object id");
    }
    ds.pos += kJsonObjectIdLength;
    ds.last = Last::kOther;
    return id;
}

bool Enter(DecoderState& ds) {
    if (++ds.depth > kMaxDepth) {
        Fail(ds, "Reached object decoding depth limit");
        return false;
    }
    return true;
}

JsonValue Release(DecoderState& ds, JsonValue value) {
    ds.dec->releaseObject(ds.dec->prv, value);
    return nullptr;
}

JsonValue DecodeArray(DecoderState& ds) {
    ++ds.pos;
    if (!Enter(ds)) {
        return nullptr;
    }
    JsonValue array = ds.dec->newArray(ds.dec->prv);
    if (array == nullptr) {
        return Fail(ds, "Could not reserve memory block");
    }
    SkipWhitespace(ds);
    if (Peek(ds) == ']') {
        ++ds.pos;
        --ds.depth;
        ds.last = Last::kOther;
        return array;
    }
    bool afterComma = false;
    for (;;) {
        SkipWhitespace(ds);
        if (afterComma && Peek(ds) == ']') {
            ++ds.pos;
            Fail(ds, "Unexpected character found when decoding array value (1)");
            return Release(ds, array);
        }
        JsonValue item = DecodeAny(ds);
        if (item == nullptr) {
            return Release(ds, array);
        }
        if (!ds.dec->arrayAddItem(ds.dec->prv, array, item)) {
            Fail(ds, "Could not add the item when decoding array value");
            return Release(ds, array);
        }
        SkipWhitespace(ds);
        const unsigned char c = Peek(ds);
        ++ds.pos;
        if (c == ']') {
            --ds.depth;
            ds.last = Last::kOther;
            return array;
        }
        if (c != ',') {
            Fail(ds, "Unexpected character found when decoding array value (2)");
            return Release(ds, array);
        }
        afterComma = true;
    }
}

JsonValue DecodeObject(DecoderState& ds) {
    ++ds.pos;
    if (!Enter(ds)) {
        return nullptr;
    }
    JsonValue object = ds.dec->newObject(ds.dec->prv);
    if (object == nullptr) {
        return Fail(ds, "Could not reserve memory block");
    }
    for (;;) {
        SkipWhitespace(ds);
        if (Peek(ds) == '}') {
            ++ds.pos;
            --ds.depth;
            ds.last = Last::kOther;
            return object;
        }
        ds.last = Last::kNone;
        JsonValue name = DecodeAny(ds);
        if (name == nullptr) {
            return Release(ds, object);
        }
        if (ds.last != Last::kString) {
            Release(ds, name);
            Fail(ds, "Key name of object must be 'string' when decoding 'object'");
            return Release(ds, object);
        }
        SkipWhitespace(ds);
        if (Peek(ds) != ':') {
            ++ds.pos;
            Release(ds, name);
            Fail(ds, "No ':' found when decoding object value");
            return Release(ds, object);
        }
        ++ds.pos;
        SkipWhitespace(ds);
        JsonValue value = DecodeAny(ds);
        if (value == nullptr) {
            Release(ds, name);
            return Release(ds, object);
        }
        if (!ds.dec->objectAddKey(ds.dec->prv, object, name, value)) {
            Fail(ds, "Could not add the member when decoding object value");
            return Release(ds, object);
        }
        SkipWhitespace(ds);
        const unsigned char c = Peek(ds);
        ++ds.pos;
        if (c == '}') {
            --ds.depth;
            ds.last = Last::kOther;
            return object;
        }
        if (c != ',') {
            Fail(ds, "Unexpected character in found when decoding object value");
            return Release(ds, object);
        }
    }
}

JsonValue DecodeValue(DecoderState& ds) {
    SkipWhitespace(ds);
    const unsigned char c = Peek(ds);
    switch (c) {
        case '"':
            return DecodeString(ds);
        case 'O':
            return DecodeObjectId(ds);
        case '[':
            return DecodeArray(ds);
        case '{':
            return DecodeObject(ds);
        case 't':
            return DecodeLiteral(ds, "true", "Unexpected character found when decoding 'true'", ds.dec->newTrue);
        case 'f':
            return DecodeLiteral(ds, "false", "Unexpected character found when decoding 'false'", ds.dec->newFalse);
        case 'n':
            return DecodeLiteral(ds, "null", "Unexpected character found when decoding 'null'", ds.dec->newNull);
        default:
            if (c == '-' || IsDigit(c)) {
                return DecodeNumber(ds);
            }
            if (c != 0) {
                ++ds.pos;
            }
            return Fail(ds, "Expected object or value");
    }
}

// A callback that could not make its value fails the decoding where it stands.
JsonValue DecodeAny(DecoderState& ds) {
    JsonValue value = DecodeValue(ds);
    if (value == nullptr && ds.dec->errorMessage == nullptr) {
        return Fail(ds, "Could not reserve memory block");
    }
    return value;
}

}  // namespace

extern "C" JsonValue JSON_DecodeObject(JsonDecoder* dec, const char* text, size_t length) {
    uint16_t stackUnits[kStackUnits];
    dec->errorMessage = nullptr;
    dec->errorOffset = nullptr;
    DecoderState ds{text, text + length, stackUnits, stackUnits + kStackUnits, false, Last::kNone, 0, dec};
    JsonValue value = DecodeAny(ds);
    if (ds.heapUnits) {
        dec->release(ds.units);
    }
    if (dec->errorMessage != nullptr) {
        return nullptr;
    }
    SkipWhitespace(ds);
    if (Peek(ds) != 0) {
        dec->releaseObject(dec->prv, value);
        ++ds.pos;
        Fail(ds, "Trailing data");
        return nullptr;
    }
    return value;
}
