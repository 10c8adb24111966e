// Technique preloading and the statistics of requested macro combinations, the HDR pipeline's
// macros, and the graphics library's thread context.
#include <Python.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/game/async_event.h"
#include "engine/python/binding/render/preload_tech_task.h"
#include "engine/python/binding/render/render_function_families.h"
#include "engine/python/binding/render/render_services.h"
#include "engine/python/binding/render/renderer_call_functions.h"
#include "engine/python/game_link.h"
#include "engine/python/py_callback.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/script_render_records.h"

namespace zubo::python::render_module {
namespace {

using render::IRenderer;

// The version of the macro-collection feature scripts check.
constexpr long kMacroStatisticVersion = 1;

// The technique is optional: with the file alone, the renderer receives a null technique name.
// Both texts are borrowed from the argument tuple, so the pointers hold for the length of this
// call.
PyObject* PreLoadEffect(PyObject*, PyObject* args) {
    const char* file = nullptr;
    const char* technique = nullptr;
    if (!PyArg_ParseTuple(args, "s|s", &file, &technique)) {
        return nullptr;
    }
    IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    return PyBool_FromLong(renderer->PreLoadEffect(file, technique));
}

// Alternating names and values; a trailing name without a value is ignored. False (TypeError
// raised) for an item of a pair that is not a string.
bool ReadMacroPairs(PyObject* list, PreLoadTechAsyncData::MacroPairs* pairs) {
    const Py_ssize_t size = PyList_GET_SIZE(list);
    // The index stands on the value and looks back for its name, so a list with fewer than two
    // items gives no pairs. Five items give the pairs (0, 1) and (2, 3); item 4 is never looked
    // at, so its type does not matter.
    for (Py_ssize_t i = 1; i < size; i += 2) {
        PyObject* name = PyList_GET_ITEM(list, i - 1);
        PyObject* value = PyList_GET_ITEM(list, i);
        if (!PyString_Check(name) || !PyString_Check(value)) {
            PyErr_SetString(PyExc_TypeError, "pre_load_tech macro names and values must be strings");
            return false;
        }
        // PyString_AS_STRING does no type check of its own, which is why both items are tested
        // first. Pairs read before a bad item stay in the output, so a caller that gets false must
        // discard them, as PreLoadTech does.
        pairs->emplace_back(PyString_AS_STRING(name), PyString_AS_STRING(value));
    }
    return true;
}

// The preload runs on the loader; the callback (with no arguments) on the main thread after it.
PyObject* PreLoadTech(PyObject*, PyObject* args) {
    const char* fullName = nullptr;
    PyObject* list = nullptr;
    PyObject* callback = Py_None;
    if (!PyArg_ParseTuple(args, "sO|O", &fullName, &list, &callback)) {
        return nullptr;
    }
    // Anything but a list, a tuple included, is answered with None: no exception is raised, no
    // task is made and the callback is not kept.
    if (!PyList_Check(list)) {
        Py_RETURN_NONE;
    }
    IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    PreLoadTechAsyncData::MacroPairs pairs;
    // The macros are read before the task is allocated, so a bad item leaves nothing to release.
    if (!ReadMacroPairs(list, &pairs)) {
        return nullptr;
    }
    auto* task = new PreLoadTechAsyncData(*renderer, fullName, std::move(pairs));
    // The event is posted before the task starts, so it is already queued however quickly the load
    // ends. Without a game link the preload still runs, but no event is posted and the callback is
    // not called. A callback of None is passed on as null.
    if (IGameLink* game = GetGameLink()) {
        game->PostEvent(new common::AsyncEventForRefTask<PyCallback, PreLoadTechAsyncData>(
            task, PyCallback(callback == Py_None ? nullptr : callback, nullptr, nullptr), false));
    }
    task->Start();
    // This gives up the reference held since the task was created. It must stay the last use of
    // the task here, which may be gone afterwards.
    task->Release();
    Py_RETURN_NONE;
}

// Takes over the new reference to the text; false when there is none or it cannot be appended.
bool AppendText(PyObject* list, PyObject* text) {
    // PyList_Append takes a reference of its own, so ours is dropped whether or not the append
    // worked. A null text comes from a failed string creation, whose exception stays pending for
    // the caller.
    const bool appended = text != nullptr && PyList_Append(list, text) == 0;
    Py_XDECREF(text);
    return appended;
}

// [name, [macro, value, ..., "LEVEL<level>"], count] per record.
PyObject* MacroStatisticItem(const render::MacroStatisticRecord& record) {
    PyObject* macros = PyList_New(0);
    // Once this turns false, the short-circuiting conditions below skip all further Python calls,
    // so the first exception is kept and a null list is never appended to.
    bool built = macros != nullptr;
    for (const auto& [name, value] : record.macros) {
        built = built && AppendText(macros, PyString_FromString(name.c_str())) &&
                AppendText(macros, PyString_FromString(value.c_str()));
    }
    // The level comes last and has no partner, so the list has an odd length: two macros at level
    // 3 give five items, the last being "LEVEL3".
    built = built && AppendText(macros, PyString_FromFormat("LEVEL%d", record.level));
    if (!built) {
        Py_XDECREF(macros);
        return nullptr;
    }
    // The format N hands our reference to the macro list over to the result, so it is not released
    // here; s copies the name.
    return Py_BuildValue("[sNi]", record.name.c_str(), macros, record.count);
}

PyObject* GetMacroStatisticInfo(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) {
        return nullptr;
    }
    IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    std::vector<render::MacroStatisticRecord> records;
    renderer->GetMacroStatistics(records);
    // The list starts with its full length and empty slots, which must all be filled before a
    // script sees it. If one record fails, the partly filled list is dropped and null is returned
    // with the exception set.
    PyObject* list = PyList_New(static_cast<Py_ssize_t>(records.size()));
    for (size_t i = 0; list != nullptr && i < records.size(); ++i) {
        PyObject* item = MacroStatisticItem(records[i]);
        if (item == nullptr) {
            Py_CLEAR(list);
            break;
        }
        // PyList_SET_ITEM takes over the reference to the item, so there is no release after it.
        PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), item);
    }
    return list;
}

