// The post-process pipeline: stages by name with their draw states, materials, commands, output
// targets and input textures, the screen-area blur, and the reduced-resolution redirect target.
#include <Python.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/python/binding/render/render_function_families.h"
#include "engine/python/binding/render/render_services.h"
#include "engine/python/binding/render/renderer_call_functions.h"
#include "engine/python/binding/script_material.h"
#include "engine/python/binding/script_texture.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/log_front.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pixel_format_mappings.h"

namespace zubo::python::render_module {
namespace {

using render::IRenderer;

// Like the other wrappers here, it parses its arguments before it looks up the renderer, so a
// badly typed call raises the parser's error even with no renderer published. Either failure
// returns null with the exception already set.
PyObject* SetPostProcessActive(PyObject*, PyObject* args) {
    // Points into the string object owned by args, so it is valid for this call only and must not
    // be freed.
    const char* name = nullptr;
    unsigned char active = 0;
    // The b code accepts 0 to 255 and raises OverflowError outside that, so 256 is refused rather
    // than cut down to 0; True and False pass as 1 and 0.
    if (!PyArg_ParseTuple(args, "sb", &name, &active)) {
        return nullptr;
    }
    IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    renderer->SetPostProcessActive(name, active != 0);
    Py_RETURN_NONE;
}

// An int, not a bool: scripts have always compared it with 1.
PyObject* IsSupportPostProcess(PyObject*, PyObject* args) {
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s", &name)) {
        return nullptr;
    }
    IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    return Py_BuildValue("b", renderer->IsPostProcessSupported(name) ? 1 : 0);
}

PyObject* GetPostProcessDrawState(PyObject*, PyObject* args) {
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s", &name)) {
        return nullptr;
    }
    IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    return PyInt_FromLong(renderer->GetPostProcessDrawState(name));
}

PyObject* SetPostProcessDrawState(PyObject*, PyObject* args) {
    const char* name = nullptr;
    int state = 0;
    if (!PyArg_ParseTuple(args, "si", &name, &state)) {
        return nullptr;
    }
    IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    renderer->SetPostProcessDrawState(name, state);
    // True, where SetPostProcessActive answers None; it says that the call reached the renderer,
    // not that the stage exists.
    Py_RETURN_TRUE;
}

PyObject* GetPostProcessMaterial(PyObject*, PyObject* args) {
    const char* name = nullptr;
    int command = 0;
    if (!PyArg_ParseTuple(args, "si", &name, &command)) {
        return nullptr;
    }
    IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    return NewScriptMaterial(renderer->GetPostProcessMaterial(name, command));
}

PyObject* GetPostProcessCmdCount(PyObject*, PyObject* args) {
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s", &name)) {
        return nullptr;
    }
    IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    return PyInt_FromLong(renderer->GetPostProcessCmdCount(name));
}

// Both strings are required: the s code refuses None with a TypeError, so this call can't pass a
// null substitute. An empty string does go through.
PyObject* SetEffectPraser(PyObject*, PyObject* args) {
    const char* name = nullptr;
    const char* substitute = nullptr;
    if (!PyArg_ParseTuple(args, "ss", &name, &substitute)) {
        return nullptr;
    }
    IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    renderer->SetEffectSubstitute(name, substitute);
    Py_RETURN_NONE;
}

// Builds a tuple of the names in the order the renderer lists them; with no active stage the
// answer is an empty tuple, not None.
PyObject* GetActivePostProcess(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) {
        return nullptr;
    }
    IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    std::vector<std::string> names;
    renderer->GetActivePostProcesses(names);
    PyObject* tuple = PyTuple_New(static_cast<Py_ssize_t>(names.size()));
    // The tuple test covers a failed PyTuple_New: the loop is skipped and null is returned with
    // the exception set.
    for (size_t i = 0; tuple != nullptr && i < names.size(); ++i) {
        PyObject* name = PyString_FromStringAndSize(names[i].data(), static_cast<Py_ssize_t>(names[i].size()));
        if (name == nullptr) {
            // Drops the half-filled tuple together with the names already in it; the slots still
            // empty are null, which tuple destruction accepts. Py_CLEAR also nulls the variable,
            // so the return below reports the failure.
            Py_CLEAR(tuple);
            break;
        }
        // The tuple takes over the reference to name, so there is no release here. The macro does
        // no checks and suits only a new tuple that nobody else has seen.
        PyTuple_SET_ITEM(tuple, static_cast<Py_ssize_t>(i), name);
    }
    return tuple;
}

PyObject* InsertPostprocessTarget(PyObject*, PyObject* args) {
    const char* name = nullptr;
    int targetId = 0;
    if (!PyArg_ParseTuple(args, "si", &name, &targetId)) {
        return nullptr;
    }
    IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    return PyBool_FromLong(renderer->InsertPostProcessTarget(name, targetId));
}

PyObject* RemovePostprocessTarget(PyObject*, PyObject* args) {
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s", &name)) {
        return nullptr;
    }
    IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    return PyBool_FromLong(renderer->RemovePostProcessTarget(name));
}

// Anything but a render.texture clears the stage's input.
PyObject* SetPostProcessInputTexture(PyObject*, PyObject* args) {
    const char* name = nullptr;
    // Starts as None so that leaving the argument out acts like passing None.
    PyObject* texture = Py_None;
    if (!PyArg_ParseTuple(args, "s|O", &name, &texture)) {
        return nullptr;
    }
    IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    // The type is checked before GetScriptTexture is called, so None, a number or another object
    // ends as a null texture and raises no error.
    renderer->SetPostProcessInputTexture(name, render_texture_Check(texture) ? GetScriptTexture(texture) : nullptr);
    Py_RETURN_NONE;
}

