/*
 * Checks the field of vision against answers worked out by other means: heights against a table of
 * recorded samples, and the cells a polygon covers against Boost.Geometry. Both tests build a
 * FieldOfVision from a header made here, the height bytes and a clock that stands still. The
 * height test walks the included tables, while the polygon test draws its own shapes from a fixed
 * seed, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/battle/field_of_vision.h"

namespace zubo::game {
namespace {

#include "vision_expectations.inc"

// Both answers are constants, so no result can vary with the time at which a test runs.
class StillClock : public IVisionClock {
public:
    uint32_t ElapsedTime() const override { return 0; }
    int32_t SightHeightThreshold() const override { return 50; }
};

// The far corner is derived from the grid, so header and heights describe the same area: 40 cells
// of 10 from -200 give a maxX of 200.
MapHeader HeightGridHeader(int32_t width, int32_t height, float cellSize, int32_t minX, int32_t minY) {
    MapHeader header{};
    header.magic = kMapMagic;
    header.version = 6;
    header.minX = minX;
    header.minY = minY;
    header.maxX = minX + static_cast<int32_t>(static_cast<float>(width) * cellSize);
    header.maxY = minY + static_cast<int32_t>(static_cast<float>(height) * cellSize);
    header.heightCellSize = cellSize;
    header.heightWidth = width;
    header.heightHeight = height;
    header.minHeight = -100;
    return header;
}

// Puts the low byte first whatever the host's byte order: -2 is 0xFFFE and becomes FE FF. The
// shift works on the unsigned value, so negative heights don't depend on how a signed shift
// behaves.
std::vector<uint8_t> LittleEndian(const std::vector<int16_t>& values) {
    std::vector<uint8_t> bytes;
    for (const int16_t value : values) {
        bytes.push_back(static_cast<uint8_t>(value));
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8));
    }
    return bytes;
}

// scipy's RegularGridInterpolator over the cell centres stands behind every height, off the outer
// ring and where every height exceeds the minimum: equal to float rounding.
TEST(VisionReferencesTest, HeightsMatchScipyInterpolation) {
    const StillClock clock;
    for (const HeightGrid& grid : kHeightGrids) {
        const FieldOfVision field(HeightGridHeader(grid.width, grid.height, grid.cellSize, grid.minX, grid.minY),
                                  LittleEndian(grid.heights), clock);
        for (const HeightSample& sample : grid.samples) {
            const float ours = field.GetHeight({sample.x, sample.y});
            // The tolerance grows with the height, as float rounding does: 0.0011 at a height of
            // 1000.
            EXPECT_NEAR(ours, sample.height, 1e-4f + 1e-6f * std::fabs(sample.height))
                << grid.width << "x" << grid.height << " at " << sample.x << ", " << sample.y;
        }
    }
}

// Boost.Geometry's `within` decides which cell centres lie inside random simple polygons; centres
// on an edge (where `within` and `covered_by` differ) are left out of the comparison.
TEST(VisionReferencesTest, CellsInPolygonMatchBoostGeometry) {
    namespace bg = boost::geometry;
    using Point = bg::model::d2::point_xy<double>;
    using Polygon = bg::model::polygon<Point, false, false>;
    const StillClock clock;
    const FieldOfVision field(HeightGridHeader(40, 30, 10.0f, -200, -100), {}, clock);
    std::mt19937 engine(130);
    std::uniform_int_distribution<int> corners(3, 12);
    std::uniform_real_distribution<double> turn(0.0, 2.0 * M_PI);
    std::uniform_int_distribution<int> reach(10, 260);
    std::uniform_int_distribution<int> middle(-220, 220);
    int polygons = 0;
    while (polygons < 200) {
        std::vector<double> angles(static_cast<size_t>(corners(engine)));
        std::generate(angles.begin(), angles.end(), [&] { return turn(engine); });
        // Rising angles run counter-clockwise round the centre, the direction the reference
        // polygon is declared with, and keep most edges from crossing.
        std::sort(angles.begin(), angles.end());
        const int cx = middle(engine);
        const int cy = middle(engine) / 2;
        std::vector<Vector2> polygon;
        Polygon reference;
        for (const double angle : angles) {
            const int r = reach(engine);
            // Corners are rounded to whole units, which float holds exactly, so both sides judge
            // the same polygon.
            const Vector2 corner{static_cast<float>(cx + std::lround(r * std::cos(angle))),
                                 static_cast<float>(cy + std::lround(r * std::sin(angle)))};
            polygon.push_back(corner);
            bg::append(reference.outer(), Point(corner.x, corner.y));
        }
        // Crossing edges or collapsed corners are skipped before the count rises, so 200 valid
        // polygons are compared.
        if (!bg::is_valid(reference)) {
            continue;
        }
        ++polygons;
        std::vector<int32_t> cells;
        field.CellsInPolygon(polygon, cells);
        EXPECT_TRUE(std::is_sorted(cells.begin(), cells.end()));
        // Cells are numbered row by row: index 85 is column 5 of row 2. The binary search below
        // relies on the sorted order checked above.
        for (int32_t index = 0; index < 40 * 30; ++index) {
            const Vector2 centre = field.CellCenter(index % 40, index / 40);
            const Point point(centre.x, centre.y);
            const bool within = bg::within(point, reference);
            if (within != bg::covered_by(point, reference)) {
                continue;
            }
            ASSERT_EQ(std::binary_search(cells.begin(), cells.end(), index), within)
                << "polygon " << polygons << " cell " << index;
        }
    }
}

}  // namespace
}  // namespace zubo::game
