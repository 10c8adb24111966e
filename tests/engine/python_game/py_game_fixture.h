#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/game/game_frame_loop.h"
#include "engine/game/interface_mgr.h"
#include "engine/game/library_mgr.h"
#include "engine/python_game/py_game.h"
#include "engine/utils/xml_doc_handle.h"
#include "tests/engine/python/support/capture_log.h"
#include "tests/engine/python_game/stand_ins.h"

namespace zubo::pyclient::testing {

// A script game over a registry of stand-in modules and the real script host. The game's
// scripts ("init", "game", "render") live in a folder of their own; every function they define
// writes its name and arguments, as Python's repr of a tuple, to a file that Calls reads.
class PyGameFixture : public ::testing::Test {
protected:
    PyGameFixture();
    ~PyGameFixture() override;

    // Text added at the end of game.py, where later definitions win ("del on_error" removes one).
    void AppendToGameScript(const std::string& text) { gameScriptTail += text; }
    // Replaces a whole script file ("init.py", "lib/tool.py").
    void SetScript(const std::string& path, const std::string& text) { scripts[path] = text; }
    // Writes the scripts, then Init and Start as the client does; Start's answer.
    bool StartGame(int32_t recordMode = 0);
    // One logic frame with its display and end of frame.
    void StepFrame();
    // The calls noted since the last look, one repr per call.
    std::vector<std::string> TakeCalls();
    bool Logged(int32_t level, const std::string& text) const;

    python::testing::CaptureLog log;
    game::InterfaceMgr registry;
    game::LibraryMgr libraries{&registry};
    ScriptModuleLoader loader{libraries, registry};
    StandInUtils utils;
    StandInRenderer renderer;
    StandInDevice device;
    StandInGestures gestures;
    std::unique_ptr<ModeRecorder> recorder;
    ManualClock clock;
    utils::XmlDocHandle config;
    std::unique_ptr<PyGame> game;
    std::unique_ptr<game::GameFrameLoop> frameLoop;
    std::string folder;
    std::string scriptFolder;
    static int quitRequests;

private:
    std::map<std::string, std::string> scripts;
    std::string gameScriptTail;
};

}  // namespace zubo::pyclient::testing
