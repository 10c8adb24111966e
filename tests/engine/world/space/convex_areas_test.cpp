// Convex areas against Boost.Geometry (libboost-dev): containment is its within() on the hull polygon,
// the edge distance its comparable_distance() to the hull's ring and the rectangle distance its
// comparable_distance() to the box, on random convex polygons; then the ring and neighbour collections.
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/segment.hpp>

#include <random>
#include <string>
#include <vector>

#include "engine/world/space/convex_areas.h"

// Its own namespace: the Boost aliases would meet other tests' names in a unity batch.
namespace zubo::world::convex_areas_test {
namespace {

namespace bg = boost::geometry;
using Point = bg::model::d2::point_xy<double>;
// Counter-clockwise, as the areas' hulls run.
using Polygon = bg::model::polygon<Point, false>;
using Box = bg::model::box<Point>;
using Line = bg::model::linestring<Point>;

struct RandomArea {
    IrregularChunk area;
    Polygon polygon;
    Box box;
};

// The hull of a handful of random points, with its box as the area's bounds.
RandomArea MakeArea(std::mt19937& random) {
    std::uniform_real_distribution<double> coordinate(-50.0, 50.0);
    std::uniform_int_distribution<int> count(3, 12);
    bg::model::multi_point<Point> points;
    const int n = count(random);
    for (int i = 0; i < n; ++i)
        points.emplace_back(coordinate(random), coordinate(random));
    RandomArea made;
    bg::convex_hull(points, made.polygon);
    bg::envelope(made.polygon, made.box);
    const auto& ring = made.polygon.outer();
    // The ring repeats its first point last.
    for (size_t i = 0; i + 1 < ring.size(); ++i)
        made.area.convexHull.push_back({static_cast<float>(ring[i].x()), static_cast<float>(ring[i].y())});
    const Point& low = made.box.min_corner();
    const Point& high = made.box.max_corner();
    made.area.center = {static_cast<float>((low.x() + high.x()) / 2), 0.0f,
                        static_cast<float>((low.y() + high.y()) / 2)};
    made.area.halfSize = {static_cast<float>((high.x() - low.x()) / 2), 1.0f,
                          static_cast<float>((high.y() - low.y()) / 2)};
    return made;
}

TEST(ConvexAreaGeometry, ContainmentAndDistancesEqualBoostGeometry) {
    std::mt19937 random(20261219);
    std::uniform_real_distribution<double> coordinate(-70.0, 70.0);
    int inside = 0, compared = 0;
    for (int polygon = 0; polygon < 200; ++polygon) {
        const RandomArea made = MakeArea(random);
        if (made.area.convexHull.size() < 3)
            continue;
        Line ring(made.polygon.outer().begin(), made.polygon.outer().end());
        for (int sample = 0; sample < 200; ++sample) {
            const Point p(static_cast<float>(coordinate(random)), static_cast<float>(coordinate(random)));
            const auto x = static_cast<float>(p.x()), z = static_cast<float>(p.y());
            const double edge = bg::comparable_distance(p, ring);
            const double rect = bg::comparable_distance(p, made.box);
            SCOPED_TRACE("polygon " + std::to_string(polygon) + " at " + std::to_string(x) + "," + std::to_string(z));
            EXPECT_NEAR(AreaEdgeDistanceSquared(made.area, x, z), edge, 1e-3 + edge * 1e-4);
            EXPECT_NEAR(AreaRectDistanceSquared(made.area, x, z), rect, 1e-3 + rect * 1e-4);
            // On the boundary float and double may disagree.
            if (edge < 1e-4 || (rect > 0.0 && rect < 1e-4))
                continue;
            ++compared;
            const bool within = bg::within(p, made.polygon);
            inside += within ? 1 : 0;
            EXPECT_EQ(AreaContains(made.area, x, z), within);
        }
    }
    EXPECT_GT(compared, 30000);
    EXPECT_GT(inside, 3000);
}

TEST(ConvexAreaGeometry, AreasOfFewerThanThreePointsAreTheirBox) {
    IrregularChunk line;
    line.center = {0.0f, 0.0f, 0.0f};
    line.halfSize = {2.0f, 0.0f, 2.0f};
    line.convexHull = {{-2.0f, -2.0f}, {2.0f, 2.0f}};
    EXPECT_TRUE(AreaContains(line, 1.0f, -1.5f));
    EXPECT_FALSE(AreaContains(line, 2.5f, 0.0f));
    EXPECT_EQ(AreaEdgeDistanceSquared(line, 9.0f, 9.0f), 0.0f);
    EXPECT_EQ(AreaRectDistanceSquared(line, 5.0f, 6.0f), 9.0f + 16.0f);
}

// Four squares 2 wide along the x axis: a at 0, b at 10, c at 20, d at 30; a links to the others.
class ConvexAreaCollections : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 4; ++i) {
            const float x = 10.0f * static_cast<float>(i);
            IrregularChunk area;
            area.center = {x, 0.0f, 0.0f};
            area.halfSize = {1.0f, 1.0f, 1.0f};
            area.convexHull = {{x - 1, -1}, {x + 1, -1}, {x + 1, 1}, {x - 1, 1}};
            areas[std::string(1, static_cast<char>('a' + i))] = area;
        }
        links["a"] = {ChunkLink{"b", "c", 50.0f, {0.0f, 0.0f, 12.0f}}, ChunkLink{"d", "", 0.05f, {100, 0, 100}},
                      ChunkLink{"gone", "", 1.0f, {0, 0, 0}}};
    }
    std::map<std::string, IrregularChunk> areas;
    std::map<std::string, std::vector<ChunkLink>> links;
};

