#include "engine/python/safesuper_module.h"

#include <Python.h>

#include <cstring>

#include "engine/python/type_object_init.h"

namespace zubo::python {
namespace {

// The instance layout of the interpreter's super objects.
struct SuperObject {
    PyObject_HEAD PyTypeObject* type;
    PyObject* object;
    PyTypeObject* objectType;
};

PyTypeObject g_swallowerType;
PyObject g_swallower = {_PyObject_EXTRA_INIT 1, &g_swallowerType};
PyTypeObject g_safesuperType;

PyObject* Swallower() {
    Py_INCREF(&g_swallower);
    return &g_swallower;
}

PyObject* CallSwallower(PyObject*, PyObject*, PyObject*) { Py_RETURN_NONE; }

PyObject* SwallowerText(PyObject*) { return PyString_FromString("swallower"); }

// The one instance keeps the reference it was made with, so no script can drop it to zero.
void DeallocateSwallower(PyObject*) { Py_FatalError("deallocating swallower"); }

bool IsClassName(PyObject* name) {
    return PyString_Check(name) && PyString_GET_SIZE(name) == 9 &&
           std::strcmp(PyString_AS_STRING(name), "__class__") == 0;
}

PyObject* DictionaryOf(PyObject* entry) {
    if (PyType_Check(entry)) {
        return reinterpret_cast<PyTypeObject*>(entry)->tp_dict;
    }
    if (PyClass_Check(entry)) {
        return reinterpret_cast<PyClassObject*>(entry)->cl_dict;
    }
    return nullptr;
}

// super's lookup along the object type's order after the class; where super would fail, the swallower.
PyObject* SafesuperGetAttr(PyObject* self, PyObject* name) {
    auto* safe = reinterpret_cast<SuperObject*>(self);
    if (safe->objectType == nullptr || IsClassName(name)) {
        return Swallower();
    }
    PyObject* order = safe->objectType->tp_mro;
    const Py_ssize_t count = order != nullptr ? PyTuple_GET_SIZE(order) : 0;
    Py_ssize_t i = 0;
    while (i < count && PyTuple_GET_ITEM(order, i) != reinterpret_cast<PyObject*>(safe->type)) {
        ++i;
    }
    for (++i; i < count; ++i) {
        PyObject* dictionary = DictionaryOf(PyTuple_GET_ITEM(order, i));
        PyObject* found = dictionary != nullptr ? PyDict_GetItem(dictionary, name) : nullptr;
        if (found == nullptr) {
            continue;
        }
        descrgetfunc get = Py_TYPE(found)->tp_descr_get;
        if (get == nullptr) {
            Py_INCREF(found);
            return found;
        }
        Py_INCREF(found);
        PyObject* bound =
            get(found, safe->object == reinterpret_cast<PyObject*>(safe->objectType) ? nullptr : safe->object,
                reinterpret_cast<PyObject*>(safe->objectType));
        Py_DECREF(found);
        return bound;
    }
    return Swallower();
}

PyObject* SafesuperText(PyObject* self) {
    auto* safe = reinterpret_cast<SuperObject*>(self);
    const char* className = safe->type != nullptr ? safe->type->tp_name : "NULL";
    if (safe->objectType != nullptr) {
        return PyString_FromFormat("<safesuper: <class '%s'>, <%s object>>", className, safe->objectType->tp_name);
    }
    return PyString_FromFormat("<safesuper: <class '%s'>, NULL>", className);
}

bool ReadyTypes() {
    if (g_safesuperType.tp_base == nullptr) {
        InitTypeObject(g_swallowerType, "swallower", sizeof(PyObject));
        g_swallowerType.tp_call = CallSwallower;
        g_swallowerType.tp_repr = SwallowerText;
        g_swallowerType.tp_dealloc = DeallocateSwallower;
        g_swallowerType.tp_doc = "Swallows any call and answers None.";
        // No tp_new and no subclasses: the one instance is the only one there is.

        InitTypeObject(g_safesuperType, "safesuper", sizeof(SuperObject));
        g_safesuperType.tp_base = &PySuper_Type;
        g_safesuperType.tp_flags |= Py_TPFLAGS_BASETYPE;
        g_safesuperType.tp_getattro = SafesuperGetAttr;
        g_safesuperType.tp_repr = SafesuperText;
        g_safesuperType.tp_doc =
            "safesuper(type, obj) -> bound safesuper object; requires isinstance(obj, type)\n"
            "safesuper(type) -> unbound safesuper object\n"
            "safesuper(type, type2) -> bound safesuper object; requires issubclass(type2, type)\n"
            "Typical use to call a cooperative safesuperclass method:\n"
            "class C(B):\n"
            "    def meth(self, arg):\n"
            "        safesuper(C, self).meth(arg)";
    }
    return PyType_Ready(&g_safesuperType) == 0 && PyType_Ready(&g_swallowerType) == 0;
}

bool AddObject(PyObject* module, const char* name, PyObject* object) {
    Py_INCREF(object);
    return PyModule_AddObject(module, name, object) == 0;
}

extern "C" void initsafesuper() { InitSafesuperModule(); }

}  // namespace

void AddSafesuperToBuiltinModules() {
    static bool added = false;
    if (!added) {
        added = PyImport_AppendInittab(const_cast<char*>("safesuper"), initsafesuper) == 0;
    }
}

void InitSafesuperModule() {
    if (!ReadyTypes()) {
        return;
    }
    PyObject* module = Py_InitModule4("safesuper", nullptr, nullptr, nullptr, PYTHON_API_VERSION);
    if (module == nullptr) {
        return;
    }
    AddObject(module, "safesuper", reinterpret_cast<PyObject*>(&g_safesuperType)) &&
        AddObject(module, "swallower", reinterpret_cast<PyObject*>(&g_swallowerType)) &&
        AddObject(module, "swallower_inst", &g_swallower);
}

}  // namespace zubo::python
