// Small script plug-ins built against the table header alone. ZUBO_PLUGIN_NAME names the plug-in
// in the calls it appends to __main__.plugin_calls; ZUBO_PLUGIN_KIND picks its entries:
// 0 init_plugin with a record, 1 only init, 2 init_plugin answering null, 3 neither.
#include <cstdint>

#include "engine/python/plugins/python_api.h"

namespace {

zubo::python_api_2_0* g_api = nullptr;

// The count and the type lead every object; the type's deallocator follows its name and sizes.
void Release(PyObject* object) {
    struct Head {
        Py_ssize_t count;
        void** type;
    };
    auto* head = reinterpret_cast<Head*>(object);
    if (--head->count == 0) {
        reinterpret_cast<void (*)(PyObject*)>(head->type[6])(object);
    }
}

void Append(const char* what) {
    PyObject* main = g_api->PyImport_AddModule_("__main__");
    PyObject* calls = main != nullptr ? g_api->PyObject_GetAttrString_(main, "plugin_calls") : nullptr;
    if (calls == nullptr) {
        g_api->PyErr_Clear_();
        return;
    }
    PyObject* text = g_api->PyString_FromFormat_("%s %s", ZUBO_PLUGIN_NAME, what);
    g_api->PyList_Append_(calls, text);
    Release(text);
    Release(calls);
}

[[maybe_unused]] void OnFrame(intptr_t argument) { Append(argument == 0 ? "frame" : "frame with an argument"); }

[[maybe_unused]] void OnShutdown(intptr_t argument) {
    Append(argument == 0 ? "shutdown" : "shutdown with an argument");
}

[[maybe_unused]] zubo::PluginRecord g_record = {OnFrame, OnShutdown};

[[maybe_unused]] void Start(zubo::GetPythonApiFunction lookup) {
    g_api = static_cast<zubo::python_api_2_0*>(lookup("PythonApi2.0"));
    Append("init");
}

}  // namespace

#if ZUBO_PLUGIN_KIND == 0
extern "C" __attribute__((visibility("default"))) void* init_plugin(zubo::GetPythonApiFunction lookup) {
    Start(lookup);
    return &g_record;
}
#elif ZUBO_PLUGIN_KIND == 1
extern "C" __attribute__((visibility("default"))) void* init(zubo::GetPythonApiFunction lookup) {
    Start(lookup);
    return &g_record;
}
#elif ZUBO_PLUGIN_KIND == 2
extern "C" __attribute__((visibility("default"))) void* init_plugin(zubo::GetPythonApiFunction lookup) {
    Start(lookup);
    return nullptr;
}
#else
extern "C" __attribute__((visibility("default"))) int plugin_version() { return 1; }
#endif
