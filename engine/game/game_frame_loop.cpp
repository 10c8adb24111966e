/*
 * Decides on each Step whether a logic frame is due, and runs at most one per call. Step compares
 * the clock with the schedule in nextDueMs and intervals: an early pass sleeps or draws, and a due
 * one goes to RunLogicFrame, which measures the time step, updates collision and the host, and
 * then renders. Missed frames are made up by later Steps, which find the schedule still behind.
 * Both paths share RenderStep, where lateFrames and renderInterval thin out the drawing. Start
 * sets the schedule and has to come before the first Step.
 */
#include "engine/game/game_frame_loop.h"

#include <algorithm>

#include "engine/collision/interface/i_collision.h"
#include "engine/device/i_d3d_device.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/frame_clock.h"
#include "engine/game/game_options.h"
#include "engine/game/i_event_recorder.h"
#include "engine/game/i_frame_listener.h"
#include "engine/game/i_frame_loop_host.h"
#include "engine/game/record_kinds.h"
#include "engine/game/render_record_data.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/i_perf_system.h"
#include "engine/utils/log_front.h"
#include "engine/world/interface/i_world.h"

namespace zubo::game {
namespace {

constexpr int32_t kFrameLogLevel = -20;
constexpr int32_t kRenderLogLevel = -10;
// Applies when the logic rate is not fixed: after a stall of 2000 ms the game steps by 500.
constexpr float kMaxUnfixedDeltaMs = 500.0f;

device::IDeviceLayer* CurrentDeviceLayer() {
    auto* device = GetEngineInterface<device::ID3DDevice>(EngineInterface::kD3DDevice);
    return device != nullptr ? device->GetDeviceLayer() : nullptr;
}

}  // namespace

GameFrameLoop::GameFrameLoop(IFrameLoopHost& host, IFrameClock* clock)
    : host(host), clock(clock != nullptr ? clock : &SystemFrameClock::Instance()) {
    // Fills the interval table, which starts as zeros; with an interval of 0 every pass would
    // count as due.
    SetFrameRate(frameRate);
}

void GameFrameLoop::Init(int32_t mode, IEventRecorder* eventRecorder) {
    SetFrameRate(60);
    recorderMode = mode;
    recorder = eventRecorder;
}

void GameFrameLoop::LoadOptions() {
    const GameOptions& options = GetGameOptions();
    smoothLevel = options.smoothLevel.value;
    SetFrameRate(options.frameRate.value);
    limitDisplayRate = options.limitDisplayRate.value;
    forcedDisplay = options.forcedDisplay.value;
    fixedLogicRate = options.fixedLogicRate.value;
    SetFixedFrameTime(options.fixedFrameTime.value);
}

void GameFrameLoop::Start() {
    if (recorder != nullptr)
        recorder->OnFrameEnd();
    // Set back by one slot, so the first Step finds a frame due at once.
    nextDueMs = clock->NowMs() - intervals[0];
    slot = 0;
    lateFrames = 0;
    lastTimeMs = clock->UtilitiesMs();
    framesSinceReset = 0;
    frameCount = 1;
}

void GameFrameLoop::Pause() {
    paused = true;
    if (device::IDeviceLayer* layer = CurrentDeviceLayer())
        layer->PauseRenderThread();
}

void GameFrameLoop::Resume() {
    paused = false;
    // Drops the time spent paused from the schedule; otherwise up to a second of missed frames
    // would run back to back.
    nextDueMs = clock->NowMs() - intervals[0];
    inBackground = false;
}

void GameFrameLoop::EnterBackground() {
    // Counts anew for each stay in the background, and only paused passes add to it.
    backgroundFrames = 0;
    inBackground = true;
}

// A rate below 1 is refused and the old one stays in force. One above kMaxFrameRate is cut to it
// and still answers true.
bool GameFrameLoop::SetFrameRate(int32_t fps) {
    if (fps < 1) {
        common::LogError("FrameRate must greater than zero");
        return false;
    }
    frameRate = std::min(fps, kMaxFrameRate);
    // Each entry is the difference of two rounded-down slot times, so no rounding error builds up.
    // At 60 the slots end at 16, 33 and 50 ms, giving 16, 17 and 17, and the sixty entries sum to
    // exactly 1000.
    for (int32_t i = 0; i < frameRate; ++i)
        intervals[i] = static_cast<uint32_t>((i * 1000 + 1000) / frameRate - (i * 1000) / frameRate);
    // A slower rate has fewer slots; the schedule must not read the old rate's entries.
    if (slot >= frameRate)
        slot = 0;
    for (IFrameListener* listener : listeners)
        listener->OnFrameTime(1000.0f / static_cast<float>(frameRate));
    return true;
}

// 0 turns thinning off; a negative n works like its positive counterpart.
bool GameFrameLoop::SetRenderInterval(int32_t n) {
    renderInterval = n;
    renderIntervalCounter = 0;
    return true;
}

float GameFrameLoop::GetFrameInterval() { return fixedLogicRate ? 1000.0f / static_cast<float>(frameRate) : deltaTime; }

void GameFrameLoop::NotifyFrameListeners(float value) {
    for (IFrameListener* listener : listeners)
        listener->OnNotify(value);
}

// A new listener is told the current frame time and all three factors at once, so it need not wait
// for the next change. Adding it twice stores it once but tells it again.
void GameFrameLoop::AddFrameListener(IFrameListener* listener) {
    if (listener == nullptr)
        return;
    listeners.insert(listener);
    listener->OnFrameTime(1000.0f / static_cast<float>(frameRate));
    for (int32_t index = 0; index < 3; ++index)
        listener->OnTimeScale(timeScaleFactors[index], index);
}

// The three factors multiply: 0.5, 2 and 1 give a scale of 1. Listeners receive the changed factor
// with its index, not the product.
void GameFrameLoop::SetTimeScale(float factor, int32_t index) {
    if (index < 0 || index >= 3)
        return;
    timeScaleFactors[index] = factor;
    timeScale = timeScaleFactors[0] * timeScaleFactors[1] * timeScaleFactors[2];
    for (IFrameListener* listener : listeners)
        listener->OnTimeScale(factor, index);
}

void GameFrameLoop::RebindContextIfAsked() {
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    if (renderer == nullptr || !renderer->NeedsContextRebind())
        return;
    if (device::IDeviceLayer* layer = CurrentDeviceLayer()) {
        uint32_t context = layer->GetCurrentContext();
        // Context 0 is made current first, so that the same context is really bound again and not
        // just confirmed.
        layer->MakeCurrent(0);
        layer->MakeCurrent(context);
    }
}

void GameFrameLoop::Step() {
    RebindContextIfAsked();
    if (paused) {
        if (inBackground) {
            ++backgroundFrames;
            host.CheckRunLimit();
        }
        clock->Sleep(kPausedSleepMs);
        return;
    }
    auto* collision = GetEngineInterface<collision::ICollision>(EngineInterface::kCollision);
    if (collision != nullptr)
        collision->WaitPhysics();
    common::LogMessage(kFrameLogLevel, "Frame [%d] Begin", static_cast<int32_t>(frameCount));

    uint32_t now = clock->NowMs();
    uint32_t interval = intervals[slot];
    // Despite its name, nextDueMs is the start of the current slot; the frame is due one interval
    // later. Unsigned subtraction survives a clock wrap: from 4294967290 to 10 is 16 ms.
    uint32_t elapsed = now - nextDueMs;
    host.SetPassTime(static_cast<float>(elapsed) * 0.001f);
    if (elapsed < interval) {
        EarlyPass();
        return;
    }
    // After a stall of 5000 ms at 60 frames per second, about 60 logic frames are made up instead
    // of 300.
    if (catchUp && elapsed > kMaxCatchUpMs) {
        nextDueMs = now - kMaxCatchUpMs;
        elapsed = kMaxCatchUpMs;
    }
    RunLogicFrame(now, elapsed);
}

void GameFrameLoop::EarlyPass() {
    if (!fixedLogicRate) {
        clock->Sleep(shortSleep ? 1 : 10);
        return;
    }
    // Being early means the backlog is gone. Zero also passes RenderStep's late-frame test, so the
    // call below may draw.
    lateFrames = 0;
    if (!shortSleep) {
        clock->Sleep(16);
    } else if (!limitDisplayRate) {
        clock->Sleep(0);
        RenderStep();
    } else {
        clock->Sleep(smoothLevel != 0 ? 1 : 0);
    }
}

void GameFrameLoop::RunLogicFrame(uint32_t now, uint32_t elapsed) {
    // Moves on by one slot, not to the present, so any remaining delay makes the next Step due
    // straight away.
    nextDueMs += intervals[slot];
    if (++slot >= frameRate)
        slot = 0;
    uint32_t frameStart = now;
    if (!catchUp) {
        lateFrames = 0;
        elapsed = 0;
        nextDueMs = now;
    }

    double reading = clock->UtilitiesMs();
    // lastTimeMs starts at -1, so without an earlier reading the step is 0 instead of the whole
    // clock value.
    double delta = lastTimeMs > 0.0 ? reading - lastTimeMs : 0.0;
    lastTimeMs = reading;
    if (fixedFrameTime > 0.0f) {
        delta = fixedFrameTime;
        fixedClockMs += delta;
    }
    // Records the step after a fixed frame time has replaced it, but before the 500 ms cap below.
    if (recorderMode == kRecordModeRecording && recorder != nullptr)
        recorder->Record(kRecordKindRenderTime, new RenderTimeRecordData(static_cast<float>(delta)), 0);

    if (!fixedLogicRate) {
        deltaTime = std::min(static_cast<float>(delta), kMaxUnfixedDeltaMs);
        // The step in units of the nominal frame: 25 ms at a rate of 60 gives 1.5.
        timeStepRatio = static_cast<float>(frameRate) * deltaTime / 1000.0f;
        for (IFrameListener* listener : listeners)
            listener->OnFrameTime(deltaTime);
        if (world::IWorld* world = host.GetGameWorld())
            world->FrameUpdate(deltaTime);
    } else {
        deltaTime = static_cast<float>(delta);
    }
    if (auto* collision = GetEngineInterface<collision::ICollision>(EngineInterface::kCollision)) {
        // Collision takes seconds, while the host's Update gets milliseconds.
        collision->Update(deltaTime * 0.001f);
        collision->AfterStep();
    }

    host.Update(deltaTime);
    ++frameCount;
    framesSinceReset = 0;
    if (forcedDisplay)
        renderRequested = true;
    RenderStep();
    host.EndOfFrame();

    // The slot has already advanced, so the time is compared with the next slot's interval: 40 ms
    // against 17 is late, 16 against 17 is not. A frame in time does not clear the count;
    // EarlyPass does.
    if (fixedLogicRate && intervals[slot] < elapsed)
        ++lateFrames;
    if (host.IsPausedBySystem())
        lateFrames = 0;
    host.SetFrameWorkTime(static_cast<float>(clock->NowMs() - frameStart) * 0.001f);
}

void GameFrameLoop::RenderStep() {
    bool render = !fixedLogicRate || renderRequested || lateFrames % kLateDrawEvery == 0;
    if (renderInterval != 0) {
        // Negating as unsigned keeps even the lowest int32_t value defined; -2 becomes 2.
        uint32_t every =
            renderInterval > 0 ? static_cast<uint32_t>(renderInterval) : 0u - static_cast<uint32_t>(renderInterval);
        // With an interval of 3, render steps 0, 3 and 6 may draw. The limit also holds back
        // requested and forced renders, and the counter advances whether or not this step draws.
        render = render && renderIntervalCounter % every == 0;
        ++renderIntervalCounter;
    }
    if (render) {
        ++renderCount;
        ++framesSinceReset;
        common::LogMessage(kRenderLogLevel, "CppGame::Display()---->Render");
        host.Display(deltaTime, static_cast<int32_t>(renderCount), false);
        if (perfSystem != nullptr)
            perfSystem->EndFrame();
    }
    // A request lasts for one render step and lapses even if the interval kept it from drawing.
    renderRequested = false;
}

}  // namespace zubo::game
