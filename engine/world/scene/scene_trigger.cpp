#include "engine/world/scene/scene_trigger.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/utils/log_front.h"
#include "engine/world/space/i_triggers_callback.h"
#include "engine/world/scene/trigger_event.h"

namespace zubo::world {
namespace {

// The live triggers by serial: scripts hold serials, never pointers that outlive their trigger.
std::unordered_map<uint64_t, SceneTrigger*>& LiveTriggers() {
    static std::unordered_map<uint64_t, SceneTrigger*> live;
    return live;
}

uint64_t g_nextTriggerSerial = 1;

// Counts the names given to callbacks by every trigger: a callback that moves the point runs a nested
// pass whose triggers announce their own names.
uint64_t g_announcements = 0;

}  // namespace

void SceneTrigger::ZoneChecker::SetPlacement(const math3d::Transform& value) {
    inverse = value;
    inverse.Invert();
    flat = value.scale.x == 0.0f || value.scale.y == 0.0f || value.scale.z == 0.0f;
}

bool SceneTrigger::BoxChecker::Contains(const Vector3& point) const {
    Vector3 local;
    return ToLocal(point, &local) && local.x > -0.5f && local.x < 0.5f && local.y > -0.5f && local.y < 0.5f &&
           local.z > -0.5f && local.z < 0.5f;
}

bool SceneTrigger::SphereChecker::Contains(const Vector3& point) const {
    Vector3 local;
    if (!ToLocal(point, &local))
        return false;
    const double x = local.x, y = local.y, z = local.z;
    return x * x + y * y + z * z < 1.0;
}

SceneTrigger::SceneTrigger(Scene& scene) : scene(scene), serial(g_nextTriggerSerial++) {
    LiveTriggers()[serial] = this;
}

SceneTrigger* SceneTrigger::FromSerial(uint64_t wanted) {
    const auto found = LiveTriggers().find(wanted);
    return found != LiveTriggers().end() ? found->second : nullptr;
}

void SceneTrigger::SetOwnCallback(std::unique_ptr<ITriggersCallback> value) {
    callback = value.get();
    ownCallback = std::move(value);
}

SceneTrigger::~SceneTrigger() {
    LiveTriggers().erase(serial);
    for (TriggerEvent* event : events) {
        event->ReleaseResources();
        delete event;
    }
}

TriggerEvent* SceneTrigger::GetEvent(uint32_t index) const { return index < events.size() ? events[index] : nullptr; }

TriggerEvent* SceneTrigger::CreateEvent(int32_t type) {
    TriggerEvent* event = CreateTriggerEvent(type);
    if (event == nullptr)
        return nullptr;
    event->Init(type, this);
    events.push_back(event);
    return event;
}

void SceneTrigger::DeleteEvent(size_t index) {
    // An event leaving the list gives back what it holds, as it does with its trigger.
    events[index]->ReleaseResources();
    delete events[index];
    events[index] = events.back();
    events.pop_back();
}

bool SceneTrigger::RemoveEvent(uint32_t index) {
    if (index >= events.size())
        return false;
    DeleteEvent(index);
    return true;
}

bool SceneTrigger::RemoveEvent(TriggerEvent* event) {
    const auto found = std::find(events.begin(), events.end(), event);
    if (found == events.end())
        return false;
    DeleteEvent(static_cast<size_t>(found - events.begin()));
    return true;
}

void SceneTrigger::SetTransform(const math3d::Transform& transform) {
    placement = transform;
    inversePlacement = transform;
    inversePlacement.Invert();
    if (checker != nullptr)
        checker->SetPlacement(placement);
}

void SceneTrigger::SetZoneType(int32_t type) {
    std::unique_ptr<ZoneChecker> made;
    if (type == kBoxZone) {
        made = std::make_unique<BoxChecker>();
    } else if (type == kSphereZone) {
        made = std::make_unique<SphereChecker>();
    } else {
        common::LogError("scene trigger checker type [%d] is wrong!", type);
        return;
    }
    made->SetPlacement(placement);
    checker = std::move(made);
    zoneType = type;
}

void SceneTrigger::SetEnable(bool on) {
    enabled = on ? 1 : 0;
    // Only a trigger the point is in has changes to take back: an exit outside would start effects and
    // revert blends no entry made. A callback of the entry or exit in course leaves it to that to finish.
    if (on || inside == 0 || firing != 0)
        return;
    TakeBackSilently();
}

void SceneTrigger::TakeBackSilently() {
    inside = 0;
    blending = 1;
    for (TriggerEvent* event : events) {
        if (event->IsEnabled())
            event->OnLeave(scene);
    }
}

void SceneTrigger::SetName(const char* text) {
    const size_t length = text != nullptr ? strnlen(text, kNameSize - 1) : 0;
    std::memcpy(name, text != nullptr ? text : "", length);
    name[length] = '\0';
}

bool SceneTrigger::PassesLeaveFilter(const TriggerEvent& event) const { return enterCount < 2 || !event.IsOnce(); }

bool SceneTrigger::RunsThisStay(const TriggerEvent& event) const {
    // An entry in course has not counted itself yet.
    return !event.IsOnce() || enterCount + (firing == kEntering ? 1u : 0u) < 2;
}

void SceneTrigger::Announce(const char* text) {
    callback->SetCurrentTrigger(text);
    announced = ++g_announcements;
    announcedTo = callback;
}

void SceneTrigger::AnnounceAgainIfNeeded() {
    if (announced != g_announcements || announcedTo != callback)
        Announce(name);
}

void SceneTrigger::Enter() {
    if (enabled == 0 || firing != 0)
        return;
    entered = inside = blending = 1;
    firing = kEntering;
    if (callback != nullptr)
        Announce(name);
    // The list may not change while the events fire, so the loop goes by index.
    for (size_t i = 0; i < events.size(); ++i) {
        TriggerEvent& event = *events[i];
        if (enterCount != 0 && event.IsOnce())
            continue;
        if (event.IsEnabled())
            event.OnEnter(scene);
        if (callback != nullptr) {
            AnnounceAgainIfNeeded();
            if (double* slot = callback->GetValueSlot(event.GetType()))
                event.GetValue(slot);
            callback->OnEventEnter(event.GetType());
        }
    }
    ++enterCount;
    firing = 0;
    // Switched off by one of its callbacks: every entry made is taken back now that all have run.
    if (enabled == 0)
        TakeBackSilently();
}

void SceneTrigger::Leave() {
    if (enabled == 0 || firing != 0)
        return;
    firing = kLeaving;
    if (callback != nullptr)
        Announce(name);
    for (size_t i = 0; i < events.size(); ++i) {
        TriggerEvent& event = *events[i];
        if (!PassesLeaveFilter(event))
            continue;
        if (event.IsEnabled())
            event.OnLeave(scene);
        if (callback != nullptr) {
            AnnounceAgainIfNeeded();
            callback->OnEventLeave(event.GetType());
        }
    }
    if (callback != nullptr)
        Announce(nullptr);
    inside = entered = 0;
    blending = 1;
    firing = 0;
}

void SceneTrigger::Update() {
    // A nested pass from a callback would step the events entered so far and stop the trigger before
    // the rest are entered; the pass that fires it steps it once all have run. A disabled trigger still
    // finishes the way back its exits started: disabling takes the zone's change back.
    if (blending == 0 || firing != 0)
        return;
    blending = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        TriggerEvent& event = *events[i];
        if (PassesLeaveFilter(event) && event.Update(scene))
            blending = 1;
    }
}

void SceneTrigger::Reset(Scene& owner) {
    enterCount = 0;
    for (TriggerEvent* event : events) {
        event->Reset(owner, entered != 0);
        event->SetActive(false);
    }
    inside = 0;
}

}  // namespace zubo::world