// This does not ask for the renderer, so scripts can check the version even when there is none.
PyObject* GetMacroStatisticEngineVersionNo(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) {
        return nullptr;
    }
    return PyInt_FromLong(kMacroStatisticVersion);
}

PyObject* GetThreadContext(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) {
        return nullptr;
    }
    IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    return PyInt_FromLong(renderer->GetThreadContext());
}

PyMethodDef kTechniquePreloadFunctions[] = {
    {"pre_load_effect", PreLoadEffect, METH_VARARGS, nullptr},
    {"pre_load_tech", PreLoadTech, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// In the rows with Answer::kTrue, True means that the arguments were parsed and the renderer was
// called; it does not carry a result from the renderer.
PyMethodDef kMacroStatisticFunctions[] = {
    {"get_macro_statistic_info", GetMacroStatisticInfo, METH_VARARGS, nullptr},
    {"get_macro_statistic_engine_version_no", GetMacroStatisticEngineVersionNo, METH_VARARGS, nullptr},
    {"clear_macro_statistic_info", PassNothing<&IRenderer::ClearMacroStatistics, Answer::kTrue>, METH_VARARGS, nullptr},
    {"set_macro_statistic_state", PassFlag<&IRenderer::SetMacroStatisticState, Answer::kTrue>, METH_VARARGS, nullptr},
    {"set_macro_statistic_level", PassInt<&IRenderer::SetMacroStatisticLevel, Answer::kTrue>, METH_VARARGS, nullptr},
    {"set_hdr_pipeline_macros_enable", PassFlag<&IRenderer::SetHdrPipelineMacrosEnable, Answer::kTrue>, METH_VARARGS,
     nullptr},
    {"set_internal_rebuild_tech_async_state", PassFlag<&IRenderer::SetInternalRebuildTechAsync, Answer::kTrue>,
     METH_VARARGS, nullptr},
    {"set_per_frame_force_set_thread_context", PassFlag<&IRenderer::SetPerFrameForceThreadContext, Answer::kTrue>,
     METH_VARARGS, nullptr},
    {"set_thread_context", PassInt<&IRenderer::SetThreadContext, Answer::kTrue>, METH_VARARGS, nullptr},
    {"get_thread_context", GetThreadContext, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

// Both tables have static storage, so the pointers stay valid for the whole run, and the empty
// last entry marks the end for whoever walks them.
const PyMethodDef* TechniquePreloadFunctions() { return kTechniquePreloadFunctions; }
const PyMethodDef* MacroStatisticFunctions() { return kMacroStatisticFunctions; }

}  // namespace zubo::python::render_module
