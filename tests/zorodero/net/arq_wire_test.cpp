// The ARQ header against Python's struct, and the 16-bit sequence order against RFC 1982.
#include "zorodero/net/arq_wire.h"

#include <gtest/gtest.h>

#include <string_view>

#include "arq_test_support.h"
// Included after the types it names.
#include "arq_expectations.inc"

namespace async {
namespace {

TEST(ArqWireTest, HeadersMatchPythonStruct) {
    for (const auto& expected : kArqHeaders) {
        SCOPED_TRACE(expected.fields.cmd);
        EXPECT_EQ(testing::encode(expected.fields), expected.bytes);
        const arq_header decoded = arq_decode_header(reinterpret_cast<const uint8_t*>(expected.bytes.data()));
        EXPECT_EQ(testing::encode(decoded), expected.bytes);
    }
}

// RFC 1982 for 16 bits: i1 < i2 when they differ by less than half the space one way or more than
// half the other; at exactly half the space it leaves the order open, where ours takes the larger.
bool rfc1982_less(uint32_t i1, uint32_t i2) {
    constexpr uint32_t half = 1u << 15;
    return (i1 < i2 && i2 - i1 < half) || (i1 > i2 && i1 - i2 > half);
}

void expect_order(uint16_t a, uint16_t b) {
    const uint32_t distance = static_cast<uint16_t>(a - b);
    bool after = rfc1982_less(b, a);
    if (distance == 32768) {
        after = a > b;
    }
    ASSERT_EQ(arq_seq_after(a, b), after) << a << " " << b;
    ASSERT_EQ(arq_seq_after_or_equal(a, b), after || a == b) << a << " " << b;
    ASSERT_EQ(arq_seq_before(a, b), !after && a != b) << a << " " << b;
}

TEST(ArqWireTest, SequenceOrderFollowsSerialArithmetic) {
    // Every distance from a spread of bases, and every base at the distances around the half.
    for (uint32_t a = 0; a < 65536; a += 257) {
        for (uint32_t distance = 0; distance < 65536; ++distance) {
            expect_order(static_cast<uint16_t>(a), static_cast<uint16_t>(a - distance));
        }
    }
    for (uint32_t a = 0; a < 65536; ++a) {
        for (const uint32_t distance : {1u, 2u, 32766u, 32767u, 32768u, 32769u, 32770u, 65534u, 65535u}) {
            expect_order(static_cast<uint16_t>(a), static_cast<uint16_t>(a - distance));
        }
    }
    EXPECT_TRUE(arq_seq_after(1, 65535));
    EXPECT_EQ(arq_seq_next(65535), 1);
    EXPECT_EQ(arq_seq_next(1), 2);
}

}  // namespace
}  // namespace async
