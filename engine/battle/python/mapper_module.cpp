/*
 * Builds the script module in three steps and stops at the first that fails: the module with its
 * function table, then its constants, then the object type, whose failure alone is also written to
 * the battle log.
 */
#include "engine/battle/python/mapper_module.h"

#include <Python.h>

#include "engine/battle/battle_log.h"
#include "engine/python/bind/module.h"
#include "engine/battle/python/mapper_constants.h"
#include "engine/battle/python/mapper_functions.h"
#include "engine/battle/python/mapper_object.h"

namespace zubo::mapper {

bool InitMapperModule() {
    PyObject* module = python::bind::CreateModule({"mapper", "mapper_interface", MapperModuleFunctions()});
    if (module == nullptr || !AddMapperConstants(module)) {
        return false;
    }
    if (!AddMapperObjectType(module)) {
        game::BattleLog(game::kBattleLogRejected, "Unable registered mapper_object to mapper!");
        return false;
    }
    return true;
}

}  // namespace zubo::mapper
