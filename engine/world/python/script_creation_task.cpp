/*
 * Turns a finished creation task's object into a script handle, choosing the wrapper by the
 * object's dynamic type.
 */
#include "engine/world/python/script_creation_task.h"

#include <Python.h>

#include "engine/world/effects/sfx_base.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/python/py_model.h"
#include "engine/world/python/py_sfx.h"

namespace zubo::world {

PyObject* ScriptCreationTask::GetScriptResult() {
    ISpaceObject* object = GetResult();
    PyObject* wrapped = nullptr;
    if (auto* model = dynamic_cast<Model*>(object)) {
        model->SetScriptCreated(true);
        wrapped = WrapModel(*model);
    } else if (auto* effect = dynamic_cast<SfxBase*>(object)) {
        effect->SetScriptCreated(true);
        wrapped = WrapSfx(*effect);
    } else {
        Py_INCREF(Py_None);
        return Py_None;
    }
    // The handle owns the object from here, so the task lets go of it; a second call finds no
    // result and returns None.
    ClearResult();
    return wrapped;
}

}  // namespace zubo::world
