// world.model: changing a mesh, the segments' mesh resources, single triangles, the script's own
// bounding box and the normal-update switch.
#include <Python.h>

#include <cmath>

#include "engine/python/bind/parsed_call.h"
#include "engine/python/binding/script_vector2.h"
#include "engine/python/shared_object_type.h"
#include "engine/world/python/py_model.h"
#include "engine/world/python/script_vector.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model_objects/model_object.h"

namespace zubo::world {
namespace model_geometry {
namespace {

using python::bind::kEndOfTable;
using python::bind::TargetFunction;
using python::bind::UnparsedTargetFunction;

// The text ChangeMesh raises when the old mesh name is not a Python string.
constexpr const char* kPathRequired = "a path is required!";
// Shared by VectorOrError and TripleOrError, so scripts see the same text whether one vector or
// one of three could not be made.
constexpr const char* kVectorNewError = "vector new error";

// Returns nullptr so that a handler can raise and leave in one statement; a null PyObject* tells
// the interpreter that an exception is set. TriangleArguments returns bool and drops this result.
PyObject* RaiseTypeError(const char* text) {
    PyErr_SetString(PyExc_TypeError, text);
    return nullptr;
}

PyObject* RaiseValueError(const char* text) {
    PyErr_SetString(PyExc_ValueError, text);
    return nullptr;
}

// The new mesh of change_mesh is checked before the old one goes, so a refused one loses nothing.
PyObject* ChangeMesh(Model& model, PyObject* oldName, PyObject* source) {
    // The check has to precede PyString_AsString below, which needs a string object. None and
    // unicode objects are refused here as well.
    if (!PyString_Check(oldName))
        return RaiseTypeError(kPathRequired);
    if (!IsMeshSource(source))
        return RaiseTypeError(kMeshSourceRequired);
    // Only the add decides the returned bool; whether a mesh of the old name was there to remove
    // is not reported.
    model.RemoveMesh(PyString_AsString(oldName), false);
    return PyBool_FromLong(AddMeshSource(model, source));
}

PyObject* GetResObject(Model& model, unsigned int segment) {
    // With the default segment 0, a model without segments raises here too. A Python -1 read by
    // the "I" format becomes 4294967295 and fails the same test, so the signed cast below only
    // sees an index within the count.
    if (segment >= model.GetSegmentCount())
        return RaiseValueError("segment index out of range!");
    MeshData* data = model.GetResObject(static_cast<int32_t>(segment));
    // The wrapper takes over the reference raised here.
    data->AddRef();
    return python::NewSharedObject(data);
}

// The sub-mesh argument and a triangle inside it; false with the error raised.
bool TriangleArguments(Model& model, PyObject* subMesh, int triangle, int32_t& index) {
    index = SubMeshArgument(model, subMesh);
    // Nothing is raised on this path: SubMeshArgument is relied on to have set the exception along
    // with its negative index.
    if (index < 0)
        return false;
    // Scratch space: GetTrianglePos is called here for its bool, which serves as the range test,
    // and the positions are dropped. GetTrianglePos below fetches them again for its result.
    Vector3 corners[3];
    // The sign is tested before the cast, because -1 would turn into 4294967295 as a uint32_t.
    if (triangle < 0 || !model.GetTrianglePos(index, static_cast<uint32_t>(triangle), corners)) {
        RaiseValueError("triangle index out of range!");
        return false;
    }
    return true;
}

// Whatever exception the failed allocation left is cleared and replaced by a TypeError with the
// shared text. Returns a new reference on success.
PyObject* VectorOrError(const Vector3& value) {
    PyObject* vector = NewScriptVector(value);
    if (vector == nullptr) {
        PyErr_Clear();
        return RaiseTypeError(kVectorNewError);
    }
    return vector;
}

// The corners' normals averaged: the face's own normal for a flat triangle.
PyObject* GetTriangleNormal(Model& model, PyObject* subMesh, int triangle) {
    int32_t index = -1;
    if (!TriangleArguments(model, subMesh, triangle, index))
        return nullptr;
    Vector3 normals[3];
    model.GetTriangleNormal(index, static_cast<uint32_t>(triangle), normals);
    // Scaling the sum to length 1 makes a division by three needless. Normals (0,0,1), (0,0,1) and
    // (0,1,0) add up to (0,1,2) of length about 2.236, which gives about (0, 0.447, 0.894).
    Vector3 sum = normals[0] + normals[1] + normals[2];
    const float length = sum.Length();
    // Normals that cancel out leave a zero sum; it is returned as the zero vector instead of being
    // divided by zero.
    if (length > 0.0f)
        sum = sum * (1.0f / length);
    return VectorOrError(sum);
}

PyObject* GetTriangleColor(Model& model, PyObject* subMesh, int triangle) {
    int32_t index = -1;
    if (!TriangleArguments(model, subMesh, triangle, index))
        return nullptr;
    uint32_t colour = 0;
    model.GetTriangleColor(index, static_cast<uint32_t>(triangle), colour);
    // The mask drops the top byte, so 0xFF336699 comes back as 0x336699, or 3368601, and the
    // result stays between 0 and 16777215.
    return PyInt_FromLong(static_cast<long>(colour & 0xFFFFFFu));
}

// Three new objects in a tuple, or the vector error when one cannot be made.
PyObject* TripleOrError(PyObject* items[3]) {
    // PyTuple_Pack takes its own references to the items, so the ones held here are released below
    // whether or not the tuple was made.
    PyObject* triple = items[0] != nullptr && items[1] != nullptr && items[2] != nullptr
                           ? PyTuple_Pack(3, items[0], items[1], items[2])
                           : nullptr;
    // Py_XDECREF because an item may be null: if the second vector fails, the first and third are
    // still released.
    for (int c = 0; c < 3; ++c)
        Py_XDECREF(items[c]);
    if (triple == nullptr) {
        PyErr_Clear();
        return RaiseTypeError(kVectorNewError);
    }
    return triple;
}

// The sub-mesh and triangle are checked before the channel, so a bad index raises even when the
// channel would have given None.
PyObject* GetTriangleUv(Model& model, PyObject* subMesh, int triangle, int channel) {
    int32_t index = -1;
    if (!TriangleArguments(model, subMesh, triangle, index))
        return nullptr;
    // The model keeps the first UV channel.
    float uvs[6] = {};
    // A channel other than 0 short-circuits the fetch. Both cases are an ordinary None for the
    // script, not an exception.
    if (channel != 0 || !model.GetTriangleUv(index, static_cast<uint32_t>(triangle), uvs))
        Py_RETURN_NONE;
    // The six floats are u, v pairs in corner order: corner 1 reads uvs[2] and uvs[3]. A null item
    // needs no check here, as TripleOrError handles it and takes over the references.
    PyObject* items[3];
    for (int c = 0; c < 3; ++c)
        items[c] = python::NewScriptVector2(Vector2(uvs[2 * c], uvs[2 * c + 1]));
    return TripleOrError(items);
}

PyObject* GetTrianglePos(Model& model, PyObject* subMesh, int triangle) {
    int32_t index = -1;
    if (!TriangleArguments(model, subMesh, triangle, index))
        return nullptr;
    Vector3 corners[3];
    model.GetTrianglePos(index, static_cast<uint32_t>(triangle), corners);
    PyObject* items[3];
    for (int c = 0; c < 3; ++c)
        items[c] = NewScriptVector(corners[c]);
    return TripleOrError(items);
}

// Both arguments are checked before the model is touched, so a wrong size does not leave a new
// centre behind.
PyObject* SetBoundingBox(Model& model, PyObject* center, PyObject* size) {
    if (!IsScriptVector(center) || !IsScriptVector(size))
        return RaiseTypeError("a math3d.vector is required!");
    const Vector3& c = ScriptVectorValue(center);
    const Vector3& s = ScriptVectorValue(size);
    model.SetBoundingBox(c.x, c.y, c.z, s.x, s.y, s.z);
    Py_RETURN_TRUE;
}

// The "b" format delivers an unsigned char: True arrives as 1, and any non-zero value switches the
// update on.
void SetEnableNormalUpdate(Model& model, unsigned char on) { model.SetEnableNormalUpdate(on != 0); }
bool GetNormalUpdate(Model& model) { return model.GetNormalUpdate(); }

// Occlusion meshes are made by the tools, not by the client.
PyObject* SaveOcclusionMesh(Model&) { Py_RETURN_NONE; }

// Each format string must match the handler's parameters after the model, in order and type; "|I"
// is followed by its default, 0u. The end marker has to stay last, since the table carries no
// length and is walked until that entry.
PyMethodDef g_methods[] = {
    TargetFunction<"change_mesh", "OO", ModelOwner, &ChangeMesh>(
        "change_mesh(mesh_old_name, mesh_new): replaces a mesh by a path or a mesh_data; the add's result."),
    TargetFunction<"get_res_object", "|I", ModelOwner, &GetResObject, 0u>(
        "get_res_object(seg_idx=0) -> game3d shared object holding the segment's mesh data."),
    TargetFunction<"get_triangle_normal", "Oi", ModelOwner, &GetTriangleNormal>(
        "get_triangle_normal(sub_mesh, tri_idx) -> math3d.vector"),
    TargetFunction<"get_triangle_color", "Oi", ModelOwner, &GetTriangleColor>(
        "get_triangle_color(sub_mesh, tri_idx) -> 0xRRGGBB"),
    TargetFunction<"get_triangle_uv", "Oii", ModelOwner, &GetTriangleUv>(
        "get_triangle_uv(sub_mesh, tri_idx, uv_chnl) -> three math3d.vector2, None for a channel without UVs."),
    TargetFunction<"get_triangle_pos", "Oi", ModelOwner, &GetTrianglePos>(
        "get_triangle_pos(sub_mesh, tri_idx) -> the three corners in the world."),
    TargetFunction<"set_bounding_box", "OO", ModelOwner, &SetBoundingBox>(
        "set_bounding_box(box_center, box_size): the model's bounds from then on; True."),
    TargetFunction<"set_enable_normal_update", "b", ModelOwner, &SetEnableNormalUpdate>(
        "set_enable_normal_update(flag): whether skinning rewrites the normals."),
    UnparsedTargetFunction<"get_normal_update", ModelOwner, &GetNormalUpdate>("get_normal_update() -> bool"),
    UnparsedTargetFunction<"save_occlusion_mesh", ModelOwner, &SaveOcclusionMesh>("save_occlusion_mesh(): None."),
    UnparsedTargetFunction<"save_occlusion_mesh2", ModelOwner, &SaveOcclusionMesh>("save_occlusion_mesh2(): None."),
    kEndOfTable,
};

}  // namespace
}  // namespace model_geometry

// The table has static storage, so the pointer stays valid for the whole run. It is the only way
// to reach the table from outside, as the unnamed namespace hides it.
const PyMethodDef* ModelGeometryMethods() { return model_geometry::g_methods; }

}  // namespace zubo::world
