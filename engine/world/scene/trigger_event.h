#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

class Scene;
class SceneTrigger;

// What the scene's writer keeps of a trigger event.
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

// One change a scene trigger makes to its scene on entry and takes back on exit, of the class its type
// code selects (1 to 13). Changes that take time run over kBlendMs of the scene's millisecond clock. The
// trigger that made it owns it. Main thread.
class TriggerEvent {
public:
    static constexpr size_t kTextSize = 50;
    static constexpr double kBlendMs = 4000.0;
    // Function flags: fires only on the first entry (and the exit after it); a model hides once played.
    static constexpr uint32_t kOnceFlag = 1;
    static constexpr uint32_t kHideWhenPlayedFlag = 4;

    // "target", "function" and "value0" to "value3".
    virtual void Load(utils::IXmlDoc& element, Scene& scene);
    // Disabling stops its updates; enabling while the point stays in the owner's zone resumes them (from a
    // callback of the owner's exit it does not: the point is on its way out).
    virtual void SetEnable(bool on);
    virtual void SetVarVector(const char* name, float f1, float f2, float f3, float f4) {}
    virtual void SetVarString(const char* name, const char* value) {}
    virtual ~TriggerEvent() = default;
    virtual void OnEnter(Scene& scene) {}
    virtual void OnLeave(Scene& scene) {}
    // True while the event is still changing the scene.
    virtual bool Update(Scene& scene) { return false; }
    // The number the scripts are handed; unchanged by the kinds that have none.
    virtual void GetValue(double* value) const {}
    virtual void Reset(Scene& scene, bool entered) {}
    virtual void ReleaseResources() {}
    // The fields the writer puts in the event's element.
    virtual void Describe(SceneTriggerEventRecord& record) const;

    // What the trigger gives a new event.
    void Init(int32_t eventType, SceneTrigger* trigger);
    int32_t GetType() const { return type; }
    uint32_t GetFunction() const { return function; }
    bool IsOnce() const { return (function & kOnceFlag) != 0; }
    bool IsEnabled() const { return enabled != 0; }
    bool IsActive() const { return active != 0; }
    void SetActive(bool on) { active = on ? 1 : 0; }
    const char* GetTarget() const { return target; }
    int32_t GetValueWord(size_t index) const { return values[index]; }
    SceneTrigger* GetOwner() const { return owner; }

protected:
    // The value word as the bits of a float.
    float ValueAsFloat(size_t index) const;
    // Switches the event; switched on inside the zone after an entry that passed it by, it enters then,
    // unless it still holds what an entry of this stay saved or, being once, the stay is not its first.
    void SwitchEnteringLate(bool on, bool holdsSaved);

    char target[kTextSize] = {};
    std::array<int32_t, 4> values = {-1, -1, -1, -1};
    int32_t type = 0;
    uint32_t function = 0;
    SceneTrigger* owner = nullptr;
    uint8_t active = 0;
    uint8_t enabled = 1;
};

// A new event of the type's class; null outside 1 to 13.
TriggerEvent* CreateTriggerEvent(int32_t type);
// Copies at most kTextSize - 1 characters and the terminator; null gives the empty text.
void CopyEventText(char (&field)[TriggerEvent::kTextSize], const char* text);
// The scene's millisecond clock, the one every event reads.
double TriggerEventNow();

}  // namespace zubo::world
