#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::common {
class SharedString;
}

namespace zubo::python {

class IScriptTask;

// game3d.async_task: a script handle on an engine command that another module started for the
// script. It never keeps its task alive: the engine detaches it when the task goes.
PyTypeObject* AsyncTaskType();

bool IsAsyncTask(PyObject* object);
// A new wrapper with an empty name, or null with a script exception set.
PyObject* NewAsyncTask(IScriptTask* task);
void SetAsyncTaskName(PyObject* wrapper, const common::SharedString& name);
// The task is gone: the wrapper reads as destroyed from now on.
void DetachAsyncTask(PyObject* wrapper);

}  // namespace zubo::python
