// The extra render techniques (glow, outline, water, ...): their material variables and shaders,
// the point-light reference, and the renderer's scene switches.
#include <Python.h>

#include <cstdint>
#include <vector>

#include "engine/python/binding/render/render_function_families.h"
#include "engine/python/binding/render/render_services.h"
#include "engine/python/binding/render/renderer_call_functions.h"
#include "engine/python/binding/script_material.h"
#include "engine/python/binding/script_weather.h"
#include "engine/render/i_ext_technique.h"
#include "engine/render/i_param_table.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"

namespace zubo::python::render_module {
namespace {

using render::IRenderer;

// Scripts get a kind only when the device meets its needs.
constexpr int32_t kCheckDeviceCaps = 1;

// Null after raising TypeError "ExtTechnique [<type>] not exist!".
render::IExtTechnique* RequireExtTechnique(IRenderer* renderer, unsigned int type) {
    render::IExtTechnique* technique = renderer->GetExtTechnique(type, kCheckDeviceCaps);
    if (technique == nullptr) {
        PyErr_Format(PyExc_TypeError, "ExtTechnique [%d] not exist!", static_cast<int>(type));
    }
    return technique;
}

// The kind's parameter table as script values reach it; a name or type the table lacks changes
// nothing.
class TableSink final : public IScriptVarSink {
public:
    TableSink(render::IParamTable& table, uint32_t id) : table(table), id(id) {}
    void SetBool(bool value) override { table.SetBool(id, value); }
    void SetInt(int32_t value) override { table.SetInt(id, value); }
    void SetFloat(float value) override { table.SetFloat(id, value); }
    void SetFloats(const std::vector<float>& values) override {
        table.SetFloats(id, values.data(), static_cast<uint32_t>(values.size()));
    }
    void SetTexture(render::ITexture* texture) override { table.SetTexture(id, texture); }

private:
    render::IParamTable& table;
    uint32_t id;
};

// (tech_type, name_id, name, value), or (tech_type, name, value) with the id hashed from the name.
PyObject* SetExtTechniqueParam(PyObject*, PyObject* args) {
    unsigned int type = 0;
    unsigned int id = 0;
    const char* name = nullptr;
    PyObject* value = nullptr;
    if (!PyArg_ParseTuple(args, "IIsO", &type, &id, &name, &value)) {
        PyErr_Clear();
        if (!PyArg_ParseTuple(args, "IsO", &type, &name, &value)) {
            return nullptr;
        }
        id = common::HashString(name);
    }
    IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    render::IExtTechnique* technique = RequireExtTechnique(renderer, type);
    if (technique == nullptr) {
        return nullptr;
    }
    // Kinds keep their values in their parameter table; others in their material.
    if (render::IParamTable* table = technique->GetParamTable()) {
        TableSink sink(*table, id);
        if (!SetScriptVar(value, sink)) {
            return nullptr;
        }
        Py_RETURN_NONE;
    }
    render::IMaterial* material = technique->GetMaterial();
    if (material != nullptr && !SetMaterialVar(material, id, name, value)) {
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* ResetExtTechniqueWithShaderTech(PyObject*, PyObject* args) {
    unsigned int type = 0;
    const char* shaderPath = nullptr;
    const char* techniqueName = nullptr;
    if (!PyArg_ParseTuple(args, "Iss", &type, &shaderPath, &techniqueName)) {
        return nullptr;
    }
    IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    render::IExtTechnique* technique = RequireExtTechnique(renderer, type);
    if (technique == nullptr) {
        return nullptr;
    }
    technique->ResetShaderTech(shaderPath, techniqueName);
    Py_RETURN_NONE;
}

// 0xAARRGGBB into red, green, blue and alpha from 0 to 1.
PyObject* SetPointLightRef(PyObject*, PyObject* args) {
    unsigned int color = 0;
    if (!PyArg_ParseTuple(args, "I", &color)) {
        return nullptr;
    }
    IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    auto channel = [color](int shift) { return static_cast<float>((color >> shift) & 0xFFu) / 255.0f; };
    renderer->SetPointLightRef(channel(16), channel(8), channel(0), channel(24));
    Py_RETURN_NONE;
}

// enable_INTZ and enable_reflect_water: switches this renderer does not have.
PyObject* UnsupportedSwitch(PyObject*, PyObject* args) {
    unsigned char enable = 0;
    if (!PyArg_ParseTuple(args, "b", &enable)) {
        return nullptr;
    }
    common::LogWarning("Unsupported API on VezadoRarado");
    Py_RETURN_NONE;
}

// A new render.weather over the renderer's weather; None while the renderer has none.
PyObject* GetRendererWeather(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) {
        return nullptr;
    }
    IRenderer* renderer = RequireRenderer();
    return renderer != nullptr ? NewScriptWeather(renderer->GetWeather()) : nullptr;
}

// (enable, shader_rebuild = True, soft_shadow = False): only True itself enables, as the scripts pass it.
PyObject* EnableShadowMap(PyObject*, PyObject* args) {
    PyObject* enable = nullptr;
    unsigned char shaderRebuild = 1;
    unsigned char softShadow = 0;
    if (!PyArg_ParseTuple(args, "O|bb", &enable, &shaderRebuild, &softShadow)) {
        return nullptr;
    }
    IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    renderer->EnableShadowMap(enable == Py_True, shaderRebuild != 0, softShadow != 0);
    Py_RETURN_NONE;
}

PyMethodDef kExtTechniqueFunctions[] = {
    {"set_ext_technique_param", SetExtTechniqueParam, METH_VARARGS, nullptr},
    {"reset_ext_technique_with_shader_tech", ResetExtTechniqueWithShaderTech, METH_VARARGS, nullptr},
    {"set_plane_shadow_blend", PassFlag<&IRenderer::SetPlaneShadowBlend>, METH_VARARGS, nullptr},
    {"set_enable_smooth_outline_depth_test", PassFlag<&IRenderer::SetSmoothOutlineDepthTest>, METH_VARARGS, nullptr},
    {"set_point_light_ref", SetPointLightRef, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyMethodDef kSceneSwitchFunctions[] = {
    {"set_shadow_map_render_skip", PassFlag<&IRenderer::SetShadowMapRenderSkip>, METH_VARARGS, nullptr},
    {"enable_shadowmap", EnableShadowMap, METH_VARARGS, nullptr},
    {"set_flush_transparent_draw_call", PassFlag<&IRenderer::SetFlushTransparentDrawCall>, METH_VARARGS, nullptr},
    {"enable_alpha_test_pre_depth", PassFlag<&IRenderer::EnableAlphaTestPreDepth>, METH_VARARGS, nullptr},
    {"show_video_texture", PassFlag<&IRenderer::ShowVideoTexture>, METH_VARARGS, nullptr},
    {"enable_weather", PassFlag<&IRenderer::EnableWeather>, METH_VARARGS, nullptr},
    {"get_weather", GetRendererWeather, METH_VARARGS, nullptr},
    {"enable_INTZ", UnsupportedSwitch, METH_VARARGS, nullptr},
    {"enable_reflect_water", UnsupportedSwitch, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

const PyMethodDef* ExtTechniqueFunctions() { return kExtTechniqueFunctions; }
const PyMethodDef* SceneSwitchFunctions() { return kSceneSwitchFunctions; }

}  // namespace zubo::python::render_module
