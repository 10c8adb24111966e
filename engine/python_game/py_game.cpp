/*
 * Runs a game whose logic lives in Python scripts by turning engine callbacks into calls of named
 * script functions. InitScript starts the interpreter and sets the host pointer, InitModules then
 * calls init.init, and OnStarted calls init.start. After that the frame hooks drive the render
 * module and the script logic, while window and system notices go to the game module. Some notices
 * need only a host; those sent through ListeningHost also wait until the game is initialised. Most
 * overrides also run the CppGame behaviour, before or after the script call as the event requires.
 */
#include <Python.h>

#include "engine/python_game/py_game.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/client/interface/input_events.h"
#include "engine/device/i_d3d_device.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_file_system.h"
#include "engine/game/interface_mgr.h"
#include "engine/game/record_kinds.h"
#include "engine/python/game_link.h"
#include "engine/python/i_python.h"
#include "engine/python/i_script_files.h"
#include "engine/python_game/capture_finish_event.h"
#include "engine/python_game/py_device_callback.h"
#include "engine/python_game/py_game_ui.h"
#include "engine/python_game/script_host.h"
#include "engine/utils/exception_message.h"
#include "engine/utils/i_utils.h"
#include "engine/utils/log_front.h"
#include "engine/utils/shared_string.h"

