/*
 * Lets scripts read and request the screen orientation, and passes the plug-in's queued
 * orientation events back to one script callback. Calls from script go through the function table
 * to the ZBAppPlugin instance, while the callback set from script is held in g_orientCallback.
 * ProcessAppEvents takes the interpreter lock, takes the queue and gives each event to Deliver,
 * which turns the payload into an (orientation, inverse) tuple. Release the callback while the
 * interpreter is live, as afterwards only the pointer can be cleared.
 */
#include "engine/plugins/zbapp/zbapp_script_module.h"

#include <Python.h>

#include "engine/plugins/plugin_script_call.h"
#include "engine/plugins/zbapp/zbapp_docs.h"
#include "engine/plugins/zbapp/zbapp_log.h"
#include "engine/plugins/zbapp/zbapp_plugin.h"
#include "engine/python/bind/module.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/interpreter_access.h"

namespace zubo::app {

namespace {

using python::bind::NoTarget;
using python::bind::TargetFunction;

// The script callable that hears of orientation changes; a reference of its own, or null.
PyObject* g_orientCallback = nullptr;

// The slot takes the new value before the old one goes: dropping it may run script code that sets it.
void ReplaceCallback(PyObject* callback) {
    // Both reference calls accept null, so passing null clears the slot. Setting the callback
    // already held is fine too: its count goes up before it comes down.
    Py_XINCREF(callback);
    PyObject* old = g_orientCallback;
    g_orientCallback = callback;
    Py_XDECREF(old);
}

PyObject* Orientation(uint32_t orientation, bool inverse) {
    // "O" takes its own reference to the True or False object. Orientation 2 with inverse set
    // gives (2, True).
    return Py_BuildValue("(iO)", static_cast<int>(orientation), inverse ? Py_True : Py_False);
}

int CurrentOrient(NoTarget&) { return static_cast<int>(ZBAppPlugin::Instance()->CurrentOrientation()); }

PyObject* CurrentDirectedOrient(NoTarget&) { return Orientation(ZBAppPlugin::Instance()->CurrentOrientation(), false); }

bool RequestOrient(NoTarget&, int orientation) {
    return ZBAppPlugin::Instance()->RequestOrient(static_cast<uint32_t>(orientation));
}

PyObject* SetOrientChangedCallback(NoTarget&, PyObject* callback) {
    if (callback != Py_None && PyCallable_Check(callback) == 0) {
        PyErr_SetString(PyExc_TypeError, "set_orient_changed_callback: callback must be callable or None");
        return nullptr;
    }
    ReplaceCallback(callback != Py_None ? callback : nullptr);
    Py_RETURN_NONE;
}

PyObject* GetOrientChangedCallback(NoTarget&) {
    PyObject* callback = g_orientCallback != nullptr ? g_orientCallback : Py_None;
    // The caller receives a reference of its own, for None as well; the slot keeps the one it
    // holds.
    Py_INCREF(callback);
    return callback;
}

PyMethodDef* ModuleFunctions() {
    // Static because Python keeps a pointer to the method table for as long as the module lives.
    static PyMethodDef functions[] = {
        TargetFunction<"current_orient", "", NoTarget, &CurrentOrient>(docs::Of("current_orient")),
        TargetFunction<"current_directed_orient", "", NoTarget, &CurrentDirectedOrient>(
            docs::Of("current_directed_orient")),
        TargetFunction<"request_orient", "i", NoTarget, &RequestOrient>(docs::Of("request_orient")),
        TargetFunction<"set_orient_changed_callback", "O", NoTarget, &SetOrientChangedCallback>(
            docs::Of("set_orient_changed_callback")),
        TargetFunction<"get_orient_changed_callback", "", NoTarget, &GetOrientChangedCallback>(
            docs::Of("get_orient_changed_callback")),
        python::bind::kEndOfTable,
    };
    return functions;
}

constexpr python::bind::IntConstant kConstants[] = {
    {"LANDSCAPE", kLandscape},
    {"PORTRAIT", kPortrait},
};

void Deliver(const AppEvent& event) {
    // The slot is read again for each event, so a callback that clears itself gets none of the
    // events left in the batch.
    if (event.kind != kOrientationChanged || event.payload == nullptr || g_orientCallback == nullptr) {
        return;
    }
    plugins::CallScriptCallback(g_orientCallback, Orientation(event.payload->orientation, event.payload->inverse));
}

}  // namespace

bool SetUpZBAppScriptSide() {
    PyObject* module = python::bind::CreateModule({"zbapp", "zbapp module", ModuleFunctions()});
    return module != nullptr && python::bind::AddIntConstants(module, kConstants);
}

void ProcessAppEvents() {
    const python::InterpreterLockScope lock;
    if (!lock.IsLive()) {
        return;
    }
    for (const AppEvent& event : TakeAppEvents()) {
        AppLog().Info("Process App Event %d", event.kind);
        Deliver(event);
    }
}

void ReleaseOrientCallback() {
    const python::InterpreterLockScope lock;
    if (!lock.IsLive()) {
        // Nothing may touch a script object once the interpreter has ended.
        g_orientCallback = nullptr;
        return;
    }
    ReplaceCallback(nullptr);
}

}  // namespace zubo::app
