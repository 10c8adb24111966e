/*
 * Gives the script host access to the game's clock, frame count, speeds and event queue by
 * forwarding to the game object. It holds only a reference, so the game must outlive it; PyGame
 * keeps the link as a member and withdraws it in its destructor.
 */
#include "engine/python_game/py_game_link.h"

#include "engine/game/engine_interfaces.h"
#include "engine/game/game.h"
#include "engine/game/i_async_loader.h"
#include "engine/game/i_gesture_mgr.h"
#include "engine/utils/frame_time_control.h"

namespace zubo::pyclient {

void PyGameLink::PostEvent(common::IEvent* event) { game.PostEvent(event); }

float PyGameLink::GetLastFrameTime() { return static_cast<float>(GetFrameTime()); }

double PyGameLink::GetGameTime() { return game.GetGameTimeMs(); }

int32_t PyGameLink::GetFrameCount() { return game.GetFrameCount(); }

float PyGameLink::GetGlobalSpeedRate() { return game.GetTimeScale(); }

// game3d sets it as the game speed.
float PyGameLink::GetDelaySpeedRate() { return game.GetGameSpeed(); }

bool PyGameLink::IsGestureRecognised(uint32_t gesture) {
    // The manager is looked up on each call and not cached, so the answer follows what is
    // registered at that moment.
    auto* gestures = GetEngineInterface<game::IGestureMgr>(EngineInterface::kGestureMgr);
    return gestures != nullptr && gestures->IsRecognized(static_cast<int32_t>(gesture));
}

void PyGameLink::RemoveEventsFor(const void* object) { game.RemoveEventsFor(object); }

void PyGameLink::CancelTask(common::AsyncData* task) {
    // The loader is likewise looked up each time, and a missing one makes the cancel request do
    // nothing.
    if (auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader))
        loader->CancelTask(task);
}

}  // namespace zubo::pyclient
