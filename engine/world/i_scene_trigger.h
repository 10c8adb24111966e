#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zubo::math3d {
struct Transform;
}

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

class Scene;

// What a scene description keeps of a trigger event.
struct SceneTriggerEventRecord {
    // Empty without a target.
    std::string target;
    uint32_t type = 0;
    uint32_t function = 0;
    // -1 where unset.
    std::array<int32_t, 4> values = {-1, -1, -1, -1};
    // Route events (type 9).
    std::array<float, 3> start = {};
    std::array<float, 3> end = {};
    // Sky events (type 10).
    std::string skyTexture;
    std::string skyMaterial;
    // Water events (type 11).
    float waterHeight = 0.0f;
    // Advanced-light events (type 12).
    std::string lightFile;
};

// One event of a scene trigger, of the class its type selects (1 to 13).
class ISceneTriggerEvent {
public:
    // Reads the rest of its element.
    virtual void Read(utils::IXmlDoc& element, Scene& scene) = 0;
    virtual SceneTriggerEventRecord Describe() const = 0;

protected:
    ~ISceneTriggerEvent() = default;
};

// A zone of the scene whose events fire as things enter it; the scene owns its triggers.
class ISceneTrigger {
public:
    virtual void Release() = 0;
    virtual void SetName(const char* name) = 0;
    virtual const char* GetName() const = 0;
    virtual void SetZoneType(uint32_t type) = 0;
    virtual uint32_t GetZoneType() const = 0;
    virtual void SetTransform(const math3d::Transform& transform) = 0;
    // A new event of the type's class appended to the trigger's events; null outside 1 to 13.
    virtual ISceneTriggerEvent* CreateEvent(int32_t type) = 0;
    virtual size_t GetEventCount() const = 0;
    // Null past the last event.
    virtual ISceneTriggerEvent* GetEvent(size_t index) = 0;
    // The scene's frame step: what entered and left the zone fires its events.
    virtual void Update() = 0;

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