namespace zubo::pyclient {
namespace {

// Window messages the scripts hear of.
constexpr int32_t kSizeMessage = 13;
constexpr int32_t kActivateMessage = 14;

}  // namespace

PyGame& PyGame::Instance() {
    static PyGame game(game::InterfaceMgr::Instance());
    return game;
}

PyGame::PyGame(IInterfaceMgr& registry) : CppGame(registry), gameLink(*this) {}

PyGame::~PyGame() {
    // The link and the file reader are members, so the global pointers to them must be cleared
    // before they go. The comparison leaves a replacement set by someone else in place.
    if (python::GetGameLink() == &gameLink)
        python::SetGameLink(nullptr);
    if (python::GetScriptFiles() == &scriptFiles)
        python::SetScriptFiles(nullptr);
}

[[noreturn]] void PyGame::Fail(const char* what, const char* file, unsigned line) {
    common::FormatExceptionMessage("%s(%u): %s", file, line, what);
    throw std::runtime_error(common::GetExceptionMessage());
}

void PyGame::CallGame(const char* function) {
    if (host != nullptr)
        host->CallFunctionIfExists("game", function, "", nullptr, "()");
}

void PyGame::CallRender(const char* function) {
    if (host != nullptr)
        host->CallFunctionIfExists("render", function, "", nullptr, "()");
}

bool PyGame::InitModules() {
    // The script input layer is registered before the base class starts its modules.
    RegisterUIHandler(PyGameUI::kName, &PyGameUI::Instance());
    if (!CppGame::InitModules())
        return false;

    auto* callback = new PyDeviceCallback();
    SetDeviceCallback(callback);
    // The device gets the same callback object as the base class, so the scripts hear of losses
    // reported by either; without a device this step is skipped.
    if (auto* device = GetEngineInterface<device::ID3DDevice>(EngineInterface::kD3DDevice))
        device->AddDeviceCallback(callback);

    // A game without a script host still starts: the rest of this method concerns scripts only.
    if (host == nullptr)
        return true;
    if (auto* utils = GetEngineInterface<utils::IUtils>(EngineInterface::kUtils)) {
        // The description is made from the calling thread's interpreter state.
        ScriptLock lock(host);
        utils->SetScriptThreadInfo(host->GetThreadInfo());
    }
    common::LogMessage(0, "Call script init.init().");
    // Any answer other than kScriptOk throws, so start-up doesn't go on with scripts that failed
    // to initialise.
    if (host->CallFunctionIfExists("init", "init", "", nullptr, "(s)", GetName().c_str()) != python::kScriptOk)
        Fail("Failed in script init.init()!");
    return true;
}

bool PyGame::InitScript() {
    python::IPython* found = ScriptHost();
    if (found == nullptr)
        return true;
    // The interpreter reads its scripts and posts its events through these from its first step.
    scriptFiles.SetFileSystem(GetEngineInterface<game::IFileSystem>(EngineInterface::kScriptFileSystem));
    python::SetScriptFiles(&scriptFiles);
    python::SetGameLink(&gameLink);
    if (!found->Init(recordMode, scriptRoot.c_str()))
        Fail("Failed to init Python module!");
    // Set only after Init succeeds. Until then the other methods see no host and make no script
    // calls.
    host = found;
    return true;
}

void PyGame::OnStarted() {
    // The base class finishes its own start first, so init.start runs after it.
    CppGame::OnStarted();
    if (host == nullptr)
        return;
    common::LogMessage(0, "Call script init.start().");
    host->CallFunctionIfExists("init", "start", "", nullptr, "()");
}

void PyGame::Update(float deltaMs) {
    ScriptLock lock(host);
    CppGame::Update(deltaMs);
}

// Decides whether logged errors are worth queuing. A missing handler or one that can't be called
// means no, and so does a lambda, recognised by its __name__ being "<lambda>". The caller must
// have checked the host, which is used here without a test.
bool PyGame::WantsErrors() {
    ScriptLock lock(host);
    PyObject* handler = nullptr;
    if (host->GetModuleAttrIfExists("game", "on_error", "O", &handler) != python::kScriptOk || handler == nullptr)
        return false;
    bool wanted = PyCallable_Check(handler) != 0;
    if (wanted) {
        PyObject* name = PyObject_GetAttrString(handler, "__name__");
        if (name == nullptr) {
            // A callable object need not have a __name__. It still counts as a handler, but the
            // lookup's exception must be cleared or it would stay pending for later Python calls.
            PyErr_Clear();
        } else {
            if (PyString_Check(name) && std::strcmp(PyString_AS_STRING(name), "<lambda>") == 0)
                wanted = false;
            Py_DECREF(name);
        }
    }
    // The attribute read with "O" is an owned reference and must be dropped on this path whatever
    // the answer.
    Py_DECREF(handler);
    return wanted;
}

void PyGame::OnUpdateBegin() {
    // Taken out first: posting may log, and a line logged then belongs to the next frame.
    const std::vector<std::string> errors = TakeRecentErrors();
    // Both lists are emptied even when nobody listens, so old lines don't pile up and reach a
    // handler installed later.
    const std::vector<std::string> warnings = TakeRecentWarnings();
    // The handler lookup comes last: it needs a host, and it is skipped in frames that logged
    // nothing. The answer for on_error decides for warnings too.
    if (host == nullptr || (errors.empty() && warnings.empty()) || !WantsErrors())
        return;
    for (const std::string& text : errors)
        host->AddGameEvent("on_error", "(s)", text.c_str());
    for (const std::string& text : warnings)
        host->AddGameEvent("on_warning", "(s)", text.c_str());
}

void PyGame::OnUpdateModules() {
    // The scripts' own logic step runs here, between OnUpdateBegin and the post_logic call of
    // OnUpdateEnd.
    if (host != nullptr)
        host->TickLogic();
}

void PyGame::OnUpdateEnd() { CallRender("post_logic"); }

void PyGame::OnEndOfFrame() { CallRender("end_of_frame"); }

void PyGame::OnRenderWorld() { CallRender("render"); }

void PyGame::OnPostWorldRender() { CallRender("post_world_render"); }

common::IEvent* PyGame::MakeCaptureFinishEvent(common::AsyncData* request) {
    return new CaptureFinishEvent(request, CaptureFinish{}, true);
}

// The scripts are told before the game pauses, so on_pause still runs in a game that is not paused
// by this call. Resume mirrors this: the game resumes first, then on_resume runs.
void PyGame::Pause() {
    if (ListeningHost() != nullptr)
        CallGame("on_pause");
    CppGame::Pause();
}

void PyGame::Resume() {
    CppGame::Resume();
    if (ListeningHost() != nullptr)
        CallGame("on_resume");
}

void PyGame::EnterBackground() {
    if (ListeningHost() != nullptr)
        CallGame("on_background");
    CppGame::EnterBackground();
}

void PyGame::OnExit() {
    if (host == nullptr)
        return;
    common::LogMessage(0, "Call script game.on_exit().");
    // on_exit must run before the lock is kept below, as it is the last script call made here.
    CallGame("on_exit");
    // Kept: no script may run while the process ends.
    host->EnsureGIL();
}

bool PyGame::FilterWindowMessage(int32_t message, int32_t value) {
    // The scripts are only informed: whatever they do, the message goes on to the base class,
    // whose answer is returned. An activation value of 1 calls on_activated, and any other value
    // calls on_deactivated.
    if (host != nullptr) {
        if (message == kSizeMessage)
            host->CallFunctionIfExists("game", "on_wnd_size", "", nullptr, "(i)", value);
        else if (message == kActivateMessage)
            CallGame(value == 1 ? "on_activated" : "on_deactivated");
    }
    return CppGame::FilterWindowMessage(message, value);
}

void PyGame::OnConsoleCommand(const common::SharedString& command) {
    if (host != nullptr)
        host->PushConsoleLine(command);
}

void PyGame::OnRegisterPushService(const char* token, const char* kind) {
    if (python::IPython* listening = ListeningHost())
        listening->CallFunctionIfExists("game", "on_register_push_service", "", nullptr, "(ss)", token, kind);
}

void PyGame::OnNetworkChanged(int32_t state, int32_t kind) {
    if (python::IPython* listening = ListeningHost())
        listening->CallFunctionIfExists("game", "on_network_changed", "", nullptr, "(ii)", state, kind);
}

void PyGame::OnQuickAction(const char* action, int32_t value) {
    python::IPython* listening = ListeningHost();
    if (listening == nullptr)
        return;
    // The script runs before the launch text is replaced, so inside on_quick_actions GetLaunchText
    // still gives the earlier text. Without a listening host the action is not stored either.
    listening->CallFunctionIfExists("game", "on_quick_actions", "", nullptr, "(si)", action, value);
    SetLaunchText(action);
}

void PyGame::OnBackgroundFetch(const char* kind, const char* data, bool success) {
    if (python::IPython* listening = ListeningHost())
        listening->CallFunctionIfExists("game", "on_fetch_backgroundDonw", "", nullptr, "(ssi)", kind, data,
                                        success ? 1 : 0);
}

void PyGame::OnSearchItem(const char* item) {
    if (python::IPython* listening = ListeningHost())
        listening->CallFunctionIfExists("game", "search_item_callback", "", nullptr, "(s)", item);
}

void PyGame::OnLocation(double latitude, double longitude, double timestamp) {
    // The format builds one dictionary as the single argument, for example {"latitude": 1.5,
    // "longitude": 2.5, "timestamp": 3.0}, so the scripts read the values by key.
    if (python::IPython* listening = ListeningHost())
        listening->CallFunctionIfExists("game", "on_location_updated", "", nullptr, "({sdsdsd})", "latitude", latitude,
                                        "longitude", longitude, "timestamp", timestamp);
}

void PyGame::OnMemoryWarning() {
    if (ListeningHost() != nullptr)
        CallGame("on_memory_warning");
}

void PyGame::OnBridgeTokenOverdue() {
    if (ListeningHost() != nullptr)
        CallGame("on_kobridge_token_overdue");
}

void PyGame::OnWebPageClosing() {
    if (ListeningHost() != nullptr)
        CallGame("on_gm_web_will_close");
}

void PyGame::OnBattery(int32_t state, float level, float temperature) {
    // The "f" codes read doubles from the variable arguments; the casts spell out the promotion.
    if (python::IPython* listening = ListeningHost())
        listening->CallFunctionIfExists("game", "on_battery_update", "", nullptr, "(iff)", state,
                                        static_cast<double>(level), static_cast<double>(temperature));
}

bool PyGame::HasCloseQuery() {
    // The tolerant read answers 1 for a missing or None function and drops the value it read.
    return host->GetModuleAttrIfExists("game", "close_query", "", nullptr) == python::kScriptOk;
}

void PyGame::OnCloseRequest() {
    // The order matters: HasCloseQuery uses the host without a test, so the listening check must
    // come first. A replay skips the scripts and takes the base class's path.
    if (ListeningHost() != nullptr && recordMode != game::kRecordModeReplaying && HasCloseQuery()) {
        common::LogMessage(0, "Call script game.close_query().");
        // Once game.close_query is called, the base class doesn't handle the request, even if the
        // script call fails; closing is then up to the scripts.
        host->CallFunction("game", "close_query", "", nullptr, "()");
        return;
    }
    CppGame::OnCloseRequest();
}

void PyGame::OnDesktopResized(int32_t width, int32_t height) {
    // Needs only a host, not an initialised game, so it can reach the scripts earlier than the
    // notices sent through ListeningHost.
    if (host != nullptr)
        host->CallFunctionIfExists("game", "on_desktop_resized", "", nullptr, "(ii)", width, height);
}

void PyGame::OnGamepadEvent(const toolkit::GamepadEvent& event) {
    // Uses CallFunction, not the tolerant CallFunctionIfExists of the other notices. The format
    // and the seven values must stay in step, since the compiler doesn't match variable arguments
    // to it.
    if (host != nullptr)
        host->CallFunction("game", "on_gamepad_msg", "", nullptr, "(iibffii)", event.pad, event.kind,
                           static_cast<int>(event.pressed), static_cast<double>(event.axisX),
                           static_cast<double>(event.axisY), event.button, event.value);
}

void PyGame::OnDesktopWorkAreaChanged(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (host != nullptr)
        host->CallFunctionIfExists("game", "on_desktop_work_area_changed", "", nullptr, "(iiii)", left, top, right,
                                   bottom);
}

}  // namespace zubo::pyclient
