#include "engine/game/game_loader.h"

#include <stdexcept>

#include "engine/game/engine_interfaces.h"
#include "engine/game/interface_mgr.h"
#include "engine/game/library_mgr.h"
#include "engine/utils/exception_message.h"

namespace zubo::game {
namespace {

// The lines the messages have always named; kept so that reports read as before.
constexpr int kLoadFailedLine = 61;
constexpr int kInitFailedLine = 69;

[[noreturn]] void FailUtils(const char* what, int line) {
    SetEngineInterface(EngineInterface::kUtils, nullptr);
    common::FormatExceptionMessage("%s(%d): %s", __FILE__, line, what);
    throw std::runtime_error(common::GetExceptionMessage());
}

}  // namespace

GameLoader::GameLoader(LibraryMgr& libraries, InterfaceMgr& registry) : libraries(libraries), registry(registry) {}

GameLoader::~GameLoader() = default;

bool GameLoader::LoadUtils() {
    if (libraries.Init("utils.dll", true) == nullptr) {
        FailUtils("Failed to load utils.dll!", kLoadFailedLine);
    }
    void* utils = registry.GetInterface("IUtils_1.2");
    if (utils == nullptr) {
        FailUtils("Failed to init Utils module!", kInitFailedLine);
    }
    SetEngineInterface(EngineInterface::kUtils, utils);
    return true;
}

void GameLoader::ReleaseModules() {
    registry.Clear();
    libraries.ReleaseAll();
}

}  // namespace zubo::game
