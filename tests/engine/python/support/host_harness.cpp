/*
 * Brings the script host up and takes it down around one test. The constructor fills the registry,
 * Start installs the files and the game before the module and the interpreter start, and the
 * destructor shuts the module down first and only then clears the global pointers to its members.
 */
#include "tests/engine/python/support/host_harness.h"

#include "engine/game/i_module.h"
#include "engine/python/python.h"
#include "engine/python/python_module.h"
#include "engine/utils/log_front.h"

namespace zubo::python::testing {

HostHarness::HostHarness(bool echoLog) : log(echoLog) {
    files.Add("init.py", "");
    registry.RegisterInterface("ILog_1.6", &log);
}

HostHarness::~HostHarness() {
    Shutdown();
    SetScriptFiles(nullptr);
    SetGameLink(nullptr);
    Python::Instance().SetLog(nullptr);
    common::SetEngineLog(nullptr);
}

void HostHarness::Publish(const char* name, void* object) { registry.RegisterInterface(name, object); }

bool HostHarness::Start(const char* scriptRoot, int32_t mode) {
    SetScriptFiles(&files);
    SetGameLink(&game);
    IModule* module = GetIntf();
    if (!module->Init(&registry) || !module->Start(&registry)) {
        return false;
    }
    // Set before the interpreter starts, so Shutdown still takes the module down when Init fails.
    started = true;
    return Python::Instance().Init(mode, scriptRoot);
}

void HostHarness::Shutdown() {
    if (!started) {
        return;
    }
    started = false;
    game.queue.RemoveAllEvents();
    IModule* module = GetIntf();
    module->Prerelease();
    module->Release();
}

}  // namespace zubo::python::testing
