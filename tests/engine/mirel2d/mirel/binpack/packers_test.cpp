/*
 * Drives the rectangle packers through fixed sequences of inserts and removes and compares the
 * answers with exact coordinates, written as x, y, width, height. A packer gets its page from
 * init, and each answer depends on what the earlier calls left behind, so the order of calls is
 * part of each case. The line and max-rects packers fill from the top left, the two shelf packers
 * from the bottom right. The last test reaches the packers by name through the factory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/binpack/bin_pack_factory.h"
#include "engine/mirel2d/mirel/binpack/bin_pack_lines.h"
#include "engine/mirel2d/mirel/binpack/bin_pack_lines_for_icon.h"
#include "engine/mirel2d/mirel/binpack/bin_pack_lines_generic.h"
#include "engine/mirel2d/mirel/binpack/bin_pack_max_rects.h"

namespace {

using mirel2d::BinPackRect;

struct Placement {
    int32_t width;
    int32_t height;
    BinPackRect expected;
};

// Inserts in list order on one live packer, so an entry holds only after the entries above it. A
// failed ASSERT leaves just this helper, and the calling test runs on.
template <typename Algorithm>
void expectPlacements(Algorithm& algorithm, const std::vector<Placement>& placements) {
    for (const Placement& p : placements) {
        BinPackRect placed;
        ASSERT_TRUE(algorithm.insert(p.width, p.height, &placed)) << p.width << " x " << p.height;
        EXPECT_EQ(placed, p.expected) << p.width << " x " << p.height;
    }
}

TEST(MirelBinPackLinesTest, EqualScoresKeepTheEarlierLineAndFullLinesAreForgotten) {
    mirel2d::BinPackAlgorithm_Lines lines;
    lines.init(100, 100, 0, 1, 1);
    expectPlacements(lines, {
                                {60, 10, {0, 0, 60, 10}},   // new line
                                {60, 10, {0, 10, 60, 10}},  // does not fit the first: second line
                                {20, 10, {60, 0, 20, 10}},  // both lines score (0, 20): the earlier
                                {20, 10, {80, 0, 20, 10}},  // fills the first line exactly
                            });
    // The first line holds 60 + 20 + 20 = 100, the page width, and has left the list, so index 0
    // is now the line at y 10.
    ASSERT_EQ(lines.getLines().size(), 1u);
    EXPECT_EQ(lines.getLines()[0].y, 10);
    // The forgotten line's room is gone: this height opens a new line below.
    expectPlacements(lines, {{40, 10, {60, 10, 40, 10}}, {10, 10, {0, 20, 10, 10}}});
    // Below y 20 there are 80 rows, so a height of 81 cannot fit. The preset values show that a
    // refused insert leaves the output alone.
    BinPackRect untouched{7, 7, 7, 7};
    EXPECT_FALSE(lines.insert(10, 81, &untouched));
    EXPECT_EQ(untouched, (BinPackRect{7, 7, 7, 7}));
    // This packer does not take back even a rectangle it placed, so the page stays in use.
    EXPECT_FALSE(lines.remove({0, 0, 60, 10}));
    EXPECT_FALSE(lines.isEmpty());
}

// The page keeps 100 of its 102 rows, which puts the first line at y 2. Padding 1 becomes 4: the
// second item starts at 32 + 4 = 36, the third at 36 + 32 + 4 = 72, and the next line at 2 + 32 +
// 4 = 38.
TEST(MirelBinPackLinesTest, AlignmentRoundsSizesAndPadding) {
    mirel2d::BinPackAlgorithm_Lines lines;
    lines.init(102, 102, 1, 4, 4);  // usable 100 x 100, padding 4
    expectPlacements(lines, {
                                // New lines start below the rows the alignment cut off the
                                // page, counted from its full height.
                                {30, 30, {0, 2, 32, 32}},
                                {29, 31, {36, 2, 32, 32}},
                                {1, 1, {72, 2, 4, 4}},
                                {10, 40, {0, 38, 12, 40}},
                            });
}

TEST(MirelBinPackMaxRectsTest, PlacementsSplitIntoTheRightThenTheLowerPiece) {
    mirel2d::BinPackAlgorithm_MaxRects rects;
    rects.init(1024, 1024, 0, 1, 1);
    EXPECT_TRUE(rects.isEmpty());
    expectPlacements(rects, {{100, 50, {0, 0, 100, 50}}});
    // The order of the free list is checked too. The right piece is as tall as the placed
    // rectangle, and the lower one takes the full width and 1024 - 50 = 974 rows. The next insert
    // leaves 10 rows over in the strip against 124 columns in the lower piece, so the strip wins.
    EXPECT_EQ(rects.getFreeRects(), (std::vector<BinPackRect>{{100, 0, 924, 50}, {0, 50, 1024, 974}}));
    EXPECT_FALSE(rects.isEmpty());
    // The tightest short side: the strip right of the first rectangle.
    expectPlacements(rects, {{900, 40, {100, 0, 900, 40}}});
    EXPECT_TRUE(rects.remove({0, 0, 100, 50}));
    EXPECT_EQ(rects.getFreeRects().back(), (BinPackRect{0, 0, 100, 50}));
    EXPECT_TRUE(rects.remove({100, 0, 900, 40}));
    // Having no live rectangles is not enough for this packer to report empty, unlike the shelf
    // packers below.
    EXPECT_FALSE(rects.isEmpty());
}

TEST(MirelBinPackLinesForIconTest, ShelvesAreSharedByOneAlignedHeight) {
    mirel2d::BinPackAlgorithm_LinesForIcon icons;
    icons.init(128, 128, 0, 4, 4);
    EXPECT_TRUE(icons.isEmpty());
    // Shelves stack upwards from the bottom: 128 - 32 = 96 for the first, then 96 - 36 = 60.
    expectPlacements(icons, {
                                {30, 30, {96, 96, 32, 32}},  // items fill shelves from their end
                                {30, 31, {64, 96, 32, 32}},  // 31 rounds to 32: the same shelf
                                {30, 33, {96, 60, 32, 36}},  // a shelf of key 36
                            });
    EXPECT_EQ(icons.getShelves().at(32).size(), 1u);
    EXPECT_EQ(icons.getShelves().at(36).size(), 1u);
    EXPECT_TRUE(icons.remove({96, 96, 32, 32}));
    EXPECT_TRUE(icons.remove({64, 96, 32, 31}));  // found by its key, 32
    // Taking the last item off a shelf drops the shelf together with its key.
    EXPECT_EQ(icons.getShelves().count(32), 0u);
    // A result of true does not prove that anything was removed.
    EXPECT_TRUE(icons.remove({0, 0, 32, 32}));  // nothing there
    EXPECT_TRUE(icons.remove({96, 60, 32, 36}));
    // The 120 rows asked for next need the freed 32 and 36 rows joined to the 60 that were left.
    EXPECT_TRUE(icons.isEmpty());
    // The freed rows serve again, from the page's end.
    expectPlacements(icons, {{8, 120, {120, 8, 8, 120}}});
}

TEST(MirelBinPackLinesGenericTest, TheLineWastingTheLeastHeightIsChosen) {
    mirel2d::BinPackAlgorithm_LinesGeneric generic;
    generic.init(256, 256, 0, 1, 1);
    expectPlacements(generic, {
                                  {10, 40, {246, 216, 10, 40}},
                                  {10, 64, {246, 152, 10, 64}},
                                  {10, 36, {236, 216, 10, 36}},  // the 40 line, not the 64 one
                                  {10, 50, {236, 152, 10, 50}},
                              });
    ASSERT_EQ(generic.getLines().size(), 2u);
    EXPECT_TRUE(generic.remove({246, 216, 10, 40}));
    EXPECT_TRUE(generic.remove({236, 216, 10, 36}));
    EXPECT_EQ(generic.getLines().size(), 1u);
    EXPECT_TRUE(generic.remove({236, 152, 10, 50}));
    EXPECT_TRUE(generic.remove({246, 152, 10, 64}));
    EXPECT_TRUE(generic.isEmpty());
}

// A rectangle wider than the page used to keep the rows of the shelf opened for it.
TEST(MirelBinPackShelvesTest, RectanglesWiderThanThePageGiveTheirRowsBack) {
    mirel2d::BinPackAlgorithm_LinesForIcon icons;
    icons.init(64, 64, 0, 1, 1);
    mirel2d::BinPackAlgorithm_LinesGeneric generic;
    generic.init(64, 64, 0, 1, 1);
    // Ten refusals of 16 rows come to 160 on a page of 64, so rows kept by them would make the
    // full-page inserts below fail.
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(icons.insert(65, 16, nullptr));
        EXPECT_FALSE(generic.insert(65, 16, nullptr));
    }
    EXPECT_TRUE(icons.isEmpty());
    EXPECT_TRUE(generic.isEmpty());
    expectPlacements(icons, {{64, 64, {0, 0, 64, 64}}});
    expectPlacements(generic, {{64, 64, {0, 0, 64, 64}}});
}

// A refused height must leave no empty shelf list behind, or the page never reports empty again.
TEST(MirelBinPackShelvesTest, ARefusedHeightLeavesThePageFreeToEmpty) {
    mirel2d::BinPackAlgorithm_LinesForIcon icons;
    icons.init(64, 64, 0, 1, 1);
    expectPlacements(icons, {{10, 10, {54, 54, 10, 10}}});
    EXPECT_FALSE(icons.insert(1, 60, nullptr));
    EXPECT_EQ(icons.getShelves().count(60), 0u);
    EXPECT_TRUE(icons.remove({54, 54, 10, 10}));
    EXPECT_TRUE(icons.isEmpty());
}

TEST(MirelBinPackFactoryTest, NamesMakeTheirPackersAndNullOutStillPlaces) {
    struct Case {
        std::string name;
        bool removes;
    };
    for (const Case& c : std::vector<Case>{{"MaxRects", true},
                                           {"Lines", false},
                                           {"Lines_ForIcon", true},
                                           {"Lines_Generic", true},
                                           {"LinesDynamic", true}}) {
        mirel2d::BinPackAlgorithmFactory factory = mirel2d::binPackAlgorithmFactory(c.name);
        ASSERT_TRUE(factory) << c.name;
        mirel2d::BinPackAlgorithm_Base* algorithm = factory();
        EXPECT_TRUE(algorithm->init(64, 64, 0, 1, 1));
        EXPECT_TRUE(algorithm->insert(64, 64, nullptr)) << c.name;
        EXPECT_FALSE(algorithm->insert(1, 1, nullptr)) << c.name << ": the first rectangle filled the page";
        EXPECT_EQ(algorithm->remove({0, 0, 64, 64}), c.removes) << c.name;
        algorithm->release();
    }
    mirel2d::BinPackAlgorithm_Base* dynamic = mirel2d::binPackAlgorithmFactory("LinesDynamic")();
    EXPECT_NE(dynamic_cast<mirel2d::BinPackAlgorithm_LinesGeneric*>(dynamic), nullptr);
    dynamic->release();
    // Names match exactly, case included. An unknown one gives a factory that tests false, so
    // check it before calling.
    for (const char* refused : {"lines", "maxrects", "", "Lines_Icon"}) {
        EXPECT_FALSE(mirel2d::binPackAlgorithmFactory(refused)) << refused;
    }
}

}  // namespace
