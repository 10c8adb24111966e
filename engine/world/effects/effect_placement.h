#pragma once

#include <cstdint>
#include <string>

#include "engine/math3d/vector3.h"

namespace zubo::world {

// Where and how a new effect goes: its values (render level, shake percent, visibility), its place
// (position, rotation as XYZ Euler angles in radians, scale; each only when not zero), the model it hangs
// on (by socket, else by bone) when attached, and a second model its leading members' end point links to
// (by socket, else by bone). Models are named as the scene knows them. An effect hung on a model takes
// the place as its offset from the socket or bone; a free one takes it in the world.
struct EffectPlacement {
    int32_t renderLevel = 4;
    float shakePercent = 1.0f;
    bool visible = true;
    Vector3 position;
    Vector3 rotation;
    Vector3 scale;
    bool attach = false;
    std::string model;
    std::string socket;
    std::string bone;
    std::string linkModel;
    std::string linkSocket;
    std::string linkBone;
};

}  // namespace zubo::world
