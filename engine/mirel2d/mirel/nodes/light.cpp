/*
 * Builds the lights, keeps each one listed in its scene while it is entered, and converts between
 * a direction vector and node rotation. No direction is stored: pointAlong turns the vector into
 * angles and facing reads it back from a transform.
 */
#include "engine/mirel2d/mirel/nodes/light.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/mirel2d/mirel/nodes/scene.h"

namespace mirel2d {

namespace {

constexpr float kLightDegreesPerRadian = 57.29578f;

template <typename Light, typename Init>
Light* CreatedLight(Light* light, Init init) {
    // The nothrow allocations can yield null, which is passed back before init touches it. On
    // success the caller gets an autoreleased light and must retain or attach it to keep it.
    if (light == nullptr) {
        return nullptr;
    }
    init(light);
    light->autorelease();
    return light;
}

}  // namespace

void BaseLight::onEnter() {
    if (Scene* scene = getScene(); scene != nullptr) {
        std::vector<BaseLight*>& lights = scene->getLights();
        // The search keeps a light from being listed twice. The list holds plain pointers, so
        // onExit has to take the entry out again.
        if (std::find(lights.begin(), lights.end(), this) == lights.end()) {
            lights.push_back(this);
        }
    }
    Node::onEnter();
}

void BaseLight::onExit() {
    if (Scene* scene = getScene(); scene != nullptr) {
        std::vector<BaseLight*>& lights = scene->getLights();
        if (auto found = std::find(lights.begin(), lights.end(), this); found != lights.end()) {
            lights.erase(found);
        }
    }
    Node::onExit();
}

// Pitch comes from the height against the horizontal length, yaw from x and z. Only ratios matter,
// so the vector need not be normalised. For (1, 0, 0) the pitch is 0 and the yaw is -90 degrees;
// (0, 0, -1) gives no rotation.
void BaseLight::pointAlong(const Vec3& d) {
    float length = std::sqrt(d.x * d.x + d.z * d.z);
    setRotation3D(Vec3(-std::atan2(-d.y, length) * kLightDegreesPerRadian,
                       std::atan2(-d.x, -d.z) * kLightDegreesPerRadian, 0.0f));
}

// An unrotated light faces down negative z: the identity matrix has m[10] = 1, giving (0, 0, -1).
// Any scale in the transform also scales the result.
Vec3 BaseLight::facing(const Mat4& transform) { return Vec3(-transform.m[8], -transform.m[9], -transform.m[10]); }

DirectionLight* DirectionLight::create(const Vec3& direction, const Color3B& color) {
    return CreatedLight(new (std::nothrow) DirectionLight(), [&](DirectionLight* light) {
        light->setDirection(direction);
        light->setColor(color);
    });
}

PointLight* PointLight::create(const Vec3& position, const Color3B& color, float range) {
    return CreatedLight(new (std::nothrow) PointLight(), [&](PointLight* light) {
        light->setPosition3D(position);
        light->setColor(color);
        light->setRange(range);
    });
}

SpotLight* SpotLight::create(const Vec3& direction, const Vec3& position, const Color3B& color, float innerAngle,
                             float outerAngle, float range) {
    return CreatedLight(new (std::nothrow) SpotLight(), [&](SpotLight* light) {
        light->setDirection(direction);
        light->setPosition3D(position);
        light->setColor(color);
        light->setInnerAngle(innerAngle);
        light->setOuterAngle(outerAngle);
        light->setRange(range);
    });
}

void SpotLight::setInnerAngle(float angle) {
    innerAngle = angle;
    cosInnerAngle = std::cos(angle);
}

void SpotLight::setOuterAngle(float angle) {
    outerAngle = angle;
    cosOuterAngle = std::cos(angle);
}

AmbientLight* AmbientLight::create(const Color3B& color) {
    return CreatedLight(new (std::nothrow) AmbientLight(), [&](AmbientLight* light) { light->setColor(color); });
}

}  // namespace mirel2d
