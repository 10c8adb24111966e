#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/game/event_base.h"
#include "engine/python/py_callback.h"
#include "engine/utils/block_pool.h"

namespace zubo::world {

// The arrival call of a node's mover, run from the game's queue on the main thread with (script
// object, user data or None); it belongs to the mover it came from. Arrivals come from one
// process-wide pool that grows by blocks of 100 and gives each event back to it.
class OnReachEvent final : public common::EventBase {
public:
    static constexpr uint32_t kPerBlock = 100;

    // Null when the pool cannot grow.
    static OnReachEvent* Make(const void* mover, python::PyCallback call);

    const char* GetName() override { return "SpaceNode::Moveto Callback"; }
    bool IsReady() override { return true; }
    void Execute() override { call.Call(); }
    bool IsScript() override { return true; }
    bool IsFor(const void* object) override { return object == mover; }
    bool Matches(const void* key) override { return key == call.GetCallable(); }
    void Destroy() override;

private:
    template <typename T, uint32_t N, size_t Alignment>
    friend class zubo::BlockPool;
    OnReachEvent(const void* mover, python::PyCallback call);

    const void* mover;
    python::PyCallback call;
};

using OnReachEventPool = BlockPool<OnReachEvent, OnReachEvent::kPerBlock>;

}  // namespace zubo::world
