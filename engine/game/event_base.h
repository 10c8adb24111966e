#pragma once

#include <cstdint>
#include <string>

#include "engine/game/i_event.h"

namespace zubo::common {

// The defaults every event starts from: run once, deleted by Destroy, belonging to nothing.
class EventBase : public IEvent {
public:
    EventBase() = default;
    EventBase(const EventBase&) = delete;
    EventBase& operator=(const EventBase&) = delete;

    bool IsRunOnce() override { return true; }
    void Destroy() override { delete this; }
    bool IsFor(const void* object) override { return false; }
    void SetDelay(float delay) override {}
    void BeginRelease() override {
        releasing = true;
        OnRelease();
    }
    void OnRelease() override {}
    bool IsReleasing() override { return releasing; }
    void SetId(uint32_t newId) override { id = newId; }
    uint32_t GetId() override { return id; }
    void GetDebugInfo(std::string& out) override { out.clear(); }

private:
    bool releasing = false;
    uint32_t id = 0;
};

}  // namespace zubo::common
