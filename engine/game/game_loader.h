#pragma once

#include <cstdint>

namespace zubo::utils {
class XmlDocHandle;
}

namespace zubo::game {

class InterfaceMgr;
class LibraryMgr;

// Drives the engine's modules through start-up and shut-down; the client makes the one that
// knows the module table.
class GameLoader {
public:
    GameLoader(LibraryMgr& libraries, InterfaceMgr& registry);
    virtual ~GameLoader();
    GameLoader(const GameLoader&) = delete;
    GameLoader& operator=(const GameLoader&) = delete;

    virtual bool Start() = 0;
    virtual void Stop() = 0;
    // The configuration the modules read; the game hands over its own.
    virtual void SetConfig(utils::XmlDocHandle* config) {}
    // Bit 0 set: the world module is present.
    virtual uint32_t ModuleFlags() const { return 0; }

    // Initialises "utils.dll" and keeps "IUtils_1.2" as the engine-wide utilities. Throws a
    // runtime error (its text also kept as the thread's exception message) when either fails.
    bool LoadUtils();
    // Empties the registry, then releases every module.
    void ReleaseModules();
    LibraryMgr& GetLibraries() { return libraries; }

protected:
    LibraryMgr& libraries;
    InterfaceMgr& registry;
};

}  // namespace zubo::game
