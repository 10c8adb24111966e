#pragma once

#include <cstdint>

namespace zubo::math3d {
struct Transform;
}

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

class Scene;

// One event of a scene trigger, of the class its type selects (1 to 13).
class ISceneTriggerEvent {
public:
    // Reads the rest of its element.
    virtual void Read(utils::IXmlDoc& element, Scene& scene) = 0;

protected:
    ~ISceneTriggerEvent() = default;
};

// A zone of the scene whose events fire as things enter it; the scene owns its triggers.
class ISceneTrigger {
public:
    virtual void Release() = 0;
    virtual void SetName(const char* name) = 0;
    virtual void SetZoneType(uint32_t type) = 0;
    virtual void SetTransform(const math3d::Transform& transform) = 0;
    // A new event of the type's class appended to the trigger's events; null outside 1 to 13.
    virtual ISceneTriggerEvent* CreateEvent(int32_t type) = 0;

protected:
    ~ISceneTrigger() = default;
};

// Makes the triggers of a scene.
class ISceneTriggerFactory {
public:
    virtual ISceneTrigger* CreateTrigger(Scene& scene) = 0;

protected:
    ~ISceneTriggerFactory() = default;
};

}  // namespace zubo::world
