// The coordinate arithmetic: the edge cases, and 100,000 random points against numpy's evaluation of the
// same formulas and pyproj's geodesic on the WGS 84 sphere (tests/fixtures/mapview/geo_reference.py).
#include "engine/plugins/mapview/geo_coord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <vector>

#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace zubo::mapview {
namespace {

// Datum shifts, the test for the box around China and sphere distances are held to fixed points
// first and then to a table of random ones. The hand-picked tests go through ConvertCoord, which
// chooses a shift from two type numbers, while the random test calls the six direct conversions
// through function pointers. No state passes between the tests, so they can run in any order. The
// random test alone needs Python, which writes its table to a temporary file before it is read.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(GeoCoordTest, ShiftsOfBeijingAndBack) {
    GeoCoord shifted;
    ASSERT_TRUE(ConvertCoord({39.9, 116.4, 0.0}, COORD_WGS84, &shifted, COORD_GCJ02));
    // The tolerance 5e-7 is half a unit of the sixth decimal, so the expected figures are results
    // rounded to six places.
    EXPECT_NEAR(shifted.latitude, 39.901404, 5e-7);
    EXPECT_NEAR(shifted.longitude, 116.406243, 5e-7);
    GeoCoord back;
    ASSERT_TRUE(ConvertCoord(shifted, COORD_GCJ02, &back, COORD_WGS84));
    EXPECT_NEAR(back.latitude, 39.900000, 5e-7);
    EXPECT_NEAR(back.longitude, 116.400001, 5e-7);
    // The way back lands about a millionth of a degree off, 116.400001 for 116.4. The exact
    // comparison pins that remainder, so an inverse iterated until it returned 116.4 would fail
    // here.
    EXPECT_NE(back.longitude, 116.4) << "one correction step, not the exact inverse";
}

TEST(GeoCoordTest, PairsOfTypes) {
    struct Case {
        int from;
        int to;
        bool converts;
    };
    // Equal types succeed whatever the number, even 0 and 7, while two different types convert
    // only when both are among 1, 2 and 3.
    const Case cases[] = {
        {0, 0, true},  {1, 1, true},  {3, 3, true},  {7, 7, true},   {0, 1, false}, {1, 0, false},
        {3, 0, false}, {1, 4, false}, {4, 1, false}, {-1, 2, false}, {1, 2, true},  {1, 3, true},
        {2, 1, true},  {2, 3, true},  {3, 1, true},  {3, 2, true},
    };
    for (const Case& c : cases) {
        // The sentinels differ from the source in each field, so a refused conversion that wrote a
        // coordinate would show.
        GeoCoord destination{-1.0, -2.0, -3.0};
        const GeoCoord source{39.9, 116.4, 5.0};
        EXPECT_EQ(ConvertCoord(source, c.from, &destination, c.to), c.converts) << c.from << "->" << c.to;
        if (!c.converts) {
            EXPECT_EQ(destination.latitude, -1.0) << "left as it was";
            EXPECT_EQ(destination.longitude, -2.0);
        } else if (c.from == c.to) {
            EXPECT_EQ(destination.latitude, 39.9);
            EXPECT_EQ(destination.longitude, 116.4);
            EXPECT_EQ(destination.altitude, 5.0);
        } else {
            // This shows merely that some shift took place; the sizes of the shifts are checked by
            // the other tests.
            EXPECT_NE(destination.latitude, 39.9) << c.from << "->" << c.to;
        }
    }
}

TEST(GeoCoordTest, OutsideChinaOnlyTheServiceShiftApplies) {
    const GeoCoord paris{48.85, 2.35, 0.0};
    EXPECT_TRUE(OutOfChina(paris));
    // Between types 1 and 2 a point outside the box is passed through unchanged, which is why the
    // comparisons are exact and not within a tolerance.
    for (const auto& [from, to] : {std::pair{1, 2}, std::pair{2, 1}}) {
        GeoCoord converted;
        ASSERT_TRUE(ConvertCoord(paris, from, &converted, to));
        EXPECT_EQ(converted.latitude, 48.85);
        EXPECT_EQ(converted.longitude, 2.35);
    }
    GeoCoord service;
    ASSERT_TRUE(ConvertCoord(paris, COORD_GCJ02, &service, COORD_BD09LL));
    // The service's own shift has no box test, so even Paris moves by more than a thousandth of a
    // degree of longitude.
    EXPECT_GT(std::fabs(service.longitude - 2.35), 1e-3);
}

