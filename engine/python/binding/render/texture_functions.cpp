/*
 * Gives scripts control of the renderer's texture settings, reloading and format queries, and of
 * the world's sampler settings. The functions parse their arguments before they look up the
 * renderer or the world, so a bad call changes nothing. Switches that pass a single value are
 * instances of the shared call templates, named directly in the table at the end; the functions
 * written out here take several or optional arguments, make a second call or reach another object.
 * The sampler functions answer None when there are no settings to change, unless the lookup
 * raised.
 */
#include <Python.h>

#include <cstring>

#include "engine/python/binding/render/render_function_families.h"
#include "engine/python/binding/render/render_services.h"
#include "engine/python/binding/render/renderer_call_functions.h"
#include "engine/python/script_interfaces.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/world/interface/i_world.h"
#include "platform/win32/win32_system.h"

namespace zubo::python::render_module {
namespace {

PyObject* SetRendererTextureSkipLevel(PyObject*, PyObject* args) {
    const char* rule = nullptr;
    unsigned int level = 0;
    if (!PyArg_ParseTuple(args, "sI", &rule, &level)) {
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    renderer->SetTextureSkipLevel(rule, level);
    Py_RETURN_NONE;
}

PyObject* SetRendererTextureBaseQuality(PyObject*, PyObject* args) {
    unsigned int quality = 0;
    if (!PyArg_ParseTuple(args, "I", &quality)) {
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    renderer->SetTextureBaseQuality(quality);
    // Setting and applying are separate renderer calls; the apply comes second so that it works
    // with the new quality.
    renderer->ApplyTextureQuality();
    Py_RETURN_NONE;
}

PyObject* ReloadTextures(PyObject*, PyObject* args) {
    const char* path = nullptr;
    if (!PyArg_ParseTuple(args, "|s", &path)) {
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    // The path is null only when the script passed no argument, and that selects the reload of all
    // textures. An empty string is not null and goes to the single reload, while None is refused
    // by the format s.
    if (path != nullptr) {
        renderer->ReloadTexture(path);
    } else {
        renderer->ReloadAllTextures();
    }
    Py_RETURN_NONE;
}

PyObject* SupportTextureFormat(PyObject*, PyObject* args) {
    // The format K does not check for overflow: -1 arrives as the largest 64-bit value instead of
    // raising.
    unsigned PY_LONG_LONG format = 0;
    if (!PyArg_ParseTuple(args, "K", &format)) {
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    return renderer != nullptr ? PyBool_FromLong(renderer->IsTextureFormatSupported(format)) : nullptr;
}

// Null has two causes, a world that could not be had or a world without sampler settings. Callers
// tell them apart by the pending exception, through NoneUnlessWorldRaised.
world::ITextureSamplerSettings* WorldSamplerSettings() {
    auto* world = RequireScriptInterface<world::IWorld>(ScriptInterface::kWorld);
    return world != nullptr ? world->GetTextureSamplerSettings() : nullptr;
}

// None, or null when looking up the world raised.
PyObject* NoneUnlessWorldRaised() {
    // This relies on no exception being pending before the lookup, which holds because the callers
    // get here only after their arguments were parsed.
    if (PyErr_Occurred() != nullptr) {
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* SetWorldSamplerFilter(PyObject*, PyObject* args) {
    unsigned int filter = 0;
    // Scripts that pass the filter alone get an anisotropy of 1.
    unsigned int maxAnisotropy = 1;
    if (!PyArg_ParseTuple(args, "I|I", &filter, &maxAnisotropy)) {
        return nullptr;
    }
    if (world::ITextureSamplerSettings* settings = WorldSamplerSettings()) {
        settings->SetSamplerFilter(filter, maxAnisotropy);
    }
    return NoneUnlessWorldRaised();
}

PyObject* SetWorldMipmapLodBias(PyObject*, PyObject* args) {
    float bias = 0.0f;
    if (!PyArg_ParseTuple(args, "f", &bias)) {
        return nullptr;
    }
    if (world::ITextureSamplerSettings* settings = WorldSamplerSettings()) {
        settings->SetMipmapLodBias(bias);
    }
    return NoneUnlessWorldRaised();
}

// Whether the program was started with the word "-tt" among its arguments.
bool TextureTrackingAsked() {
    const char* line = winapi::GetCommandLineA();
    // Each round skips blanks, measures the next word and steps over it. For "game.exe -tt" the
    // lengths are 8 and then 3, and the second word matches. After trailing blanks the length is 0
    // and the pointer rests on the terminator, which ends the loop.
    for (const char* word = line; word != nullptr && *word != '\0';) {
        word += std::strspn(word, " \t");
        const size_t length = std::strcspn(word, " \t");
        // Testing the length as well makes this a whole-word match, so "-ttx" with its length of 4
        // does not count.
        if (length == 3 && std::strncmp(word, "-tt", 3) == 0) {
            return true;
        }
        word += length;
    }
    return false;
}

// The devices keep no texture tracking: with the switch there is nothing to dump.
PyObject* DumpTrackedTextures(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) {
        return nullptr;
    }
    if (!TextureTrackingAsked()) {
        PyErr_SetString(PyExc_RuntimeError,
                        "you have to add \"-tt\" argument before running the engine if you want to use texture "
                        "tracking!");
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyMethodDef g_textureFunctions[] = {
    {"set_texture_skip_level", SetRendererTextureSkipLevel, METH_VARARGS, nullptr},
    {"set_texture_manage_mode", PassUnsigned<&render::IRenderer::SetTextureManageMode>, METH_VARARGS, nullptr},
    {"set_texture_base_quality", SetRendererTextureBaseQuality, METH_VARARGS, nullptr},
    {"set_texture_suffix", PassString<&render::IRenderer::SetTextureSuffix>, METH_VARARGS, nullptr},
    {"set_texture_appendix", PassString<&render::IRenderer::SetTextureAppendix>, METH_VARARGS, nullptr},
    {"set_texture_budget", PassUnsigned<&render::IRenderer::SetTextureBudget>, METH_VARARGS, nullptr},
    {"set_texture_budget_load_per_frame", PassUnsigned<&render::IRenderer::SetTextureBudgetLoadsPerFrame>, METH_VARARGS,
     nullptr},
    {"set_texture_budget_time_to_live_frame", PassUnsigned<&render::IRenderer::SetTextureBudgetTimeToLive>,
     METH_VARARGS, nullptr},
    {"reload_texture", ReloadTextures, METH_VARARGS, nullptr},
    {"support_texture_format", SupportTextureFormat, METH_VARARGS, nullptr},
    {"support_astc", AnswerBool<&render::IRenderer::IsAstcSupported>, METH_VARARGS, nullptr},
    {"is_use_astc", AnswerBool<&render::IRenderer::IsAstcUsed>, METH_VARARGS, nullptr},
    {"set_use_astc", PassFlag<&render::IRenderer::SetUseAstc>, METH_VARARGS, nullptr},
    {"set_sampler_filter", SetWorldSamplerFilter, METH_VARARGS, nullptr},
    {"set_sampler_mipmap_lod_bias", SetWorldMipmapLodBias, METH_VARARGS, nullptr},
    {"dump_textures", DumpTrackedTextures, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

// The table ends with an empty entry, so callers can walk it without a count.
const PyMethodDef* TextureFunctions() { return g_textureFunctions; }

}  // namespace zubo::python::render_module
