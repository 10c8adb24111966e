/*
 * Makes the Python module "mapview" and carries calls and results between scripts and the plug-in.
 * Script calls go through the function table to small adapters, which hand the key and position
 * requests to the single ZBMapViewPlugin. Results return later: ProcessMapViewEvents takes the
 * queued events under the interpreter lock, and Deliver calls the script callable registered for
 * their kind. The two callback slots are the state these steps share, filled by the setter
 * functions and emptied by ReleaseMapViewCallbacks.
 */
#include "engine/plugins/mapview/mapview_script_module.h"

#include <Python.h>

#include "engine/plugins/mapview/geo_coord.h"
#include "engine/plugins/mapview/i_map_view.h"
#include "engine/plugins/mapview/mapview_docs.h"
#include "engine/plugins/mapview/mapview_events.h"
#include "engine/plugins/mapview/mapview_plugin.h"
#include "engine/plugins/mapview/py_map_view.h"
#include "engine/plugins/plugin_script_call.h"
#include "engine/python/bind/module.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/binding/dyntex_module.h"
#include "engine/python/interpreter_access.h"
#include "engine/utils/log_front.h"

namespace zubo::mapview {

namespace {

using python::bind::NoTarget;
using python::bind::TargetFunction;

// The script callables that hear of results; references of their own, or null.
PyObject* g_coordCallback = nullptr;
// While a slot is null, Deliver drops the events of its kind; they are not kept for a callback set
// later.
PyObject* g_geoSearchCallback = nullptr;

// The slot takes the new value before the old one goes: dropping it may run script code that sets it.
void Replace(PyObject*& slot, PyObject* callback) {
    // Taking the new reference first also covers setting the same callable again: its count goes
    // up before it goes down, so it cannot reach zero in between. Both macros accept null, which
    // is how a slot is cleared.
    Py_XINCREF(callback);
    PyObject* old = slot;
    slot = callback;
    Py_XDECREF(old);
}

void SetKey(NoTarget&, const char* key) { ZBMapViewPlugin::Instance()->SetKey(key); }

std::string GetKey(NoTarget&) { return ZBMapViewPlugin::Instance()->GetKey(); }

int RequestCoord(NoTarget&) { return ZBMapViewPlugin::Instance()->RequestCoord(); }

// The destination is read only after a successful conversion; a refused one answers None and
// raises nothing.
PyObject* ConvertCoordinate(NoTarget&, double latitude, double longitude, int sourceType, int destinationType) {
    GeoCoord destination;
    if (!ConvertCoord(GeoCoord{latitude, longitude, 0.0}, sourceType, &destination, destinationType)) {
        Py_RETURN_NONE;
    }
    return Py_BuildValue("(dd)", destination.latitude, destination.longitude);
}

bool IsOutOfChina(NoTarget&, double latitude, double longitude) {
    return OutOfChina(GeoCoord{latitude, longitude, 0.0});
}

double Distance(NoTarget&, double latitude1, double longitude1, double latitude2, double longitude2) {
    return GeoDistance(GeoCoord{latitude1, longitude1, 0.0}, GeoCoord{latitude2, longitude2, 0.0});
}

PyObject* SetRequestCoordCallback(NoTarget&, PyObject* callback) {
    // The check runs before the slot is touched, so a bad argument raises TypeError and leaves the
    // earlier callback in place.
    if (callback != Py_None && PyCallable_Check(callback) == 0) {
        PyErr_SetString(PyExc_TypeError, "set_request_coord_callback: callback must be callable or None");
        return nullptr;
    }
    // None is stored as null, the one "no callback" value that Deliver and the getter test for.
    Replace(g_coordCallback, callback != Py_None ? callback : nullptr);
    Py_RETURN_NONE;
}

PyObject* GetRequestCoordCallback(NoTarget&) {
    PyObject* callback = g_coordCallback != nullptr ? g_coordCallback : Py_None;
    // The caller receives a reference of its own, and None needs one just as a callable does.
    Py_INCREF(callback);
    return callback;
}

PyObject* SetRequestGeoSearchCallback(NoTarget&, PyObject* callback) {
    // None is not callable, so unlike the position callback this one cannot be cleared from a
    // script.
    if (PyCallable_Check(callback) == 0) {
        PyErr_SetString(PyExc_TypeError, "set_request_geo_search_callback: callback must be callable");
        return nullptr;
    }
    Replace(g_geoSearchCallback, callback);
    Py_RETURN_NONE;
}

// The searches have no service on this platform.
int RequestGeoCode(NoTarget&, const char*) { return 0; }
int RequestRegeoCode(NoTarget&, double, double) { return 0; }
int RequestPoiAround(NoTarget&, const char*, double, double) { return 0; }
int RequestDistrict(NoTarget&, const char*) { return 0; }
int RequestWeather(NoTarget&, const char*) { return 0; }
// Serves both scale functions of the table; the number is accepted and has no effect.
void SetScale(NoTarget&, double) {}

// The table is static because Python keeps pointers into it for as long as the functions exist.
// Each format string has to match the parameters of its adapter: "ddii" for ConvertCoordinate
// stands for two doubles and two ints. The end marker must stay last, since Python reads entries
// until it meets one.
PyMethodDef* ModuleFunctions() {
    using N = NoTarget;
    static PyMethodDef functions[] = {
        TargetFunction<"set_key", "s", N, &SetKey>(docs::Of("set_key")),
        TargetFunction<"get_key", "", N, &GetKey>(docs::Of("get_key")),
        TargetFunction<"request_coord", "", N, &RequestCoord>(docs::Of("request_coord")),
        TargetFunction<"convert_coord", "ddii", N, &ConvertCoordinate>(docs::Of("convert_coord")),
        TargetFunction<"is_out_of_china", "dd", N, &IsOutOfChina>(docs::Of("is_out_of_china")),
        TargetFunction<"distance", "dddd", N, &Distance>(docs::Of("distance")),
        TargetFunction<"set_request_coord_callback", "O", N, &SetRequestCoordCallback>(
            docs::Of("set_request_coord_callback")),
        TargetFunction<"get_request_coord_callback", "", N, &GetRequestCoordCallback>(
            docs::Of("get_request_coord_callback")),
        TargetFunction<"request_geo_code", "s", N, &RequestGeoCode>(docs::Of("request_geo_code")),
        TargetFunction<"request_regeo_code", "dd", N, &RequestRegeoCode>(docs::Of("request_regeo_code")),
        TargetFunction<"request_poi_around", "sdd", N, &RequestPoiAround>(docs::Of("request_poi_around")),
        TargetFunction<"request_district", "s", N, &RequestDistrict>(docs::Of("request_district")),
        TargetFunction<"request_weather", "s", N, &RequestWeather>(docs::Of("request_weather")),
        TargetFunction<"set_request_geo_search_callback", "O", N, &SetRequestGeoSearchCallback>(
            docs::Of("set_request_geo_search_callback")),
        TargetFunction<"set_internal_scale", "d", N, &SetScale>(docs::Of("set_internal_scale")),
        TargetFunction<"set_map_res_scale", "d", N, &SetScale>(docs::Of("set_map_res_scale")),
        python::bind::kEndOfTable,
    };
    return functions;
}

// The values come straight from the C++ enumerators, so a script can pass COORD_GCJ02 to
// convert_coord and it means the same on both sides.
constexpr python::bind::IntConstant kConstants[] = {
    {"COORD_UNKNOWN", COORD_UNKNOWN},
    {"COORD_WGS84", COORD_WGS84},
    {"COORD_GCJ02", COORD_GCJ02},
    {"COORD_BD09LL", COORD_BD09LL},
    {"LABEL_FEATURE", LABEL_FEATURE},
    {"SHOW_BUILDING_FEATURE", SHOW_BUILDING_FEATURE},
    {"ENABLE_ZOOM_FEATURE", ENABLE_ZOOM_FEATURE},
    {"ENABLE_SCROLL_FEATURE", ENABLE_SCROLL_FEATURE},
};

// The caller must hold the interpreter lock, as this builds Python objects and runs script code.
void Deliver(const MapViewEvent& event) {
    if (event.kind == MAPVIEW_EVENT_COORD && g_coordCallback != nullptr) {
        // The cast gives null for a missing payload or one of another type, and such an event is
        // skipped.
        const auto* coord = dynamic_cast<const CoordEventParam*>(event.payload.get());
        if (coord != nullptr) {
            // A position of 39.9, 116.4 arrives as (True, 39.9, 116.4, coord_type), latitude
            // first; a failed request arrives as (False, 0.0, 0.0, 0).
            plugins::CallScriptCallback(g_coordCallback,
                                        Py_BuildValue("(Oddi)", coord->success ? Py_True : Py_False, coord->latitude,
                                                      coord->longitude, coord->coordType));
        }
    } else if (event.kind == MAPVIEW_EVENT_GEO_SEARCH && g_geoSearchCallback != nullptr) {
        const auto* search = dynamic_cast<const GeoSearchEventParam*>(event.payload.get());
        if (search != nullptr) {
            const std::string empty;
            // A result without JSON reaches the script as an empty string, not as None.
            const std::string& json = search->json != nullptr ? *search->json : empty;
            // "s#" reads an int length here, because PY_SSIZE_T_CLEAN is not defined before
            // Python.h; the cast has to match that, or the arguments would be misread.
            plugins::CallScriptCallback(g_geoSearchCallback,
                                        Py_BuildValue("(Ois#)", search->success ? Py_True : Py_False, search->requestId,
                                                      json.data(), static_cast<int>(json.size())));
        }
    }
}

}  // namespace

// Any step that fails ends the setup with false, and the steps after it are not run.
bool SetUpMapViewScriptSide() {
    python::InitDyntexModule();
    PyObject* module = python::bind::CreateModule({"mapview", "zubo media module", ModuleFunctions()});
    if (module == nullptr || !python::bind::AddIntConstants(module, kConstants)) {
        return false;
    }
    PyTypeObject* type = ReadyMapViewType();
    if (type == nullptr) {
        return false;
    }
    // PyModule_AddObject takes over one reference when it succeeds, so the type is given an extra
    // one for the module to own.
    Py_INCREF(type);
    return PyModule_AddObject(module, "mapview", reinterpret_cast<PyObject*>(type)) == 0;
}

void ProcessMapViewEvents() {
    const python::InterpreterLockScope lock;
    // The check comes before the queue is emptied, so without a live interpreter the events stay
    // queued.
    if (!lock.IsLive()) {
        return;
    }
    // The loop runs over a vector already taken from the queue, so an event posted while a
    // callback runs waits for the next call.
    for (const MapViewEvent& event : TakeMapViewEvents()) {
        common::LogMessage(0, "Process MapView Event %d", event.kind);
        Deliver(event);
    }
}

void ReleaseMapViewCallbacks() {
    const python::InterpreterLockScope lock;
    if (!lock.IsLive()) {
        // Nothing may touch a script object once the interpreter has ended.
        g_coordCallback = nullptr;
        g_geoSearchCallback = nullptr;
        return;
    }
    // Going through Replace means each slot is already null when the old callable is released,
    // whatever code that release runs.
    Replace(g_coordCallback, nullptr);
    Replace(g_geoSearchCallback, nullptr);
}

}  // namespace zubo::mapview
