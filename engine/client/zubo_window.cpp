#include "engine/client/zubo_window.h"

#include "engine/client/interface/i_channel_listener.h"
#include "engine/client/interface/i_window_listeners.h"
#include "engine/client/interface/input_events.h"
#include "engine/client/window_size_rules.h"

namespace zubo::toolkit {

namespace {

size_t SensorSlot(int32_t index) { return index == 0 ? 0 : index == 1 ? 1 : 2; }

}  // namespace

void* ZuboWindow::QueryType(int32_t typeId) {
    if (typeId == kTypeId) {
        return this;
    }
    return typeId == foundation::IBase::kTypeId ? static_cast<foundation::IBase*>(this) : nullptr;
}

bool ZuboWindow::Init(const WindowDesc& description) {
    if (initialized) {
        return false;
    }
    WindowDesc adjusted = description;
    if ((adjusted.flags & WindowDesc::kMaximizeBox) == 0) {
        adjusted.flags &= ~static_cast<uint32_t>(WindowDesc::kStartMaximized);
    }
    if ((adjusted.flags & WindowDesc::kStartMaximized) != 0) {
        adjusted.flags &= ~static_cast<uint32_t>(WindowDesc::kStartMinimized);
    }
    initialized = PlatformInit(adjusted);
    if (initialized) {
        desc = adjusted;
    }
    return initialized;
}

void ZuboWindow::Destroy() {
    if (!initialized) {
        return;
    }
    PlatformDestroy();
    windowListener.reset();
    keyListener.reset();
    charListener.reset();
    mouseListener.reset();
    touchListener.reset();
    gestureListener.reset();
    virtualKeyboardListener.reset();
    gamepadListener.reset();
    channelListener.reset();
    initialized = false;
}

void ZuboWindow::Update() {
    if (queueEvents) {
        std::deque<std::shared_ptr<InputEvent>> waiting;
        {
            std::lock_guard<std::mutex> guard(queueLock);
            waiting.swap(queue);
        }
        for (const std::shared_ptr<InputEvent>& event : waiting) {
            DispatchEvent(event);
        }
    }
    axisX = StepAxis(axisX, dirX, desc.axisStep);
    axisY = StepAxis(axisY, dirY, desc.axisStep);
}

void ZuboWindow::PostEvent(std::shared_ptr<InputEvent> event) {
    if (event == nullptr) {
        return;
    }
    if (!queueEvents) {
        DispatchEvent(event);
        return;
    }
    std::lock_guard<std::mutex> guard(queueLock);
    queue.push_back(std::move(event));
}

const MotionSensorReading& ZuboWindow::SoftwareMotionSensor(int32_t index) const {
    return softwareSensors[SensorSlot(index)];
}

void ZuboWindow::ResetSoftwareMotionSensor(int32_t index) {
    softwareSensors[SensorSlot(index)] = MotionSensorReading{};
}

void ZuboWindow::SetSoftwareMotionSensor(int32_t index, const MotionSensorReading& reading) {
    softwareSensors[SensorSlot(index)] = reading;
}

void ZuboWindow::SetQueueEvents(bool queueThem) { queueEvents = queueThem; }

void ZuboWindow::SetUpdateEnabled(bool enabled) {
    const bool raised = enabled && !updateEnabled;
    updateEnabled = enabled;
    if (raised) {
        OnUpdateEnabled();
    }
}

void ZuboWindow::DispatchEvent(const std::shared_ptr<InputEvent>& event) {
    if (event == nullptr) {
        return;
    }
    if (auto* key = foundation::QueryFace<KeyEvent>(event.get())) {
        if (keyListener == nullptr) {
            return;
        }
        if (key->kind == KeyEvent::kPressed) {
            keyListener->OnKeyDown(key->key, key->modifiers, key->repeat);
        } else if (key->kind == KeyEvent::kReleased) {
            keyListener->OnKeyUp(key->key, key->modifiers);
        }
    } else if (auto* mouse = foundation::QueryFace<MouseEvent>(event.get())) {
        if (mouseListener == nullptr) {
            return;
        }
        const Point position{mouse->x, mouse->y};
        switch (mouse->kind) {
            case MouseEvent::kClick:
                mouseListener->OnMouseClick(mouse->button, mouse->modifiers, position, mouse->clicks);
                break;
            case MouseEvent::kDrag:
                mouseListener->OnMouseDrag(mouse->button, mouse->modifiers, position);
                break;
            case MouseEvent::kMove:
                mouseListener->OnMouseMove(mouse->modifiers, position);
                break;
            case MouseEvent::kPress:
                mouseListener->OnMouseDown(mouse->button, mouse->modifiers, position);
                break;
            case MouseEvent::kRelease:
                mouseListener->OnMouseUp(mouse->button, mouse->modifiers, position);
                break;
            case MouseEvent::kWheel:
                mouseListener->OnMouseWheel(mouse->modifiers, position, mouse->wheelDelta);
                break;
            default:
                break;
        }
    } else if (auto* character = foundation::QueryFace<CharEvent>(event.get())) {
        if (charListener != nullptr) {
            charListener->OnChar(*character);
        }
    } else if (auto* touch = foundation::QueryFace<TouchEvent>(event.get())) {
        if (touchListener == nullptr) {
            return;
        }
        switch (touch->kind) {
            case TouchEvent::kBegan:
                touchListener->OnTouchesBegan(touch->touches, *touch);
                break;
            case TouchEvent::kCancelled:
                touchListener->OnTouchesCancelled(touch->touches, *touch);
                break;
            case TouchEvent::kEnded:
                touchListener->OnTouchesEnded(touch->touches, *touch);
                break;
            case TouchEvent::kMoved:
                touchListener->OnTouchesMoved(touch->touches, *touch);
                break;
            default:
                break;
        }
    } else if (auto* gesture = foundation::QueryFace<GestureEvent>(event.get())) {
        if (gestureListener == nullptr) {
            return;
        }
        if (gesture->kind == GestureEvent::kBegan) {
            gestureListener->OnGestureBegan(*gesture);
        } else if (gesture->kind == GestureEvent::kEnded) {
            gestureListener->OnGestureEnded(*gesture);
        } else if (gesture->kind == GestureEvent::kChanged || gesture->kind == GestureEvent::kRecognized) {
            gestureListener->OnGesture(*gesture);
        }
    } else if (auto* keyboard = foundation::QueryFace<VirtualKeyboardEvent>(event.get())) {
        if (virtualKeyboardListener == nullptr) {
            return;
        }
        if (keyboard->kind == VirtualKeyboardEvent::kShow) {
            virtualKeyboardListener->OnVirtualKeyboardShow(keyboard->first, keyboard->second);
        } else if (keyboard->kind == VirtualKeyboardEvent::kHide) {
            virtualKeyboardListener->OnVirtualKeyboardHide();
        }
    } else if (event->IsOfType(GamepadEvent::kTypeId)) {
        if (gamepadListener != nullptr) {
            gamepadListener->OnGamepadEvent(std::static_pointer_cast<GamepadEvent>(event));
        }
    }
}

}  // namespace zubo::toolkit
