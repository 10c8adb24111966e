#pragma once

#include <Python.h>

#include <memory>

namespace zubo::python {

// A plain script object that holds one native object; "valid" is its text form while it does.
// Owned unless made over someone else's object.
template <typename Native>
struct NativeBox {
    PyObject_HEAD Native* native;
    bool owns;

    static NativeBox* From(PyObject* self) { return reinterpret_cast<NativeBox*>(self); }

    // The native object, or null with RuntimeError "Invalid self!".
    static Native* Get(PyObject* self) {
        Native* native = From(self)->native;
        if (native == nullptr) {
            PyErr_SetString(PyExc_RuntimeError, "Invalid self!");
        }
        return native;
    }

    static void Take(PyObject* self, std::unique_ptr<Native> made) {
        NativeBox* box = From(self);
        Drop(box);
        box->native = made.release();
        box->owns = true;
    }

    static PyObject* New(PyTypeObject* type, PyObject*, PyObject*) {
        PyObject* self = type->tp_alloc(type, 0);
        if (self != nullptr) {
            From(self)->native = nullptr;
            From(self)->owns = false;
        }
        return self;
    }

    static void Deallocate(PyObject* self) {
        Drop(From(self));
        Py_TYPE(self)->tp_free(self);
    }

    static PyObject* Text(PyObject* self) {
        return PyString_FromString(From(self)->native != nullptr ? "valid" : "invalid");
    }

    // Slots shared by every box type: creation, deallocation and the text form.
    static void FillSlots(PyTypeObject& type) {
        type.tp_new = New;
        type.tp_dealloc = Deallocate;
        type.tp_repr = Text;
        type.tp_str = Text;
    }

private:
    static void Drop(NativeBox* box) {
        if (box->owns) {
            delete box->native;
        }
        box->native = nullptr;
        box->owns = false;
    }
};

}  // namespace zubo::python
