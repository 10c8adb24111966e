/*
 * Brings up the utilities module for a concrete loader, publishes its interface engine-wide, and
 * takes all modules down again in a fixed order.
 */
#include "engine/game/game_loader.h"

#include <stdexcept>

#include "engine/game/engine_interfaces.h"
#include "engine/game/interface_mgr.h"
#include "engine/game/library_mgr.h"
#include "engine/utils/exception_message.h"

namespace zubo::game {
namespace {

// Throws with the place in the source that failed (the caller's file and line).
[[noreturn]] void FailUtils(const char* what, const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
    // The slot is cleared before the throw, so code that catches the exception finds null there
    // and not a pointer from an earlier load.
    SetEngineInterface(EngineInterface::kUtils, nullptr);
    common::FormatExceptionMessage("%s(%u): %s", file, line, what);
    throw std::runtime_error(common::GetExceptionMessage());
}

}  // namespace

GameLoader::GameLoader(LibraryMgr& libraries, InterfaceMgr& registry) : libraries(libraries), registry(registry) {}

GameLoader::~GameLoader() = default;

bool GameLoader::LoadUtils() {
    if (libraries.Init("utils.dll", true) == nullptr) {
        FailUtils("Failed to load utils.dll!");
    }
    void* utils = registry.GetInterface("IUtils_1.2");
    if (utils == nullptr) {
        FailUtils("Failed to init Utils module!");
    }
    SetEngineInterface(EngineInterface::kUtils, utils);
    // The result is never false, because both failures leave by exception.
    return true;
}

void GameLoader::ReleaseModules() {
    // The registry goes first, so it cannot hand out an interface whose library has already been
    // released.
    registry.Clear();
    libraries.ReleaseAll();
}

}  // namespace zubo::game
