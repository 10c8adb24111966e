#pragma once

#include <cstdio>
#include <string>

namespace zubo::testing {

// The bytes of a text as lowercase hexadecimal digits, two a byte: how texts reach the fixture
// scripts' command lines whatever bytes they hold.
inline std::string HexOf(const std::string& text) {
    std::string out;
    char digits[3];
    for (const unsigned char byte : text) {
        std::snprintf(digits, sizeof(digits), "%02x", byte);
        out += digits;
    }
    return out;
}

}  // namespace zubo::testing
