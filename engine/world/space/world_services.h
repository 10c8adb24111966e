#pragma once

#include <thread>

namespace zubo {
class IInterfaceMgr;
}

namespace zubo::utils {
class IUtils;
class XmlDocHandle;
}  // namespace zubo::utils

namespace zubo::game {
class IAsyncLoader;
class IGame;
class IResFileSystem;
}  // namespace zubo::game

namespace zubo::python {
class IPython;
}

namespace zubo::collision {
class ICollision;
}

namespace zubo::world {

class IDetourSystem;
class IPyWorld;
class ILandscapeModule;
class ITerrainModule;

// The services the world module looked up, null when absent: the module's Init fills the first
// three, its Start the rest. The optional ones the world has no caller of yet are kept untyped.
struct WorldServices {
    void* libraryMgr = nullptr;
    utils::IUtils* utils = nullptr;
    utils::XmlDocHandle* config = nullptr;
    game::IAsyncLoader* asyncLoader = nullptr;
    game::IGame* game = nullptr;
    game::IResFileSystem* resFileSystem = nullptr;
    python::IPython* python = nullptr;
    void* audio = nullptr;
    collision::ICollision* collision = nullptr;
    ITerrainModule* terrain = nullptr;
    ILandscapeModule* landscape = nullptr;
    IDetourSystem* detour = nullptr;
    void* collisionPython = nullptr;
    void* terrainPython = nullptr;
    void* landscapePython = nullptr;
    void* detourPython = nullptr;
    // The world script module's interface ("IWorldPython_1_0"); null before the module published it.
    IPyWorld* pyWorld = nullptr;
    // Set once Start found the three services the world cannot do without.
    bool started = false;
    // The thread the game's queue runs on, set with the game: what is posted to the queue is posted here.
    std::thread::id gameThread;
};

WorldServices& GetWorldServices();

}  // namespace zubo::world
