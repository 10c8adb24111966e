#pragma once

typedef struct _object PyObject;

namespace zubo::plugins {

// Calls a plug-in module's script callback with the arguments, a new reference that this takes (null
// when they could not be made: the error they left counts as the call's). The callback is held for the
// call, which may drop the last reference to it elsewhere; what it raises is printed and cleared, and its
// result dropped. Main thread, interpreter lock held.
void CallScriptCallback(PyObject* callback, PyObject* arguments);

}  // namespace zubo::plugins
