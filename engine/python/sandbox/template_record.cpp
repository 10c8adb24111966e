#include "engine/python/sandbox/template_record.h"

#include <Python.h>

namespace zubo::python {
namespace {

PyObject* OwnDictionary(PyObject* owner) {
    if (PyType_Check(owner)) {
        return reinterpret_cast<PyTypeObject*>(owner)->tp_dict;
    }
    if (PyClass_Check(owner)) {
        return reinterpret_cast<PyClassObject*>(owner)->cl_dict;
    }
    return _PyObject_GetDictPtr(owner) != nullptr ? *_PyObject_GetDictPtr(owner) : nullptr;
}

std::string TextAttribute(PyObject* owner, const char* attribute) {
    PyObject* value = PyObject_GetAttrString(owner, attribute);
    const std::string text = value != nullptr && PyString_Check(value) ? PyString_AS_STRING(value) : "?";
    if (value == nullptr) {
        PyErr_Clear();
    }
    Py_XDECREF(value);
    return text;
}

// "module.name" of a class, for messages.
std::string QualifiedName(PyObject* owner) {
    return TextAttribute(owner, "__module__") + "." + TextAttribute(owner, "__name__");
}

}  // namespace

TemplateRecord::TemplateRecord(PyObject* owner, const char* name, Target target)
    : BaseRecord(owner, name), target(target) {}

TemplateRecord::~TemplateRecord() {
    Py_XDECREF(saved);
    Py_XDECREF(ownEntry);
}

bool TemplateRecord::OwnerIsClass() const { return PyType_Check(GetOwner()) || PyClass_Check(GetOwner()); }

bool TemplateRecord::Prepare() {
    Py_CLEAR(saved);
    Py_CLEAR(ownEntry);
    saved = PyObject_GetAttrString(GetOwner(), GetName().c_str());
    if (saved == nullptr) {
        PyErr_Format(PyExc_AttributeError, "GetAttr: can not find attribute\\function\\method '%s'", GetName().c_str());
        return false;
    }
    return CheckType() && CheckKind();
}

bool TemplateRecord::CheckType() {
    const char* name = GetName().c_str();
    switch (target) {
        case Target::kModuleFunction:
            return true;
        case Target::kInstanceFunction:
            if (!PyMethod_Check(saved)) {
                PyErr_Format(PyExc_AttributeError, "'%s' is not an instance function!", name);
                return false;
            }
            return true;
        case Target::kClassFunction:
            if (!PyMethod_Check(saved) || PyMethod_GET_SELF(saved) != nullptr) {
                PyErr_Format(PyExc_AttributeError, "'%s' is not a class function in %s!", name,
                             QualifiedName(GetOwner()).c_str());
                return false;
            }
            return true;
        case Target::kStaticMethod:
        case Target::kClassMethod: {
            PyTypeObject* descriptor = target == Target::kStaticMethod ? &PyStaticMethod_Type : &PyClassMethod_Type;
            PyObject* dictionary = OwnDictionary(GetOwner());
            PyObject* entry = dictionary != nullptr ? PyDict_GetItemString(dictionary, name) : nullptr;
            if (entry == nullptr || !PyObject_TypeCheck(entry, descriptor)) {
                PyErr_Format(PyExc_AttributeError, "'%s' is not a %s in %s!", name, descriptor->tp_name,
                             QualifiedName(GetOwner()).c_str());
                return false;
            }
            return true;
        }
    }
    return true;
}

bool TemplateRecord::CheckKind() {
    PyObject* dictionary = OwnDictionary(GetOwner());
    PyObject* entry = dictionary != nullptr ? PyDict_GetItemString(dictionary, GetName().c_str()) : nullptr;
    if (OwnerIsClass()) {
        Py_XINCREF(entry);
        ownEntry = entry;
    }
    restoreByDeleting = target == Target::kInstanceFunction && entry == nullptr;
    return true;
}

bool TemplateRecord::Restore() {
    PyObject* owner = GetOwner();
    const char* name = GetName().c_str();
    int result = 0;
    if (OwnerIsClass()) {
        result =
            ownEntry != nullptr ? PyObject_SetAttrString(owner, name, ownEntry) : PyObject_DelAttrString(owner, name);
    } else if (restoreByDeleting) {
        result = PyObject_DelAttrString(owner, name);
    } else if (saved != nullptr) {
        result = PyObject_SetAttrString(owner, name, saved);
    }
    Py_CLEAR(saved);
    Py_CLEAR(ownEntry);
    return result == 0;
}

PyObject* TemplateRecord::MakeOwnerReplacement() {
    PyObject* function = MakeReplacement(Trampoline);
    if (function == nullptr || target != Target::kClassFunction) {
        return function;
    }
    PyObject* method = PyMethod_New(function, nullptr, GetOwner());
    Py_DECREF(function);
    return method;
}

bool TemplateRecord::Install() {
    PyObject* replacement = MakeOwnerReplacement();
    if (replacement == nullptr) {
        return false;
    }
    const int result = PyObject_SetAttrString(GetOwner(), GetName().c_str(), replacement);
    Py_DECREF(replacement);
    return result == 0;
}

int32_t TemplateRecord::SavedArgumentCount() const {
    PyObject* function = saved;
    int32_t bound = 0;
    if (function != nullptr && PyMethod_Check(function)) {
        bound = PyMethod_GET_SELF(function) != nullptr ? 1 : 0;
        function = PyMethod_GET_FUNCTION(function);
    }
    if (function == nullptr || !PyFunction_Check(function)) {
        return -1;
    }
    auto* code = reinterpret_cast<PyCodeObject*>(PyFunction_GET_CODE(function));
    if ((code->co_flags & CO_VARARGS) != 0) {
        return -1;
    }
    return code->co_argcount - bound;
}

PyObject* TemplateRecord::Trampoline(PyObject* self, PyObject* args, PyObject* keywords) {
    auto* record = static_cast<TemplateRecord*>(FromSelf(self));
    return record != nullptr ? record->Call(args, keywords) : nullptr;
}

}  // namespace zubo::python
