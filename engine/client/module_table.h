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

// A module that sits above the client (it reaches the client's window) enters its entries from a
// static initialiser of its own library, before the client starts; until then its slot holds a
// stand-in. False for a name the table does not hold.
bool EnterModule(const char* name, game::GetIntfFunction getIntf, game::InitPluginFunction initPlugin);

}  // namespace zubo::client
