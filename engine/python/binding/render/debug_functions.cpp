#include <Python.h>

#include "engine/python/binding/render/render_function_families.h"
#include "engine/python/binding/render/render_services.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"

namespace zubo::python::render_module {
namespace {

// The report's text as a str; the handle releases a document it owns.
PyObject* DebugReportText(const utils::XmlDocHandle& report) {
    const char* text = report.Get() != nullptr ? report->ToText() : nullptr;
    return PyString_FromString(text != nullptr ? text : "");
}

PyObject* OutputRendererDebugStatus(PyObject*, PyObject* args) {
    unsigned int type = 1;
    if (!PyArg_ParseTuple(args, "|I", &type)) {
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    utils::XmlDocHandle report;
    renderer->GetDebugStatus(report, type);
    return DebugReportText(report);
}

PyObject* OutputRendererDebugMemoryInfo(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) {
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    utils::XmlDocHandle report;
    renderer->GetDebugMemoryInfo(report);
    return DebugReportText(report);
}

PyObject* GetRendererResFileMemInfo(PyObject*, PyObject* args) {
    const char* resource = nullptr;
    if (!PyArg_ParseTuple(args, "s", &resource)) {
        PyErr_SetString(PyExc_TypeError, "Invalid parameter!");
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    utils::XmlDocHandle report;
    report.NewDocument("root");
    renderer->GetResFileMemInfo(resource, report.Get());
    return DebugReportText(report);
}

// The performance graphs and charts are gone: their functions take anything and do nothing.
PyObject* IgnorePerfGraphArguments(PyObject*, PyObject*, PyObject*) { Py_RETURN_NONE; }

PyObject* NoPerfGraphData(PyObject*, PyObject*, PyObject*) { return PyFloat_FromDouble(0.0); }

constexpr int kAnyPerfGraphArguments = METH_VARARGS | METH_KEYWORDS;
// Entries taking keywords are stored under the plain entry type.
const PyCFunction kIgnorePerfGraph =
    reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(IgnorePerfGraphArguments));
const PyCFunction kNoPerfGraphData = reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(NoPerfGraphData));

PyMethodDef g_debugFunctions[] = {
    {"output_debug_status", OutputRendererDebugStatus, METH_VARARGS, nullptr},
    {"output_debug_memory_info", OutputRendererDebugMemoryInfo, METH_VARARGS, nullptr},
    {"get_res_file_mem_info", GetRendererResFileMemInfo, METH_VARARGS, nullptr},
    {"activate_perf_graph", kIgnorePerfGraph, kAnyPerfGraphArguments, nullptr},
    {"set_perf_graph_area", kIgnorePerfGraph, kAnyPerfGraphArguments, nullptr},
    {"set_perf_graph_curves", kIgnorePerfGraph, kAnyPerfGraphArguments, nullptr},
    {"set_perf_graph_scale", kIgnorePerfGraph, kAnyPerfGraphArguments, nullptr},
    {"activate_chart", kIgnorePerfGraph, kAnyPerfGraphArguments, nullptr},
    {"get_perf_graph_data", kNoPerfGraphData, kAnyPerfGraphArguments, nullptr},
    {"get_series_data", kNoPerfGraphData, kAnyPerfGraphArguments, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

const PyMethodDef* DebugFunctions() { return g_debugFunctions; }

}  // namespace zubo::python::render_module
