#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/game/i_library_loader.h"

namespace zubo::game {

inline constexpr uint32_t kNoLibraryId = 0xFFFFFFFFu;

// A library made from given entry points or loaded from disk. A library read from disk stays
// mapped for the rest of the process; Unload only forgets the id.
class LibraryLoader2 final : public ILibraryLoader {
public:
    LibraryLoader2() = default;
    LibraryLoader2(uint32_t id, GetIntfFunction getIntf, InitPluginFunction initPlugin);

    LibraryProc GetProc(const char* name) override;
    void Unload() override { id = kNoLibraryId; }

    // "utils.dll" and "log.dll" (as name prefixes, letter case ignored) are the built-in modules;
    // any other name is opened with the system loader, a ".dll" ending read as ".so".
    bool LoadFromFile(const char* fileName, uint32_t newId);

    uint32_t Id() const { return id; }

    // The file the system loader is given for a library name.
    static std::string SystemFileName(const char* name);

private:
    uint32_t id = kNoLibraryId;
    std::map<std::string, LibraryProc> exports;
    void* handle = nullptr;
};

}  // namespace zubo::game
