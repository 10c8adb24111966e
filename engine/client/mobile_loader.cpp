#include "engine/client/mobile_loader.h"

#include "engine/game/builtin_libraries.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/interface_mgr.h"
#include "engine/game/library_mgr.h"
#include "engine/log/module/log_module.h"
#include "engine/utils/log_front.h"
#include "engine/utils/module/utils_module.h"

namespace zubo::client {
namespace {

// Pre-released at shut-down, in this order; names never loaded are skipped.
constexpr const char* kPrereleaseOrder[] = {
    "mirelui.dll",  "voice.dll",     "video.dll", "audio.dll",   "collision.dll", "detour.dll",
    "social.dll",   "python.dll",    "world.dll", "terrain.dll", "landscape.dll", "qavoice.dll",
    "zbqllive.dll", "zbmapview.dll", "zbapp.dll", "render.dll",  "utils.dll",
};

}  // namespace

void InstallBuiltinLibraries() {
    game::SetBuiltinLibrary(game::BuiltinLibrary::kUtils, &utils::GetUtilsModule);
    game::SetBuiltinLibrary(game::BuiltinLibrary::kLog, &common::GetLogModule);
}

MobileLoader::MobileLoader()
    : MobileLoader(game::LibraryMgr::Instance(), game::InterfaceMgr::Instance(), GetModuleTable()) {
    InstallBuiltinLibraries();
}

MobileLoader::MobileLoader(game::LibraryMgr& libraries, game::InterfaceMgr& registry,
                           std::span<const ModuleTableEntry> table)
    : GameLoader(libraries, registry), table(table) {}

bool MobileLoader::Start() {
    if (common::IsInstalledLogNotCache() && !libraries.Start("log.dll", true)) {
        common::LogError("Failed to start log.dll!");
        return false;
    }
    if (!libraries.Start("utils.dll", true)) {
        common::LogError("Failed to start utils.dll!");
        return false;
    }
    moduleFlags = kModuleFlagsStarted;
    for (const ModuleTableEntry& entry : table) {
        libraries.Load(entry.name, entry.getIntf, entry.initPlugin);
    }
    for (const ModuleTableEntry& entry : table) {
        if (entry.getIntf != nullptr && libraries.Init(entry.name, true) == nullptr) {
            common::LogError("Failed to load %s!", entry.name);
            return false;
        }
    }
    for (const ModuleTableEntry& entry : table) {
        if (entry.getIntf != nullptr && !libraries.Start(entry.name, false)) {
            common::LogError("Failed to start %s!", entry.name);
            return false;
        }
    }
    return true;
}

void MobileLoader::Stop() {
    for (const char* name : kPrereleaseOrder) {
        libraries.Prerelease(name);
    }
    ClearEngineInterfaces();
}

}  // namespace zubo::client
