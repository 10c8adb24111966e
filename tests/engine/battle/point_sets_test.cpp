#include "engine/battle/point_sets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace zubo::game {
namespace {

float Coordinate(int32_t value) { return static_cast<float>(2.0 * (value / 32767.0) - 1.0); }

TEST(PointSetsTest, TheGeneratorDrawsFifteenBitsAndReseeds) {
    SeedPointSets(1);
    std::vector<int32_t> first;
    for (int i = 0; i < 1000; ++i) {
        first.push_back(NextPointSetValue());
        ASSERT_GE(first.back(), 0);
        ASSERT_LE(first.back(), 32767);
    }
    // The C standard's example generator from seed 1.
    EXPECT_EQ(first[0], 16838);
    EXPECT_EQ(first[1], 5758);
    SeedPointSets(1);
    EXPECT_EQ(NextPointSetValue(), first[0]);
}

TEST(PointSetsTest, OnePointIsTheFirstCandidate) {
    SeedPointSets(42);
    const float x = Coordinate(NextPointSetValue());
    const float y = Coordinate(NextPointSetValue());
    SeedPointSets(42);
    std::vector<Vector2> points;
    EXPECT_TRUE(RandomPointSet(1, points));
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], (Vector2{x, y}));
}

TEST(PointSetsTest, FarCandidatesScoreTheReachAndTheFirstWins) {
    // With a tiny spacing every candidate lies beyond 4 x spacing of the first point: all score
    // the reach, so the first candidate of each round is kept.
    SeedPointSets(9);
    std::vector<Vector2> expected;
    for (int round = 0; round < 3; ++round) {
        const float x = Coordinate(NextPointSetValue());
        const float y = Coordinate(NextPointSetValue());
        expected.push_back({x, y});
        for (int skipped = 0; skipped < 2 * round; ++skipped) {
            NextPointSetValue();
        }
    }
    SeedPointSets(9);
    std::vector<Vector2> points;
    BestCandidateSet(3, 1e-6f, points);
    EXPECT_EQ(points, expected);
}

TEST(PointSetsTest, SetsSpreadInsideTheSquare) {
    SeedPointSets(2024);
    std::vector<Vector2> points;
    RandomPointSet(200, points);
    ASSERT_EQ(points.size(), 200u);
    float closest = 10.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_LE(std::fabs(points[i].x), 1.0f);
        EXPECT_LE(std::fabs(points[i].y), 1.0f);
        for (size_t j = 0; j < i; ++j) {
            closest = std::min(closest, (points[i] - points[j]).Length());
        }
    }
    // Best-candidate points keep apart: far more than uniform points' expected nearest pair.
    EXPECT_GT(closest, 0.02f);
}

TEST(PointSetsTest, NearestPointSets) {
    std::vector<Vector2> points = {{1.0f, 1.0f}};
    // 0.7 / r^2 below 1: no points.
    EXPECT_TRUE(NearestPointSet(0.9f, points));
    EXPECT_TRUE(points.empty());
    SeedPointSets(5);
    NearestPointSet(0.1f, points);
    ASSERT_EQ(points.size(), 69u);
    for (size_t i = 1; i < points.size(); ++i) {
        EXPECT_LE(points[i - 1].LengthSquared(), points[i].LengthSquared());
    }
    for (const float spacing :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        NearestPointSet(spacing, points);
        EXPECT_TRUE(points.empty()) << spacing;
    }
    for (const int32_t count : {0, -5, std::numeric_limits<int32_t>::min()}) {
        RandomPointSet(count, points);
        EXPECT_TRUE(points.empty()) << count;
    }
}

// A spacing of 2e-5 asks for 1.75e9 points on a 25,000 x 25,000 grid: refused, not allocated.
TEST(PointSetsTest, CountsAboveTheLimitGiveNoPoints) {
    std::vector<Vector2> points = {{1.0f, 1.0f}};
    for (const int32_t count : {kMaxPointSetSize + 1, 1 << 20, std::numeric_limits<int32_t>::max()}) {
        EXPECT_TRUE(BestCandidateSet(count, 0.01f, points));
        EXPECT_TRUE(points.empty()) << count;
        EXPECT_TRUE(RandomPointSet(count, points));
        EXPECT_TRUE(points.empty()) << count;
    }
    // 0.0130 asks for 4142 points.
    for (const float spacing : {2e-5f, 1e-3f, 0.0130f}) {
        EXPECT_TRUE(NearestPointSet(spacing, points));
        EXPECT_TRUE(points.empty()) << spacing;
    }
}

}  // namespace
}  // namespace zubo::game
