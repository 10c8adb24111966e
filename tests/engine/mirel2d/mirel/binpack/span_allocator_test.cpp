#include <gtest/gtest.h>

#include <vector>

#include "engine/mirel2d/mirel/binpack/bin_pack_span_allocator.h"

namespace {

using mirel2d::BinPackSpanAllocator;
using Spans = std::vector<BinPackSpanAllocator::Span>;

TEST(MirelSpanAllocatorTest, ItemsGoToTheEndOfTheSpanAlignedDown) {
    BinPackSpanAllocator spans;
    spans.init(1024, 0, 4);
    EXPECT_EQ(spans.allocate(10), 1012);
    EXPECT_EQ(spans.getFreeSpans(), (Spans{{0, 1012}}));
    EXPECT_EQ(spans.getUsedSpans(), (Spans{{1012, 12}}));
    EXPECT_FALSE(spans.isAllFree());
    spans.free(1012);
    EXPECT_EQ(spans.getFreeSpans(), (Spans{{0, 1024}}));
    EXPECT_TRUE(spans.isAllFree());
}

TEST(MirelSpanAllocatorTest, FreedSpansMergeWithTheirNeighbours) {
    BinPackSpanAllocator spans;
    spans.init(100, 0, 1);
    EXPECT_EQ(spans.allocate(10), 90);
    EXPECT_EQ(spans.allocate(10), 80);
    EXPECT_EQ(spans.allocate(10), 70);
    EXPECT_EQ(spans.allocate(70), 0);
    EXPECT_TRUE(spans.getFreeSpans().empty());
    EXPECT_EQ(spans.allocate(1), -1);
    EXPECT_FALSE(spans.canAllocate(1));

    spans.free(55);  // no item starts there
    EXPECT_TRUE(spans.getFreeSpans().empty());
    spans.free(80);  // alone
    EXPECT_EQ(spans.getFreeSpans(), (Spans{{80, 10}}));
    spans.free(90);  // joins the span before it
    EXPECT_EQ(spans.getFreeSpans(), (Spans{{80, 20}}));
    spans.free(0);  // alone, sorted in front
    EXPECT_EQ(spans.getFreeSpans(), (Spans{{0, 70}, {80, 20}}));
    spans.free(70);  // joins both; the later one goes
    EXPECT_EQ(spans.getFreeSpans(), (Spans{{0, 100}}));
    EXPECT_TRUE(spans.isAllFree());
}

TEST(MirelSpanAllocatorTest, TheTightestSpanIsChosenAndPaddingCounts) {
    BinPackSpanAllocator spans;
    spans.init(100, 2, 1);
    EXPECT_EQ(spans.allocate(8), 90);   // {90, 10}
    EXPECT_EQ(spans.allocate(28), 60);  // {60, 30}
    EXPECT_EQ(spans.allocate(8), 50);   // {50, 10}
    spans.free(90);
    // Free: {0, 50} and {90, 10}; the second is tighter for a need of 10.
    EXPECT_TRUE(spans.canAllocate(8));
    EXPECT_EQ(spans.allocate(8), 90);
    EXPECT_FALSE(spans.canAllocate(49));
    EXPECT_TRUE(spans.canAllocate(48));
    EXPECT_EQ(spans.allocate(48), 0);
    // What is left of a span below the alignment is dropped with it.
    BinPackSpanAllocator aligned;
    aligned.init(10, 0, 4);
    EXPECT_EQ(aligned.allocate(7), 0);  // the span end 10 - 7 aligned down to 0
    EXPECT_TRUE(aligned.getFreeSpans().empty());
}

}  // namespace
