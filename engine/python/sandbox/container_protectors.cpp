#include "engine/python/sandbox/container_protectors.h"

#include <Python.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/python/sandbox/sandbox_flags.h"

namespace zubo::python {
namespace {

constexpr size_t kMaxMethods = 7;

// The entry points of one container type and the containers registered as read-only.
struct GuardedType {
    GuardedType(PyTypeObject* type, const char* message, std::vector<const char*> methodNames)
        : type(type), message(message), methodNames(std::move(methodNames)) {}

    PyTypeObject* type;
    const char* message;
    std::vector<const char*> methodNames;
    std::unordered_map<PyObject*, std::pair<std::string, int>> registered;
    int protectors = 0;

    objobjargproc assignSubscript = nullptr;
    ssizeobjargproc assignItem = nullptr;
    ssizessizeobjargproc assignSlice = nullptr;
    binaryfunc inplaceConcat = nullptr;
    ssizeargfunc inplaceRepeat = nullptr;
    PyMethodDef* methods[kMaxMethods] = {};
    PyCFunction originals[kMaxMethods] = {};
    std::vector<std::pair<PyWrapperDescrObject*, void*>> wrappers;

    bool Refuses(PyObject* container) const {
        return !SandboxCallsAllowed() && !registered.empty() && registered.count(container) != 0;
    }
    void Raise(PyObject* container) const {
        PyErr_Format(PyExc_RuntimeError, message, registered.at(container).first.c_str());
    }
};

GuardedType& Dicts() {
    static GuardedType dicts{
        &PyDict_Type, "Dict '%s' is read-only!", {"setdefault", "pop", "popitem", "update", "clear"}};
    return dicts;
}

GuardedType& Lists() {
    static GuardedType lists{
        &PyList_Type, "List '%s' is read-only!", {"append", "insert", "extend", "pop", "remove", "reverse", "sort"}};
    return lists;
}

using Which = GuardedType& (*)();

template <Which W>
int AssignSubscript(PyObject* container, PyObject* key, PyObject* value) {
    if (W().Refuses(container)) {
        W().Raise(container);
        return -1;
    }
    return W().assignSubscript(container, key, value);
}

template <Which W>
int AssignItem(PyObject* container, Py_ssize_t index, PyObject* value) {
    if (W().Refuses(container)) {
        W().Raise(container);
        return -1;
    }
    return W().assignItem(container, index, value);
}

template <Which W>
int AssignSlice(PyObject* container, Py_ssize_t low, Py_ssize_t high, PyObject* value) {
    if (W().Refuses(container)) {
        W().Raise(container);
        return -1;
    }
    return W().assignSlice(container, low, high, value);
}

template <Which W>
PyObject* InplaceConcat(PyObject* container, PyObject* other) {
    if (W().Refuses(container)) {
        W().Raise(container);
        return nullptr;
    }
    return W().inplaceConcat(container, other);
}

template <Which W>
PyObject* InplaceRepeat(PyObject* container, Py_ssize_t count) {
    if (W().Refuses(container)) {
        W().Raise(container);
        return nullptr;
    }
    return W().inplaceRepeat(container, count);
}

template <Which W, size_t I>
PyObject* Method(PyObject* container, PyObject* args) {
    if (W().Refuses(container)) {
        W().Raise(container);
        return nullptr;
    }
    return W().originals[I](container, args);
}

template <Which W, size_t I>
PyObject* KeywordMethod(PyObject* container, PyObject* args, PyObject* keywords) {
    if (W().Refuses(container)) {
        W().Raise(container);
        return nullptr;
    }
    return AsMethodEntry<PyCFunction, PyCFunctionWithKeywords>(W().originals[I])(container, args, keywords);
}

template <Which W, size_t... I>
PyCFunction Replacement(size_t index, bool keywords, std::index_sequence<I...>) {
    static const PyCFunction plain[] = {Method<W, I>...};
    static const PyCFunction withKeywords[] = {AsMethodEntry(KeywordMethod<W, I>)...};
    return keywords ? withKeywords[index] : plain[index];
}

// The wrapper descriptors (d.__setitem__ and the like) call the entry point they were made with:
// those of the replaced entry points are pointed at the replacements too.
void RedirectWrappers(GuardedType& guarded, const std::vector<std::pair<void*, void*>>& redirects) {
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    Py_ssize_t position = 0;
    while (PyDict_Next(guarded.type->tp_dict, &position, &key, &value)) {
        if (Py_TYPE(value) != &PyWrapperDescr_Type) {
            continue;
        }
        auto* wrapper = reinterpret_cast<PyWrapperDescrObject*>(value);
        for (const auto& [original, replacement] : redirects) {
            if (original != nullptr && wrapper->d_wrapped == original) {
                guarded.wrappers.emplace_back(wrapper, original);
                wrapper->d_wrapped = replacement;
                break;
            }
        }
    }
}

template <Which W>
void ReplaceEntryPoints() {
    GuardedType& guarded = W();
    PyTypeObject* type = guarded.type;
    std::vector<std::pair<void*, void*>> redirects;
    guarded.assignSubscript = type->tp_as_mapping->mp_ass_subscript;
    type->tp_as_mapping->mp_ass_subscript = AssignSubscript<W>;
    redirects.emplace_back(reinterpret_cast<void*>(guarded.assignSubscript),
                           reinterpret_cast<void*>(AssignSubscript<W>));
    if (type == &PyList_Type) {
        PySequenceMethods* sequence = type->tp_as_sequence;
        guarded.assignItem = sequence->sq_ass_item;
        guarded.assignSlice = sequence->sq_ass_slice;
        guarded.inplaceConcat = sequence->sq_inplace_concat;
        guarded.inplaceRepeat = sequence->sq_inplace_repeat;
        sequence->sq_ass_item = AssignItem<W>;
        sequence->sq_ass_slice = AssignSlice<W>;
        sequence->sq_inplace_concat = InplaceConcat<W>;
        sequence->sq_inplace_repeat = InplaceRepeat<W>;
        redirects.emplace_back(reinterpret_cast<void*>(guarded.assignItem), reinterpret_cast<void*>(AssignItem<W>));
        redirects.emplace_back(reinterpret_cast<void*>(guarded.assignSlice), reinterpret_cast<void*>(AssignSlice<W>));
        redirects.emplace_back(reinterpret_cast<void*>(guarded.inplaceConcat),
                               reinterpret_cast<void*>(InplaceConcat<W>));
        redirects.emplace_back(reinterpret_cast<void*>(guarded.inplaceRepeat),
                               reinterpret_cast<void*>(InplaceRepeat<W>));
    }
    for (size_t i = 0; i < guarded.methodNames.size(); ++i) {
        for (PyMethodDef* method = type->tp_methods; method->ml_name != nullptr; ++method) {
            if (std::string(method->ml_name) == guarded.methodNames[i]) {
                guarded.methods[i] = method;
                guarded.originals[i] = method->ml_meth;
                method->ml_meth =
                    Replacement<W>(i, (method->ml_flags & METH_KEYWORDS) != 0, std::make_index_sequence<kMaxMethods>());
                break;
            }
        }
    }
    RedirectWrappers(guarded, redirects);
}

template <Which W>
void RestoreEntryPoints() {
    GuardedType& guarded = W();
    PyTypeObject* type = guarded.type;
    type->tp_as_mapping->mp_ass_subscript = guarded.assignSubscript;
    if (type == &PyList_Type) {
        type->tp_as_sequence->sq_ass_item = guarded.assignItem;
        type->tp_as_sequence->sq_ass_slice = guarded.assignSlice;
        type->tp_as_sequence->sq_inplace_concat = guarded.inplaceConcat;
        type->tp_as_sequence->sq_inplace_repeat = guarded.inplaceRepeat;
    }
    for (size_t i = 0; i < kMaxMethods; ++i) {
        if (guarded.methods[i] != nullptr) {
            guarded.methods[i]->ml_meth = guarded.originals[i];
            guarded.methods[i] = nullptr;
        }
    }
    for (const auto& [wrapper, original] : guarded.wrappers) {
        wrapper->d_wrapped = original;
    }
    guarded.wrappers.clear();
}

template <Which W>
void Register(PyObject* container, const char* name) {
    GuardedType& guarded = W();
    if (guarded.protectors++ == 0) {
        ReplaceEntryPoints<W>();
    }
    auto& entry = guarded.registered[container];
    if (entry.second++ == 0) {
        entry.first = name;
    }
}

template <Which W>
void Unregister(PyObject* container) {
    GuardedType& guarded = W();
    auto found = guarded.registered.find(container);
    if (found != guarded.registered.end() && --found->second.second == 0) {
        guarded.registered.erase(found);
    }
    if (--guarded.protectors == 0) {
        RestoreEntryPoints<W>();
    }
}

}  // namespace

DictProtector::DictProtector(PyObject* dictionary, const char* name) : BaseRecord(dictionary, name) {
    Register<Dicts>(dictionary, name);
}

DictProtector::~DictProtector() { Unregister<Dicts>(GetOwner()); }

ListProtector::ListProtector(PyObject* list, const char* name) : BaseRecord(list, name) { Register<Lists>(list, name); }

ListProtector::~ListProtector() { Unregister<Lists>(GetOwner()); }

}  // namespace zubo::python
