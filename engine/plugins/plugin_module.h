#pragma once

// The engine module of a plug-in module (the live-stream player's, the orientation's): it publishes no
// interface and needs none. Its Init installs the engine log's adapter as the module's log, its
// Prerelease lets the module's script objects go while the interpreter still runs, and its script
// plug-in entry, which answers null until the module exists, sets up the script module and hands the
// script host the hook that delivers the module's events before each frame's script call. One instance
// per process, made on the first GetIntf.
//
// Parts names the module's own pieces: `Log()` -> plugins::PluginLog&, `SetUpScriptSide()` -> bool
// (false with the script exception set), `DeliverEvents()` and `ReleaseScriptObjects()`.

#include <Python.h>

#include <cstdint>
#include <memory>

#include "engine/game/i_library_loader.h"
#include "engine/game/i_module.h"
#include "engine/plugins/plugin_log.h"
#include "engine/python/plugins/python_api.h"

namespace zubo::plugins {

template <typename Parts>
class PluginModule final : public IModule {
public:
    bool Init(IInterfaceMgr*) override {
        Parts::Log().Install(std::make_shared<EngineLogInterface>());
        return true;
    }
    bool Start(IInterfaceMgr*) override { return true; }
    void Prerelease() override { Parts::ReleaseScriptObjects(); }
    void Release() override {}

    static IModule* GetIntf() {
        static PluginModule module;
        made = true;
        return &module;
    }

    // The script host's hook argument is not used.
    static void* InitPlugin(game::ScriptApiFunction) {
        if (!made) {
            return nullptr;
        }
        // A module whose script side could not be made still delivers nothing harmful.
        if (!Parts::SetUpScriptSide()) {
            PyErr_Clear();
        }
        return &record;
    }

private:
    static void Frame(intptr_t) { Parts::DeliverEvents(); }
    static void Shutdown(intptr_t) {}

    static inline bool made = false;
    static inline PluginRecord record = {&Frame, &Shutdown};
};

}  // namespace zubo::plugins
