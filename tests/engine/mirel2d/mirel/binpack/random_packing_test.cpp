/*
 * Runs long random sequences of inserts and removes against four packers in four layouts, and
 * checks each placement against a plain list of the rectangles still live. That list is the test's
 * own record of the page: an accepted insert adds to it and an accepted remove takes from it.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/binpack/bin_pack_factory.h"

namespace {

using mirel2d::BinPackRect;

// Edges that touch do not overlap: for x 0 with width 10 against x 10, the test 10 < 10 is false.
bool overlap(const BinPackRect& a, const BinPackRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Random inserts and removes on every packer and alignment: the live rectangles never overlap,
// stay on the page and are at least as large as asked.
TEST(MirelBinPackPropertyTest, RandomInsertsAndRemovesNeverOverlap) {
    struct Layout {
        int32_t padding;
        int32_t alignX;
        int32_t alignY;
    };
    for (const char* name : {"MaxRects", "Lines", "Lines_ForIcon", "Lines_Generic"}) {
        for (const Layout& layout : std::vector<Layout>{{0, 1, 1}, {0, 4, 4}, {2, 1, 1}, {1, 4, 2}}) {
            // Seeding afresh for each packer and layout makes a failing step repeatable.
            std::mt19937 random(1234);
            mirel2d::BinPackAlgorithm_Base* algorithm = mirel2d::binPackAlgorithmFactory(name)();
            algorithm->init(510, 510, layout.padding, layout.alignX, layout.alignY);
            std::uniform_int_distribution<int32_t> side(1, 80);
            std::vector<BinPackRect> live;
            int placed = 0;
            for (int step = 0; step < 3000; ++step) {
                if (!live.empty() && random() % 3 == 0) {
                    const size_t index = random() % live.size();
                    // A refused remove keeps the rectangle on the list, since it still takes up
                    // the page. The Lines packer relies on this.
                    if (algorithm->remove(live[index])) {
                        live.erase(live.begin() + static_cast<std::ptrdiff_t>(index));
                    }
                    continue;
                }
                const int32_t w = side(random);
                const int32_t h = side(random);
                BinPackRect rect;
                if (!algorithm->insert(w, h, &rect)) {
                    continue;
                }
                ++placed;
                SCOPED_TRACE(std::string(name) + " step " + std::to_string(step));
                // Alignment may enlarge the answer, so the returned rectangle, not w and h, is
                // what gets compared and later removed.
                ASSERT_GE(rect.width, w);
                ASSERT_GE(rect.height, h);
                ASSERT_GE(rect.x, 0);
                ASSERT_GE(rect.y, 0);
                ASSERT_LE(rect.x + rect.width, 510);
                ASSERT_LE(rect.y + rect.height, 510);
                for (const BinPackRect& other : live) {
                    ASSERT_FALSE(overlap(rect, other))
                        << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height << " on " << other.x
                        << "," << other.y << " " << other.width << "x" << other.height;
                }
                live.push_back(rect);
            }
            // Refused inserts are skipped above, so without this count a packer that refused
            // everything would pass.
            EXPECT_GT(placed, 40) << name;
            algorithm->release();
        }
    }
}

}  // namespace
