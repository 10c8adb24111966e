#include "engine/collision_2d/col_object.h"

#include <gtest/gtest.h>

namespace zubo::collision_2d {
namespace {

TEST(Collision2dFilterTest, GroupsFilterWordsAndBlocks) {
    const struct {
        int group;
        int filter;
        bool block;
        int groupMask;
        int queryFilter;
        bool seen;
    } rows[] = {
        {0, 0, true, 0, 0, true},                                            // a block is always seen
        {0x1, 0x0005, false, 0x0, 0x0005, false},                            // no shared group bit
        {0x6, 0x0005, false, 0x2, 0x0005, true},                             // a shared group bit, equal codes
        {0x1, 0x0005, false, 0x1, 0x0006, false},                            // other codes
        {0x1, 0x10000005, false, 0x1, 0x10000006, true},                     // a shared flag bit wins over the codes
        {0x1, 0x40000000, false, 0x1, 0x40000000, true},                     //
        {0x1, 0x20000001, false, 0x1, 0x40000002, false},                    // flags that share no bit
        {0x1, static_cast<int>(0x80000005u), false, 0x1, 0x00000005, true},  // the top bit is no flag; the codes decide
        {0x1, static_cast<int>(0x80000000u), false, 0x1, static_cast<int>(0x80000001u), false},  //
        {0x1, 0x00030005, false, 0x1, 0x00030005, true},                                         // equal sub-codes
        {0x1, 0x00030005, false, 0x1, 0x00040005, false},                                        // other sub-codes
        {0x1, 0x00000005, false, 0x1, 0x00040005, true},  // a sub-code 0 matches any
        {0x1, 0x00030005, false, 0x1, 0x00000005, true},  //
        {0x1, 0x01000005, false, 0x1, 0x02000005, true},  // bits 24 to 27 are not compared
        {0x1, 0x00000000, false, 0x1, 0x00000000, true},  // two empty words match
    };
    for (const auto& row : rows) {
        ColObject object(0, 0, 1);
        object.group = row.group;
        object.filter = row.filter;
        object.block = row.block;
        EXPECT_EQ(PassesFilter(object, row.groupMask, row.queryFilter), row.seen)
            << std::hex << row.group << " " << row.filter << " " << row.groupMask << " " << row.queryFilter;
    }
}

}  // namespace
}  // namespace zubo::collision_2d
