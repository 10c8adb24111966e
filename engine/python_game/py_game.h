#pragma once

#include <cstdint>
#include <string>

#include "engine/game/cpp_game.h"
#include "engine/python_game/py_game_link.h"
#include "engine/python_game/py_script_files.h"

namespace zubo::python {
class IPython;
}

namespace zubo::pyclient {

// The game object the program makes: the game's moments (start-up, every frame, window and
// system notices, errors, shut-down) become calls of the scripts' "init", "game" and "render"
// functions. Without a script host every script call is skipped. Main thread only.
class PyGame final : public game::CppGame {
public:
    // The program's one game, made over the process-wide registry on first request.
    static PyGame& Instance();

    explicit PyGame(IInterfaceMgr& registry);
    ~PyGame() override;

    // Adds the "pygame" input layer, starts the modules, then the scripts with init.init(name);
    // a failing init.init throws.
    bool InitModules() override;
    void OnStarted() override;
    // The whole update runs under the interpreter lock.
    void Update(float deltaMs) override;
    void Pause() override;
    void Resume() override;
    void EnterBackground() override;
    // The interpreter lock is taken and kept: the process ends right after.
    void OnExit() override;
    bool FilterWindowMessage(int32_t message, int32_t value) override;
    void OnConsoleCommand(const common::SharedString& command) override;
    const char* GetScriptRoot() override { return scriptRoot.c_str(); }
    void SetLaunchText(const char* text) override { launchText = text != nullptr ? text : ""; }
    const char* GetLaunchText() override { return launchText.c_str(); }

    void OnRegisterPushService(const char* token, const char* kind) override;
    void OnNetworkChanged(int32_t state, int32_t kind) override;
    void OnQuickAction(const char* action, int32_t value) override;
    void OnBackgroundFetch(const char* kind, const char* data, bool success) override;
    void OnSearchItem(const char* item) override;
    void OnLocation(double latitude, double longitude, double timestamp) override;
    void OnMemoryWarning() override;
    void OnBridgeTokenOverdue() override;
    void OnWebPageClosing() override;
    void OnBattery(int32_t state, float level, float temperature) override;
    // game.close_query decides, unless it is missing or the run is a replay.
    void OnCloseRequest() override;
    void OnDesktopResized(int32_t width, int32_t height) override;
    void OnDesktopWorkAreaChanged(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    // Goes to game.on_gamepad_msg whenever a script host is running.
    void OnGamepadEvent(const toolkit::GamepadEvent& event) override;

    // Null until the script host is started.
    python::IPython* GetScriptHost() const { return host; }

protected:
    bool InitScript() override;
    // Hands the errors and warnings logged since the last frame to game.on_error and on_warning.
    void OnUpdateBegin() override;
    void OnUpdateModules() override;
    void OnUpdateEnd() override;
    void OnEndOfFrame() override;
    common::IEvent* MakeCaptureFinishEvent(common::AsyncData* request) override;
    void OnRenderWorld() override;
    void OnPostWorldRender() override;

private:
    // Throws with the place in the source that failed (the caller's file and line).
    [[noreturn]] static void Fail(const char* what, const char* file = __builtin_FILE(),
                                  unsigned line = __builtin_LINE());
    // The script host when notices that need a started game may reach the scripts, else null.
    python::IPython* ListeningHost() const { return IsInitialised() ? host : nullptr; }
    void CallRender(const char* function);
    void CallGame(const char* function);
    // Whether game.on_error is a function the errors may go to.
    bool WantsErrors();
    // Whether game.close_query exists and is not None.
    bool HasCloseQuery();

    python::IPython* host = nullptr;
    std::string launchText;
    PyGameLink gameLink;
    PyScriptFiles scriptFiles;
};

}  // namespace zubo::pyclient
