#include "engine/python/binding/dyntex_module.h"

#include <Python.h>

#include "engine/python/type_object_init.h"
#include "engine/zbdyntex/i_data_provider.h"

namespace zubo::python {
namespace {

using ProviderHandle = std::shared_ptr<dyntex::IDataProvider>;

// The object owns the heap-held handle: one reference to the provider while it lives.
struct DataProviderObject {
    PyObject_HEAD ProviderHandle* provider;
};

constexpr char kTypeName[] = "dyntex.data_provider";

dyntex::IDataProvider* ProviderOf(PyObject* self) {
    ProviderHandle* handle = reinterpret_cast<DataProviderObject*>(self)->provider;
    return handle != nullptr ? handle->get() : nullptr;
}

int RefuseScriptConstruction(PyObject*, PyObject*, PyObject*) {
    PyErr_SetString(PyExc_RuntimeError, "Can't init dyntex.data_provider directly!");
    return -1;
}

void DeallocateDataProvider(PyObject* self) {
    auto* object = reinterpret_cast<DataProviderObject*>(self);
    delete object->provider;
    object->provider = nullptr;
    Py_TYPE(self)->tp_free(self);
}

PyObject* DataProviderName(PyObject*) { return PyString_FromString(kTypeName); }

// An object a derived type made without a provider has no picture to describe.
PyObject* NoProvider() {
    PyErr_SetString(PyExc_RuntimeError, "dyntex.data_provider holds no provider");
    return nullptr;
}

PyObject* GetTransform(PyObject* self, void*) {
    dyntex::IDataProvider* provider = ProviderOf(self);
    if (provider == nullptr) {
        return NoProvider();
    }
    const dyntex::DataProviderTransform transform = provider->GetTransform();
    PyObject* tuple = PyTuple_New(16);
    for (Py_ssize_t i = 0; tuple != nullptr && i < 16; ++i) {
        PyTuple_SET_ITEM(tuple, i, PyFloat_FromDouble(transform.m[i]));
    }
    return tuple;
}

PyObject* GetSize(PyObject* self, void*) {
    dyntex::IDataProvider* provider = ProviderOf(self);
    if (provider == nullptr) {
        return NoProvider();
    }
    return Py_BuildValue("(ii)", static_cast<int>(provider->GetWidth()), static_cast<int>(provider->GetHeight()));
}

PyGetSetDef g_members[] = {
    {const_cast<char*>("transform"), GetTransform, nullptr,
     const_cast<char*>("(float, float...float) 16 float tuple.\n"), nullptr},
    {const_cast<char*>("size"), GetSize, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyTypeObject g_dataProviderType;
// Null until the type is ready; a static type stays ready for every later interpreter of the process.
PyTypeObject* g_readyType = nullptr;
bool g_typeTried = false;

bool ReadyType() {
    InitTypeObject(g_dataProviderType, kTypeName, sizeof(DataProviderObject));
    g_dataProviderType.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
    g_dataProviderType.tp_doc = "dyntex.data_provider\nBase class of dynamic-texture data providers.\n\n__init__()";
    g_dataProviderType.tp_new = PyType_GenericNew;
    g_dataProviderType.tp_init = RefuseScriptConstruction;
    g_dataProviderType.tp_dealloc = DeallocateDataProvider;
    g_dataProviderType.tp_repr = DataProviderName;
    g_dataProviderType.tp_str = DataProviderName;
    g_dataProviderType.tp_getset = g_members;
    return PyType_Ready(&g_dataProviderType) == 0;
}

}  // namespace

void InitDyntexModule() {
    // Once an interpreter: one that follows a restart makes its own module around the same type.
    if (PyDict_GetItemString(PyImport_GetModuleDict(), "dyntex") != nullptr) {
        return;
    }
    PyObject* module = Py_InitModule3("dyntex", nullptr, "zubo dyntex module");
    if (module == nullptr) {
        return;
    }
    if (!g_typeTried) {
        g_typeTried = true;
        if (ReadyType()) {
            g_readyType = &g_dataProviderType;
        }
    }
    if (g_readyType == nullptr) {
        return;
    }
    Py_INCREF(g_readyType);
    PyModule_AddObject(module, "data_provider", reinterpret_cast<PyObject*>(g_readyType));
}

bool IsDataProvider(PyObject* object) {
    return g_readyType != nullptr && object != nullptr && PyObject_TypeCheck(object, g_readyType);
}

PyObject* NewDataProvider(ProviderHandle provider) {
    if (g_readyType == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "dyntex module is not initialised");
        return nullptr;
    }
    auto* object = PyObject_New(DataProviderObject, g_readyType);
    if (object == nullptr) {
        return nullptr;
    }
    object->provider = new ProviderHandle(std::move(provider));
    return reinterpret_cast<PyObject*>(object);
}

ProviderHandle GetDataProvider(PyObject* object) {
    if (!IsDataProvider(object)) {
        return {};
    }
    ProviderHandle* handle = reinterpret_cast<DataProviderObject*>(object)->provider;
    return handle != nullptr ? *handle : ProviderHandle();
}

}  // namespace zubo::python
