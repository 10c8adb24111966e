/*
 * Gives Python scripts the animations of one kind of one model as the world.anim_ctrl type. The
 * method and property tables reach the native functions through CtrlOwner::Find, which raises when
 * the controller has no model, so those functions use ModelOf without a check of their own. An
 * argument that names an animation goes through Resolve and AnimArgument to a 16-bit index;
 * properties about the current animation pass kCurrent instead. AddAnimCtrlType has to succeed
 * before NewAnimCtrl can make a controller, and SetAnimCtrlModel later changes or clears its
 * model. The model is borrowed and not freed here.
 */
#include "engine/world/python/py_anim_ctrl.h"

#include <Python.h>

#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/python/bind/class_type.h"
#include "engine/python/bind/engine_instance.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/bind/target_property.h"
#include "engine/world/python/anim_group_entries.h"
#include "engine/world/python/py_model.h"
#include "engine/world/anim/gis_data.h"
#include "engine/world/model_objects/model_object.h"

namespace zubo::world {
namespace anim_ctrl_script {
namespace {

using python::bind::EngineInstance;
using python::bind::kEndOfProperties;
using python::bind::kEndOfTable;
using python::bind::Real;
using python::bind::TargetFunction;
using python::bind::TargetProperty;
using python::bind::UnparsedTargetFunction;

// Has two meanings: AnimArgument answers it for an argument that names no animation, and the
// model's operations are given it for the current animation. Resolve keeps the two apart by
// refusing it, so a failed lookup can't act on whatever is playing.
constexpr uint16_t kCurrent = 0xFFFF;
constexpr int kControllers = 4;

// The head's pointer is the model; the kind follows.
struct PyAnimCtrl {
    // Must stay the first member, since AsCtrl turns the PyObject pointer straight into a
    // PyAnimCtrl pointer.
    EngineInstance head;
    // Written by NewAnimCtrl once the instance exists; the model's calls take it beside the
    // animation index.
    int kind;
};

// Not ready until AddAnimCtrlType has run, which NewAnimCtrl tests through the type's ready flag.
PyTypeObject g_animCtrlType;

PyAnimCtrl* AsCtrl(PyObject* self) { return reinterpret_cast<PyAnimCtrl*>(self); }

// Dereferences without a check, so it may be called only after CtrlOwner::Find has seen a model in
// the controller.
Model& ModelOf(PyAnimCtrl& ctrl) { return *static_cast<Model*>(ctrl.head.native); }

struct CtrlOwner {
    using Native = PyAnimCtrl;
    // The controller is looked for before the arguments are read, so without a model the
    // RuntimeError comes ahead of any complaint about the arguments.
    static constexpr bool kFindFirst = true;
    static PyAnimCtrl* Find(PyObject* self) {
        PyAnimCtrl* ctrl = AsCtrl(self);
        // Null for a controller made by a script and for one whose model SetAnimCtrlModel has
        // cleared.
        if (ctrl->head.native == nullptr) {
            PyErr_SetString(PyExc_RuntimeError, "model has been destroy! ");
            return nullptr;
        }
        return ctrl;
    }
};

// The animation of an argument, or nothing (the error raised) when it resolves to 65535.
bool Resolve(PyAnimCtrl& ctrl, PyObject* argument, uint16_t& out) {
    out = static_cast<uint16_t>(AnimArgument(ModelOf(ctrl), argument, ctrl.kind));
    // AnimArgument has already raised for a missing name or a wrong type, and that more exact
    // error is kept. With no error pending, the argument was an int whose low 16 bits are all set,
    // such as 65535 or -1, and the error is raised here.
    if (out == kCurrent && !PyErr_Occurred())
        PyErr_Format(PyExc_TypeError, "anim [65535] does not exists! model:[%s]", ModelOf(ctrl).GetFilename().c_str());
    return out != kCurrent;
}

PyObject* PlayAnimation(PyAnimCtrl& ctrl, PyObject* anim, float transitTime, int transitType, float startTime, int loop,
                        float rate) {
    uint16_t index = 0;
    if (!Resolve(ctrl, anim, index))
        return nullptr;
    // Kind 1 takes the full call with transition and rate. The other kinds go through
    // PlayAnimationOfType, which receives just the index, kind, start time and loop flag, so
    // transit_time, transit_type and speed_rate have no effect for them.
    const bool played =
        ctrl.kind == 1 ? ModelOf(ctrl).PlayAnimation(index, transitTime, transitType, startTime,
                                                     static_cast<uint32_t>(loop), rate, 1)
                       : ModelOf(ctrl).PlayAnimationOfType(index, ctrl.kind, startTime, static_cast<uint32_t>(loop));
    return PyBool_FromLong(played);
}

PyObject* PlayAnimGroup(PyAnimCtrl& ctrl, PyObject* group, float transitTime, int transitType, float rate,
                        int addType) {
    if (PyString_Check(group)) {
        const char* name = PyString_AsString(group);
        // A non-zero add type is stored in the group itself before the play call, which has no
        // parameter for it. Zero leaves the group's value as it is, and an unknown name is passed
        // on for PlayAnimGroup to answer.
        if (addType != 0) {
            if (AnimGroup* found = ModelOf(ctrl).FindAnimGroup(name))
                found->addAnimType = addType;
        }
        return PyBool_FromLong(ModelOf(ctrl).PlayAnimGroup(name, transitTime, transitType, rate));
    }
    // Anything but a string has to be a list; a tuple is refused with TypeError. The add type is
    // not used on this path.
    if (!PyList_Check(group)) {
        PyErr_SetString(PyExc_TypeError, "a string or list is required!");
        return nullptr;
    }
    std::vector<AnimGroupMember> entries;
    // Hands this controller's Resolve to the shared reader, so animations in the list follow the
    // same rules, kind and errors as a single argument.
    const auto resolve = [&ctrl](PyObject* argument, uint16_t& out) { return Resolve(ctrl, argument, out); };
    // On failure nothing has been played yet, because the whole list is read before the model is
    // called.
    if (!ReadGroupEntries(ModelOf(ctrl), group, 5, resolve, entries))
        return nullptr;
    return PyBool_FromLong(
        ModelOf(ctrl).PlayAnimGroupEntries(entries.data(), entries.size(), transitTime, transitType, rate));
}

bool PlayAnimSeq(PyAnimCtrl& ctrl, const char* name) { return ModelOf(ctrl).PlayAnimSeq(name); }
bool PlayAnimSegment(PyAnimCtrl& ctrl, const char* name) { return ModelOf(ctrl).PlayAnimSegment(name); }
void StopAnimation(PyAnimCtrl& ctrl) { ModelOf(ctrl).StopAnimation(kCurrent, ctrl.kind); }

// The queries of one animation: nothing (the error raised) for one that does not resolve.
template <typename Result, Result (Model::*Query)(uint16_t, int32_t)>
PyObject* AnimQuery(PyAnimCtrl& ctrl, PyObject* anim) {
    uint16_t index = 0;
    if (!Resolve(ctrl, anim, index))
        return nullptr;
    // Query is fixed at compile time, so one body serves the time, rate, length, loop, playing and
    // at-end queries. The result type then picks a Python bool or a Python float.
    const Result result = (ModelOf(ctrl).*Query)(index, ctrl.kind);
    if constexpr (std::is_same_v<Result, bool>)
        return PyBool_FromLong(result);
    else
        return PyFloat_FromDouble(result);
}

// The time comes before the animation, matching the "fO" format and the order scripts write. An
// animation that does not resolve leaves the model untouched.
PyObject* SetAnimTime(PyAnimCtrl& ctrl, float time, PyObject* anim) {
    uint16_t index = 0;
    if (!Resolve(ctrl, anim, index))
        return nullptr;
    ModelOf(ctrl).SetAnimTime(time, index, ctrl.kind);
    Py_RETURN_NONE;
}

PyObject* SetAnimRate(PyAnimCtrl& ctrl, float rate, PyObject* anim) {
    uint16_t index = 0;
    if (!Resolve(ctrl, anim, index))
        return nullptr;
    ModelOf(ctrl).SetAnimRate(rate, index, ctrl.kind);
    Py_RETURN_NONE;
}

long GetAnimIndexByName(PyAnimCtrl& ctrl, PyObject* name) {
    const unsigned index = AnimArgument(ModelOf(ctrl), name, ctrl.kind);
    // A missing name is an ordinary answer here, so the TypeError AnimArgument raised is dropped
    // and 65535 goes back. Left pending, the error would surface later in unrelated interpreter
    // code. An int argument comes back as its low 16 bits.
    PyErr_Clear();
    return index;
}

PyObject* GetAnimName(PyAnimCtrl& ctrl, int index) {
    // The index is cut to 16 bits first, so 65537 asks for animation 1. The kind plays no part in
    // this lookup.
    const char* name = ModelOf(ctrl).GetAnimName(static_cast<uint16_t>(index));
    if (name == nullptr)
        Py_RETURN_NONE;
    return PyString_FromString(name);
}

long GetAnimCount(PyAnimCtrl& ctrl) { return ModelOf(ctrl).GetAnimCount(ctrl.kind); }
double GetAnimTime(PyAnimCtrl& ctrl) { return ModelOf(ctrl).GetAnimTime(kCurrent, ctrl.kind); }
double GetAnimRate(PyAnimCtrl& ctrl) { return ModelOf(ctrl).GetAnimRate(kCurrent, ctrl.kind); }
double GetAnimLength(PyAnimCtrl& ctrl) { return ModelOf(ctrl).GetAnimLength(kCurrent, ctrl.kind); }
bool GetIsPlaying(PyAnimCtrl& ctrl) { return ModelOf(ctrl).IsPlaying(kCurrent, ctrl.kind); }
bool GetIsAnimAtEnd(PyAnimCtrl& ctrl) { return ModelOf(ctrl).IsAnimAtEnd(kCurrent, ctrl.kind); }
long GetCurAnim(PyAnimCtrl& ctrl) { return ModelOf(ctrl).GetCurAnimIndex(ctrl.kind); }
bool GetAnimLoop(PyAnimCtrl& ctrl) { return ModelOf(ctrl).GetAnimDefaultLoop(kCurrent, ctrl.kind); }

bool SetAnimTimeProperty(PyAnimCtrl& ctrl, PyObject* value) {
    const double time = PyFloat_AsDouble(value);
    // PyFloat_AsDouble returns -1.0 on failure, but -1.0 is also a value a script may assign, so
    // only the pending error tells the two apart.
    if (time == -1.0 && PyErr_Occurred())
        return false;
    ModelOf(ctrl).SetAnimTime(static_cast<float>(time), kCurrent, ctrl.kind);
    return true;
}

bool SetAnimRateProperty(PyAnimCtrl& ctrl, PyObject* value) {
    const double rate = PyFloat_AsDouble(value);
    if (rate == -1.0 && PyErr_Occurred())
        return false;
    ModelOf(ctrl).SetAnimRate(static_cast<float>(rate), kCurrent, ctrl.kind);
    return true;
}

// Only the object False turns looping off.
bool SetAnimLoop(PyAnimCtrl& ctrl, PyObject* value) {
    // The comparison is by identity, not truth: 0 and None turn looping on as well.
    ModelOf(ctrl).SetAnimLoop(value != Py_False, kCurrent, ctrl.kind);
    return true;
}

// Each format string has to match the native function's parameters, and the defaults fill the ones
// after the bar in order. For play_animation, "O|fifif" needs one object and then defaults to
// -1.0, 16, 0.0, 2 and 1.0; the 16 and 2 are TRANSIT_TYPE_DEFAULT and PLAY_FLAG_DEF_LOOP from
// AddAnimCtrlType.
PyMethodDef g_methods[] = {
    TargetFunction<"play_animation", "O|fifif", CtrlOwner, &PlayAnimation, Real(-1.0f), 16, Real(0.0f), 2, Real(1.0f)>(
        "play_animation(anim, transit_time=-1.0, transit_type=TRANSIT_TYPE_DEFAULT, init_time=0, "
        "loop=PLAY_FLAG_DEF_LOOP, speed_rate=1.0) -> bool"),
    TargetFunction<"play_anim_group", "O|fifi", CtrlOwner, &PlayAnimGroup, Real(-1.0f), 16, Real(1.0f), 0>(
        "play_anim_group(group, transit_time=-1.0, transit_type=TRANSIT_TYPE_DEFAULT, speed_rate=1.0, "
        "add_anim_type=0): a group of the file by name, or a list of (anim, priority, weight, init_time, sync_to)."),
    TargetFunction<"play_anim_seq", "s", CtrlOwner, &PlayAnimSeq>("play_anim_seq(anim_seq) -> bool"),
    TargetFunction<"play_anim_segment", "s", CtrlOwner, &PlayAnimSegment>("play_anim_segment(segment_name) -> bool"),
    UnparsedTargetFunction<"stop_animation", CtrlOwner, &StopAnimation>("stop_animation()"),
    TargetFunction<"get_anim_time", "O", CtrlOwner, &AnimQuery<float, &Model::GetAnimTime>>(
        "get_anim_time(anim): milliseconds."),
    TargetFunction<"set_anim_time", "fO", CtrlOwner, &SetAnimTime>("set_anim_time(time, anim)"),
    TargetFunction<"get_anim_loop", "O", CtrlOwner, &AnimQuery<bool, &Model::GetAnimDefaultLoop>>(
        "get_anim_loop(anim) -> bool"),
    TargetFunction<"get_anim_rate", "O", CtrlOwner, &AnimQuery<float, &Model::GetAnimRate>>(
        "get_anim_rate(anim) -> float"),
    TargetFunction<"set_anim_rate", "fO", CtrlOwner, &SetAnimRate>("set_anim_rate(rate, anim)"),
    TargetFunction<"get_anim_length", "O", CtrlOwner, &AnimQuery<float, &Model::GetAnimLength>>(
        "get_anim_length(anim): milliseconds."),
    TargetFunction<"get_playing", "O", CtrlOwner, &AnimQuery<bool, &Model::IsPlaying>>("get_playing(anim) -> bool"),
    TargetFunction<"get_anim_at_end", "O", CtrlOwner, &AnimQuery<bool, &Model::IsAnimAtEnd>>(
        "get_anim_at_end(anim) -> bool"),
    TargetFunction<"get_anim_index_by_name", "O", CtrlOwner, &GetAnimIndexByName>(
        "get_anim_index_by_name(anim_name): the index, 65535 for none."),
    TargetFunction<"get_anim_name", "i", CtrlOwner, &GetAnimName>("get_anim_name(anim_index): the name, None."),
    kEndOfTable,
};

// Only anim_time, anim_rate and anim_loop are given a setter. Where a method has the same name as
// part of a property, the method asks about a given animation and the property about the current
// one.
PyGetSetDef g_properties[] = {
    TargetProperty<"anim_count", CtrlOwner, &GetAnimCount>("anim_count (int): the animations of the kind."),
    TargetProperty<"anim_time", CtrlOwner, &GetAnimTime, &SetAnimTimeProperty>(
        "anim_time (float): the current animation's time in milliseconds."),
    TargetProperty<"anim_rate", CtrlOwner, &GetAnimRate, &SetAnimRateProperty>("anim_rate (float): 1.0 normal."),
    TargetProperty<"anim_length", CtrlOwner, &GetAnimLength>("anim_length (float): milliseconds."),
    TargetProperty<"is_playing", CtrlOwner, &GetIsPlaying>("is_playing (bool)"),
    TargetProperty<"is_anim_at_end", CtrlOwner, &GetIsAnimAtEnd>("is_anim_at_end (bool)"),
    TargetProperty<"cur_anim", CtrlOwner, &GetCurAnim>("cur_anim (int): the current animation, 65535 for none."),
    TargetProperty<"anim_loop", CtrlOwner, &GetAnimLoop, &SetAnimLoop>(
        "anim_loop (bool): only False turns looping off."),
    kEndOfProperties,
};

PyObject* RepresentAnimCtrl(PyObject*) { return PyString_FromString("anim_ctrl"); }

// Made by a script: no model, kind 0.
int InitAnimCtrl(PyObject*, PyObject*, PyObject*) { return 0; }

// Forgets the model without deleting it, as the controller only borrows it.
void ReleaseAnimCtrl(PyObject* self) { AsCtrl(self)->head.native = nullptr; }

PyObject* GetAnimCtrl(Model& model, int kind, PyObject* self) {
    // Kinds count from 1 while the slots count from 0: kind 4 reads slot 3, and 0 or 5 raises
    // before the array is touched.
    if (kind < 1 || kind > kControllers) {
        PyErr_SetString(PyExc_AttributeError, "AnimType error");
        return nullptr;
    }
    PyObject* controller = reinterpret_cast<PyModel*>(self)->controllers[kind - 1];
    // The wrapper keeps its own reference in the slot, so the caller needs a new one; without it,
    // the script dropping its result would free a controller the wrapper still holds.
    Py_INCREF(controller);
    return controller;
}

PyObject* GetAnimCtrlRow(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    int kind = 0;
    // The model is tested first, so the arguments are not parsed when there is none.
    if (model == nullptr || !PyArg_ParseTuple(args, "i", &kind))
        return nullptr;
    return GetAnimCtrl(*model, kind, self);
}

// Joined into world.model's method table by way of ModelAnimCtrlMethods. The null entry marks the
// end for whoever walks the rows.
const PyMethodDef g_modelRows[] = {
    {"get_anim_ctrl", GetAnimCtrlRow, METH_VARARGS,
     "get_anim_ctrl(anim_type): the world.anim_ctrl of ANIM_TYPE_SKELETAL, ANIM_TYPE_MORPH, 3 or ANIM_TYPE_TRACK."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace
}  // namespace anim_ctrl_script

bool AddAnimCtrlType(PyObject* module) {
    // The constants below are added only once the type is in the module; a failure in either step
    // makes the whole call answer false.
    if (!python::bind::AddEngineType(
            module, anim_ctrl_script::g_animCtrlType,
            {.name = "anim_ctrl",
             .qualifiedName = "world.anim_ctrl",
             .doc = "animation controller; it need not be instantiated: every world.model creates four anim_ctrl "
                    "instances automatically.",
             .basicSize = sizeof(anim_ctrl_script::PyAnimCtrl),
             .methods = anim_ctrl_script::g_methods,
             .properties = anim_ctrl_script::g_properties,
             .repr = anim_ctrl_script::RepresentAnimCtrl,
             .init = anim_ctrl_script::InitAnimCtrl,
             .dealloc = python::bind::EngineDealloc<anim_ctrl_script::ReleaseAnimCtrl>}))
        return false;
    // The LOOP_FLAG and PLAY_FLAG names share the values 0, 1 and 2. Changing the default values 2
    // or 16 means changing the defaults in g_methods too, where they are written as plain numbers.
    constexpr python::bind::IntConstant kConstants[] = {
        {"LOOP_FLAG_NO_LOOP", 0},  {"LOOP_FLAG_LOOP", 1},     {"LOOP_FLAG_DEFAULT", 2},  {"PLAY_FLAG_NO_LOOP", 0},
        {"PLAY_FLAG_LOOP", 1},     {"PLAY_FLAG_DEF_LOOP", 2}, {"TRANSIT_TYPE_NONE", 0},  {"TRANSIT_TYPE_IMM", 1},
        {"TRANSIT_TYPE_DELAY", 2}, {"TRANSIT_TYPE_CROSS", 3}, {"TRANSIT_TYPE_MORPH", 4}, {"TRANSIT_TYPE_DEFAULT", 16},
    };
    return python::bind::AddIntConstants(module, kConstants);
}

PyObject* NewAnimCtrl(Model* model, int kind) {
    // PyType_Ready sets this flag. Without the test, an instance could be made from a type that is
    // still blank.
    if ((anim_ctrl_script::g_animCtrlType.tp_flags & Py_TPFLAGS_READY) == 0) {
        PyErr_SetString(PyExc_RuntimeError, "world.anim_ctrl is not made");
        return nullptr;
    }
    PyObject* made = python::bind::NewEngineInstance(anim_ctrl_script::g_animCtrlType, model, nullptr);
    // Set only on success; a null result goes back to the caller with the error already raised.
    if (made != nullptr)
        anim_ctrl_script::AsCtrl(made)->kind = kind;
    return made;
}

// Casts without a type check, so the object must be a controller. A null model makes later methods
// and properties raise in CtrlOwner::Find.
void SetAnimCtrlModel(PyObject* controller, Model* model) { anim_ctrl_script::AsCtrl(controller)->head.native = model; }

unsigned AnimArgument(Model& model, PyObject* argument, int kind) {
    // Takes the low 16 bits without a range check: 65539 becomes 3 and -1 becomes 65535. A bool is
    // an int to Python 2, so True means animation 1.
    if (PyInt_Check(argument) || PyLong_Check(argument))
        return static_cast<uint16_t>(PyInt_AsUnsignedLongMask(argument));
    if (PyString_Check(argument)) {
        const char* name = PyString_AsString(argument);
        const int32_t index = model.GetAnimIndex(name, kind);
        // Zero is a valid index; only a negative answer means the model has no such name for this
        // kind.
        if (index >= 0)
            return static_cast<uint16_t>(index);
        PyErr_Format(PyExc_TypeError, "anim [%s] does not exists! model:[%s]", name, model.GetFilename().c_str());
        return anim_ctrl_script::kCurrent;
    }
    PyErr_SetString(PyExc_TypeError, "an int or string is required!");
    return anim_ctrl_script::kCurrent;
}

// Points at a static table, so the caller neither frees it nor needs to copy it to keep it valid.
const PyMethodDef* ModelAnimCtrlMethods() { return anim_ctrl_script::g_modelRows; }

}  // namespace zubo::world
