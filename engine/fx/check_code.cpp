/*
 * Packs text digits two to a byte.
 */
#include "engine/fx/check_code.h"

namespace zubo::fx {

CheckCode ParseCheckCode(std::string_view digits) {
    CheckCode code{};
    for (size_t i = 0; i < digits.size() && i < kCheckCodeDigits; ++i) {
        // 'A' is 65, so it gives 65 - 55 = 10; the pair "3F" becomes 48 + 15 = 63.
        const int value = digits[i] < 'A' ? digits[i] - '0' : digits[i] - 55;
        const int shift = i % 2 == 0 ? 4 : 0;
        code[i / 2] = static_cast<uint8_t>(code[i / 2] + (value << shift));
    }
    return code;
}

}  // namespace zubo::fx
