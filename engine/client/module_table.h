#pragma once

#include <span>

#include "engine/game/i_library_loader.h"

namespace zubo::client {

// One statically linked engine module: its library name and its entries (null where it has none).
struct ModuleTableEntry {
    const char* name;
    game::GetIntfFunction getIntf;
    game::InitPluginFunction initPlugin;
};

// The eighteen engine modules in start-up order.
std::span<const ModuleTableEntry> GetModuleTable();

}  // namespace zubo::client
