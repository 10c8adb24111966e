#pragma once

// Script wrappers of the UI toolkit's objects. A counted toolkit object has at most one wrapper,
// which never holds a count of the object's: the object links back to it (the UI side's link,
// installed once) and the two are cut together when either goes. Objects without a count get a
// new wrapper per result; values are held inline, a copy of their own. Types are recorded by the
// run-time class name of the toolkit class they wrap, so a result gets the type of its exact
// class wherever that type was registered. Main thread, under the interpreter lock.
#include <Python.h>

#include <cstddef>
#include <span>
#include <string_view>

namespace zubo::python::bind {

// A counted toolkit object: `cobj` is cleared when the object goes; `dict` is made on the first
// attribute a script sets.
struct pymirel_object {
    PyObject_HEAD void* cobj;
    PyObject* dict;
};

// A toolkit object without a count (singletons, interfaces).
struct pymirel_ptr_object {
    PyObject_HEAD void* cobj;
};

// A value held inline with the toolkit struct's own layout.
template <typename T>
struct pymirel_value_object {
    PyObject_HEAD T value;
};

enum class UiLayout {
    kObject,
    // A counted object whose wrappers take no attributes and join no cycle collection.
    kObjectWithoutDict,
    kPlain,
    kValue,
};

struct UiTypeSpec {
    // The attribute of the module and the type's full name ("cc.Node").
    const char* name;
    const char* qualifiedName;
    UiLayout layout;
    PyTypeObject* base = nullptr;
    // The class a script is told to create through ("Node" for "Use Node::create() instead").
    const char* factoryClass = nullptr;
    PyMethodDef* methods = nullptr;
    PyGetSetDef* properties = nullptr;
    // Value types: the inline size, construction, text and members; a value that owns storage
    // also constructs it in its allocator and destroys it in its deallocator.
    size_t basicSize = 0;
    initproc valueInit = nullptr;
    reprfunc valueRepr = nullptr;
    PyMemberDef* members = nullptr;
    newfunc valueNew = nullptr;
    destructor valueDealloc = nullptr;
};

// How the toolkit object names its wrapper; installed once by the UI side before any wrap.
struct UiLink {
    void* (*wrapperOf)(void* cobj);
    void (*setWrapper)(void* cobj, void* wrapper);
};
void pymirel_install_link(const UiLink& link);

// The process-wide type map: run-time class name to type, an exact match; a later registration
// of a name replaces the type.
void pymirel_register_type(std::string_view runTimeName, PyTypeObject* type);
PyTypeObject* pymirel_find_type_by_name(std::string_view runTimeName);
size_t pymirel_type_map_size();

// Readies the type and adds it to the module under its name; a counted type is registered under
// `runTimeName` when it is given. A type that cannot be readied is logged and left out (its error
// cleared); false then.
bool pymirel_add_type(PyObject* module, PyTypeObject& type, const UiTypeSpec& spec, const char* runTimeName);

// The wrapper of a counted object: its recorded one, else a new one of the type (no `__init__`
// runs), linked both ways. A new reference, or null with the memory error set.
PyObject* pymirel_wrap_object(void* cobj, PyTypeObject* type);
// A new wrapper of a toolkit object without a count.
PyObject* pymirel_wrap_pointer(void* cobj, PyTypeObject* type);

// The toolkit object goes first: its wrapper keeps its attributes but loses the object.
void pymirel_drop_wrapper(void* wrapper);

// The slot functions of the counted layout.
int pymirel_tp_init(PyObject* self, PyObject* args, PyObject* keywords);
void pymirel_tp_dealloc(PyObject* self);
int pymirel_tp_traverse(PyObject* self, visitproc visit, void* arg);
int pymirel_tp_clear(PyObject* self);
void pymirel_ptr_dealloc(PyObject* self);
void pymirel_value_dealloc(PyObject* self);

// The fixed errors of the wrapper functions; each returns null.
PyObject* pymirel_self_null(const char* wrapperName);
PyObject* pymirel_conversion_error(int argumentNumber, const char* typeText);
PyObject* pymirel_unresolved(const char* wrapperName);

// One overload of a name: it sets `handled` false to decline.
using pymirel_candidate = PyObject* (*)(PyObject* self, PyObject* args, bool* handled);

// Tries the candidates in order; the first that handles the call gives the result.
PyObject* pymirel_dispatch(PyObject* self, PyObject* args, std::span<const pymirel_candidate> candidates,
                           const char* wrapperName);

}  // namespace zubo::python::bind
