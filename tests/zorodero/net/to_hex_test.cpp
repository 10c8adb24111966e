/*
 * Checks the hexadecimal output of to_hex() against a small table, through both its string and its
 * pointer-and-length overloads.
 */
#include <gtest/gtest.h>

#include <string>

#include "zorodero/net/to_hex.h"

namespace {

TEST(ToHexTest, TwoLowercaseDigitsPerByteHighNibbleFirst) {
    struct Case {
        std::string bytes;
        std::string hex;
    };
    // Explicit lengths keep the leading zero byte, which would otherwise end the literal.
    const Case cases[] = {
        {"", ""},
        {std::string("\x00\xab\x7f", 3), "00ab7f"},
        {std::string("\xff\x10\x01\x9e", 4), "ff10019e"},
        {"Zubo", "5a75626f"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(async::to_hex(each.bytes), each.hex);
        EXPECT_EQ(async::to_hex(reinterpret_cast<const uint8_t*>(each.bytes.data()), each.bytes.size()), each.hex);
    }
}

}  // namespace
