/*
 * Checks a table of colours sampled from a curve: how fractions map to entries, and how many
 * entries a lifespan or a distance yields. The tests rebuild one table in place, so a build must
 * replace what the last one left.
 */
#include "engine/world/effects/poly_tube_color_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zubo::world {
namespace {

class PolyTubeColorTableTest : public ::testing::Test {
protected:
    PolyTubeColorTableTest() {
        // Over a key span of 2 to 4, so the table maps its fractions onto the curve's own times.
        curve.AddKey(2.0f, 0xFFFF0000u);
        // Alpha, red and blue all differ between the two keys, so a lookup that lands on a wrong
        // entry shows.
        curve.AddKey(4.0f, 0x000000FFu);
    }

    math3d::ColorCurve curve;
    PolyTubeColorTable table;
};

TEST_F(PolyTubeColorTableTest, EntriesSampleTheCurveAndLookupsStayInside) {
    table.BuildByAge(curve, 2.0f);
    ASSERT_EQ(table.GetSize(), 60u);
    EXPECT_EQ(table.Lookup(0.0f), 0xFFFF0000u);
    EXPECT_EQ(table.Lookup(-3.0f), 0xFFFF0000u);
    EXPECT_EQ(table.Lookup(std::nanf("")), 0xFFFF0000u);
    // Entry 29 (trunc(0.5 × 60 − 0.48)) holds the curve at 29/60 of its span.
    EXPECT_EQ(table.Lookup(0.5f), curve.Evaluate(2.0f + 2.0f * 29.0f / 60.0f));
    // Entry 59 is the last and sits at time 3.967, so the key at 4 itself is not reached.
    EXPECT_EQ(table.Lookup(1.0f), curve.Evaluate(2.0f + 2.0f * 59.0f / 60.0f));
    EXPECT_EQ(table.Lookup(7.0f), table.Lookup(1.0f));
    table.BuildByDistance(curve, 0.5f);
    EXPECT_EQ(table.GetSize(), 5u);
    table.Clear();
    EXPECT_EQ(table.Lookup(0.3f), 0xFFFFFFFFu) << "no table, white";
}

TEST_F(PolyTubeColorTableTest, SizesAreBoundedWhateverTheDescriptionSays) {
    struct Case {
        float lifespan;
        uint32_t size;
    };
    const Case cases[] = {{0.01f, 2},
                          {0.0f, 2},
                          {-5.0f, 2},
                          {std::nanf(""), 2},
                          {1.0e9f, PolyTubeColorTable::kMostEntries},
                          {std::numeric_limits<float>::infinity(), PolyTubeColorTable::kMostEntries}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lifespan);
        table.BuildByAge(curve, c.lifespan);
        EXPECT_EQ(table.GetSize(), c.size);
        // A third of these values still lies beyond the same bounds, and NaN and infinity stay
        // what they are.
        table.BuildByDistance(curve, c.lifespan / 3.0f);
        EXPECT_EQ(table.GetSize(), c.size);
    }
}

}  // namespace
}  // namespace zubo::world
