#include "engine/pymirel/python_engine.h"

#include <Python.h>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/python/bind/ui_objects.h"

namespace zubo::mirelui {

void PythonEngine::removeScriptObjectByObject(mirel2d::Ref* object) {
    if (object == nullptr) {
        return;
    }
    python::bind::pymirel_drop_wrapper(object->getScriptWrapper());
}

void PythonEngine::retainScriptObject(void* scriptObject) {
    if (scriptObject != nullptr) {
        Py_INCREF(static_cast<PyObject*>(scriptObject));
    }
}

void PythonEngine::releaseScriptObject(void* scriptObject) {
    if (scriptObject != nullptr) {
        Py_DECREF(static_cast<PyObject*>(scriptObject));
    }
}

}  // namespace zubo::mirelui
