#pragma once

#include <cstdint>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector3.h"
#include "engine/world/effects/poly_tube_node_ring.h"

namespace zubo::world {

// The camera direction a trail faces: the x negated while the renderer's transpose switch is on.
Vector3 TrailCameraDirection(Vector3 forward);

// What a trail's recording reads of its description.
struct PolyTubeTrailSettings {
    float trailWidth = 1.0f;
    float trailLength = 60.0f;
    float nodeLength = 0.1f;
    float sectionLifespan = 2.0f;
    uint32_t allignment = 0;
    uint32_t texStyle = 0;
    Vector3 wind;
};

// The recording of a trail: the nodes dropped along the emitter's path, the ribbon's length and the
// tail's distance along it, the serial counter and the texture accumulator. Main thread.
class PolyTubeTrail {
public:
    // Where the emitter is and how a facing ribbon's side is made of the direction of motion.
    struct Pose {
        Matrix transform;
        float largestScale = 1.0f;
        Matrix cameraDirection;
    };

    explicit PolyTubeTrail(uint32_t nodeLimit = 0) : ring(nodeLimit) {}

    // Empties the ring and clears the lengths and the accumulator; false when no buffer can be had.
    bool Clear();
    // Moves every birth time one life span back, so that a looping effect keeps its nodes.
    void Rewind(float lifeSpan);
    // Drops the nodes whose life ended by now; true when none is left.
    bool Expire(const PolyTubeTrailSettings& settings, float now);
    // True while the ribbon is shorter than the trail length allows.
    bool IsShort(const PolyTubeTrailSettings& settings, float largestScale) const;
    // Records the emitter's place after a step of dt.
    void Add(const PolyTubeTrailSettings& settings, const Pose& pose, float now, float dt);

    PolyTubeNodeRing ring;
    float totalLength = 0.0f;
    float tailDistance = 0.0f;
    uint32_t serial = 0;
    float texAccumulator = 0.0f;
};

}  // namespace zubo::world
