// world.model: one model's socket following another model's socket in the same scene.
#include <Python.h>

#include <cstdint>

#include "engine/python/bind/parsed_call.h"
#include "engine/world/python/model_arguments.h"
#include "engine/world/python/py_model.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::world {
namespace model_tracking {
namespace {

using python::bind::kEndOfTable;
using python::bind::TargetFunction;
using python::bind::UnparsedTargetFunction;

// Null covers both a model that is in no space and one whose node belongs to something other than
// a Scene, since the dynamic_cast fails there.
Scene* SceneOf(Model& model) {
    ISpaceNode* node = model.GetSpaceNode();
    return node != nullptr ? dynamic_cast<Scene*>(node->GetScene()) : nullptr;
}

// One axis's (minimum, maximum); absent or None leaves the full turn. False with the error raised.
bool Constraint(PyObject* value, float& minimum, float& maximum) {
    // Returning before anything is written keeps whatever limits the caller had put into minimum
    // and maximum.
    if (value == nullptr || value == Py_None)
        return true;
    // PyTuple_GET_ITEM does no checking of its own, so type and size are settled here first. A
    // list of two numbers is refused too.
    if (!PyTuple_Check(value) || PyTuple_GET_SIZE(value) != 2) {
        PyErr_SetString(PyExc_TypeError, "constraint should be a tuple with size 2!");
        return false;
    }
    const double low = PyFloat_AsDouble(PyTuple_GET_ITEM(value, 0));
    // -1.0 radian is a legal limit, so it counts as a failure only with an error pending.
    if (low == -1.0 && PyErr_Occurred())
        return false;
    const double high = PyFloat_AsDouble(PyTuple_GET_ITEM(value, 1));
    if (high == -1.0 && PyErr_Occurred())
        return false;
    // Both limits are written only once both have converted, so a bad second number does not leave
    // half a pair behind.
    minimum = static_cast<float>(low);
    maximum = static_cast<float>(high);
    return true;
}

PyObject* TrackModel(Model& model, PyObject* otherObject, PyObject* otherSocketArgument, PyObject* mySocketArgument,
                     PyObject* x, PyObject* y, PyObject* z) {
    // The type is checked before GuardedModel sees the object, so an object of another type gets a
    // message naming the parameter.
    if (!IsModelScript(otherObject)) {
        PyErr_SetString(PyExc_TypeError, "invalid parameter for other_model");
        return nullptr;
    }
    Model* other = GuardedModel(otherObject);
    if (other == nullptr)
        return nullptr;
    Scene* scene = SceneOf(model);
    // The null test comes first because two models outside a scene would both give null and pass
    // the comparison as equal.
    if (scene == nullptr || SceneOf(*other) != scene) {
        PyErr_SetString(PyExc_RuntimeError, "models are not in the same scene!");
        return nullptr;
    }
    // The socket is looked up on the other model, because an index means something only for the
    // model it was resolved against.
    const int32_t otherSocket = ResolveSocketArg(*other, otherSocketArgument);
    if (otherSocket < 0) {
        PyErr_SetString(PyExc_TypeError, "invalid parameter, other_model_socket not found!");
        return nullptr;
    }
    // Without a my_socket argument the index is -1, which makes the model itself the follower.
    const int32_t mySocket = mySocketArgument != nullptr ? ResolveSocketArg(model, mySocketArgument) : -1;
    // Start from the full turn and let each given pair narrow its own axis. With
    // x_constraint=(-0.5, 0.5) alone, x runs from -0.5 to 0.5 while y and z keep the full range.
    Vector3 minimum = Scene::kFullTurnMinimum;
    Vector3 maximum = Scene::kFullTurnMaximum;
    if (!Constraint(x, minimum.x, maximum.x) || !Constraint(y, minimum.y, maximum.y) ||
        !Constraint(z, minimum.z, maximum.z))
        return nullptr;
    return PyBool_FromLong(scene->BindObject(&model, mySocket, other, otherSocket, minimum, maximum));
}

// Unbinding needs just the following model. Outside a scene there is nothing to undo, and the call
// does nothing.
void StopTracking(Model& model) {
    if (Scene* scene = SceneOf(model))
        scene->UnbindObject(&model);
}

// The four arguments after the bar default to null pointers, which TrackModel and Constraint read
// as "not given".
PyMethodDef g_methods[] = {
    TargetFunction<"track_model", "OO|OOOO", ModelOwner, &TrackModel, nullptr, nullptr, nullptr, nullptr>(
        "track_model(other_model, other_model_socket, my_socket=None, x_constraint=None, y_constraint=None, "
        "z_constraint=None) -> bool: my socket (the model itself without one) follows the other model's socket "
        "every frame, each rotation angle held to its (min, max) in radians."),
    UnparsedTargetFunction<"stop_tracking", ModelOwner, &StopTracking>("stop_tracking(): the model follows no more."),
    kEndOfTable,
};

}  // namespace
}  // namespace model_tracking

const PyMethodDef* ModelTrackingMethods() { return model_tracking::g_methods; }

}  // namespace zubo::world
