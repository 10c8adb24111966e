/*
 * Checks that live holders of one counter name get the lowest free slot, and that a slot comes
 * back on Release or when its holder is destroyed.
 */
#include "engine/log/instance_counter.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/log/support/log_test_support.h"

namespace zubo::common {
namespace {

using testing::ScopedCounterName;

TEST(InstanceCounterTest, LiveHoldersGetTheLowestFreeSlots) {
    ScopedCounterName counter("slots");
    InstanceCounter first(counter.Name());
    InstanceCounter second(counter.Name());
    InstanceCounter third(counter.Name());
    EXPECT_EQ(first.Acquire(), 0);
    EXPECT_EQ(first.Acquire(), 0);  // held already
    EXPECT_EQ(second.Acquire(), 1);
    first.Release();
    EXPECT_EQ(first.Index(), -1);
    EXPECT_EQ(third.Acquire(), 0);
    // Its old slot 0 now belongs to `third` and slot 1 to `second`, so the lowest free one is 2.
    EXPECT_EQ(first.Acquire(), 2);
}

TEST(InstanceCounterTest, EndedHoldersFreeTheirSlots) {
    ScopedCounterName counter("ended");
    {
        // Never released by hand: the end of the scope has to free the slot.
        InstanceCounter gone(counter.Name());
        EXPECT_EQ(gone.Acquire(), 0);
    }
    InstanceCounter next(counter.Name());
    EXPECT_EQ(next.Acquire(), 0);
}

}  // namespace
}  // namespace zubo::common
