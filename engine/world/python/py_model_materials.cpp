// world.model: its materials and the material group data of its meshes.
#include <Python.h>

#include <cstdint>
#include <vector>

#include "engine/python/bind/parsed_call.h"
#include "engine/python/bind/target_property.h"
#include "engine/python/binding/material_group_argument.h"
#include "engine/python/binding/script_material.h"
#include "engine/python/binding/script_material_group.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/python/py_model.h"

namespace zubo::world {
namespace model_materials {
namespace {

using python::MaterialGroupDataRef;
using python::bind::kEndOfProperties;
using python::bind::kEndOfTable;
using python::bind::TargetFunction;
using python::bind::TargetProperty;
using python::bind::UnparsedTargetFunction;

// get_material_group_data lets this index pass the range check: the model has no group that far.
constexpr long kUncheckedMesh = 255;
enum class Unchecked : bool { kNone, kPasses };

bool RaiseFalse(PyObject* type, const char* text) {
    PyErr_SetString(type, text);
    return false;
}

// A mesh by its file name; false with Exception "invalid mesh name!" when the model has none of that name.
bool MeshByName(Model& model, PyObject* name, uint32_t& out) {
    const int32_t index = model.GetMeshByName(PyString_AS_STRING(name));
    if (index < 0)
        return RaiseFalse(PyExc_Exception, "invalid mesh name!");
    out = static_cast<uint32_t>(index);
    return true;
}

// A mesh by its index: below the segment count (or the unchecked index, when it passes), else Exception
// "invalid mesh id!".
bool MeshByIndex(Model& model, PyObject* number, Unchecked unchecked, uint32_t& out) {
    const long index = PyInt_AsLong(number);
    if (index == -1 && PyErr_Occurred())
        return false;
    const bool passes = unchecked == Unchecked::kPasses && index == kUncheckedMesh;
    if (!passes && (index < 0 || index >= static_cast<long>(model.GetSegmentCount())))
        return RaiseFalse(PyExc_Exception, "invalid mesh id!");
    out = static_cast<uint32_t>(index);
    return true;
}

bool IsInteger(PyObject* value) { return PyInt_Check(value) || PyLong_Check(value); }

// A mesh argument: a file name, an index, or anything else (None, a float, left out) mesh 0.
bool MeshArgument(Model& model, PyObject* argument, Unchecked unchecked, uint32_t& out) {
    out = 0;
    if (argument == nullptr)
        return true;
    if (PyString_Check(argument))
        return MeshByName(model, argument, out);
    if (IsInteger(argument))
        return MeshByIndex(model, argument, unchecked, out);
    return true;
}

PyObject* GetAllMaterials(Model& model) { return python::NewScriptMaterialGroup(model.GetMaterialGroup()); }

PyObject* GetSubMaterial(Model& model, PyObject* subMesh) {
    const int32_t index = SubMeshArgument(model, subMesh);
    if (index < 0)
        return nullptr;
    return python::NewScriptMaterial(model.GetSubMaterial(static_cast<uint32_t>(index)));
}

// The group first: a bad group raises before the mesh is looked at.
PyObject* SetMaterialGroupData(Model& model, PyObject* group, PyObject* mesh) {
    MaterialGroupDataRef data;
    uint32_t segment = 0;
    if (!python::ReadMaterialGroupArgument(group, data) || !MeshArgument(model, mesh, Unchecked::kNone, segment))
        return nullptr;
    model.SetMaterialGroupData(segment, data.Get());
    Py_RETURN_NONE;
}

// None for the unchecked index and for a mesh without group data.
PyObject* GetMaterialGroupData(Model& model, PyObject* mesh) {
    uint32_t segment = 0;
    if (!MeshArgument(model, mesh, Unchecked::kPasses, segment))
        return nullptr;
    return python::NewScriptMaterialGroupOfData(model.GetMaterialGroupData(segment));
}

// Every check comes before the model is changed.
PyObject* SetBuffMaterialGroupData(Model& model, PyObject* groups, PyObject* meshes) {
    std::vector<MaterialGroupDataRef> held;
    if (PyList_Check(groups)) {
        for (Py_ssize_t i = 0; i < PyList_GET_SIZE(groups); ++i) {
            MaterialGroupDataRef data;
            if (!python::ReadMaterialGroupArgument(PyList_GET_ITEM(groups, i), data))
                return nullptr;
            held.push_back(std::move(data));
        }
    }
    if (meshes == nullptr || !PyList_Check(meshes)) {
        PyErr_SetString(PyExc_Exception, "a mesh idx list is required!");
        return nullptr;
    }
    std::vector<uint32_t> segments;
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(meshes); ++i) {
        PyObject* item = PyList_GET_ITEM(meshes, i);
        uint32_t segment = 0;
        if (PyString_Check(item)) {
            if (!MeshByName(model, item, segment))
                return nullptr;
        } else if (IsInteger(item)) {
            if (!MeshByIndex(model, item, Unchecked::kNone, segment))
                return nullptr;
        } else {
            PyErr_SetString(PyExc_TypeError, "an int or string is required!");
            return nullptr;
        }
        segments.push_back(segment);
    }
    if (!held.empty() && held.size() != segments.size()) {
        PyErr_SetString(PyExc_Exception, "Unmatched mesh id and mtg data!");
        return nullptr;
    }
    std::vector<render::IMaterialGroupData*> data;
    for (const MaterialGroupDataRef& group : held)
        data.push_back(group.Get());
    model.SetBuffMaterialGroupData(segments, data);
    Py_RETURN_NONE;
}

void ReloadAllMaterials(Model& model) { model.ReloadAllMaterials(); }

// Glow indices belong to no pass of this engine: taken and dropped.
void SetSubMeshGlowIndex(Model&) {}

PyMethodDef g_methods[] = {
    TargetFunction<"get_sub_material", "O", ModelOwner, &GetSubMaterial>(
        "get_sub_material(submesh) -> render.material: the material the sub-mesh (an index or a name) draws "
        "with now, None for none."),
    TargetFunction<"set_material_group_data", "O|O", ModelOwner, &SetMaterialGroupData, nullptr>(
        "set_material_group_data(mtg_data, mesh_idx=None): the mesh (a file name or an index, mesh 0 "
        "otherwise) draws with the group (render.material_group, a shared object of a .mtg resource, or "
        "None for its own)."),
    TargetFunction<"get_material_group_data", "|O", ModelOwner, &GetMaterialGroupData, nullptr>(
        "get_material_group_data(mesh_idx=None) -> render.material_group: the group the mesh draws from, "
        "None for a mesh without one."),
    TargetFunction<"set_buff_material_group_data", "O|O", ModelOwner, &SetBuffMaterialGroupData, nullptr>(
        "set_buff_material_group_data(mtg_data, mesh_idx): each mesh of the list draws with the group at "
        "the same place of the group list, or with its own when that list is not a list."),
    UnparsedTargetFunction<"set_submesh_glow_index", ModelOwner, &SetSubMeshGlowIndex>(
        "set_submesh_glow_index(submesh, glow_index): accepted and ignored."),
    TargetFunction<"reload_all_materials", "", ModelOwner, &ReloadAllMaterials>(
        "reload_all_materials(): every mesh reads its .mtg file again; a mesh whose file does not load "
        "draws with its own materials."),
    kEndOfTable,
};

PyGetSetDef g_properties[] = {
    TargetProperty<"all_materials", ModelOwner, &GetAllMaterials>(
        "all_materials (render.material_group): the group every sub-mesh draws from; read only."),
    kEndOfProperties,
};

}  // namespace
}  // namespace model_materials

const PyMethodDef* ModelMaterialMethods() { return model_materials::g_methods; }
const PyGetSetDef* ModelMaterialProperties() { return model_materials::g_properties; }

}  // namespace zubo::world
