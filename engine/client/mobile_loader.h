#pragma once

#include <cstdint>
#include <span>

#include "engine/client/module_table.h"
#include "engine/game/game_loader.h"

namespace zubo::utils {
class XmlDocHandle;
}

namespace zubo::client {

// Module flags: bit 0 says the world module is present (the game's start-up reads it).
inline constexpr uint32_t kModuleFlagsAtCreation = 0x1;
inline constexpr uint32_t kModuleFlagsStarted = 0x11;

// Binds "utils.dll" and "log.dll" to the utilities and log modules of this program.
void InstallBuiltinLibraries();

// The client's start-up driver: the log and utilities modules, then the module table, all
// loaded, all initialised, all started, each pass in table order.
class MobileLoader final : public game::GameLoader {
public:
    // The program's table over the process-wide loader and registry; binds the built-in libraries.
    MobileLoader();
    MobileLoader(game::LibraryMgr& libraries, game::InterfaceMgr& registry, std::span<const ModuleTableEntry> table);

    bool Start() override;
    void Stop() override;

    void SetConfig(utils::XmlDocHandle* newConfig) override { config = newConfig; }
    utils::XmlDocHandle* Config() const { return config; }
    uint32_t ModuleFlags() const override { return moduleFlags; }

private:
    std::span<const ModuleTableEntry> table;
    utils::XmlDocHandle* config = nullptr;
    uint32_t moduleFlags = kModuleFlagsAtCreation;
};

}  // namespace zubo::client
