// world.model: removing and hiding meshes, and sub-mesh hit masks.
#include <Python.h>

#include "engine/world/model_objects/model_object.h"
#include "engine/world/python/py_model.h"

namespace zubo::world {
namespace {

// Like the other three functions here, this tests the model before it parses the arguments. A null
// return must leave a Python error pending, so it counts on GuardedModel to have raised one.
PyObject* RemoveMesh(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    const char* file = nullptr;
    // The parser leaves an omitted optional argument untouched, so remove_mesh("a.gim") runs with
    // keepOne still Py_True and asks the model to keep its last mesh.
    PyObject* keepOne = Py_True;
    if (model == nullptr || !PyArg_ParseTuple(args, "s|O", &file, &keepOne))
        return nullptr;
    return PyBool_FromLong(model->RemoveMesh(file, PyObject_IsTrue(keepOne) == 1));
}

PyObject* SetMeshVisible(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    const char* file = nullptr;
    PyObject* visible = nullptr;
    if (model == nullptr || !PyArg_ParseTuple(args, "sO", &file, &visible))
        return nullptr;
    return PyBool_FromLong(model->SetMeshVisible(file, PyObject_IsTrue(visible) == 1));
}

PyObject* SetSubMeshVisible(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    PyObject* subMesh = nullptr;
    PyObject* visible = nullptr;
    if (model == nullptr || !PyArg_ParseTuple(args, "OO", &subMesh, &visible))
        return nullptr;
    // Turns the script's index or name into a number. A negative result ends the call with a null
    // return, so the error has to be set by then.
    const int32_t index = SubMeshArgument(*model, subMesh);
    if (index < 0)
        return nullptr;
    model->SetSubMeshVisible(index, PyObject_IsTrue(visible) == 1);
    Py_RETURN_NONE;
}

PyObject* SetSubMeshHitMask(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    PyObject* subMesh = nullptr;
    int mask = 0;
    if (model == nullptr || !PyArg_ParseTuple(args, "Oi", &subMesh, &mask))
        return nullptr;
    const int32_t index = SubMeshArgument(*model, subMesh);
    if (index < 0)
        return nullptr;
    // The mask is parsed as an int and stored in 16 bits, so higher bits are dropped: 0x10002
    // arrives as 2.
    model->SetSubMeshHitMask(index, static_cast<uint16_t>(mask));
    Py_RETURN_NONE;
}

const PyMethodDef kModelPartMethods[] = {
    {"remove_mesh", RemoveMesh, METH_VARARGS,
     "remove_mesh(gim_file, keep_one=True): takes the mesh file out; keep_one refuses to remove the last."},
    {"set_mesh_visible", SetMeshVisible, METH_VARARGS, "set_mesh_visible(gim_file, visible): every sub-mesh of it."},
    {"set_submesh_visible", SetSubMeshVisible, METH_VARARGS, "set_submesh_visible(submesh, visible): index or name."},
    {"set_submesh_hitmask", SetSubMeshHitMask, METH_VARARGS,
     "set_submesh_hitmask(submesh, mask): HIT_DEFAULT, HIT_SKIP or HIT_ENFORCE."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

// The table has static storage, so the pointer stays valid after the call. No length goes with it;
// the null row marks the end.
const PyMethodDef* ModelPartMethods() { return kModelPartMethods; }

}  // namespace zubo::world
