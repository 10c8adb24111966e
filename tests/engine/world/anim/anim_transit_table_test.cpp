/*
 * Checks the sparse transition table against a plain square array that is simple enough to be
 * trusted as the model. Random sets and growths are applied to both, and after each step every
 * index is compared. A second test uses sizes at which a square array would take gigabytes and
 * checks the memory cost and the values after growth.
 */
#include "engine/world/anim/anim_transit_table.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace zubo::world {
namespace {

// The table as one entry a pair, grown by copying: what the sparse table must read like.
struct DenseTable {
    uint32_t side = 0;
    std::vector<AnimTransit> entries;

    void Reset(uint32_t newSide) {
        side = newSide;
        entries.assign(uint64_t{side} * side, AnimTransit{});
    }
    // Fills the new square with the default type, then copies the part that both sizes share.
    // Entries in added rows or columns keep the default type and time 0.
    void Extend(uint32_t newCount, uint32_t oldCount, uint16_t defaultType) {
        std::vector<AnimTransit> grown(uint64_t{newCount} * newCount, AnimTransit{defaultType, 0});
        for (uint32_t from = 0; from < oldCount && from < newCount; ++from) {
            for (uint32_t to = 0; to < oldCount && to < newCount; ++to) {
                // An entry's flat index depends on the side, so growth moves it: from 1, to 2 is
                // index 5 at side 3 and index 7 at side 5.
                const uint64_t old = uint64_t{from} * oldCount + to;
                if (old < entries.size()) {
                    grown[uint64_t{from} * newCount + to] = entries[old];
                }
            }
        }
        entries = std::move(grown);
        side = newCount;
    }
};

TEST(AnimTransitTable, ReadsAsTheDenseTableThroughSetsAndGrowth) {
    // The fixed seed makes each run repeat the same steps, so the round, step and index in a
    // failure message lead back to it.
    std::mt19937 random(152);
    for (int round = 0; round < 200; ++round) {
        AnimTransitTable table;
        DenseTable dense;
        // Sides run from 0 to 8, so the empty table is covered; it can only grow, as there is no
        // pair to set.
        const uint32_t side = random() % 9;
        table.Reset(side);
        dense.Reset(side);
        for (int step = 0; step < 12; ++step) {
            if (random() % 4 == 0) {
                // Merges grow the table from its own side, keeping what it held.
                const uint32_t grown = dense.side + random() % 6;
                const auto type = static_cast<uint16_t>(random() % 5);
                table.Extend(grown, dense.side, type);
                dense.Extend(grown, dense.side, type);
            } else if (dense.side > 0) {
                const uint32_t from = random() % dense.side, to = random() % dense.side;
                const AnimTransit transit{static_cast<uint16_t>(random() % 5), static_cast<uint16_t>(random())};
                table.Set(from, to, transit);
                dense.entries[uint64_t{from} * dense.side + to] = transit;
            }
            ASSERT_EQ(table.Size(), dense.entries.size());
            // Goes one index past the end, where At must return false.
            for (uint64_t at = 0; at <= dense.entries.size(); ++at) {
                // Types stay below 5 here, so an At that returns true without writing its result
                // is caught by the 99.
                AnimTransit read{99, 99};
                ASSERT_EQ(table.At(at, read), at < dense.entries.size()) << round << " " << step << " " << at;
                if (at < dense.entries.size()) {
                    ASSERT_EQ(read.type, dense.entries[at].type) << round << " " << step << " " << at;
                    ASSERT_EQ(read.time, dense.entries[at].time) << round << " " << step << " " << at;
                }
            }
        }
    }
}

// 40,000 animations address 1.6 billion entries; the table holds the few set.
TEST(AnimTransitTable, CostsTheEntriesSetNotTheSquare) {
    AnimTransitTable table;
    table.Reset(40000);
    table.Set(39999, 0, {2, 150});
    table.Extend(65000, 40000, 3);
    EXPECT_EQ(table.Size(), uint64_t{65000} * 65000);
    EXPECT_LT(table.MemSize(), 1024u);
    AnimTransit read;
    ASSERT_TRUE(table.At(uint64_t{39999} * 65000, read));
    EXPECT_EQ(read.type, 2);
    EXPECT_EQ(read.time, 150);
    // This pair lies inside the old 40,000 square and was never set, so it keeps type 0 and does
    // not take the default 3 of the growth.
    ASSERT_TRUE(table.At(uint64_t{39999} * 65000 + 39999, read));
    EXPECT_EQ(read.type, 0);
    // Row 64,999 was added by the growth, so it reads the default type.
    ASSERT_TRUE(table.At(uint64_t{64999} * 65000, read));
    EXPECT_EQ(read.type, 3);
}

}  // namespace
}  // namespace zubo::world
