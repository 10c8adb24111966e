// The effect and shader caches: preloading cache entries, building caches from macro sets, the
// separate and binary shader caches, the technique cache and map.
#include <Python.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/python/binding/render/render_function_families.h"
#include "engine/python/binding/render/render_services.h"
#include "engine/python/binding/render/renderer_call_functions.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/script_render_records.h"
#include "engine/utils/log_front.h"

namespace zubo::python::render_module {
namespace {

using render::IRenderer;

// Raises TypeError with the text, which is also logged as an error; false.
bool RefuseLogged(const char* text) {
    common::LogError("%s", text);
    PyErr_SetString(PyExc_TypeError, text);
    return false;
}

// The entries point into the dictionary's own strings, which outlive the renderer's call.
struct EffectCacheRequest {
    std::vector<render::EffectCacheEntry> entries;
    std::vector<std::vector<const char*>> items;
};

bool BuildEffectCacheRequest(PyObject* dictionary, EffectCacheRequest* request) {
    const Py_ssize_t size = PyDict_Size(dictionary);
    request->entries.reserve(static_cast<size_t>(size));
    request->items.reserve(static_cast<size_t>(size));
    Py_ssize_t position = 0;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    while (PyDict_Next(dictionary, &position, &key, &value)) {
        if (!PyString_Check(key)) {
            PyErr_SetString(PyExc_TypeError, "Effect path must be string type.");
            return false;
        }
        if (!PyList_Check(value)) {
            return RefuseLogged("Effect cache items must be list");
        }
        std::vector<const char*>& items = request->items.emplace_back();
        const Py_ssize_t count = PyList_GET_SIZE(value);
        items.reserve(static_cast<size_t>(count));
        for (Py_ssize_t i = 0; i < count; ++i) {
            PyObject* item = PyList_GET_ITEM(value, i);
            if (!PyString_Check(item)) {
                return RefuseLogged("Effect cache item must be string");
            }
            items.push_back(PyString_AS_STRING(item));
        }
        request->entries.push_back(
            render::EffectCacheEntry{PyString_AS_STRING(key), items.data(), static_cast<uint32_t>(items.size())});
    }
    return true;
}

PyObject* PreloadEffectCache(PyObject*, PyObject* args) {
    PyObject* dictionary = nullptr;
    if (!PyArg_ParseTuple(args, "O", &dictionary)) {
        return nullptr;
    }
    if (!PyDict_Check(dictionary)) {
        PyErr_SetString(PyExc_TypeError, "preload_effect_cache needs dict as param");
        return nullptr;
    }
    if (PyDict_Size(dictionary) == 0) {
        PyErr_SetString(PyExc_TypeError, "preload_effect_cache with param size 0.");
        return nullptr;
    }
    IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    EffectCacheRequest request;
    if (!BuildEffectCacheRequest(dictionary, &request)) {
        return nullptr;
    }
    return PyBool_FromLong(
        renderer->PreloadEffectCache(request.entries.data(), static_cast<uint32_t>(request.entries.size())));
}

PyObject* GetPreloadEffectCacheProgress(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) {
        return nullptr;
    }
    IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    int32_t done = 0;
    int32_t total = 0;
    renderer->GetPreloadEffectCacheProgress(&done, &total);
    return Py_BuildValue("(ii)", done, total);
}

bool BuildShaderMacroSet(PyObject* dictionary, render::ShaderMacroSet* macros) {
    Py_ssize_t position = 0;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    while (PyDict_Next(dictionary, &position, &key, &value)) {
        if (!PyString_Check(key)) {
            return RefuseLogged("Only PyDict with string keys can be converted to Shader Macro.");
        }
        if (!PyTuple_Check(value)) {
            return RefuseLogged("Only PyDict with tuple values can be converted to Shader Macro.");
        }
        std::vector<std::string>& values = macros->values[PyString_AS_STRING(key)];
        for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(value); ++i) {
            PyObject* item = PyTuple_GET_ITEM(value, i);
            if (!PyString_Check(item)) {
                return RefuseLogged("Macro value must be String.");
            }
            values.emplace_back(PyString_AS_STRING(item), static_cast<size_t>(PyString_GET_SIZE(item)));
        }
    }
    return true;
}

// From the file that lists the effects, or from a macro set; any other source does nothing.
PyObject* CreateEffectCache(PyObject*, PyObject* args) {
    PyObject* source = nullptr;
    const char* first = nullptr;
    const char* second = nullptr;
    int value = 0;
    if (!PyArg_ParseTuple(args, "Oss|i", &source, &first, &second, &value)) {
        return nullptr;
    }
    IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    if (PyString_Check(source)) {
        renderer->CreateEffectCacheFromFile(PyString_AS_STRING(source), first, second, value);
    } else if (PyDict_Check(source)) {
        render::ShaderMacroSet macros;
        if (!BuildShaderMacroSet(source, &macros)) {
            return nullptr;
        }
        renderer->CreateEffectCache(macros, first, second, value);
    }
    Py_RETURN_NONE;
}

PyMethodDef kEffectCacheFunctions[] = {
    {"preload_effect_cache", PreloadEffectCache, METH_VARARGS, nullptr},
    {"get_preload_effect_cache_progress", GetPreloadEffectCacheProgress, METH_VARARGS, nullptr},
    {"create_effect_cache", CreateEffectCache, METH_VARARGS, nullptr},
    {"get_create_effect_cache_progress", AnswerFloat<&IRenderer::GetCreateEffectCacheProgress>, METH_VARARGS, nullptr},
    {"set_separate_cache_file", PassString<&IRenderer::SetSeparateCacheFile>, METH_VARARGS, nullptr},
    {"cache_shader_separate", PassInt<&IRenderer::CacheShaderSeparate>, METH_VARARGS, nullptr},
    {"save_cached_shaders", PassString<&IRenderer::SaveCachedShaders>, METH_VARARGS, nullptr},
    {"set_binary_cache_bahavior", PassInt<&IRenderer::SetBinaryCacheBehavior, Answer::kTrue>, METH_VARARGS, nullptr},
    {"enable_technique_cache", PassFlag<&IRenderer::EnableTechniqueCache>, METH_VARARGS, nullptr},
    {"enable_technique_map", PassFlag<&IRenderer::EnableTechniqueMap>, METH_VARARGS, nullptr},
    {"reload_all_materials", PassNothing<&IRenderer::ReloadAllMaterials>, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

const PyMethodDef* EffectCacheFunctions() { return kEffectCacheFunctions; }

}  // namespace zubo::python::render_module
