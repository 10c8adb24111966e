/*
 * Checks two growing pointer arrays: ccArray, which retains the objects in it, and ccCArray, which
 * is used here with the addresses of plain ints. Asked for no room, both start with 7 slots and
 * later double to 14, but ccArray grows on the eighth element and ccCArray already on the seventh.
 */
#include "engine/mirel2d/mirel/base/c_array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/ref.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace {

using zubo::testing::CapturedMirelLog;

class HeldItem : public mirel2d::Ref {};

TEST(MirelCArrayTest, ObjectArrayGrowsFromSevenAndRetains) {
    CapturedMirelLog captured;
    mirel2d::ccArray* array = mirel2d::ccArrayNew(0);
    EXPECT_EQ(array->num, 0);
    EXPECT_EQ(array->max, 7);
    EXPECT_EQ(array->arr[6], nullptr);
    std::vector<HeldItem*> items;
    for (int i = 0; i < 8; ++i) {
        items.push_back(new HeldItem());
        mirel2d::ccArrayAppendObjectWithResize(array, items.back());
    }
    EXPECT_EQ(array->max, 14);
    EXPECT_EQ(captured.Texts(),
              std::vector<std::string>{"mirel2d: ccCArray: resizing ccArray capacity from [7] to [14]."});
    // One reference from new and one held by the array.
    EXPECT_EQ(items[0]->getReferenceCount(), 2u);
    EXPECT_EQ(mirel2d::ccArrayGetIndexOfObject(array, items[7]), 7);
    EXPECT_TRUE(mirel2d::ccArrayContainsObject(array, items[3]));

    // With true the array releases the item. Later items move down one slot, so items[4] lands in
    // slot 3.
    mirel2d::ccArrayRemoveObjectAtIndex(array, 3, true);
    EXPECT_EQ(items[3]->getReferenceCount(), 1u);
    EXPECT_EQ(array->num, 7);
    EXPECT_EQ(array->arr[3], items[4]);
    EXPECT_EQ(mirel2d::ccArrayGetIndexOfObject(array, items[3]), mirel2d::kInvalidIndex);
    // With false the slot goes but the array's reference stays behind, so the test has to release
    // it itself.
    mirel2d::ccArrayRemoveObjectAtIndex(array, 0, false);
    EXPECT_EQ(items[0]->getReferenceCount(), 2u);
    items[0]->release();

    mirel2d::ccArrayFree(array);
    EXPECT_EQ(array, nullptr);
    for (HeldItem* item : items) {
        EXPECT_EQ(item->getReferenceCount(), 1u);
        item->release();
    }
}

TEST(MirelCArrayTest, EmptyArrayFindsNothing) {
    mirel2d::ccArray* array = mirel2d::ccArrayNew(3);
    HeldItem* item = new HeldItem();
    EXPECT_EQ(mirel2d::ccArrayGetIndexOfObject(array, item), mirel2d::kInvalidIndex);
    EXPECT_FALSE(mirel2d::ccArrayContainsObject(array, item));
    item->release();
    mirel2d::ccArrayFree(array);
    // The first call has set the pointer to null, so this one checks that freeing null does
    // nothing.
    mirel2d::ccArrayFree(array);
}

TEST(MirelCArrayTest, ValueArrayKeepsOneSlotFree) {
    mirel2d::ccCArray* array = mirel2d::ccCArrayNew(0);
    EXPECT_EQ(array->max, 7);
    std::vector<int> values(10);
    for (int i = 0; i < 6; ++i) {
        mirel2d::ccCArrayInsertValueAtIndex(array, &values[i], i);
    }
    EXPECT_EQ(array->max, 7);
    // Six values fit in seven slots; the seventh would take the last free one, so the array
    // doubles first. Inserting at 0 moves the other six up.
    mirel2d::ccCArrayInsertValueAtIndex(array, &values[6], 0);
    EXPECT_EQ(array->max, 14);
    EXPECT_EQ(array->num, 7);
    EXPECT_EQ(array->arr[0], &values[6]);
    EXPECT_EQ(array->arr[1], &values[0]);
    EXPECT_EQ(array->arr[6], &values[5]);
    mirel2d::ccCArrayRemoveValueAtIndex(array, 1);
    EXPECT_EQ(array->num, 6);
    EXPECT_EQ(array->arr[1], &values[1]);
    EXPECT_EQ(array->arr[5], &values[5]);
    mirel2d::ccCArrayFree(array);
}

}  // namespace
