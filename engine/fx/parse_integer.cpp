/*
 * Converts the text of an integer literal by adding up its digits from the last to the first, each
 * times its place value. The result is written only on success.
 */
#include "engine/fx/parse_integer.h"

#include "engine/fx/log_interface.h"

namespace zubo::fx {

namespace {

int DigitValue(char c, uint32_t base) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (base == 16 && c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (base == 16 && c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

bool ParseInteger(const std::string& text, int32_t& value) {
    size_t start = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        start = 1;
    }
    uint32_t base = 10;
    // Asks for at least one character after the prefix. A bare "0x" is therefore read as decimal
    // and refused at the x.
    if (text.size() > start + 2 && text[start] == '0' && text[start + 1] == 'x') {
        base = 16;
        start += 2;
    }
    // Unsigned arithmetic wraps where a signed sum would overflow.
    uint32_t result = 0;
    uint32_t place = 1;
    // For "0x1F" this adds 15 * 1, then 1 * 16, which gives 31.
    for (size_t i = text.size(); i > start; --i) {
        const int digit = DigitValue(text[i - 1], base);
        if (digit < 0) {
            LogWarning("[shader] %s is not a vaild integer number.", text.c_str());
            return false;
        }
        result += static_cast<uint32_t>(digit) * place;
        place *= base;
    }
    // Negating before the cast lets "-2147483648" through unharmed, and "0xFFFFFFFF" becomes -1.
    value = static_cast<int32_t>(negative ? 0u - result : result);
    return true;
}

}  // namespace zubo::fx
