#include "engine/python/binding/material_group_argument.h"

#include <Python.h>

#include "engine/game/async_data.h"
#include "engine/game/engine_interfaces.h"
#include "engine/python/binding/script_material_group.h"
#include "engine/python/binding/script_material_group_data.h"
#include "engine/python/shared_object_type.h"
#include "engine/render/i_material_group.h"
#include "engine/render/i_material_group_data.h"
#include "engine/render/interface/i_renderer.h"

namespace zubo::python {
namespace {

constexpr char kGroupRequired[] = "a render.material_group is required!";

render::IRenderer* Renderer() { return GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer); }

bool Refuse() {
    PyErr_SetString(PyExc_TypeError, kGroupRequired);
    return false;
}

}  // namespace

MaterialGroupDataRef MaterialGroupDataRef::Adopt(render::IMaterialGroupData* data) {
    MaterialGroupDataRef held;
    held.data = data;
    return held;
}

MaterialGroupDataRef MaterialGroupDataRef::Share(render::IMaterialGroupData* data) {
    if (data != nullptr)
        data->AddRef();
    return Adopt(data);
}

MaterialGroupDataRef::MaterialGroupDataRef(const MaterialGroupDataRef& other) : data(other.data) {
    if (data != nullptr)
        data->AddRef();
}

MaterialGroupDataRef::~MaterialGroupDataRef() {
    if (data != nullptr)
        data->Release();
}

bool ReadMaterialGroupArgument(PyObject* value, MaterialGroupDataRef& out) {
    out = MaterialGroupDataRef();
    if (value == Py_None)
        return true;
    if (render_material_group_Check(value)) {
        render::IMaterialGroup* group = GetScriptMaterialGroup(value);
        if (group == nullptr || group->GetDataCount() != 1)
            return Refuse();
        out = MaterialGroupDataRef::Share(group->GetData(0));
        return true;
    }
    if (render_material_group_data_Check(value)) {
        out = MaterialGroupDataRef::Share(GetScriptMaterialGroupData(value));
        return true;
    }
    if (!IsSharedObject(value))
        return Refuse();
    common::AsyncData* resource = GetSharedObjectResource(value);
    if (resource == nullptr)
        return true;
    render::IRenderer* renderer = Renderer();
    render::IMaterialGroupData* data =
        renderer != nullptr ? renderer->CreateMaterialGroupDataFromResource(resource) : nullptr;
    if (data == nullptr)
        return Refuse();
    out = MaterialGroupDataRef::Adopt(data);
    return true;
}

PyObject* NewScriptMaterialGroupOfData(render::IMaterialGroupData* data) {
    if (data == nullptr)
        Py_RETURN_NONE;
    render::IRenderer* renderer = Renderer();
    render::IMaterialGroup* group = renderer != nullptr ? renderer->CreateMaterialGroup() : nullptr;
    if (group == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "material_group create error!");
        return nullptr;
    }
    group->AddData(data);
    PyObject* object = NewScriptMaterialGroup(group);
    group->Release();
    return object;
}

}  // namespace zubo::python
