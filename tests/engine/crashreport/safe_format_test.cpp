#include "engine/crashreport/safe_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

namespace zubo::crashreport {
namespace {

// The C library's printf stands behind every expectation.
template <typename... Arguments>
void ExpectLikePrintf(const char* format, Arguments... arguments) {
    char expected[256];
    char actual[256];
    const int expectedLength = std::snprintf(expected, sizeof(expected), format, arguments...);
    const size_t actualLength = SafeFormat(actual, sizeof(actual), format, arguments...);
    EXPECT_EQ(std::string(actual), std::string(expected)) << format;
    EXPECT_EQ(actualLength, static_cast<size_t>(expectedLength)) << format;
}

TEST(SafeFormatTest, ConversionsMatchPrintf) {
    ExpectLikePrintf("setParam key = %s  value = %s\n", "uid", "100%");
    ExpectLikePrintf("%d|%i|%u|%x|%X", -42, INT_MIN, 4000000000u, 0xbeefu, 0xbeefu);
    ExpectLikePrintf("%ld %lu %lld %llu", LONG_MIN, ULONG_MAX, LLONG_MIN, ULLONG_MAX);
    ExpectLikePrintf("%zd %zu", static_cast<ssize_t>(-3), static_cast<size_t>(7));
    ExpectLikePrintf("%02x:%02x %04d-%02d %5s|%-5s|%-4d|", 0xa, 0xff, 7, 3, "ab", "cd", 12);
    ExpectLikePrintf("%c%c 100%%", 'o', 'k');
    ExpectLikePrintf("%p", reinterpret_cast<void*>(0x1234));
}

TEST(SafeFormatTest, LongTextsAreCutButMeasured) {
    char small[8];
    EXPECT_EQ(SafeFormat(small, sizeof(small), "%s-%d", "abcdefgh", 12), 11u);
    EXPECT_STREQ(small, "abcdefg");
    EXPECT_EQ(SafeFormat(nullptr, 0, "%s", "measure"), 7u);
    // An unknown conversion stays as written instead of reading an argument.
    char text[32];
    const char* unknown = "%q and %";
    SafeFormat(text, sizeof(text), unknown, 1);
    EXPECT_STREQ(text, "%q and %");
    char digits[24];
    EXPECT_EQ(FormatDecimal(digits, 18446744073709551615ull), 20u);
    EXPECT_STREQ(digits, "18446744073709551615");
}

}  // namespace
}  // namespace zubo::crashreport
