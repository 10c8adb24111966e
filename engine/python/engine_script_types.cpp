#include "engine/python/engine_script_types.h"

#include <Python.h>

#include <array>

#include "engine/python/async_task_type.h"
#include "engine/python/shared_object_type.h"

namespace zubo::python {
namespace {

PyObject* NewEmptySharedObject() { return NewSharedObject(nullptr); }

PyObject* NewEmptyAsyncTask() { return NewAsyncTask(nullptr); }

using Table = std::array<EngineScriptTypeEntry, static_cast<size_t>(EngineScriptType::kCount)>;

// The host's own types are there from the start; the others come with their modules.
Table& Entries() {
    static Table entries = [] {
        Table table;
        const char* const names[] = {
            "math3d.vector",   "math3d.vector2",       "math3d.matrix",         "math3d.rotation",
            "render.texture",  "render.texture_group", "render.material_group", "render.material_group_data",
            "render.material", "render.technique",     "game3d.shared_object",  "game3d.async_task"};
        for (size_t i = 0; i < table.size(); ++i) {
            table[i].name = names[i];
        }
        table[static_cast<size_t>(EngineScriptType::kSharedObject)].type = SharedObjectType;
        table[static_cast<size_t>(EngineScriptType::kSharedObject)].newObject = NewEmptySharedObject;
        table[static_cast<size_t>(EngineScriptType::kAsyncTask)].type = AsyncTaskType;
        table[static_cast<size_t>(EngineScriptType::kAsyncTask)].newObject = NewEmptyAsyncTask;
        return table;
    }();
    return entries;
}

}  // namespace

void RegisterEngineScriptType(EngineScriptType which, PyTypeObject* (*type)(), PyObject* (*newObject)()) {
    EngineScriptTypeEntry& entry = Entries()[static_cast<size_t>(which)];
    entry.type = type;
    entry.newObject = newObject;
}

const EngineScriptTypeEntry& GetEngineScriptType(EngineScriptType which) {
    return Entries()[static_cast<size_t>(which)];
}

PyObject* NewEngineScriptObject(EngineScriptType which) {
    const EngineScriptTypeEntry& entry = GetEngineScriptType(which);
    if (entry.newObject == nullptr) {
        PyErr_Format(PyExc_SystemError, "%s is not built in", entry.name);
        return nullptr;
    }
    return entry.newObject();
}

bool IsEngineScriptObject(EngineScriptType which, PyObject* object) {
    const EngineScriptTypeEntry& entry = GetEngineScriptType(which);
    if (object == nullptr || entry.type == nullptr) {
        return false;
    }
    return PyObject_TypeCheck(object, entry.type()) != 0;
}

}  // namespace zubo::python
