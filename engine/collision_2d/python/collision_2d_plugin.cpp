/*
 * Provides the module object and the plug-in entry, whose record holds two callbacks that do
 * nothing.
 */
#include "engine/collision_2d/python/collision_2d_plugin.h"

#include <Python.h>

#include <cstdint>

#include "engine/collision_2d/python/collision_2d_module.h"
#include "engine/python/plugins/python_api.h"

namespace zubo::collision_2d {
namespace {

void Frame(intptr_t) {}
void Shutdown(intptr_t) {}

PluginRecord g_record = {Frame, Shutdown};

}  // namespace

IModule* GetIntf() {
    static Module module;
    return &module;
}

void* InitPlugin(game::ScriptApiFunction) {
    if (!InitCollision2dModule()) {
        // The pending exception is dropped, because the record is returned whether or not the
        // set-up worked.
        PyErr_Clear();
    }
    return &g_record;
}

}  // namespace zubo::collision_2d
