/*
 * Gives scripts the world's debug reports as XML text, along with a few resource and vegetation
 * settings. The report functions share one helper, which makes a document, lets the caller's
 * function fill it from the World singleton and returns its text as a script string. The setting
 * functions parse their arguments and pass them straight to the world or to the mesh settings.
 */
#include <Python.h>

#include "engine/world/python/py_world_settings.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/model/mesh_world_settings.h"
#include "engine/world/service/world.h"

namespace zubo::world {
namespace {

// Resource kinds of the world's replacement table.
constexpr uint32_t kModelResource = 4;
// These kinds are separate from the RES_TYPE_ constants the module shows to scripts, where
// RES_TYPE_SFX is 35; the two must not be mixed.
constexpr uint32_t kSfxResource = 8;

// A text document with the root "root", filled by `fill`; its text, or null with the script error set.
template <typename Fill>
PyObject* Report(Fill fill) {
    // The document lives until the function returns, after the script string has been made from
    // its text.
    utils::XmlDocHandle document;
    if (!document.NewDocument("root")) {
        PyErr_SetString(PyExc_RuntimeError, "the report document could not be made");
        return nullptr;
    }
    fill(*document.Get());
    const char* text = document->ToText();
    // PyString_FromString copies the characters, so the result does not depend on the document. It
    // must not be given null, hence the empty string for a document that yields no text.
    return PyString_FromString(text != nullptr ? text : "");
}

PyObject* OutputDebugStatus(PyObject*, PyObject* args) {
    // The value used when the script passes no type.
    unsigned long type = 1;
    if (!PyArg_ParseTuple(args, "|k", &type))
        return nullptr;
    return Report(
        [type](utils::IXmlDoc& document) { World::Instance().DumpDebugInfo(&document, static_cast<uint32_t>(type)); });
}

PyObject* OutputDebugMemoryInfo(PyObject*, PyObject*) {
    return Report([](utils::IXmlDoc& document) { World::Instance().DumpMemoryStatistics(document); });
}

PyObject* GetResFileMemInfo(PyObject*, PyObject* args) {
    const char* path = nullptr;
    if (!PyArg_ParseTuple(args, "s", &path)) {
        // The parser's detailed message is replaced by one fixed TypeError, whatever was wrong
        // with the argument.
        PyErr_Clear();
        PyErr_SetString(PyExc_TypeError, "Invalid parameter!");
        return nullptr;
    }
    // The path points into the script's own string, which the argument tuple keeps alive; this
    // works because the report is filled before the call returns.
    return Report([path](utils::IXmlDoc& document) { World::Instance().OpenResourceByType(path, document); });
}

PyObject* SetVegHitterEnable(PyObject*, PyObject* args) {
    PyObject* on = nullptr;
    if (!PyArg_ParseTuple(args, "O", &on))
        return nullptr;
    // Compares identity, not truth: only the object True switches this on, and other values, 1
    // included, switch it off without an error.
    World::Instance().SetVegetationSwitch(on == Py_True);
    Py_RETURN_NONE;
}

PyObject* GetVegHitterEnable(PyObject*, PyObject*) { return PyBool_FromLong(World::Instance().GetVegetationSwitch()); }

PyObject* SetInvalidResourceReplacement(PyObject*, PyObject* args) {
    const char* modelPath = nullptr;
    const char* sfxPath = nullptr;
    if (!PyArg_ParseTuple(args, "ss", &modelPath, &sfxPath))
        return nullptr;
    // Scripts pass the model path first and the effect path second, so the pairing of kind and
    // path matters here. True is returned once both arguments parse, whatever the world does with
    // the paths.
    World::Instance().ReplaceResource(kSfxResource, sfxPath);
    World::Instance().ReplaceResource(kModelResource, modelPath);
    Py_RETURN_TRUE;
}

PyObject* SetGimTypeConfigFile(PyObject*, PyObject* args) {
    const char* path = nullptr;
    if (!PyArg_ParseTuple(args, "s", &path))
        return nullptr;
    // An empty path leaves the current configuration alone, yet the call still returns True.
    if (path[0] != '\0')
        World::Instance().SetGimTypeConfigFile(path);
    Py_RETURN_TRUE;
}

PyObject* EnableSocketDebugLoading(PyObject*, PyObject* args) {
    PyObject* on = nullptr;
    if (!PyArg_ParseTuple(args, "O", &on))
        return nullptr;
    // As with the vegetation switch, only the object True turns this on.
    GetMeshWorldSettings().socketDebugLoading = on == Py_True;
    Py_RETURN_NONE;
}

PyMethodDef kReportFunctions[] = {
    {"output_debug_status", OutputDebugStatus, METH_VARARGS,
     "output_debug_status(type=1): the world's state as XML (1 shared objects, 2 scene objects)."},
    {"output_debug_memory_info", OutputDebugMemoryInfo, METH_NOARGS, "The world's managers' memory as XML."},
    {"get_res_file_mem_info", GetResFileMemInfo, METH_VARARGS,
     "get_res_file_mem_info(path): the memory of a loaded resource file as XML."},
    {"set_veg_hitter_enable", SetVegHitterEnable, METH_VARARGS,
     "set_veg_hitter_enable(on): vegetation of the current scene bends away from hitters."},
    {"get_veg_hitter_enable", GetVegHitterEnable, METH_NOARGS, "Whether vegetation bends away from hitters."},
    {"set_invalid_resource_replacement", SetInvalidResourceReplacement, METH_VARARGS,
     "set_invalid_resource_replacement(model_path, sfx_path): what stands in for missing models and effects."},
    {"set_gimtype_config_file", SetGimTypeConfigFile, METH_VARARGS,
     "set_gimtype_config_file(path): the file that gives every model's mesh type."},
    {"enable_socket_debug_loading", EnableSocketDebugLoading, METH_VARARGS,
     "enable_socket_debug_loading(on): loaded socket objects are announced to the game."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

// The table ends with a null entry, which whoever walks it must rely on because no length is
// given.
const PyMethodDef* WorldReportFunctions() { return kReportFunctions; }

}  // namespace zubo::world
