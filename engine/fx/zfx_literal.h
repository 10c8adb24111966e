#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zubo::fx {

// The type a declaration names: kind code (1 integer, 2 float, 4 texture, 5 string) and shape.
struct TypeSpec {
    uint32_t kind = 0;
    uint16_t rows = 0;
    uint16_t columns = 0;
};

// A value written in an effect source: an integer list, a float list or a string.
struct LiteralValue {
    enum Kind : uint32_t { Empty = 0, Integers = 1, Floats = 2, String = 5 };

    static LiteralValue OfInteger(int32_t value);
    static LiteralValue OfFloat(float value);
    static LiteralValue OfString(std::string text);

    // Four bytes per element of the list of its kind; 0 for strings and empty values.
    uint32_t ByteSize() const;
    // The first element of that list; null when there is none.
    const void* Data() const;
    // Floats truncate toward zero; integers convert by value.
    void ConvertTo(Kind target);
    // False for a string item, which is left out.
    bool Append(const LiteralValue& item);

    Kind kind = Empty;
    std::string text;
    std::vector<int32_t> integers;
    std::vector<float> floats;
};

// What a float becomes as an integer: truncated, or INT_MIN when it does not fit (NaN too), as the
// processor's own conversion gives.
int32_t FloatToInteger(float value);

// Constant integer arithmetic of effect sources: 32-bit, wrapping. Division and remainder by 0 and
// INT_MIN / -1 give 0 and report false.
int32_t WrappingAdd(int32_t a, int32_t b);
int32_t WrappingSubtract(int32_t a, int32_t b);
int32_t WrappingMultiply(int32_t a, int32_t b);
int32_t WrappingNegate(int32_t a);
bool CheckedDivide(int32_t a, int32_t b, int32_t& result);
bool CheckedRemainder(int32_t a, int32_t b, int32_t& result);

}  // namespace zubo::fx
