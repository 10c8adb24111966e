/*
 * Supplies the script methods of space objects as a table that ties a name and an argument format
 * to a handler and an owner class. The owner's Find turns the wrapper into a SpaceNode or an
 * ISpaceObject, so a handler works on a live reference, and node methods fail early on an object
 * without a node. Handlers given Python objects check them before they change the node, and answer
 * null with the error set when one is wrong. Methods that have to work without a node, such as
 * set_parent and destroy, take the object instead.
 */
#include <Python.h>

#include "engine/math3d/vector3.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/world/python/py_space_object.h"
#include "engine/world/python/script_vector.h"
#include "engine/world/python/space_object_kinds.h"
#include "engine/world/python/space_object_owners.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/i_attribute.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {
namespace space_object_methods {
namespace {

using python::bind::kEndOfTable;
using python::bind::RaiseOnMismatch;
using python::bind::Real;
using python::bind::TargetFunction;
using python::bind::TargetFunctionRaising;
using Node = SpaceNodeMethodOwner;
using Object = SpaceObjectMethodOwner;

constexpr const char* kVectorRequired = "a math3d.vector is required!";
// An array because RaiseOnMismatch takes it as a template argument, where a pointer to a string
// literal is not allowed.
constexpr char kFrameSkippingParse[] = "invalid parameters, must be string type!!!";

// The kinds a parent or a child lookup makes a wrapper for when the object has none.
constexpr uint32_t kParentKinds = kModelObject | kEffectObject;
constexpr uint32_t kChildKinds = kLightObject | kModelObject | kEffectObject;

// False with the type error raised for anything but a math3d.vector.
bool ReadVector(PyObject* object, Vector3& out, const char* error = kVectorRequired) {
    if (!IsScriptVector(object)) {
        PyErr_SetString(PyExc_TypeError, error);
        return false;
    }
    out = ScriptVectorValue(object);
    return true;
}

// A zero vector gives no direction to turn about. The length is not changed here: (0, 0, 2) is
// passed on as it is.
bool ReadNonZeroAxis(PyObject* object, Vector3& out) {
    if (!ReadVector(object, out))
        return false;
    if (out.IsZero()) {
        PyErr_SetString(PyExc_TypeError, "axis must be a non-zero vector!");
        return false;
    }
    return true;
}

// The vectors are read left to right and reading stops at the first wrong one, so one error is set
// and the node keeps its placement.
PyObject* SetPlacement(SpaceNode& node, PyObject* position, PyObject* forward, PyObject* up) {
    Vector3 at;
    Vector3 ahead;
    Vector3 above;
    if (!ReadVector(position, at) || !ReadVector(forward, ahead) || !ReadVector(up, above))
        return nullptr;
    // The position may be zero; the other two are directions and may not.
    if (ahead.IsZero() || above.IsZero()) {
        PyErr_SetString(PyExc_TypeError, "forward or up must be a non-zero vector!");
        return nullptr;
    }
    node.SetPlacement(at, ahead, above);
    Py_RETURN_NONE;
}

PyObject* Slide(SpaceNode& node, PyObject* offset) {
    Vector3 delta;
    if (!ReadVector(offset, delta))
        return nullptr;
    node.Slide(delta);
    Py_RETURN_NONE;
}

// Free functions with the node as first parameter, the shape the table's handlers have.
void RotateX(SpaceNode& node, float angle) { node.RotateX(angle); }
void RotateY(SpaceNode& node, float angle) { node.RotateY(angle); }
void RotateZ(SpaceNode& node, float angle) { node.RotateZ(angle); }

PyObject* RotateAxis(SpaceNode& node, PyObject* axisObject, float angle) {
    Vector3 axis;
    if (!ReadNonZeroAxis(axisObject, axis))
        return nullptr;
    node.RotateAxis(axis, angle);
    Py_RETURN_NONE;
}

// The line's direction is the axis itself: (pos + axis) - pos in floats loses the axis's digits far
// from the origin, or all of it.
PyObject* RotateAxisInWorld(SpaceNode& node, PyObject* positionObject, PyObject* axisObject, float angle) {
    Vector3 position;
    Vector3 axis;
    // The position may be the world origin, so only the axis has to be non-zero.
    if (!ReadVector(positionObject, position) || !ReadNonZeroAxis(axisObject, axis))
        return nullptr;
    // At x = 16777216 neighbouring floats are 2 apart: adding an axis of (1, 0, 0) and subtracting
    // the position again would give 0, hence position and axis go in separately.
    node.RotateAroundRayInWorld(position, axis, angle);
    Py_RETURN_NONE;
}

// ((key, value), ...) in the table's order.
PyObject* GetAttrList(SpaceNode& node) {
    IAttribute& attributes = node.GetAttributes();
    PyObject* list = PyTuple_New(static_cast<Py_ssize_t>(attributes.GetCount()));
    if (list == nullptr)
        return nullptr;
    IAttributeIter* entry = attributes.CreateIterator();
    Py_ssize_t index = 0;
    // PyTuple_SET_ITEM checks no range, so the loop is bounded by the tuple's size as well as by
    // the iterator.
    for (; !entry->IsEnd() && index < PyTuple_GET_SIZE(list); entry->Next(), ++index) {
        // The "s" format turns a null C string into None.
        PyObject* pair = Py_BuildValue("(ss)", entry->GetName(), entry->GetValue());
        // Slots not filled yet are null, which a tuple's deallocation accepts, so the part-built
        // tuple can be dropped. The iterator has to be released on this way out too.
        if (pair == nullptr) {
            entry->Release();
            Py_DECREF(list);
            return nullptr;
        }
        // The tuple takes over the pair's reference, so the pair is not released here.
        PyTuple_SET_ITEM(list, index, pair);
    }
    entry->Release();
    return list;
}

void SetAttr(SpaceNode& node, const char* key, const char* value) { node.GetAttributes().SetAttribute(key, value); }

PyObject* GetAttr(SpaceNode& node, const char* key) {
    const char* value = node.GetAttributes().GetAttribute(key);
    // Null becomes None while an empty text stays an empty string, so scripts can tell them apart.
    if (value == nullptr)
        Py_RETURN_NONE;
    // Makes a copy, so the result does not change when the attribute is later set or removed.
    return PyString_FromString(value);
}

void RemoveAttr(SpaceNode& node, const char* key) { node.GetAttributes().RemoveAttribute(key); }

void DetachFromTrack(SpaceNode& node) { node.DetachFromTrack(0.0f); }

// Makes the same choice as ReleaseSpaceObject: the node when there is one, else the object, never
// both. The script's wrapper outlives the object; once the hook has cleared it, `valid` reads
// False and other uses raise.
bool Destroy(ISpaceObject& object) {
    if (ISpaceNode* node = object.GetSpaceNode())
        node->Release();
    else
        object.Release();
    return true;
}

// Failure is raised rather than returned as False, so a script that gets a result gets True.
PyObject* RemoveFromParent(SpaceNode& node) {
    if (!node.RemoveFromParent()) {
        PyErr_SetString(PyExc_RuntimeError, "remove from parent failed!");
        return nullptr;
    }
    Py_RETURN_TRUE;
}

PyObject* SetParent(ISpaceObject& object, PyObject* parentObject) {
    // Has to come first: SpaceObjectOf casts without looking at the type and would read any other
    // Python object as a wrapper.
    if (!IsSpaceObjectScript(parentObject)) {
        PyErr_SetString(PyExc_TypeError, "invalid parent which is not a space object");
        return nullptr;
    }
    ISpaceObject* parent = SpaceObjectOf(parentObject);
    // A gone parent is a bad argument and raises TypeError, while a gone self raises RuntimeError
    // from the owner's Find.
    if (parent == nullptr) {
        PyErr_SetString(PyExc_TypeError, "invalid parent which has been destroyed");
        return nullptr;
    }
    ISpaceNode* parentNode = parent->GetSpaceNode();
    if (parentNode == nullptr) {
        // A parent without a node gets one to hang children on. It is released if it cannot be
        // attached; once attached it stays, even when AddChild below fails.
        SpaceNode* made = SpaceNode::Create(nullptr);
        if (made == nullptr || !made->AttachObject(parent)) {
            if (made != nullptr)
                made->Release();
            PyErr_SetString(PyExc_RuntimeError, "Can't create space node for parent");
            return nullptr;
        }
        parentNode = made;
    }
    // The object is handed over, not its node, so this handler never asks whether it has one.
    if (parentNode->AddChild(&object, false) == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "set parent failed!");
        return nullptr;
    }
    Py_RETURN_TRUE;
}

// Looks one level up only. No parent node and a parent node without an object both go on as null.
PyObject* GetParent(SpaceNode& node) {
    ISpaceNode* parent = node.GetParent();
    return WrapSpaceObjectOfKind(parent != nullptr ? parent->GetObject() : nullptr, kParentKinds);
}

// Only the first child is tried, with the count checked so that index 0 exists. If it is of
// another kind, later children are not searched for a match.
PyObject* GetSpaceChild(SpaceNode& node) {
    ISpaceNode* child = node.GetChildCount() > 0 ? node.GetChild(0) : nullptr;
    return WrapSpaceObjectOfKind(child != nullptr ? child->GetObject() : nullptr, kChildKinds);
}

// The script handle of the scene that holds the object's node; only one the scene already has.
PyObject* GetScene(ISpaceObject& object) {
    ISpaceNode* node = object.GetSpaceNode();
    // Each missing link, from the node through the scene to its handle, ends in None without an
    // error; the cast also gives null for a scene that is not a Scene.
    auto* scene = node != nullptr ? dynamic_cast<Scene*>(node->GetScene()) : nullptr;
    auto* handle = scene != nullptr ? static_cast<PyObject*>(scene->GetScriptObject()) : nullptr;
    if (handle == nullptr)
        Py_RETURN_NONE;
    // The handle is borrowed from the scene, so the caller needs a reference of its own.
    Py_INCREF(handle);
    return handle;
}

void NotifyMoved(ISpaceObject& object) { object.NotifyMoved(); }

// The optional starting point: true with `start` null for None or absent; false with the error raised
// for anything but a vector.
bool ReadStartingPoint(PyObject* object, Vector3& value, const Vector3*& start) {
    start = nullptr;
    if (object == nullptr || object == Py_None)
        return true;
    if (!ReadVector(object, value, "Invalid starting_point which is not a math3d.vector!"))
        return false;
    // Points into the caller's own vector, which therefore has to outlive the node call.
    start = &value;
    return true;
}

// None counts as no callback.
PyObject* CallbackOrNull(PyObject* callback) { return callback != Py_None ? callback : nullptr; }

// For move_to(dest, 0.5) the defaults fill in three nulls and 1: no callback, no user data, no
// starting point, facing the movement. At units a millisecond, 0.5 is 500 units a second.
PyObject* MoveTo(SpaceNode& node, PyObject* destinationObject, float speed, PyObject* callback, PyObject* userData,
                 PyObject* startingPoint, unsigned char faceMovement) {
    Vector3 destination;
    if (!ReadVector(destinationObject, destination, "Invalid dest which is not a math3d.vector!"))
        return nullptr;
    Vector3 startValue;
    const Vector3* start = nullptr;
    if (!ReadStartingPoint(startingPoint, startValue, start))
        return nullptr;
    // An explicit None for user_data is passed on as None, whereas one left out is null; only the
    // callback has None turned into null.
    node.MoveTo(destination, speed, CallbackOrNull(callback), start, userData, faceMovement != 0);
    Py_RETURN_NONE;
}

// The Python type of the target picks the move: a string names a model and aims at one of its
// bones or sockets, a vector is a fixed point. The format demands aim_index and aim_type in both
// cases, but the vector branch ignores them, so -1 is accepted there and refused for a model.
PyObject* MoveToAdvanced(SpaceNode& node, PyObject* target, float speed, float horizontalRate, float verticalRate,
                         int aimIndex, int aimType, float acceleration, PyObject* callback, PyObject* userData,
                         PyObject* startingPoint, float proximity, unsigned char faceMovement) {
    Vector3 startValue;
    const Vector3* start = nullptr;
    // Read before the target is looked at, so when both are wrong the error is about the starting
    // point.
    if (!ReadStartingPoint(startingPoint, startValue, start))
        return nullptr;
    // Filled by position in an order other than the arguments': acceleration comes fourth and
    // proximity fifth. The fields are floats next to each other, so a swap would still compile.
    const SpaceNode::HomingParams params{speed,        horizontalRate, verticalRate,
                                         acceleration, proximity,      faceMovement != 0};
    if (PyString_Check(target)) {
        // Only the sign can be judged here, with nothing but the model's name at hand.
        if (aimIndex < 0) {
            PyErr_SetString(PyExc_TypeError, "Invalid bone or socket !");
            return nullptr;
        }
        if (aimType != SpaceNode::kAimAtBone && aimType != SpaceNode::kAimAtSocket) {
            PyErr_SetString(PyExc_TypeError, "Invalid aim_type, must be BIND_TYPE_BONE or BIND_TYPE_SOCKET !");
            return nullptr;
        }
        // The text belongs to the Python string, so this pointer is sure to hold only while the
        // call runs.
        node.MoveToModel(PyString_AS_STRING(target), aimIndex, aimType, params, CallbackOrNull(callback), userData,
                         start);
        Py_RETURN_NONE;
    }
    if (IsScriptVector(target)) {
        node.MoveToPosition(ScriptVectorValue(target), params, CallbackOrNull(callback), userData, start);
        Py_RETURN_NONE;
    }
    // None and unicode strings end here too, since PyString_Check accepts only byte strings.
    PyErr_SetString(PyExc_TypeError, "Invalid target which is not a world.model or string !");
    return nullptr;
}

void StopMoveTo(SpaceNode& node) { node.StopMoveTo(); }

// Goes from the node back to its object; a node without one is passed over without an error.
void Update(SpaceNode& node) {
    if (ISpaceObject* object = node.GetObject())
        object->Update();
}

// True arrives as 1, and any other non-zero byte also counts as on.
void EnableFrameSkipping(SpaceNode& node, unsigned char enable) {
    if (ISpaceObject* object = node.GetObject())
        object->EnableFrameSkipping(enable != 0);
}

// Each format must match its handler's parameters in number, order and type. The values after the
// handler are the defaults for what follows the bar: "|OOOb" has four, null three times and 1, and
// "|fOOOfb" has six, with floats wrapped in Real. enable_frame_skipping alone replaces the text of
// a failed parse with its own.
PyMethodDef g_methods[] = {
    TargetFunction<"set_placement", "OOO", Node, &SetPlacement>(
        "set_placement(pos, forward, up): places the node at pos facing forward with up above it."),
    TargetFunction<"slide", "O", Node, &Slide>("slide(offset): moves the node along its own axes."),
    TargetFunction<"rotate_x", "f", Node, &RotateX>("rotate_x(angle): turns about the local x axis (radians)."),
    TargetFunction<"rotate_y", "f", Node, &RotateY>("rotate_y(angle): turns about the local y axis (radians)."),
    TargetFunction<"rotate_z", "f", Node, &RotateZ>("rotate_z(angle): turns about the local z axis (radians)."),
    TargetFunction<"rotate_axis", "Of", Node, &RotateAxis>(
        "rotate_axis(axis, angle): turns about an axis through the local origin."),
    TargetFunction<"rotate_axis_in_world", "OOf", Node, &RotateAxisInWorld>(
        "rotate_axis_in_world(pos, axis, angle): turns about the world line through pos along axis."),
    TargetFunction<"get_attr_list", "", Node, &GetAttrList>(
        "get_attr_list(): ((key, value), ...) of the node's text attributes."),
    TargetFunction<"set_attr", "ss", Node, &SetAttr>("set_attr(key, value): stores a text attribute."),
    TargetFunction<"get_attr", "s", Node, &GetAttr>("get_attr(key): the attribute's text, None when absent."),
    TargetFunction<"remove_attr", "s", Node, &RemoveAttr>("remove_attr(key): removes a text attribute."),
    TargetFunction<"detach_from_track", "", Node, &DetachFromTrack>("detach_from_track(): leaves the track at once."),
    TargetFunction<"destroy", "", Object, &Destroy>("destroy(): destroys the object (with its node); True."),
    TargetFunction<"remove_from_parent", "", Node, &RemoveFromParent>(
        "remove_from_parent(): takes the node out of its parent; True."),
    TargetFunction<"set_parent", "O", Object, &SetParent>(
        "set_parent(parent): hangs the object under a space object, which gets a node if it has none; True."),
    TargetFunction<"get_parent", "", Node, &GetParent>(
        "get_parent(): the model or effect on the parent node, or None."),
    TargetFunction<"get_space_child", "", Node, &GetSpaceChild>(
        "get_space_child(): the light, model or effect on the first child node, or None."),
    TargetFunction<"get_scene", "", Object, &GetScene>("get_scene(): the world.scene holding the object, or None."),
    TargetFunction<"notify_moved", "", Object, &NotifyMoved>(
        "notify_moved(): the object refreshes its matrices at once."),
    TargetFunction<"move_to", "Of|OOOb", Node, &MoveTo, nullptr, nullptr, nullptr, 1>(
        "move_to(dest, speed, callback=None, user_data=None, starting_point=None, face_dir=True): moves to dest "
        "at speed units a millisecond; callback(object, user_data) runs on arrival."),
    TargetFunction<"move_to_advanced", "Offfii|fOOOfb", Node, &MoveToAdvanced, Real(0.0f), nullptr, nullptr, nullptr,
                   Real(5.0f), 1>(
        "move_to_advanced(target, speed, cur_x, cur_y, aim_index, aim_type, acceleration=0, "
        "callback=None, user_data=None, starting_point=None, proximity=5.0, face_dir=True): a bent "
        "move towards a point or a bone or socket of the named model."),
    TargetFunction<"stop_move_to", "", Node, &StopMoveTo>("stop_move_to(): ends the move without calling back."),
    TargetFunction<"update", "", Node, &Update>("update(): updates the object on the node now."),
    TargetFunctionRaising<"enable_frame_skipping", "|b", Node, &EnableFrameSkipping,
                          RaiseOnMismatch<&PyExc_TypeError, kFrameSkippingParse>, 1>(
        "enable_frame_skipping(enable=True): whether the object may skip frames of its update."),
    kEndOfTable,
};

}  // namespace
}  // namespace space_object_methods

// Python's method descriptors point at these entries instead of copying them, so the table is
// static and must not be moved or freed while the type lives.
PyMethodDef* SpaceObjectMethods() { return space_object_methods::g_methods; }

}  // namespace zubo::world
