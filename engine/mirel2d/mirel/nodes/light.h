/*
 * Declares a common light node and four concrete kinds that differ in the data they carry.
 * Placement and orientation come from the node itself, so moving or rotating a light, or its
 * ancestors, changes what the world getters report. The setters store plain values for a reader of
 * the scene's light list to use.
 */
#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirel2d {

// Each concrete class returns its own value from getLightType, so code holding a BaseLight can
// tell the kinds apart without a cast.
enum class LightType : int32_t { DIRECTIONAL = 0, POINT = 1, SPOT = 2, AMBIENT = 3 };

// One bit per light slot, LIGHT0 to LIGHT15.
enum class LightFlag : uint32_t { LIGHT0 = 1 };

// A light inside a scene: colour (the node's), intensity, a flag and whether it shines. It is in
// its scene's light list exactly while running; nothing in the toolkit shades with it.
class BaseLight : public Node {
public:
    virtual LightType getLightType() const = 0;
    void onEnter() override;
    void onExit() override;
    float getIntensity() const { return intensity; }
    void setIntensity(float value) { intensity = value; }
    uint32_t getLightFlag() const { return lightFlag; }
    // Takes a raw integer rather than LightFlag, so several bits can be combined; 1 | 4 selects
    // the first and third slots.
    void setLightFlag(uint32_t value) { lightFlag = value; }
    bool isEnabled() const { return enabled; }
    void setEnabled(bool value) { enabled = value; }

protected:
    BaseLight() = default;
    // The direction as a rotation: pitch and yaw of the node.
    void pointAlong(const Vec3& direction);
    static Vec3 facing(const Mat4& transform);

private:
    float intensity = 1.0f;
    uint32_t lightFlag = static_cast<uint32_t>(LightFlag::LIGHT0);
    bool enabled = true;
};

// Has a direction but no range.
class DirectionLight : public BaseLight {
public:
    static DirectionLight* create(const Vec3& direction, const Color3B& color);
    LightType getLightType() const override { return LightType::DIRECTIONAL; }
    void setDirection(const Vec3& direction) { pointAlong(direction); }
    // Computed from the current transform on each call. This one is relative to the parent,
    // matching setDirection; the world version also includes the ancestors' rotation, so the two
    // differ under a rotated parent.
    Vec3 getDirection() const { return facing(getNodeToParentTransform()); }
    Vec3 getDirectionInWorld() const { return facing(getNodeToWorldTransform()); }
};

class PointLight : public BaseLight {
public:
    static PointLight* create(const Vec3& position, const Color3B& color, float range);
    LightType getLightType() const override { return LightType::POINT; }
    float getRange() const { return range; }
    void setRange(float value) { range = value; }

private:
    // Stays 0 until setRange is called; create does so with its argument.
    float range = 0.0f;
};

class SpotLight : public BaseLight {
public:
    // Angles in radians.
    static SpotLight* create(const Vec3& direction, const Vec3& position, const Color3B& color, float innerAngle,
                             float outerAngle, float range);
    LightType getLightType() const override { return LightType::SPOT; }
    void setDirection(const Vec3& direction) { pointAlong(direction); }
    Vec3 getDirection() const { return facing(getNodeToParentTransform()); }
    Vec3 getDirectionInWorld() const { return facing(getNodeToWorldTransform()); }
    float getRange() const { return range; }
    void setRange(float value) { range = value; }
    void setInnerAngle(float angle);
    float getInnerAngle() const { return innerAngle; }
    float getCosInnerAngle() const { return cosInnerAngle; }
    void setOuterAngle(float angle);
    float getOuterAngle() const { return outerAngle; }
    float getCosOuterAngle() const { return cosOuterAngle; }

private:
    float range = 0.0f;
    float innerAngle = 0.0f;
    // Kept in step with the angle by setInnerAngle, so readers avoid computing a cosine each time.
    // The initial 1 is the cosine of the initial angle 0; the outer pair works the same way.
    float cosInnerAngle = 1.0f;
    float outerAngle = 0.0f;
    float cosOuterAngle = 1.0f;
};

// Adds no state of its own: colour, intensity, flag and the enabled switch all come from the base
// classes.
class AmbientLight : public BaseLight {
public:
    static AmbientLight* create(const Color3B& color);
    LightType getLightType() const override { return LightType::AMBIENT; }
};

}  // namespace mirel2d
