#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math3d/transform.h"
#include "engine/world/scene/i_scene_trigger.h"

namespace zubo::world {

class ITriggersCallback;
class Scene;

// A scene trigger: a box or sphere zone with a placement of its own and the events it owns, fired as
// the scene's tracked point enters and leaves the zone. Every call in a call of the scene's
// UpdateTriggers makes its exits before any entry. The scene owns its triggers; the callback is not
// owned. Main thread.
class SceneTrigger final : public ISceneTrigger {
public:
    static constexpr int32_t kBoxZone = 1;
    static constexpr int32_t kSphereZone = 2;
    static constexpr size_t kNameSize = 50;

    // Maps a point into the zone's own space with the inverse placement and answers whether it lies inside.
    class ZoneChecker {
    public:
        virtual ~ZoneChecker() = default;
        virtual bool Contains(const Vector3& point) const { return false; }
        void SetPlacement(const math3d::Transform& placement);

    protected:
        // The point in the zone's own space through the inverse placement record, scale applied before the
        // turn: for a turned zone of unequal scale factors that is the region content made for the record
        // expects, not the exact inverse. False for a zone of a zero factor, which holds no point.
        bool ToLocal(const Vector3& point, Vector3* local) const {
            *local = inverse.Apply(point);
            return !flat;
        }

    private:
        math3d::Transform inverse;
        bool flat = false;
    };
    // The unit cube about the placement: every local coordinate strictly within ±0.5.
    class BoxChecker final : public ZoneChecker {
    public:
        bool Contains(const Vector3& point) const override;
    };
    // The unit sphere about the placement: squared local length (in double) strictly below 1.
    class SphereChecker final : public ZoneChecker {
    public:
        bool Contains(const Vector3& point) const override;
    };

    explicit SceneTrigger(Scene& scene);
    ~SceneTrigger() override;
    SceneTrigger(const SceneTrigger&) = delete;
    SceneTrigger& operator=(const SceneTrigger&) = delete;

    uint32_t GetEventCount() const override { return static_cast<uint32_t>(events.size()); }
    TriggerEvent* GetEvent(uint32_t index) const override;
    TriggerEvent* CreateEvent(int32_t type) override;
    bool RemoveEvent(uint32_t index) override;
    bool RemoveEvent(TriggerEvent* event) override;
    const Vector3* GetPosition() const override { return &placement.translation; }
    void SetTransform(const math3d::Transform& transform) override;
    void SetZoneType(int32_t type) override;
    // Disabling inside the zone leaves it silently: every enabled event takes its change back, without
    // callbacks (from a callback of the entry, once the entry is over). Disabling outside changes nothing
    // else.
    void SetEnable(bool on) override;

    // At most 49 characters are kept.
    void SetName(const char* text);
    const char* GetName() const { return name; }
    // 0 without a zone.
    int32_t GetZoneType() const { return zoneType; }
    bool Contains(const Vector3& point) const { return checker != nullptr && checker->Contains(point); }
    // Neither runs while the trigger is firing its entry or exit: a callback that moves the point again
    // leaves the trigger to the next move, so no event fires twice or exits in the middle of its entry.
    void Enter();
    void Leave();
    // Steps the events while one of them may still be changing the scene, also while disabled, so the
    // way back of a disabled trigger ends.
    void Update();
    // Back to before the first entry; `entered` stays.
    void Reset(Scene& scene);

    bool IsInside() const { return inside != 0; }
    bool IsEntered() const { return entered != 0; }
    // Inside and not on the way out: an exit in course has passed some of the events already.
    bool IsStaying() const { return inside != 0 && firing != kLeaving; }
    // Whether the entry and exit of this stay run the event: a once event only on the first stay.
    bool RunsThisStay(const TriggerEvent& event) const;
    bool IsEnabled() const { return enabled != 0; }
    bool IsBlending() const { return blending != 0; }
    // An event that starts changing the scene again has its trigger step it.
    void KeepUpdating() { blending = 1; }
    uint32_t GetEnterCount() const { return enterCount; }
    const math3d::Transform& GetPlacement() const { return placement; }
    const math3d::Transform& GetInversePlacement() const { return inversePlacement; }
    void SetCallback(ITriggersCallback* value) { callback = value; }
    ITriggersCallback* GetCallback() const { return callback; }
    // A callback of the trigger's own, kept while the trigger lives or until the next one; it becomes the
    // one the trigger calls (null calls none).
    void SetOwnCallback(std::unique_ptr<ITriggersCallback> value);
    Scene& GetScene() const { return scene; }
    // A number no other trigger of the process had; FromSerial finds the trigger while it lives.
    uint64_t GetSerial() const { return serial; }
    static SceneTrigger* FromSerial(uint64_t serial);

private:
    // Once events run only on the first entry after construction or Reset, and the exit after it.
    bool PassesLeaveFilter(const TriggerEvent& event) const;
    void DeleteEvent(size_t index);
    // Gives the callback the firing trigger's name (null when the exit is over).
    void Announce(const char* text);
    // Announces the name again when a nested pass or a new callback came between.
    void AnnounceAgainIfNeeded();
    // Leaves the zone running every enabled event's exit, without callbacks.
    void TakeBackSilently();

    std::vector<TriggerEvent*> events;
    char name[kNameSize] = {};
    math3d::Transform placement;
    math3d::Transform inversePlacement;
    uint8_t inside = 0;
    uint8_t blending = 0;
    uint8_t enabled = 1;
    uint8_t entered = 0;
    // The entry or exit whose events and callbacks are running, 0 between them.
    static constexpr uint8_t kEntering = 1;
    static constexpr uint8_t kLeaving = 2;
    uint8_t firing = 0;
    uint32_t enterCount = 0;
    Scene& scene;
    std::unique_ptr<ZoneChecker> checker;
    ITriggersCallback* callback = nullptr;
    std::unique_ptr<ITriggersCallback> ownCallback;
    int32_t zoneType = 0;
    uint64_t serial;
    // Which announcement, to which callback, the firing entry or exit made last.
    uint64_t announced = 0;
    const ITriggersCallback* announcedTo = nullptr;
};

}  // namespace zubo::world
