/*
 * Owns the gesture recognisers, one per type at most, and passes input on to them. Touches, and
 * left-button mouse actions turned into touches, go through Forward to every enabled gesture in
 * the order of enabling. The handlers return false, so the same input stays available to others.
 * Game code enables a type with an event, then polls IsRecognized and the parameters, while Update
 * lets finished gestures reset. The clock, the window size and the event queue are reached through
 * a host interface, which the shared instance binds to the current game.
 */
#include "engine/game/gesture_mgr.h"

#include <algorithm>

#include "engine/game/game.h"
#include "engine/game/gesture_sweep.h"
#include "engine/game/gesture_taps.h"
#include "engine/game/i_event.h"
#include "engine/game/i_gesture_host.h"
#include "engine/utils/log_front.h"

namespace zubo::game {
namespace {

// The game of the moment; without one the clock stands at 0 and the window has no size.
class RunningGameHost final : public IGestureHost {
public:
    // The game is looked up on each call, not stored, so the host can exist before a game does and
    // follows a change of game.
    int32_t GetFrameCount() override {
        Game* game = Game::GetGame();
        return game != nullptr ? game->GetFrameCount() : 0;
    }
    int32_t GetFrameRate() override {
        Game* game = Game::GetGame();
        return game != nullptr ? game->GetFrameRate() : 0;
    }
    void GetWindowClientSize(int32_t* width, int32_t* height) override {
        if (Game* game = Game::GetGame()) {
            game->GetWindowClientSize(width, height);
            return;
        }
        *width = 0;
        *height = 0;
    }
    void PostEvent(common::IEvent* event) override {
        if (Game* game = Game::GetGame())
            game->PostEvent(event);
    }
    void RemoveEventById(uint32_t id) override {
        if (Game* game = Game::GetGame())
            game->RemoveEventById(id);
    }
};

// Guards the indexing of both slots and eventIds, which have kGestureTypeCount elements.
bool IsSlot(int32_t type) { return type >= 0 && type < kGestureTypeCount; }

}  // namespace

GestureMgr& GestureMgr::Instance() {
    // The host is built before the manager that refers to it, and function statics are destroyed
    // in reverse order, so it also outlives the manager.
    static RunningGameHost host;
    static GestureMgr manager(host);
    return manager;
}

GestureMgr::GestureMgr(IGestureHost& host) : host(host) {}

GestureMgr::~GestureMgr() = default;

IGesture* GestureMgr::GetGesture(int32_t type) const {
    return IsSlot(type) ? slots[static_cast<size_t>(type)].get() : nullptr;
}

// Enabling a type that is already enabled keeps the gesture with its state and parameters and only
// gives it the new event. An unsupported type is logged and leaves everything unchanged.
void GestureMgr::EnableGesture(int32_t type, common::IEvent* event) {
    IGesture* gesture = GetGesture(type);
    if (gesture == nullptr) {
        std::unique_ptr<IGesture> made;
        if (type == kGestureSweep) {
            made = std::make_unique<GestureSweep>(host);
        } else if (type == kGestureTaps) {
            made = std::make_unique<GestureTaps>(host);
        } else {
            common::LogError("Unsupported gesture type: %d!", type);
            return;
        }
        // The plain pointer is taken before the move empties made. The slot owns the gesture;
        // active only borrows it.
        gesture = made.get();
        slots[static_cast<size_t>(type)] = std::move(made);
        active.push_back(gesture);
    }
    gesture->SetEvent(event);
    host.PostEvent(event);
    // Kept as a number so that DisableGesture can remove the event without touching a pointer
    // whose event may already be gone.
    eventIds[static_cast<size_t>(type)] = event != nullptr ? event->GetId() : 0;
}

void GestureMgr::DisableGesture(int32_t type) {
    IGesture* gesture = GetGesture(type);
    if (gesture == nullptr)
        return;
    // The borrowed pointer must leave active before the slot is reset, or Update and Forward would
    // call a destroyed gesture.
    active.erase(std::remove(active.begin(), active.end(), gesture), active.end());
    host.RemoveEventById(eventIds[static_cast<size_t>(type)]);
    eventIds[static_cast<size_t>(type)] = 0;
    slots[static_cast<size_t>(type)].reset();
}

bool GestureMgr::IsRecognized(int32_t type) {
    IGesture* gesture = GetGesture(type);
    return gesture != nullptr && gesture->IsRecognized();
}

// For a type that is not enabled the result is false and the output is left untouched.
bool GestureMgr::GetParam(int32_t type, uint32_t nameHash, void* out) {
    IGesture* gesture = GetGesture(type);
    return gesture != nullptr && gesture->GetParam(nameHash, out);
}

bool GestureMgr::SetParam(int32_t type, uint32_t nameHash, const void* in) {
    IGesture* gesture = GetGesture(type);
    return gesture != nullptr && gesture->SetParam(nameHash, in);
}

void GestureMgr::Update() {
    for (IGesture* gesture : active)
        gesture->Update();
}

// Gestures must not enable or disable a type from inside these calls, as that would change active
// while it is being walked.
void GestureMgr::Forward(Phase phase, const toolkit::TouchList& touches) {
    for (IGesture* gesture : active) {
        switch (phase) {
            case Phase::kBegan:
                gesture->OnTouchesBegan(touches);
                break;
            case Phase::kMoved:
                gesture->OnTouchesMoved(touches);
                break;
            case Phase::kEnded:
                gesture->OnTouchesEnded(touches);
                break;
            case Phase::kCancelled:
                gesture->OnTouchesCancelled(touches);
                break;
        }
    }
}

void GestureMgr::ForwardMouse(Phase phase, int32_t button, const toolkit::Point& position) {
    if (button != toolkit::MouseEvent::kLeft)
        return;
    auto touch = std::make_shared<toolkit::Touch>();
    // The fixed id ties press, drag and release together: the press opens a track for id 0, the
    // drags add to it, and the release frees it.
    touch->id = 0;
    touch->position = position;
    Forward(phase, toolkit::TouchList{touch});
}

bool GestureMgr::OnMouseDown(int32_t button, uint32_t modifiers, const toolkit::Point& position) {
    ForwardMouse(Phase::kBegan, button, position);
    return false;
}

// Only drags count as moves. Plain mouse movement is not forwarded, so hovering adds no points.
bool GestureMgr::OnMouseDrag(int32_t button, uint32_t modifiers, const toolkit::Point& position) {
    ForwardMouse(Phase::kMoved, button, position);
    return false;
}

bool GestureMgr::OnMouseUp(int32_t button, uint32_t modifiers, const toolkit::Point& position) {
    ForwardMouse(Phase::kEnded, button, position);
    return false;
}

bool GestureMgr::OnTouchesBegan(const toolkit::TouchList& touches, const toolkit::TouchEvent&) {
    Forward(Phase::kBegan, touches);
    return false;
}

bool GestureMgr::OnTouchesMoved(const toolkit::TouchList& touches, const toolkit::TouchEvent&) {
    Forward(Phase::kMoved, touches);
    return false;
}

bool GestureMgr::OnTouchesEnded(const toolkit::TouchList& touches, const toolkit::TouchEvent&) {
    Forward(Phase::kEnded, touches);
    return false;
}

// GestureBase answers this by dropping all its touches, not only the listed ones.
bool GestureMgr::OnTouchesCancelled(const toolkit::TouchList& touches, const toolkit::TouchEvent&) {
    Forward(Phase::kCancelled, touches);
    return false;
}

}  // namespace zubo::game
