#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/game/game.h"

namespace zubo::audio {
class IAudio;
}
namespace zubo::common {
class AsyncData;
}
namespace zubo::collision {
class ICollision;
}
namespace zubo::mirelui {
class IMirelUI;
}
namespace zubo::render {
class IDeviceCallback;
class IRenderResource;
class IRenderer;
class ITextObject;
}  // namespace zubo::render
namespace zubo::utils {
class IPerfSystem;
class ITimer;
class IUtils;
}  // namespace zubo::utils
namespace zubo::video {
class IVideo;
}
namespace zubo::world {
class IWorld;
}

namespace zubo::game {

class ICustomUI;

// The game object with the engine modules: it starts the renderer, the driver services, audio,
// the world, the script host, the UI and video in that order, updates and draws them each
// frame, switches render modes, shows the frame statistics and takes screenshots. A module whose
// service is not registered is skipped everywhere.
class CppGame : public Game {
public:
    // Recent error and warning texts kept for the scripts; older ones give way.
    static constexpr size_t kMaxRecentTexts = 100;

    explicit CppGame(IInterfaceMgr& registry);
    ~CppGame() override;

    void Init(const GameParams& params) override;
    bool InitModules() override;
    void OnStarted() override;
    void Shutdown() override;
    void Update(float deltaMs) override;
    void Display(float deltaMs, int32_t renderCount, bool skipPresent) override;
    void EndOfFrame() override { OnEndOfFrame(); }
    world::IWorld* GetGameWorld() override { return world; }
    bool SetFrameRate(int32_t fps) override;
    bool SetRenderMode(const render::RenderMode& mode) override;
    void OnLogError(const char* text) override;
    void OnLogWarning(const char* text) override;

    // The UI handler of that name, or null (logged).
    ICustomUI* GetUIHandler(const char* name);
    void RegisterUIHandler(const char* name, ICustomUI* handler);
    // The device callback the game detaches and deletes at shut-down.
    void SetDeviceCallback(render::IDeviceCallback* callback) { deviceCallback = callback; }

    int32_t GetMaxSoundCount() const { return maxSoundCount; }
    // Copied at initialisation; the window's styles and the file systems take theirs elsewhere.
    int32_t GetWindowAddStyle() const { return windowAddStyle; }
    int32_t GetWindowRemoveStyle() const { return windowRemoveStyle; }
    const std::string& GetResourceRoot() const { return resourceRoot; }
    int32_t GetFileSystemOption() const { return fileSystemOption; }

protected:
    // The script host's start; false fails start-up.
    virtual bool InitScript() { return true; }
    virtual void OnUpdateBegin() {}
    virtual void OnUpdateModules() {}
    virtual void OnUpdateEnd() {}
    virtual void OnEndOfFrame() {}
    // The event that tells of the last screenshot of a series, or null.
    virtual common::IEvent* MakeCaptureFinishEvent(common::AsyncData* request) { return nullptr; }
    virtual void OnRenderWorld() {}
    virtual void OnPostWorldRender() {}

    // Both lists are handed over and emptied.
    std::vector<std::string> TakeRecentErrors();
    std::vector<std::string> TakeRecentWarnings();

private:
    // Throws with the place in the source that failed (the caller's file and line).
    [[noreturn]] void Fail(const char* what, const char* file = __builtin_FILE(), unsigned line = __builtin_LINE());
    void InitRenderer();
    void AddInputLayers();
    void UpdateStatistics();
    void CaptureScreenshot();
    uint32_t TraceId(uint32_t& id, const char* scope);

    render::IRenderer* renderer = nullptr;
    world::IWorld* world = nullptr;
    render::ITextObject* frameStatsText = nullptr;
    render::ITextObject* perfStatsText = nullptr;
    render::IRenderResource* defaultResource = nullptr;
    utils::ITimer* frameRateTimer = nullptr;
    render::IDeviceCallback* deviceCallback = nullptr;
    utils::IPerfSystem* perfSystem = nullptr;
    int32_t maxSoundCount = 32;
    int32_t windowAddStyle = 0;
    int32_t windowRemoveStyle = 0;
    std::string resourceRoot;
    int32_t fileSystemOption = 0;
    int32_t logicFramesCounted = 0;
    int32_t renderFramesCounted = 0;
    int32_t lastRenderCount = 0;
    uint32_t updateScope = 0;
    uint32_t renderScope = 0;
    uint32_t drawScope = 0;
    std::mutex recentLock;
    std::deque<std::string> recentErrors;
    std::deque<std::string> recentWarnings;
    std::map<uint32_t, ICustomUI*> uiHandlers;
};

}  // namespace zubo::game
