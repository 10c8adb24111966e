/*
 * Holds the constants written in effect sources and does the arithmetic on them. A literal fills
 * the list that matches its kind, and ConvertTo empties the list it converts from so that this
 * stays true. The free functions give defined results where plain signed arithmetic or a float
 * cast would be undefined.
 */
#include "engine/fx/zfx_literal.h"

#include <climits>
#include <cmath>

namespace zubo::fx {

LiteralValue LiteralValue::OfInteger(int32_t value) {
    LiteralValue literal;
    literal.kind = Integers;
    literal.integers.push_back(value);
    return literal;
}

LiteralValue LiteralValue::OfFloat(float value) {
    LiteralValue literal;
    literal.kind = Floats;
    literal.floats.push_back(value);
    return literal;
}

LiteralValue LiteralValue::OfString(std::string text) {
    LiteralValue literal;
    literal.kind = String;
    literal.text = std::move(text);
    return literal;
}

uint32_t LiteralValue::ByteSize() const {
    switch (kind) {
        case Integers:
            return static_cast<uint32_t>(integers.size() * 4);
        case Floats:
            return static_cast<uint32_t>(floats.size() * 4);
        default:
            return 0;
    }
}

// A ByteSize of 4 or more means this pointer is not null, which is what callers check before
// reading. It lasts until the list next changes.
const void* LiteralValue::Data() const {
    if (kind == Integers && !integers.empty()) {
        return integers.data();
    }
    if (kind == Floats && !floats.empty()) {
        return floats.data();
    }
    return nullptr;
}

// Strings, empty values and a target equal to the current kind stay as they are. Integers beyond
// 2^24 may round: 16777217 becomes 16777216.0.
void LiteralValue::ConvertTo(Kind target) {
    if (kind == Integers && target == Floats) {
        for (const int32_t value : integers) {
            floats.push_back(static_cast<float>(value));
        }
        integers.clear();
        kind = Floats;
    } else if (kind == Floats && target == Integers) {
        for (const float value : floats) {
            integers.push_back(FloatToInteger(value));
        }
        floats.clear();
        kind = Integers;
    }
}

bool LiteralValue::Append(const LiteralValue& item) {
    if (item.kind == String || kind == String) {
        return false;
    }
    if (kind == Empty) {
        kind = item.kind;
    }
    // One float turns the whole list into floats: {1, 2} followed by 2.5 becomes {1.0, 2.0, 2.5}.
    if (kind == Integers && item.kind == Floats) {
        ConvertTo(Floats);
    }
    if (kind == Floats) {
        for (const int32_t value : item.integers) {
            floats.push_back(static_cast<float>(value));
        }
        floats.insert(floats.end(), item.floats.begin(), item.floats.end());
    } else {
        integers.insert(integers.end(), item.integers.begin(), item.integers.end());
    }
    return true;
}

int32_t FloatToInteger(float value) {
    // The open bounds exclude NaN and everything at or past 2^31.
    if (value > -2147483904.0F && value < 2147483648.0F) {
        // -2147483904 is the next float below -2^31, so the open lower bound still lets -2^31
        // itself reach this cast.
        return static_cast<int32_t>(value);
    }
    return INT32_MIN;
}

// Unsigned arithmetic wraps modulo 2^32, whereas signed overflow is undefined: 2147483647 + 1
// gives -2147483648.
int32_t WrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t WrappingSubtract(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

int32_t WrappingMultiply(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

int32_t WrappingNegate(int32_t a) { return static_cast<int32_t>(0U - static_cast<uint32_t>(a)); }

bool CheckedDivide(int32_t a, int32_t b, int32_t& result) {
    // The true quotient of INT32_MIN / -1 is 2^31, which does not fit; x86 processors trap on that
    // division.
    if (b == 0 || (a == INT32_MIN && b == -1)) {
        result = 0;
        return false;
    }
    result = a / b;
    return true;
}

bool CheckedRemainder(int32_t a, int32_t b, int32_t& result) {
    // The true remainder of INT32_MIN and -1 is 0, yet % is undefined when the quotient does not
    // fit.
    if (b == 0 || (a == INT32_MIN && b == -1)) {
        result = 0;
        return false;
    }
    result = a % b;
    return true;
}

}  // namespace zubo::fx
