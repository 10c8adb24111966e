#include "engine/pymirel/pymirel_callback.h"

#include "engine/mirel2d/mirel/extension/table_view.h"
#include "engine/python/i_python.h"

namespace zubo::pymirel {
namespace {

python::IPython* g_host = nullptr;

void WriteRefusal(const char* type) {
    PyErr_Clear();
    PySys_WriteStderr("Unable to convert the python return value to c++ type '%s'\n", type);
}

}  // namespace

void SetScriptHost(python::IPython* host) { g_host = host; }

PyObjectRef::PyObjectRef(PyObject* object) : object(object) {
    if (object != nullptr) {
        ScriptLock lock;
        Py_INCREF(object);
    }
}

PyObjectRef& PyObjectRef::operator=(const PyObjectRef& other) {
    if (this != &other) {
        ScriptLock lock;
        PyObject* old = object;
        object = other.object;
        if (lock.held()) {
            Py_XINCREF(object);
            Py_XDECREF(old);
        }
    }
    return *this;
}

PyObjectRef::~PyObjectRef() {
    // After the interpreter ended the callable's memory is gone with it.
    if (object != nullptr) {
        ScriptLock lock;
        if (lock.held()) {
            Py_DECREF(object);
        }
    }
}

ScriptLock::ScriptLock() : running(Py_IsInitialized() != 0) {
    if (!running) {
        return;
    }
    state = g_host != nullptr ? g_host->EnsureGIL() : static_cast<int>(PyGILState_Ensure());
}

ScriptLock::~ScriptLock() {
    if (!running) {
        return;
    }
    if (g_host != nullptr) {
        g_host->ReleaseGIL(state);
    } else {
        PyGILState_Release(static_cast<PyGILState_STATE>(state));
    }
}

bool CallbackResult<bool>::From(PyObject* result) {
    const int truth = PyObject_IsTrue(result);
    if (!PyBool_Check(result)) {
        WriteRefusal("bool");
    }
    if (truth < 0) {
        PyErr_Clear();
        return false;
    }
    return truth != 0;
}

mirel2d::Size CallbackResult<mirel2d::Size>::From(PyObject* result) {
    mirel2d::Size size;
    if (!ArgumentOf<mirel2d::Size>::From(result, size)) {
        WriteRefusal("Size");
        return Fallback();
    }
    return size;
}

long CallbackResult<long>::From(PyObject* result) {
    const long value = PyInt_AsLong(result);
    if (value == -1 && PyErr_Occurred() != nullptr) {
        WriteRefusal("long");
        return 0;
    }
    return value;
}

mirel2d::extension::TableViewCell* CallbackResult<mirel2d::extension::TableViewCell*>::Fallback() {
    return mirel2d::extension::TableViewCell::create();
}

mirel2d::extension::TableViewCell* CallbackResult<mirel2d::extension::TableViewCell*>::From(PyObject* result) {
    mirel2d::extension::TableViewCell* cell = nullptr;
    if (!ArgumentOf<mirel2d::extension::TableViewCell*>::From(result, cell)) {
        WriteRefusal("TableViewCell*");
        return Fallback();
    }
    return cell;
}

}  // namespace zubo::pymirel
