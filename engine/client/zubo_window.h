#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "engine/client/motion_records.h"
#include "engine/client/window_desc.h"
#include "engine/utils/i_base.h"

namespace zubo::toolkit {

class InputEvent;
class IWindowEventListener;
class IKeyEventListener;
class ICharEventListener;
class IMouseEventListener;
class ITouchEventListener;
class IGestureEventListener;
class IVirtualKeyboardListener;
class IGamepadEventListener;
class IChannelListener;
class IQaVoiceListener;

// What every platform's game window shares: its description, its listeners, the input-event
// queue and the two virtual axes.
class ZuboWindow : public foundation::IBase {
public:
    static constexpr int32_t kTypeId = 6001;

    ZuboWindow() = default;
    ~ZuboWindow() override = default;
    ZuboWindow(const ZuboWindow&) = delete;
    ZuboWindow& operator=(const ZuboWindow&) = delete;

    void* QueryType(int32_t typeId) override;
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "ZuboWindow"; }

    // Once only: a second call answers false and changes nothing. Start-maximised needs the
    // maximise box, and start-minimised gives way to start-maximised.
    bool Init(const WindowDesc& desc);
    // Nothing on a window that is not initialised.
    void Destroy();
    bool IsInitialized() const { return initialized; }
    const WindowDesc& Desc() const { return desc; }

    // Once per frame: delivers queued events, then steps the virtual axes.
    void Update();
    // Delivered at once, or at the next Update while events are queued. Any thread.
    void PostEvent(std::shared_ptr<InputEvent> event);
    // To the one listener of the event's kind; nothing when that listener is not set.
    void DispatchEvent(const std::shared_ptr<InputEvent>& event);
    void SetQueueEvents(bool queue);
    bool QueueEvents() const { return queueEvents; }

    // Switching the per-frame update on from off wakes the window's thread.
    void SetUpdateEnabled(bool enabled);
    bool IsUpdateEnabled() const { return updateEnabled; }

    float AxisX() const { return axisX; }
    float AxisY() const { return axisY; }

    // Motion sensors. This platform has none: switching one on fails, switching it off works.
    virtual bool ActivateAccelerometer(bool enable, float interval) { return !enable; }
    virtual bool ActivateGyroscope(bool enable, float interval) { return !enable; }
    virtual bool ActivateSoftwareMotionSensor(int32_t kind, bool enable, float interval) { return !enable; }
    const MotionVector& Acceleration() const { return acceleration; }
    const MotionVector& RotationRate() const { return rotationRate; }
    // Index 0 and 1 name their own sensors; any other index the third.
    const MotionSensorReading& SoftwareMotionSensor(int32_t index) const;
    void ResetRotationRate() { rotationRate = MotionVector{}; }
    void ResetSoftwareMotionSensor(int32_t index);

    // The system cursor's shape and the frame pacing of platforms whose display drives it;
    // neither means anything here.
    virtual void SetSysCursor(int32_t shape) {}
    // The on-screen keyboard's kind (a VKB_ value of the scripts) for platforms that show one.
    void SetVirtualKeyboardType(int32_t type) { virtualKeyboardType = type; }
    int32_t GetVirtualKeyboardType() const { return virtualKeyboardType; }
    virtual void SetFrameInterval(int32_t interval) {}

    // The platform module's listener of SDK events; null while it has set none.
    void SetChannelListener(std::shared_ptr<IChannelListener> listener) { channelListener = std::move(listener); }
    std::shared_ptr<IChannelListener> GetChannelListener() const { return channelListener; }
    // The voice-chat bridge's listener of voice results; null while it has set none.
    void SetQaVoiceListener(std::shared_ptr<IQaVoiceListener> listener) { qaVoiceListener = std::move(listener); }
    std::shared_ptr<IQaVoiceListener> GetQaVoiceListener() const { return qaVoiceListener; }

    void SetWindowListener(std::shared_ptr<IWindowEventListener> listener) { windowListener = std::move(listener); }
    void SetKeyListener(std::shared_ptr<IKeyEventListener> listener) { keyListener = std::move(listener); }
    void SetCharListener(std::shared_ptr<ICharEventListener> listener) { charListener = std::move(listener); }
    void SetMouseListener(std::shared_ptr<IMouseEventListener> listener) { mouseListener = std::move(listener); }
    void SetTouchListener(std::shared_ptr<ITouchEventListener> listener) { touchListener = std::move(listener); }
    void SetGestureListener(std::shared_ptr<IGestureEventListener> listener) { gestureListener = std::move(listener); }
    void SetVirtualKeyboardListener(std::shared_ptr<IVirtualKeyboardListener> listener) {
        virtualKeyboardListener = std::move(listener);
    }
    void SetGamepadListener(std::shared_ptr<IGamepadEventListener> listener) { gamepadListener = std::move(listener); }
    const std::shared_ptr<IWindowEventListener>& GetWindowListener() const { return windowListener; }
    const std::shared_ptr<IKeyEventListener>& GetKeyListener() const { return keyListener; }

protected:
    virtual bool PlatformInit(const WindowDesc& desc) = 0;
    virtual void PlatformDestroy() = 0;
    virtual void OnUpdateEnabled() = 0;

    // Where a platform's sensors leave their readings.
    void SetAcceleration(const MotionVector& reading) { acceleration = reading; }
    void SetRotationRate(const MotionVector& reading) { rotationRate = reading; }
    void SetSoftwareMotionSensor(int32_t index, const MotionSensorReading& reading);

    WindowDesc desc;
    int32_t dirX = 0;
    int32_t dirY = 0;

private:
    bool initialized = false;
    bool queueEvents = false;
    bool updateEnabled = true;
    float axisX = 0.0f;
    float axisY = 0.0f;
    int32_t virtualKeyboardType = 0;
    std::mutex queueLock;
    std::deque<std::shared_ptr<InputEvent>> queue;
    std::shared_ptr<IWindowEventListener> windowListener;
    std::shared_ptr<IKeyEventListener> keyListener;
    std::shared_ptr<ICharEventListener> charListener;
    std::shared_ptr<IMouseEventListener> mouseListener;
    std::shared_ptr<ITouchEventListener> touchListener;
    std::shared_ptr<IGestureEventListener> gestureListener;
    std::shared_ptr<IVirtualKeyboardListener> virtualKeyboardListener;
    std::shared_ptr<IGamepadEventListener> gamepadListener;
    std::shared_ptr<IChannelListener> channelListener;
    std::shared_ptr<IQaVoiceListener> qaVoiceListener;
    MotionVector acceleration;
    MotionVector rotationRate;
    MotionSensorReading softwareSensors[3];
};

}  // namespace zubo::toolkit