TEST(GeoCoordTest, TheBoxEdgesAndNotANumberCountAsInside) {
    struct Case {
        double lat;
        double lng;
        bool out;
    };
    // The first two rows step over each edge by its last decimal: longitude 72.004 is inside and
    // 72.0039 is out, so the edges belong to the box. A NaN compares false with both limits and
    // therefore counts as inside. In the Paris row the longitude alone is out of range.
    const Case cases[] = {
        {30.0, 72.004, false}, {30.0, 137.8347, false}, {0.8293, 100.0, false}, {55.8271, 100.0, false},
        {30.0, 72.0039, true}, {30.0, 137.8348, true},  {0.8292, 100.0, true},  {55.8272, 100.0, true},
        {kNaN, 100.0, false},  {30.0, kNaN, false},     {39.9, 116.4, false},   {48.85, 2.35, true},
        {-33.9, 151.2, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OutOfChina({c.lat, c.lng, 0.0}), c.out) << c.lat << ", " << c.lng;
    }
}

TEST(GeoCoordTest, Distances) {
    // Half the equator is pi times the radius 6378137 m. This line allows a few units in the last
    // place, the next one none.
    EXPECT_DOUBLE_EQ(GeoDistance({0, 0, 0}, {0, 180, 0}), 20037508.342789244);
    EXPECT_EQ(GeoDistance({0, 0, 0}, {0, 180, 0}), 3.141592653589793 * 6378137.0);
    // Rounding puts the cosine a little above 1 for some points: still 0, never NaN.
    for (const GeoCoord& point : {GeoCoord{39.9, 116.4, 0}, GeoCoord{23.132282, 113.379792, 0}, GeoCoord{0.1, 0.3, 0},
                                  GeoCoord{-89.99, 12.5, 0}}) {
        EXPECT_EQ(GeoDistance(point, point), 0.0) << point.latitude;
    }
    EXPECT_DOUBLE_EQ(GeoDistance({90, 0, 0}, {-90, 0, 0}), 3.141592653589793 * 6378137.0);
}

TEST(GeoCoordTest, RandomPointsAgainstNumpyAndPyproj) {
    constexpr int kCount = 100000;
    // A row holds the point in columns 0 and 1, six converted pairs in 2 to 13, the outside flag
    // in 14 and two distances to the next row's point in 15 and 16.
    constexpr int kColumns = 17;
    const std::string reference = testing::TempPath("geo_reference.bin");
    testing::CommandOutput(std::string(ZUBO_MAPVIEW_PYTHON3) + " " + ZUBO_MAPVIEW_FIXTURES + "/geo_reference.py " +
                           std::to_string(kCount) + " " + reference);
    std::ifstream in(reference, std::ios::binary);
    std::vector<double> values(size_t{kCount} * kColumns);
    in.read(reinterpret_cast<char*>(values.data()), static_cast<std::streamsize>(values.size() * sizeof(double)));
    // A script that failed or wrote too little gives a short read, which ends the test before
    // zeros are compared as results.
    ASSERT_EQ(in.gcount(), static_cast<std::streamsize>(values.size() * sizeof(double)));

    using Conversion = bool (*)(const GeoCoord&, GeoCoord*);
    // The order must match the table's columns: conversion c is compared with columns 2 + 2c and 3
    // + 2c, so Wgs84ToBd09 at index 4 reads 10 and 11.
    const Conversion conversions[] = {&Wgs84ToGcj02, &Gcj02ToWgs84, &Gcj02ToBd09,
                                      &Bd09ToGcj02,  &Wgs84ToBd09,  &Bd09ToWgs84};
    int worst = 0;
    double worstError = 0.0;
    int outside = 0;
    for (int i = 0; i < kCount; ++i) {
        const double* row = &values[size_t(i) * kColumns];
        const GeoCoord point{row[0], row[1], 0.0};
        for (int c = 0; c < 6; ++c) {
            GeoCoord converted;
            ASSERT_TRUE(conversions[c](point, &converted));
            const double error = std::max(std::fabs(converted.latitude - row[2 + 2 * c]),
                                          std::fabs(converted.longitude - row[3 + 2 * c]));
            // The largest error and its row are kept and judged once after the loop, so a
            // systematic deviation gives one message and not thousands.
            if (error > worstError) {
                worstError = error;
                worst = i;
            }
        }
        EXPECT_EQ(OutOfChina(point), row[14] != 0.0) << i;
        outside += OutOfChina(point) ? 1 : 0;
        // The modulo pairs the last point, 99999, with row 0, so each row has a next point.
        const double* next = &values[size_t((i + 1) % kCount) * kColumns];
        const double distance = GeoDistance(point, {next[0], next[1], 0.0});
        EXPECT_NEAR(distance, row[15], 1e-6) << i;
        // The sphere's geodesic is the great circle: away from antipodes the two agree to well under a
        // millimetre.
        EXPECT_NEAR(distance, row[16], 1e-3) << i;
    }
    EXPECT_LE(worstError, 1e-12) << "point " << worst;
    EXPECT_GT(outside, kCount / 10) << "both sides of the box are drawn";
    EXPECT_LT(outside, kCount * 9 / 10);
}

}  // namespace
}  // namespace zubo::mapview
