/*
 * Records the path of a moving emitter as nodes that carry their distance along it, and retires
 * them from the tail as they age. The ribbon's present length is the total length less the tail's
 * distance, so Add moves one end and Expire the other. Add either appends a node or moves the
 * newest one, which keeps slow motion from filling the ring.
 */
#include "engine/world/effects/poly_tube_trail.h"

#include "engine/game/engine_interfaces.h"
#include "engine/render/interface/i_renderer.h"

namespace zubo::world {

Vector3 TrailCameraDirection(Vector3 forward) {
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    if (renderer != nullptr && renderer->GetTransposeEnable())
        forward.x = -forward.x;
    return forward;
}

namespace {

constexpr float kShortestStep = 0.0001f;

// A facing ribbon's side: the direction of motion through the camera's direction transform.
Vector3 SideOfMotion(const Vector3& motion, const Matrix& cameraDirection) {
    const Vector3 side = motion.TransformNormal(cameraDirection);
    // Without motion, or with motion that the transform turns into zero, there is nothing to
    // normalise, so a fixed side stands in.
    if (side.LengthSquared() == 0.0f)
        return {0.0f, 1.0f, 0.0f};
    return side.Normalized();
}

}  // namespace

bool PolyTubeTrail::Clear() {
    // The serial counter is left alone, so numbering runs on across a clear.
    totalLength = tailDistance = texAccumulator = 0.0f;
    return ring.Clear();
}

void PolyTubeTrail::Rewind(float lifeSpan) {
    // With a life span of 5, a node born at 4.5 moves to -0.5, and at time 0.2 of the next round
    // its age is still 0.7.
    for (uint32_t i = 0; i < ring.GetCount(); ++i)
        ring.At(i).birthTime -= lifeSpan;
}

bool PolyTubeTrail::Expire(const PolyTubeTrailSettings& settings, float now) {
    while (ring.GetCount() > 0 && ring.At(0).birthTime + settings.sectionLifespan <= now)
        ring.DropOldest();
    // With no nodes left the tail meets the head, which makes the length 0.
    tailDistance = ring.GetCount() > 0 ? ring.At(0).distance : totalLength;
    return ring.GetCount() == 0;
}

bool PolyTubeTrail::IsShort(const PolyTubeTrailSettings& settings, float largestScale) const {
    return totalLength - tailDistance < largestScale * settings.trailLength;
}

void PolyTubeTrail::Add(const PolyTubeTrailSettings& settings, const Pose& pose, float now, float dt) {
    if (dt < kShortestStep)
        return;
    const uint32_t count = ring.GetCount();
    const Vector3 position = pose.transform.GetTranslation();
    if (count > 0) {
        // Wind shifts the nodes by equal amounts, so their recorded distances still hold. It comes
        // before the comparison below so that an emitter at rest still leaves a trail in wind.
        if (settings.wind.LengthSquared() != 0.0f)
            for (uint32_t i = 0; i < count; ++i)
                ring.At(i).position -= settings.wind * dt;
        if (position == ring.Newest().position)
            return;
    }
    PolyTubeNode node;
    node.position = position;
    node.birthTime = now;
    node.halfWidth = settings.trailWidth * 0.5f * pose.largestScale;
    switch (settings.allignment) {
        case 1:
            node.side = pose.transform.GetRow(2);
            break;
        case 2:
            node.side = pose.transform.GetRow(1);
            break;
        case 3:
            node.side = pose.transform.GetRow(0);
            break;
        default:
            node.side = count > 0 ? SideOfMotion(position - ring.Newest().position, pose.cameraDirection)
                                  : Vector3{0.0f, 1.0f, 0.0f};
            break;
    }
    float step = 0.0f;
    if (count > 0) {
        step = (position - ring.Newest().position).Length();
        if (settings.texStyle == 1) {
            node.texCoord = static_cast<float>(count - 1);
        } else if (settings.texStyle == 2) {
            // Counts in trail lengths: a step of 3 with trail length 60 and scale 1 adds 0.05.
            texAccumulator += step / (settings.trailLength * pose.largestScale);
            node.texCoord = texAccumulator;
        }
    }
    // With a node length of 0.1 and nodes at 0 and 0.08, a step to 0.15 moves the newest node
    // there. A next step to 0.2 finds the last segment 0.15 long and appends.
    if (count >= 2 && step <= settings.nodeLength &&
        (ring.Newest().position - ring.At(count - 2).position).Length() <= settings.nodeLength) {
        // Too close to stand apart: the newest node moves instead, the ribbon running from the one before.
        const PolyTubeNode& before = ring.At(count - 2);
        // Measured afresh from the node before, since adding the step would count the replaced
        // segment's bends.
        totalLength = before.distance + (position - before.position).Length();
        node.distance = totalLength;
        node.serial = ring.Newest().serial;
        ring.Newest() = node;
    } else {
        node.distance = totalLength + step;
        node.serial = static_cast<float>(serial + 1);
        // A refused push leaves the total length and the serial as they were.
        if (!ring.Push(node))
            return;
        totalLength = node.distance;
        ++serial;
    }
    if (ring.GetCount() > 1 && settings.allignment == 0) {
        const uint32_t last = ring.GetCount() - 1;
        // A moved node's side was taken from the place it left, so it is made again from the node
        // before. The oldest node has none before it and borrows its neighbour's side.
        ring.Newest().side = SideOfMotion(ring.Newest().position - ring.At(last - 1).position, pose.cameraDirection);
        ring.At(0).side = ring.At(1).side;
    }
}

}  // namespace zubo::world