// The edges come in pairs by axis, left and right before top and bottom: 10, 110, 20, 60 covers 10
// to 110 across and 20 to 60 down.
PyObject* AddBlurArea(PyObject*, PyObject* args) {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    if (!PyArg_ParseTuple(args, "iiii", &left, &right, &top, &bottom)) {
        return nullptr;
    }
    IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    renderer->AddBlurArea(left, right, top, bottom);
    Py_RETURN_NONE;
}

// Scales outside (0, 1] are ignored.
PyObject* SetRedirectScale(PyObject*, PyObject* args) {
    float scale = 0.0f;
    if (!PyArg_ParseTuple(args, "f", &scale)) {
        return nullptr;
    }
    IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    // 0.5 and 1.0 reach the renderer; 0.0, -1.0 and 1.5 don't, nor does NaN, which fails both
    // comparisons. The script gets None in either case and can read the value back with
    // get_redirect_scale.
    if (scale > 0.0f && scale <= 1.0f) {
        renderer->SetRedirectScale(scale, true);
    }
    Py_RETURN_NONE;
}

PyObject* SetRedirectRtFloatFormat(PyObject*, PyObject* args) {
    unsigned int code = 0;
    if (!PyArg_ParseTuple(args, "I", &code)) {
        return nullptr;
    }
    IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    const uint64_t format = image::FindPixelFormatEntry(code).value;
    // A format value of 0 stands for no format, so it is caught before the renderer's setting is
    // touched. The failure is logged and answered with False, without a script exception.
    if (format == 0) {
        common::LogError("Texture format must be given.");
        Py_RETURN_FALSE;
    }
    renderer->SetRedirectFloatFormat(format);
    Py_RETURN_TRUE;
}

// Functions that only forward to one IRenderer member use the shared templates, with the member as
// template argument; the rest have a wrapper above. The null entry is needed because FunctionTable
// reads until it meets a null name.
PyMethodDef kPostProcessFunctions[] = {
    {"set_post_process_active", SetPostProcessActive, METH_VARARGS, nullptr},
    {"set_post_process_test_clear_enable", PassFlag<&IRenderer::SetPostProcessTestClear>, METH_VARARGS, nullptr},
    {"is_support_post_process", IsSupportPostProcess, METH_VARARGS, nullptr},
    {"get_post_process_draw_state", GetPostProcessDrawState, METH_VARARGS, nullptr},
    {"set_post_process_draw_state", SetPostProcessDrawState, METH_VARARGS, nullptr},
    {"is_support_high_render_quality", AnswerBool<&IRenderer::IsHighRenderQualitySupported>, METH_VARARGS, nullptr},
    {"get_post_process_material", GetPostProcessMaterial, METH_VARARGS, nullptr},
    {"get_post_process_cmd_count", GetPostProcessCmdCount, METH_VARARGS, nullptr},
    {"set_effect_praser", SetEffectPraser, METH_VARARGS, nullptr},
    {"get_active_post_process", GetActivePostProcess, METH_VARARGS, nullptr},
    {"clear_inactive_post_process", PassNothing<&IRenderer::ClearInactivePostProcesses>, METH_VARARGS, nullptr},
    {"insert_postprocess_target", InsertPostprocessTarget, METH_VARARGS, nullptr},
    {"remove_postprocess_target", RemovePostprocessTarget, METH_VARARGS, nullptr},
    {"set_draw_post_pp_stage_with_scene_depth", PassFlag<&IRenderer::SetDrawPostPPStageWithSceneDepth>, METH_VARARGS,
     nullptr},
    {"set_post_process_input_texture", SetPostProcessInputTexture, METH_VARARGS, nullptr},
    {"add_blur_area", AddBlurArea, METH_VARARGS, nullptr},
    {"clear_blur_area", PassNothing<&IRenderer::ClearBlurAreas>, METH_VARARGS, nullptr},
    {"reload_post_process", PassNothing<&IRenderer::ReloadPostProcess>, METH_VARARGS, nullptr},
    {"reload_post_process_with_path", PassString<&IRenderer::ReloadPostProcessFromFile>, METH_VARARGS, nullptr},
    {"set_capture_screen_opaque_map", PassFlag<&IRenderer::SetCaptureScreenOpaqueMap>, METH_VARARGS, nullptr},
    {"set_active_screen_opaque_map", PassFlag<&IRenderer::SetActiveScreenOpaqueMap>, METH_VARARGS, nullptr},
    {"set_force_redirect", PassFlag<&IRenderer::SetForceRedirect>, METH_VARARGS, nullptr},
    {"set_redirect_scale", SetRedirectScale, METH_VARARGS, nullptr},
    {"get_redirect_scale", AnswerFloat<&IRenderer::GetRedirectScale>, METH_VARARGS, nullptr},
    {"set_redirect_rt_float_format", SetRedirectRtFloatFormat, METH_VARARGS, nullptr},
    {"rebuild_redirect_rt", PassNothing<&IRenderer::RebuildRedirectTarget, Answer::kTrue>, METH_VARARGS, nullptr},
    {"set_msaa_sample_nums", PassInt<&IRenderer::SetMsaaSampleCount>, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

const PyMethodDef* PostProcessFunctions() { return kPostProcessFunctions; }

}  // namespace zubo::python::render_module
