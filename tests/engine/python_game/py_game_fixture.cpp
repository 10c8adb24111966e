#include "tests/engine/python_game/py_game_fixture.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/game/async_loader.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/game_params.h"
#include "engine/game/game_paths.h"
#include "engine/utils/i_log.h"
#include "engine/utils/log_front.h"

namespace zubo::pyclient::testing {
namespace {

// The functions of game.py that only note their call.
constexpr const char* kNotingGameFunctions[] = {
    "on_register_push_service",
    "on_network_changed",
    "on_quick_actions",
    "on_fetch_backgroundDonw",
    "search_item_callback",
    "on_memory_warning",
    "on_kobridge_token_overdue",
    "on_gm_web_will_close",
    "on_battery_update",
    "on_desktop_resized",
    "on_desktop_work_area_changed",
    "on_pause",
    "on_resume",
    "on_background",
    "on_exit",
    "on_wnd_size",
    "on_activated",
    "on_deactivated",
    "on_capture_finish",
    "on_error",
    "on_warning",
    "close_query",
    "on_key_msg",
    "on_editor_msg",
    "set_mouse_pos",
    "on_mouse_msg",
    "on_mouse_wheel",
    "on_touches_began",
    "on_touches_moved",
    "on_touches_ended",
    "on_touches_cancelled",
    "on_gesture_began",
    "on_gesture_ended",
    "on_gesture",
    "on_vkb",
    "on_gamepad_msg",
};

constexpr const char* kNotingRenderFunctions[] = {
    "logic", "post_logic", "render", "post_world_render", "end_of_frame", "on_device_lost", "on_device_restored",
};

std::string EnginePath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

}  // namespace

// Static so that the quit callback, which captures nothing, can count in it. The constructor sets
// it back to zero for each test.
int PyGameFixture::quitRequests = 0;

PyGameFixture::PyGameFixture() {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array.
    char pattern[] = "/tmp/zubo_pygame_XXXXXX";
    folder = mkdtemp(pattern);
    scriptFolder = folder + "/script";
    std::filesystem::create_directories(scriptFolder);
    game::SetGamePaths(EnginePath(folder).c_str(), EnginePath(folder).c_str(), "zubo");

    // The casts settle which base's address is registered, because the type is lost once the
    // pointer is stored as void*.
    registry.RegisterInterface("ILog_1.6", static_cast<common::ILog*>(&log));
    registry.RegisterInterface("IUtils_1.2", static_cast<zubo::utils::IUtils*>(&utils));
    registry.RegisterInterface("IRenderer_1.49", static_cast<render::IRenderer*>(&renderer));
    registry.RegisterInterface("ID3DDevice_1.2", static_cast<device::ID3DDevice*>(&device));
    common::SetEngineLog(&log);
    SetEngineInterface(EngineInterface::kUtils, static_cast<zubo::utils::IUtils*>(&utils));
    // Both file systems exist, so the start logs no error that would reach the scripts' on_error.
    const std::string xml =
        "<lmq3d><filesystems><filesystem name='res'><loader root='%WORK_DIR%'/></filesystem>"
        "<filesystem name='script'><loader root='%WORK_DIR%\\script'/>"
        "</filesystem></filesystems></lmq3d>";
    config.LoadBuffer(xml.data(), xml.size());
    quitRequests = 0;

    // note opens and closes the file on each call, so a line is on disk as soon as the call
    // returns. The arguments are written as a tuple, which is why a lone name reads ('on_pause',).
    std::ostringstream rec;
    rec << "LOG = r'" << folder << "/calls.txt'\n"
        << "def note(*args):\n"
        << "    f = open(LOG, 'a')\n"
        << "    f.write(repr(args) + '\\n')\n"
        << "    f.close()\n";
    scripts["rec.py"] = rec.str();
    scripts["init.py"] =
        "import rec\n"
        "def init(name): rec.note('init.init', name)\n"
        "def start(): rec.note('init.start')\n";
    std::string render = "import rec\n";
    for (const char* name : kNotingRenderFunctions)
        render += std::string("def ") + name + "(*args): rec.note('render." + name + "', *args)\n";
    scripts["render.py"] = render;

    game = std::make_unique<PyGame>(registry);
    // Stands in for the game's own gesture manager.
    registry.RegisterInterface("IGestureMgr_1.0", static_cast<game::IGestureMgr*>(&gestures));
    frameLoop = std::make_unique<game::GameFrameLoop>(*game, &clock);
}

// The game is shut down and the loader stopped while the objects are still alive. The frame loop
// was built on a reference to the game, so it goes first. A test may already have reset the game,
// hence the null check.
PyGameFixture::~PyGameFixture() {
    if (game != nullptr)
        game->Shutdown();
    game::AsyncLoader::Instance().Stop();
    frameLoop.reset();
    game.reset();
    ClearEngineInterfaces();
    common::SetEngineLog(nullptr);
    game::SetGamePaths("", "", "");
    // With an error code, remove_all reports a failed deletion there instead of throwing out of
    // the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

bool PyGameFixture::StartGame(int32_t recordMode) {
    std::string gameScript = "import rec\n";
    for (const char* name : kNotingGameFunctions)
        gameScript += std::string("def ") + name + "(*args): rec.note('" + name + "', *args)\n";
    // A dictionary's order is the hash's: the keys are sorted for the record.
    gameScript += "def on_location_updated(where): rec.note('on_location_updated', sorted(where.items()))\n";
    // Replaces any game.py given to SetScript; changes to that script go through
    // AppendToGameScript, whose text runs after the noting functions are defined.
    scripts["game.py"] = gameScript + gameScriptTail;
    for (const auto& [path, text] : scripts) {
        std::filesystem::path file = scriptFolder + "/" + path;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the game starts.
        std::ofstream(file) << text;
    }

    game::GameParams params;
    params.name = "zubo test";
    params.config = &config;
    params.loader = &loader;
    params.frameLoop = frameLoop.get();
    // Mode 0 runs without a recorder.
    if (recordMode != 0) {
        recorder = std::make_unique<ModeRecorder>(recordMode);
        params.recorder = recorder.get();
    }
    params.onQuitRequest = [] { ++quitRequests; };
    game->Init(params);
    // Every step draws: the schedule never counts a frame late.
    frameLoop->SetFixedLogicRate(false);
    return game->Start();
}

void PyGameFixture::StepFrame() {
    // The clock moves only here, 50 ms a frame, so two steps are 100 ms apart however fast the
    // machine is.
    clock.nowMs += 50;
    frameLoop->Step();
}

std::vector<std::string> PyGameFixture::TakeCalls() {
    const std::string path = folder + "/calls.txt";
    std::vector<std::string> calls;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        calls.push_back(line);
    in.close();
    // Deleting the file makes the next look start afresh. When nothing was noted there is no file,
    // and the list comes back empty.
    std::filesystem::remove(path);
    return calls;
}

bool PyGameFixture::Logged(int32_t level, const std::string& text) const {
    for (const auto& line : log.Lines()) {
        // The whole line must match, at exactly this level; part of a line is not enough.
        if (line.level == level && line.text == text)
            return true;
    }
    return false;
}

}  // namespace zubo::pyclient::testing
