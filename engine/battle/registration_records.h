/*
 * Declares plain records that carry the values of units, trees, buildings, bullets and gadgets,
 * and the numbers that tell gadget kinds apart. Nothing here checks or converts a value, so code
 * that reads a record has to cope with whatever it was given.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace zubo::game {

// The records the scripts' dicts are read into before the battlefield adds an object; a key the
// dict does not give keeps its default.

struct UnitRegistrationInfo {
    int32_t id = 0;
    float x = 0.0f;
    float z = 0.0f;
    float o = 0.0f;
    int32_t radius = 0;
    int32_t radius_hero = 0;
    int32_t model_radius = 0;
    int32_t sight_day = 0;
    int32_t sight_night = 0;
    int32_t speed = 300;
    float steering_speed = 3.0f;
    float walkable_angle = 10.0f;
    int32_t priority = 2;
    int32_t faction = 0;
    int32_t dynamic_obstacle_group = 0;
    bool flying = false;
    bool short_range = true;
    bool unobstructed_sight = false;
    bool dog_hunting_enabled = false;
    int32_t dog_hunting_dist = 300;
    int32_t dog_hunting_predict_dist = 800;
    int32_t mroad_path_finding_type = 0;
    int32_t mroad_moving_type = 0;
};

// Both radii are floats here, while units and buildings hold whole numbers, so a fractional tree
// radius is kept.
struct TreeRegistrationInfo {
    int32_t id = 0;
    float x = 0.0f;
    float z = 0.0f;
    float radius = 0.0f;
    float radius_sight = 75.0f;
    int32_t height = 230;
    float o = 0.0f;
};

struct Position {
    float x = 0.0f;
    float z = 0.0f;
};

// Gadget kinds by the template's type.
inline constexpr int32_t kGadgetUnknown = 0;
inline constexpr int32_t kGadgetStaticObstacles = 1;
inline constexpr int32_t kGadgetStaticRegion = 2;
inline constexpr int32_t kGadgetPolygonMask = 3;
inline constexpr int32_t kGadgetTrigger = 4;
inline constexpr int32_t kGadgetHeightMask = 5;
// The temporary obstacle a unit plans around; no script constant names it.
inline constexpr int32_t kGadgetVirtualStaticObstacles = 101;

struct BuildingRegistrationInfo {
    int32_t id = 0;
    float x = 0.0f;
    float z = 0.0f;
    int32_t radius = 0;
    int32_t sight_day = 0;
    int32_t sight_night = 0;
    int32_t faction = 0;
    int32_t shape = 0;
    float o = 0.0f;
    // The default is pi at float precision.
    float w = 3.1415927f;
    bool true_sight = true;
    bool unobstructed_sight = false;
    bool blocker = false;
};

// The target can be given as an id and as a point. Both default to zero, so the record alone
// cannot tell an absent target from id 0 or from the origin.
struct BulletRegistrationInfo {
    int32_t id = 0;
    int32_t source_id = 0;
    float x = 0.0f;
    float z = 0.0f;
    int32_t dx = 0;
    int32_t dz = 0;
    int32_t rz = 0;
    int32_t speed = 0;
    int32_t radius = 0;
    int32_t sight_day = 0;
    int32_t sight_night = 0;
    int32_t target_id = 0;
    float target_x = 0.0f;
    float target_y = 0.0f;
    int32_t type = 0;
    int32_t faction = 0;
};

struct GadgetTemplate {
    int32_t id = 0;
    int32_t type = kGadgetUnknown;
    // A trigger compares this with each candidate's faction; -1 lets all through, while the
    // default lets in faction 0 alone.
    int32_t faction = 0;
    // Regions pad their box by this around each point. A trigger also uses it as the reach of its
    // test, where 0 hands the decision to the polygon.
    int32_t r = 0;
    // Read by a trigger with a nonzero r: 1 tests a circle around each point, 2 a square.
    int32_t shape_type = 0;
    float w1 = 0.0f;
    float w2 = 0.0f;
    bool non_blocker = false;
    std::vector<Position> obs;  // the dict key "obs"
};

}  // namespace zubo::game
