#pragma once

#include "engine/game/i_library_loader.h"

namespace zubo::game {

// The module loader as published ("ILibraryMgr_1.0").
class ILibraryMgr {
public:
    virtual ~ILibraryMgr() = default;
    // Loads the library when needed; with callModule, initialises its module as well.
    virtual ILibraryLoader* Init(const char* name, bool callModule) = 0;
    virtual void SetSearchPath(const char* path) = 0;
    virtual void Unload(const char* name, bool callModule) = 0;
    // With both entries null the library is looked for on disk.
    virtual ILibraryLoader* Load(const char* name, GetIntfFunction getIntf, InitPluginFunction initPlugin) = 0;
};

}  // namespace zubo::game
