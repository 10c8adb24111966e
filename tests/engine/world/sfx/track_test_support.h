/*
 * Lets a test own a track through a unique_ptr that gives back its reference, and compares vectors
 * axis by axis within a tolerance.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/math3d/vector3.h"
#include "engine/world/sfx/track_base.h"

namespace zubo::world::testing {

// Calls Release and not delete, since others may hold references too.
struct TrackRelease {
    void operator()(TrackBase* track) const { track->Release(); }
};
// A track the test holds one reference of.
using TrackPtr = std::unique_ptr<TrackBase, TrackRelease>;

inline void ExpectVector(const Vector3& v, const Vector3& expected, float tolerance, const std::string& what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(v[i], expected[i], tolerance) << what << " axis " << i;
}

}  // namespace zubo::world::testing
