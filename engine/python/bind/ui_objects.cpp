/*
 * Builds script types from UiTypeSpec descriptions and ties their instances to toolkit objects.
 * pymirel_add_type chooses the slots by layout and records counted types by run-time class name.
 * pymirel_wrap_object reuses the wrapper that the installed link reports, or makes one and links
 * both sides, while pymirel_wrap_pointer makes an unlinked one per call. The link is cut from the
 * side that goes first: through Unlink when the wrapper is freed, through pymirel_drop_wrapper
 * when the toolkit object is.
 */
#include "engine/python/bind/ui_objects.h"

#include <string>
#include <unordered_map>

#include "engine/python/type_object_init.h"
#include "engine/utils/log_front.h"

namespace zubo::python::bind {
namespace {

// Both functions are null until pymirel_install_link copies the UI side's in.
UiLink g_link{};

// Lives until the process ends: types stay registered while scripts still hold their objects.
std::unordered_map<std::string, PyTypeObject*>& TypeMap() {
    static auto* map = new std::unordered_map<std::string, PyTypeObject*>();
    return *map;
}

// The "Use X::create() instead" text of each counted type, looked up through the bases so a
// script's subclass answers as its binding type.
std::unordered_map<PyTypeObject*, std::string>& Refusals() {
    static auto* texts = new std::unordered_map<PyTypeObject*, std::string>();
    return *texts;
}

pymirel_object* AsObject(PyObject* self) { return reinterpret_cast<pymirel_object*>(self); }

// Cuts both directions, the toolkit side first because that call needs `cobj`. Clearing `cobj`
// makes a second call harmless, as when a refused construction is followed by deallocation.
void Unlink(pymirel_object* wrapper) {
    if (wrapper->cobj != nullptr && g_link.setWrapper != nullptr) {
        g_link.setWrapper(wrapper->cobj, nullptr);
    }
    wrapper->cobj = nullptr;
}

// The counted layout without a dictionary frees as the plain kinds do.
void ObjectWithoutDictDealloc(PyObject* self) {
    Unlink(AsObject(self));
    Py_TYPE(self)->tp_free(self);
}

}  // namespace

void pymirel_install_link(const UiLink& link) { g_link = link; }

void pymirel_register_type(std::string_view runTimeName, PyTypeObject* type) {
    TypeMap()[std::string(runTimeName)] = type;
}

PyTypeObject* pymirel_find_type_by_name(std::string_view runTimeName) {
    const auto& map = TypeMap();
    const auto found = map.find(std::string(runTimeName));
    return found != map.end() ? found->second : nullptr;
}

size_t pymirel_type_map_size() { return TypeMap().size(); }

bool pymirel_add_type(PyObject* module, PyTypeObject& type, const UiTypeSpec& spec, const char* runTimeName) {
    // A type that is already ready may be in use, so its slots are left alone; a repeated call
    // only adds it to the module and, for a counted layout, registers the given name.
    if ((type.tp_flags & Py_TPFLAGS_READY) == 0) {
        size_t size = spec.basicSize;
        switch (spec.layout) {
            case UiLayout::kObject:
            case UiLayout::kObjectWithoutDict:
                size = sizeof(pymirel_object);
                break;
            case UiLayout::kPlain:
                size = sizeof(pymirel_ptr_object);
                break;
            case UiLayout::kValue:
                break;
        }
        InitTypeObject(type, spec.qualifiedName, size);
        type.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
        type.tp_base = spec.base;
        type.tp_methods = spec.methods;
        type.tp_getset = spec.properties;
        type.tp_new = PyType_GenericNew;
        switch (spec.layout) {
            case UiLayout::kObject:
                // The dictionary can refer back to its own wrapper, a cycle that reference
                // counting alone would not free. This flag makes the allocator reserve the
                // collector's header, so it must be set before PyType_Ready and go with the
                // traverse and clear slots.
                type.tp_flags |= Py_TPFLAGS_HAVE_GC;
                type.tp_dictoffset = offsetof(pymirel_object, dict);
                type.tp_getattro = PyObject_GenericGetAttr;
                type.tp_setattro = PyObject_GenericSetAttr;
                type.tp_traverse = pymirel_tp_traverse;
                type.tp_clear = pymirel_tp_clear;
                type.tp_dealloc = pymirel_tp_dealloc;
                type.tp_init = pymirel_tp_init;
                break;
            case UiLayout::kObjectWithoutDict:
                type.tp_dealloc = ObjectWithoutDictDealloc;
                type.tp_init = pymirel_tp_init;
                break;
            case UiLayout::kPlain:
                type.tp_dealloc = pymirel_ptr_dealloc;
                type.tp_init = pymirel_tp_init;
                break;
            case UiLayout::kValue:
                type.tp_dealloc = spec.valueDealloc != nullptr ? spec.valueDealloc : pymirel_value_dealloc;
                type.tp_new = spec.valueNew != nullptr ? spec.valueNew : PyType_GenericNew;
                // Null slots here are filled from the base type by PyType_Ready.
                type.tp_init = spec.valueInit;
                type.tp_repr = spec.valueRepr;
                type.tp_members = spec.members;
                break;
        }
        // Values may be constructed by scripts, so they get no refusal. For a spec named "Sprite"
        // the text is "Use Sprite::create() instead"; with factoryClass "Node" it is "Use
        // Node::create() instead".
        if (spec.layout != UiLayout::kValue) {
            Refusals()[&type] = std::string("Use ") + (spec.factoryClass != nullptr ? spec.factoryClass : spec.name) +
                                "::create() instead";
        }
        if (PyType_Ready(&type) < 0) {
            PyObject* kind = nullptr;
            PyObject* value = nullptr;
            PyObject* trace = nullptr;
            // Fetching takes ownership of the three references and empties the error indicator, so
            // PyObject_Str can run; PyErr_Clear below drops an error that the conversion to text
            // may itself have set.
            PyErr_Fetch(&kind, &value, &trace);
            PyObject* text = value != nullptr ? PyObject_Str(value) : nullptr;
            common::LogError("%s cannot be readied (%s): left out of its module", spec.qualifiedName,
                             text != nullptr ? PyString_AsString(text) : "?");
            Py_XDECREF(text);
            Py_XDECREF(kind);
            Py_XDECREF(value);
            Py_XDECREF(trace);
            PyErr_Clear();
            return false;
        }
    }
    // PyModule_AddObject takes over one reference on success; this one keeps the static type's
    // count balanced.
    Py_INCREF(&type);
    PyModule_AddObject(module, spec.name, reinterpret_cast<PyObject*>(&type));
    if (runTimeName != nullptr && spec.layout != UiLayout::kPlain && spec.layout != UiLayout::kValue) {
        pymirel_register_type(runTimeName, &type);
    }
    return true;
}

PyObject* pymirel_wrap_object(void* cobj, PyTypeObject* type) {
    if (cobj == nullptr) {
        Py_RETURN_NONE;
    }
    if (auto* wrapper = static_cast<PyObject*>(g_link.wrapperOf(cobj))) {
        // The link's pointer is borrowed, so the caller's reference is added here.
        Py_INCREF(wrapper);
        return wrapper;
    }
    // Calling tp_new directly avoids pymirel_tp_init, which would refuse the construction.
    PyObject* wrapper = type->tp_new(type, nullptr, nullptr);
    if (wrapper == nullptr) {
        return nullptr;
    }
    // Valid for the layout without a dictionary too: both counted layouts are allocated with the
    // size of pymirel_object.
    AsObject(wrapper)->dict = nullptr;
    AsObject(wrapper)->cobj = cobj;
    g_link.setWrapper(cobj, wrapper);
    return wrapper;
}

PyObject* pymirel_wrap_pointer(void* cobj, PyTypeObject* type) {
    if (cobj == nullptr) {
        Py_RETURN_NONE;
    }
    // PyObject_New neither clears the body nor reserves a collector header, so `cobj` must be set
    // at once and the type must not have the collection flag.
    pymirel_ptr_object* wrapper = PyObject_New(pymirel_ptr_object, type);
    if (wrapper != nullptr) {
        wrapper->cobj = cobj;
    }
    return reinterpret_cast<PyObject*>(wrapper);
}

void pymirel_drop_wrapper(void* wrapper) {
    if (wrapper != nullptr) {
        // No reference count changes, as scripts may still hold the wrapper. With `cobj` null, its
        // later deallocation does not call setWrapper on an object that is gone.
        static_cast<pymirel_object*>(wrapper)->cobj = nullptr;
    }
}

// Reached when a script calls the type. The nearest type with a recorded text wins, and the result
// is always a failure. Run by hand on a live wrapper, it also detaches that wrapper from its
// object.
int pymirel_tp_init(PyObject* self, PyObject*, PyObject*) {
    const std::string* text = nullptr;
    for (PyTypeObject* type = Py_TYPE(self); type != nullptr && text == nullptr; type = type->tp_base) {
        const auto found = Refusals().find(type);
        text = found != Refusals().end() ? &found->second : nullptr;
    }
    if (Py_TYPE(self)->tp_dealloc != pymirel_ptr_dealloc) {
        Unlink(AsObject(self));
    } else {
        reinterpret_cast<pymirel_ptr_object*>(self)->cobj = nullptr;
    }
    PyErr_SetString(PyExc_RuntimeError, text != nullptr ? text->c_str() : "Use create() instead");
    return -1;
}

void pymirel_tp_dealloc(PyObject* self) {
    pymirel_object* wrapper = AsObject(self);
    // Untracked before the dictionary goes: the collector never sees a half-cleared wrapper.
    PyObject_GC_UnTrack(self);
    // The link goes before the dictionary: releasing attributes can run script code, which could
    // otherwise obtain this dying wrapper again through pymirel_wrap_object.
    Unlink(wrapper);
    Py_CLEAR(wrapper->dict);
    Py_TYPE(self)->tp_free(self);
}

int pymirel_tp_traverse(PyObject* self, visitproc visit, void* arg) {
    // Only the dictionary is reported, since `cobj` is no script object; Py_VISIT skips a null
    // one.
    Py_VISIT(AsObject(self)->dict);
    return 0;
}

int pymirel_tp_clear(PyObject* self) {
    // Py_CLEAR nulls the field before releasing it, so code run by the release finds no dictionary
    // rather than a dying one.
    Py_CLEAR(AsObject(self)->dict);
    return 0;
}

void pymirel_ptr_dealloc(PyObject* self) {
    // Plain objects keep no link back, so there is nothing to tell the toolkit.
    reinterpret_cast<pymirel_ptr_object*>(self)->cobj = nullptr;
    Py_TYPE(self)->tp_free(self);
}

void pymirel_value_dealloc(PyObject* self) { Py_TYPE(self)->tp_free(self); }

PyObject* pymirel_self_null(const char* wrapperName) {
    PyErr_Format(PyExc_RuntimeError, "self == NULL in %s", wrapperName);
    return nullptr;
}

PyObject* pymirel_conversion_error(int argumentNumber, const char* typeText) {
    PyErr_Clear();
    PyErr_Format(PyExc_RuntimeError, "cannot convert argument %d to %s", argumentNumber, typeText);
    return nullptr;
}

PyObject* pymirel_unresolved(const char* wrapperName) {
    PyErr_Clear();
    PyErr_Format(PyExc_RuntimeError, "cannot resolve overload function in %s", wrapperName);
    return nullptr;
}

PyObject* pymirel_dispatch(PyObject* self, PyObject* args, std::span<const pymirel_candidate> candidates,
                           const char* wrapperName) {
    for (pymirel_candidate candidate : candidates) {
        bool handled = false;
        PyObject* result = candidate(self, args, &handled);
        // A handled call ends the search even when its result is null, so the candidate's own
        // error reaches the script. A declined result is dropped without being released, so a
        // candidate that declines must not return a new reference.
        if (handled) {
            return result;
        }
        // An error left by a failed conversion must not be seen by the next candidate.
        PyErr_Clear();
    }
    return pymirel_unresolved(wrapperName);
}

}  // namespace zubo::python::bind
