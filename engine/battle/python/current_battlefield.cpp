/*
 * Keeps the module's battlefield in a function-local static and replaces it from a map file,
 * opening the file first so that a failed open costs nothing.
 */
#include "engine/battle/python/current_battlefield.h"

#include <memory>
#include <string>

#include "engine/battle/python/battle_map_files.h"
#include "engine/utils/log_front.h"

namespace zubo::mapper {

CurrentBattlefield& CurrentBattlefield::Instance() {
    static CurrentBattlefield instance;
    return instance;
}

PyObject* CurrentBattlefield::Create(const char* dataPath, const char* mapType, int mapLevel) {
    const std::string path = MapFilePath(dataPath, mapType);
    ResourceBytes map(path);
    if (!map.Opened()) {
        common::LogMessage(kMapLogLevel, "Could not open map file %s", path.c_str());
        return nullptr;
    }
    common::LogMessage(kMapLogLevel, "%s Loaded!", path.c_str());
    // Dropping the old battlefield first lets it be destroyed before the new one is built, unless
    // a running call still shares it.
    field.reset();
    field = std::make_shared<game::BattleField>(dataPath, map.Bytes(), mapLevel, std::span<const uint8_t>{});
    if (!field->Initialized()) {
        field.reset();
    }
    return PyBool_FromLong(field != nullptr ? 1 : 0);
}

}  // namespace zubo::mapper
