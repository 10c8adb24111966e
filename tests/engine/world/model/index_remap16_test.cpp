/*
 * Checks that a 16-bit index map stays bounded, with 0xFFFF as its answer for unset and
 * out-of-range entries alike, and that copies share no state.
 */
#include <gtest/gtest.h>

#include "engine/world/model/index_remap16.h"

namespace zubo::world {
namespace {

TEST(IndexRemap16Test, ReadsPastTheEndGiveNoneAndWritesThereAreIgnored) {
    const IndexRemap16 empty;
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_EQ(empty.GetExtra(), 0xFFFF);
    EXPECT_EQ(empty.Get(0), 0xFFFF);

    IndexRemap16 map(3, 7);
    EXPECT_EQ(map.GetCount(), 3);
    EXPECT_EQ(map.GetExtra(), 7);
    map.Set(1, 42);
    // Index 3 equals the count, so it is the first one past the end; neither this write nor the
    // next may grow the map.
    map.Set(3, 9);
    map.Set(0xFFFFFFFFu, 9);
    const struct {
        uint32_t index;
        uint16_t value;
    } cases[] = {{0, 0xFFFF}, {1, 42}, {2, 0xFFFF}, {3, 0xFFFF}, {0xFFFFFFFFu, 0xFFFF}};
    for (const auto& item : cases)
        EXPECT_EQ(map.Get(item.index), item.value) << item.index;
    EXPECT_EQ(map.GetCount(), 3);

    IndexRemap16 copy = map;
    map.Set(1, 5);
    EXPECT_EQ(copy.Get(1), 42);
    // Clearing also puts the extra value back to 0xFFFF, as in a default-made map, and leaves the
    // source untouched.
    copy.Clear();
    EXPECT_EQ(copy.GetCount(), 0);
    EXPECT_EQ(copy.GetExtra(), 0xFFFF);
    EXPECT_EQ(copy.Get(1), 0xFFFF);
    EXPECT_EQ(map.Get(1), 5);
}

}  // namespace
}  // namespace zubo::world
