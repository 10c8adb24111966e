#pragma once

#include "engine/python/i_script_task.h"
#include "engine/world/model_objects/space_object_creation_task.h"

typedef struct _object PyObject;

namespace zubo::world {

// The creation a script started (`create_model_async`, `create_sfx_async`): a script handle
// (game3d.async_task) reads its progress and cancels it.
class ScriptCreationTask final : public SpaceObjectCreationTask, public python::IScriptTask {
public:
    int32_t GetProgress() override { return SpaceObjectCreationTask::GetProgress(); }
    void SetCancelled() override { SpaceObjectCreationTask::SetCancelled(); }
    bool IsCancelled() override { return SpaceObjectCreationTask::IsCancelled(); }

    // Main thread, once done: the made object marked as the scripts' and wrapped (a new reference), or
    // None; the handle owns the object from now on.
    PyObject* GetScriptResult();

private:
    ~ScriptCreationTask() override = default;
};

}  // namespace zubo::world
