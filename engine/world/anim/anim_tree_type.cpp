/*
 * Fills script type objects in place and turns script arguments back into engine objects. A type's
 * tp_name doubles as the mark that it has been filled: while it is null the setup runs, and later
 * calls return the same object and ignore their other arguments. The collectable variant goes
 * through the plain one and then turns collection on.
 */
#include "engine/world/anim/anim_tree_type.h"

#include <Python.h>

#include "engine/python/type_object_init.h"

namespace zubo::world {

PyTypeObject* MakeTreeType(PyTypeObject& type, const char* name, size_t size, PyTypeObject* base, PyMethodDef* methods,
                           std::initializer_list<python::PyObjectPlus::AttributeHook> hooks) {
    if (type.tp_name == nullptr) {
        python::InitTypeObject(type, name, size);
        type.tp_base = base != nullptr ? base : python::PyObjectPlus::Type();
        type.tp_methods = methods;
        python::PyObjectPlus::EnableWeakReferences(&type);
        python::PyObjectPlus::SetAttributeTable(&type, hooks);
    }
    return &type;
}

PyTypeObject* MakeCollectableTreeType(PyTypeObject& type, const char* name, size_t size, PyTypeObject* base,
                                      PyMethodDef* methods,
                                      std::initializer_list<python::PyObjectPlus::AttributeHook> hooks) {
    // Made once: a model made on a loader's worker finds the type as the main thread left it.
    if (type.tp_name != nullptr)
        return &type;
    MakeTreeType(type, name, size, base, methods, hooks);
    python::PyObjectPlus::EnableCollection(&type);
    return &type;
}

python::PyObjectPlus* TreeObjectOf(PyObject* object, PyTypeObject* type) {
    // The null test must come first, since PyObject_TypeCheck reads the object's type.
    return object != nullptr && PyObject_TypeCheck(object, type) ? python::PyObjectPlus::FromScript(object) : nullptr;
}

}  // namespace zubo::world
