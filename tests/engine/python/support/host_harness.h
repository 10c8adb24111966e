#pragma once

#include <cstdint>

#include "engine/game/interface_mgr.h"
#include "tests/engine/python/support/capture_log.h"
#include "tests/engine/python/support/script_file_table.h"
#include "tests/engine/python/support/test_game_link.h"

namespace zubo::python::testing {

// Starts the script host the way the game does: the module's Init and Start over a registry
// holding the capture log, then the interpreter with the stand-in file system and game. The
// script root holds an empty "init.py" unless the test adds its own.
class HostHarness {
public:
    explicit HostHarness(bool echoLog = false);
    ~HostHarness();
    HostHarness(const HostHarness&) = delete;
    HostHarness& operator=(const HostHarness&) = delete;

    // Publishes an object under a name before Start (say "IAudio_1.16").
    void Publish(const char* name, void* object);
    bool Start(const char* scriptRoot = "script", int32_t mode = 0);
    // Drops the queued events, then the module's pre-release and release.
    void Shutdown();

    CaptureLog log;
    ScriptFileTable files;
    TestGameLink game;
    game::InterfaceMgr registry;

private:
    bool started = false;
};

}  // namespace zubo::python::testing