TEST_F(ConvexAreaCollections, NearAndRingCollectionsByBoxAndEdgeDistance) {
    ConvexAreas set(areas, links);
    ConvexAreas::Names near, far;
    set.CollectNear({5.0f, 0.0f, 0.0f}, 4.5f, near);
    EXPECT_EQ(near, (ConvexAreas::Names{"a", "b"}));
    near.clear();
    // Boxes within 16: a, b (4 away) and c (14 away); of those, edges within 5: a and b.
    set.CollectByRing({5.0f, 0.0f, 0.0f}, 5.0f, 16.0f, near, far);
    EXPECT_EQ(near, (ConvexAreas::Names{"a", "b"}));
    EXPECT_EQ(far, (ConvexAreas::Names{"c"}));
    const std::string* holder = set.FindContaining(20.5f, 0.5f);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(*holder, "c");
    areas["c"].unreachable = true;
    EXPECT_EQ(set.FindContaining(20.5f, 0.5f), nullptr);
}

TEST_F(ConvexAreaCollections, NeighboursByLinkAndTheirSplit) {
    ConvexAreas set(areas, links);
    ConvexAreas::Names out;
    set.CollectNeighbours("a", {0.0f, 0.0f, 0.0f}, 12.0f, out);
    EXPECT_EQ(out, (ConvexAreas::Names{"a", "b"})) << "c's and d's boxes lie beyond the range; gone has none";
    EXPECT_EQ(set.GetTouched(), (std::vector<std::string>{"a", "b"}));

    // Link 1: value 50 below 64, its watcher point 12 away: beyond 8, so b and c are far. Link 2: value
    // 0.05 is near whatever its point says. The missing area is listed by its link as it stands.
    ConvexAreas::Names first, second;
    set.CollectNeighboursSplit("a", {0.0f, 0.0f, 0.0f}, 8.0f, first, second);
    EXPECT_EQ(first, (ConvexAreas::Names{"a", "d", "gone"}));
    EXPECT_EQ(second, (ConvexAreas::Names{"b", "c"}));
    first.clear();
    second.clear();
    ConvexAreas::SetRadiusOverride(13.0f);
    set.CollectNeighboursSplit("a", {0.0f, 0.0f, 0.0f}, 8.0f, first, second);
    ConvexAreas::SetRadiusOverride(0.0f);
    EXPECT_EQ(first, (ConvexAreas::Names{"a", "b", "c", "d", "gone"}));
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(set.GetTouched().size(), 5u);
}

}  // namespace
}  // namespace zubo::world::convex_areas_test
