/*
 * Lets scripts load, sample and edit motion tracks through a Python type whose instances each own
 * at most one track reference. A script call passes through TrackOwner, which finds the native
 * track or raises ValueError, and then reaches a small function that converts between Python and
 * engine values. Sampling takes two steps, moving the track to a time and then reading it, so the
 * current time is state kept in the track and not in the wrapper. The type is a static object,
 * filled in by AddTrackType and unusable through the lookups before that succeeds.
 */
#include "engine/world/python/py_track.h"

#include <Python.h>

#include "engine/math3d/matrix3.h"
#include "engine/python/bind/call.h"
#include "engine/python/bind/module.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/bind/target_property.h"
#include "engine/python/type_object_init.h"
#include "engine/world/python/script_vector.h"
#include "engine/world/interface/i_world_units.h"
#include "engine/world/sfx/i_track.h"
#include "engine/world/space/i_world_host.h"
#include "engine/world/space/world_units.h"

namespace zubo::world {
namespace track_script {
namespace {

using python::bind::kEndOfProperties;
using python::bind::kEndOfTable;
using python::bind::TargetFunction;
using python::bind::TargetProperty;

// PyType_GenericNew hands out zeroed memory, so track is null until InitTrack stores one. A
// non-null pointer is a reference this wrapper must release.
struct PyTrack {
    PyObject_HEAD ITrack* track;
};

PyTypeObject g_trackType;
// Guards both the one-time filling of the type and the type check in TrackOfScript.
bool g_trackMade = false;

constexpr const char* kTrackNotFound = "Track not found!";
// What add_key answers when the track takes no key: the track wrote no index.
constexpr int kNoKey = -1;

PyTrack* Handle(PyObject* self) { return reinterpret_cast<PyTrack*>(self); }

struct TrackOwner {
    using Native = ITrack;
    static constexpr bool kFindFirst = true;
    // A subclass whose __init__ never reached the base has no track.
    static ITrack* Find(PyObject* self) {
        ITrack* track = TrackOfScript(self);
        if (track == nullptr)
            PyErr_SetString(PyExc_ValueError, kTrackNotFound);
        return track;
    }
};

// Chooses by the argument's type: a number asks for an empty track of that kind, a byte string is
// a file path. Null covers a missing factory, any other type (a unicode path included) and the
// factory's own failure. No Python error is set here; InitTrack raises one for all of them.
ITrack* MakeTrack(PyObject* source) {
    ITrackFactory* factory = GetWorldHost().GetUnits().trackFactory;
    if (factory == nullptr)
        return nullptr;
    if (PyInt_Check(source) || PyLong_Check(source)) {
        // A long is read by mask, so a large one loses its high bits instead of raising: 512 asks
        // for TRACK_TYPE_SPLINE, and so does 2**32 + 512 after the cast to 32 bits. True is an int
        // to Python and asks for kind 1.
        const unsigned long kind =
            PyLong_Check(source) ? PyLong_AsUnsignedLongMask(source) : static_cast<unsigned long>(PyInt_AsLong(source));
        return factory->CreateTrackOfKind(static_cast<uint32_t>(kind));
    }
    if (PyString_Check(source))
        return factory->CreateTrack(PyString_AS_STRING(source));
    return nullptr;
}

int InitTrack(PyObject* self, PyObject* args, PyObject*) {
    PyObject* source = nullptr;
    if (!PyArg_ParseTuple(args, "O", &source))
        return -1;
    PyTrack* handle = Handle(self);
    // Calling __init__ again lets the earlier track go.
    if (handle->track != nullptr) {
        ITrack* previous = handle->track;
        // Cleared before the release, so the wrapper never holds a pointer to a reference it has
        // given up.
        handle->track = nullptr;
        previous->Release();
    }
    // The earlier track is gone by now. If this fails, the wrapper is left empty and its methods
    // raise until an __init__ succeeds.
    handle->track = MakeTrack(source);
    if (handle->track == nullptr) {
        PyErr_SetString(PyExc_ValueError, kTrackNotFound);
        return -1;
    }
    return 0;
}

// An instance whose __init__ failed or never ran has no track, and only its memory is freed.
void DeallocTrack(PyObject* self) {
    if (ITrack* track = Handle(self)->track) {
        Handle(self)->track = nullptr;
        track->Release();
    }
    // Taken from the object's actual type, because scripts may subclass track and a subclass can
    // have another allocator.
    Py_TYPE(self)->tp_free(self);
}

// Needs no track, so a wrapper that was never filled can still be printed.
PyObject* RepresentTrack(PyObject*) { return PyString_FromString("world.track"); }

PyObject* GetTransform(ITrack& track, float time) {
    // GetTransform takes no time, so the track has to be moved first or the answer would belong to
    // an earlier sample. The move is seen by everything else that shares this track.
    track.Update(time);
    Matrix out = Matrix::Identity();
    track.GetTransform(out, false);
    return NewScriptMatrix(out);
}

PyObject* GetPosition(ITrack& track, float time) {
    track.Update(time);
    Vector3 position{0.0f, 0.0f, 0.0f};
    // Null marks the parts that are not wanted. The same call serves rotation and scale below,
    // each with its own slot filled.
    track.GetPRS(&position, nullptr, nullptr);
    return NewScriptVector(position);
}

PyObject* GetRotation(ITrack& track, float time) {
    track.Update(time);
    math3d::Matrix3 rotation = math3d::Matrix3::Identity();
    track.GetPRS(nullptr, &rotation, nullptr);
    Matrix out = Matrix::Identity();
    // Scripts get rotations in the general matrix type, so the 3 by 3 part is copied over an
    // identity and the remaining elements keep their identity values.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            out.m[row][column] = rotation.m[row][column];
    return NewScriptMatrix(out);
}

PyObject* GetScale(ITrack& track, float time) {
    track.Update(time);
    // Starts at one, the scale that changes nothing, where the position starts at zero.
    Vector3 scale{1.0f, 1.0f, 1.0f};
    track.GetPRS(nullptr, nullptr, &scale);
    return NewScriptVector(scale);
}

void BuildSpline(ITrack& track) { track.BuildSpline(); }

// Anything but a matrix passes no matrix: the key stays as it was.
void SetKeyTransform(ITrack& track, int index, PyObject* transform) {
    if (IsScriptMatrix(transform))
        track.SetKeyTransform(static_cast<uint16_t>(index), ScriptMatrixValue(transform), ITrack::kComponentsAll);
}

PyObject* GetKeyTransform(ITrack& track, int index) {
    Matrix out = Matrix::Identity();
    track.GetKeyTransform(out, static_cast<uint16_t>(index));
    return NewScriptMatrix(out);
}

int AddKey(ITrack& track, float time) {
    uint16_t index = 0;
    // Indices are 16 bits wide, 0 to 65535, so widening them to int leaves -1 free to mean that no
    // key was added.
    return track.AddKey(time, index) ? static_cast<int>(index) : kNoKey;
}

void RemoveKey(ITrack& track, int index) { track.RemoveKey(static_cast<uint16_t>(index)); }

void SetKeyTime(ITrack& track, int index, float time) { track.SetKeyTime(static_cast<uint16_t>(index), time); }

double GetKeyTime(ITrack& track, int index) { return track.GetKeyTime(static_cast<uint16_t>(index)); }

int GetKeyIndex(ITrack& track, float time) { return track.GetKeyIndex(time); }

bool SetName(ITrack& track, const char* name) {
    track.SetName(name);
    return true;
}

int GetKeyCount(ITrack& track) { return track.GetKeyCount(); }

double GetDuration(ITrack& track) { return track.GetDuration(); }

bool SetDuration(ITrack& track, PyObject* value) {
    const double duration = PyFloat_AsDouble(value);
    // -1.0 is both the error marker and a number a script may write, so only a pending error
    // counts as failure. Integers are accepted too and converted.
    if (duration == -1.0 && PyErr_Occurred() != nullptr)
        return false;
    track.SetDuration(static_cast<float>(duration));
    return true;
}

int GetSplineType(ITrack& track) { return track.GetSplineType(); }

bool SetSplineType(ITrack& track, PyObject* value) {
    // Here -1 can be an honest value as well, since the getter answers it for a track that is not
    // a spline. The number goes to the track without a range check.
    const long type = PyInt_AsLong(value);
    if (type == -1 && PyErr_Occurred() != nullptr)
        return false;
    track.SetSplineType(static_cast<int32_t>(type));
    return true;
}

// Each format string must agree with the parameters after ITrack&: "iO" supplies the int and the
// PyObject* of SetKeyTransform, "if" the int and float of SetKeyTime.
PyMethodDef g_trackMethods[] = {
    TargetFunction<"get_transform", "f", TrackOwner, &GetTransform>(
        "get_transform(t): the track's placement at t milliseconds, as a math3d.matrix."),
    TargetFunction<"get_position", "f", TrackOwner, &GetPosition>(
        "get_position(t): the position at t, a math3d.vector."),
    TargetFunction<"get_rotation", "f", TrackOwner, &GetRotation>(
        "get_rotation(t): the rotation at t, a math3d.matrix."),
    TargetFunction<"get_scale", "f", TrackOwner, &GetScale>("get_scale(t): the scale at t, a math3d.vector."),
    TargetFunction<"build_spline", "", TrackOwner, &BuildSpline>("build_spline(): builds the spline from its keys."),
    TargetFunction<"set_key_transform", "iO", TrackOwner, &SetKeyTransform>(
        "set_key_transform(idx, trans): the key's placement (a math3d.matrix)."),
    TargetFunction<"get_key_transform", "i", TrackOwner, &GetKeyTransform>(
        "get_key_transform(idx): the key's placement, a math3d.matrix."),
    TargetFunction<"add_key", "f", TrackOwner, &AddKey>("add_key(t): a new key at t; its index, or -1 when none."),
    TargetFunction<"remove_key", "i", TrackOwner, &RemoveKey>("remove_key(idx)"),
    TargetFunction<"set_key_time", "if", TrackOwner, &SetKeyTime>("set_key_time(idx, t)"),
    TargetFunction<"get_key_time", "i", TrackOwner, &GetKeyTime>("get_key_time(idx): the key's time in milliseconds."),
    TargetFunction<"get_key_index", "f", TrackOwner, &GetKeyIndex>(
        "get_key_index(t): the index of the key at t, -1 for none."),
    TargetFunction<"set_name", "s", TrackOwner, &SetName>("set_name(name)"),
    TargetFunction<"get_key_count", "", TrackOwner, &GetKeyCount>("get_key_count(): the number of keys."),
    kEndOfTable,
};

PyGetSetDef g_trackProperties[] = {
    TargetProperty<"duration", TrackOwner, &GetDuration, &SetDuration>(
        "duration (float, read and write): the track's length in milliseconds."),
    TargetProperty<"spline_type", TrackOwner, &GetSplineType, &SetSplineType>(
        "spline_type (int, read and write): SPLINE_TYPE_*, -1 for a track that is not a spline."),
    kEndOfProperties,
};

// Added to the module, not to the type. The TRACK_TYPE_ values are what the constructor accepts as
// a kind, the SPLINE_TYPE_ values belong to the spline_type property.
constexpr python::bind::IntConstant kTrackConstants[] = {
    {"SPLINE_TYPE_LINE", 0},  {"SPLINE_TYPE_TNS", 1},         {"SPLINE_TYPE_UNKNOWN", 2},  {"TRACK_TYPE_TRANSLATE", 1},
    {"TRACK_TYPE_ROTATE", 2}, {"TRACK_TYPE_SCALE", 3},        {"TRACK_TYPE_DIRECTION", 4}, {"TRACK_TYPE_LINE", 8},
    {"TRACK_TYPE_CIRCLE", 9}, {"TRACK_TYPE_CURVE_BOXED", 16}, {"TRACK_TYPE_SAMPLED", 256}, {"TRACK_TYPE_SPLINE", 512},
};

}  // namespace
}  // namespace track_script

using track_script::g_trackMade;
using track_script::g_trackType;

PyTypeObject* TrackScriptType() { return g_trackMade ? &g_trackType : nullptr; }

bool AddTrackType(PyObject* module) {
    // Made once a process; a module made again takes the same type.
    if (!g_trackMade) {
        python::InitTypeObject(g_trackType, "world.track", sizeof(track_script::PyTrack));
        // Subclassing is allowed, which is why an instance can exist whose __init__ skipped
        // InitTrack.
        g_trackType.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
        g_trackType.tp_doc =
            "track object, __init__(filename): the path of a track file (exported from a 3D modelling tool), or a "
            "TRACK_TYPE_* for an empty track of that kind.";
        g_trackType.tp_methods = track_script::g_trackMethods;
        g_trackType.tp_getset = track_script::g_trackProperties;
        g_trackType.tp_init = track_script::InitTrack;
        g_trackType.tp_new = PyType_GenericNew;
        g_trackType.tp_dealloc = track_script::DeallocTrack;
        g_trackType.tp_repr = track_script::RepresentTrack;
        g_trackType.tp_str = track_script::RepresentTrack;
    }
    // On failure the flag stays false, so the lookups keep answering null and a later call fills
    // the type in again.
    if (!python::AddTypeToModule(module, "track", &g_trackType))
        return false;
    // Set before the constants are added: should they fail, the type is already in the module and
    // must count as made.
    g_trackMade = true;
    return python::bind::AddIntConstants(module, track_script::kTrackConstants);
}

// The type check accepts subclasses and must come before Handle, whose cast checks nothing. The
// pointer is borrowed from the wrapper; a caller that keeps it longer needs a reference of its
// own. No Python error is set.
ITrack* TrackOfScript(PyObject* object) {
    if (!g_trackMade || object == nullptr || !PyObject_TypeCheck(object, &g_trackType))
        return nullptr;
    return track_script::Handle(object)->track;
}

}  // namespace zubo::world
