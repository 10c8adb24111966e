/*
 * Gives the script game replacements for the utilities, renderer, device, gestures, recorder,
 * clock and module loader. Calls that matter to a test are kept in public fields, such as thread
 * infos, callbacks and counters, while the remaining ones do nothing or return a fixed answer.
 * Other public fields work the opposite way: the test sets progress, recognised gestures or the
 * time, and the game reads them through the interface. ModeRecorder and ScriptModuleLoader have
 * their longer methods in the source file.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "engine/device/i_d3d_device.h"
#include "engine/game/async_data.h"
#include "engine/game/frame_clock.h"
#include "engine/game/game_loader.h"
#include "engine/game/i_event_recorder.h"
#include "engine/game/i_gesture_mgr.h"
#include "engine/render/interface/i_renderer.h"
#include "tests/support/null_renderer.h"
#include "engine/utils/i_utils.h"
#include "tests/support/idle_utils.h"

// Stand-ins for the modules around the script game: each answers plainly and notes what the
// game handed it.
namespace zubo::pyclient::testing {

// Null is stored like any other value, so the list shows both the report at start-up and the
// clearing at shutdown, in order.
class StandInUtils final : public zubo::testing::IdleUtils {
public:
    void SetScriptThreadInfo(const void* info) override { threadInfos.push_back(info); }

    std::vector<const void*> threadInfos;
};

// A screenshot request whose progress the test sets.
class StandInRequest final : public common::AsyncData {
public:
    int32_t GetProgress() override { return progress; }
    void Start() override {}
    int32_t Load() override { return 0; }
    void Release() override { ++releases; }

    int32_t progress = 1;
    int32_t releases = 0;
};

class StandInRenderer final : public ::zubo::testing::NullRenderer {
public:
    int32_t SetRenderMode(const render::RenderMode&) override {
        // The hook is optional; an empty std::function would throw if it were called.
        if (onSetRenderMode)
            onSetRenderMode();
        return 0;
    }
    int32_t SetFrameValue(int32_t) override { return 0; }
    // Each call hands out the address of the same request, so its progress and release count are
    // shared by all screenshots of this renderer. The pointer is valid for as long as the renderer
    // lives.
    void SaveScreenshot(const char*, int32_t, int32_t, common::AsyncData** request) override {
        ++screenshots;
        *request = &screenshotRequest;
    }

    // Runs while the game applies its first render mode, before start-up completes.
    std::function<void()> onSetRenderMode;
    int32_t screenshots = 0;
    StandInRequest screenshotRequest;
};

class StandInDevice final : public device::ID3DDevice {
public:
    // Accepts any mode and keeps a copy, so GetDeviceMode returns the last one set.
    bool SetDeviceMode(const device::DeviceMode& newMode) override {
        mode = newMode;
        return true;
    }
    const device::DeviceMode& GetDeviceMode() override { return mode; }
    device::IDeviceLayer* GetDeviceLayer() override { return nullptr; }
    device::ZuboDevice* GetDevice() const override { return nullptr; }
    // A set holds a callback once even when it is added twice, and erasing one that is not there
    // has no effect. An empty set after shutdown therefore means that the game removed what it
    // added.
    void AddDeviceCallback(render::IDeviceCallback* callback) override { callbacks.insert(callback); }
    void RemoveDeviceCallback(render::IDeviceCallback* callback) override { callbacks.erase(callback); }

    device::DeviceMode mode;
    std::set<render::IDeviceCallback*> callbacks;
};

// Recognises the gesture types the test lists.
class StandInGestures final : public game::IGestureMgr {
public:
    void EnableGesture(int32_t, common::IEvent*) override {}
    void DisableGesture(int32_t) override {}
    // With the default empty set, no gesture type is recognised.
    bool IsRecognized(int32_t type) override { return recognised.count(type) != 0; }
    bool GetParam(int32_t, uint32_t, void*) override { return false; }
    bool SetParam(int32_t, uint32_t, const void*) override { return false; }

    std::set<int32_t> recognised;
};

// A recorder in the mode the test chooses; it applies every record at once, like the program's
// own recorder.
class ModeRecorder final : public game::IEventRecorder {
public:
    explicit ModeRecorder(int32_t mode) : mode(mode) {}

    void Release() override {}
    void Stop() override {}
    int32_t GetMode() override { return mode; }
    void OnFrameEnd() override {}
    // Factories are dropped, since Record is given finished data and has no need to build any.
    void RegisterRecordFactory(uint32_t, game::RecordFactory, game::RecordHook, game::RecordHook) override {}
    void RegisterRecordFactories(uint32_t, const game::RecordFactoryEntry*) override {}
    void Record(uint32_t kind, common::IRecordData* data, intptr_t flag) override;
    void GetRecordedWindowSize(int32_t*, int32_t*) override {}
    void QueryRecorder() override {}
    void Prepare() override {}
    int32_t IsFileRecorded(const char*) override { return 0; }
    void SetRecordConfigFile(const char*, const char*) override {}
    void SetGameVersion(int32_t) override {}
    bool StoreReply(uint32_t, uint32_t, common::IRecordData*) override { return false; }
    common::IRecordData* FindReply(uint32_t, uint32_t) override { return nullptr; }
    void SetPassThrough(bool) override {}
    bool IsTraceEnabled() override { return false; }
    bool IsFrameIndexed() override { return false; }

private:
    int32_t mode;
};

// Time moves only when the test says.
class ManualClock final : public game::IFrameClock {
public:
    uint32_t NowMs() override { return nowMs; }
    double UtilitiesMs() override { return static_cast<double>(nowMs); }
    // Sleeping returns at once and does not advance nowMs, so a loop that waits for time to pass
    // would never end unless the test moves the clock.
    void Sleep(uint32_t) override {}

    // Both clock methods read this one value, so they cannot drift apart.
    uint32_t nowMs = 100000;
};

// Starts and ends the script host module as the client's loader does.
class ScriptModuleLoader final : public game::GameLoader {
public:
    using GameLoader::GameLoader;
    bool Start() override;
    void Stop() override;

private:
    // True only after both Init and Start succeeded; Stop clears it, so a second Stop does
    // nothing.
    bool started = false;
};

}  // namespace zubo::pyclient::testing
