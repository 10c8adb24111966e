/*
 * Links a script object and an engine object both ways: the script object's head keeps the engine
 * pointer and a detach hook, the engine's slot keeps the script object and DetachThroughHead. When
 * the engine object goes, that hook nulls the held pointer.
 */
#include "engine/collision/python/script_wrapper.h"

namespace zubo::collision {
namespace {

// The engine side calls the head's hook, whichever kind the script object is.
void DetachThroughHead(void* wrapper) {
    auto* self = static_cast<PyObject*>(wrapper);
    python::bind::AsEngineInstance(self)->detach(self);
}

}  // namespace

bool IsInstanceOf(PyObject* object, PyTypeObject& type) {
    // The ready flag is tested first because a type not yet set up can have no instances.
    return object != nullptr && (type.tp_flags & Py_TPFLAGS_READY) != 0 && PyObject_TypeCheck(object, &type) != 0;
}

void ClearHeldObject(PyObject* self) { python::bind::AsEngineInstance(self)->native = nullptr; }

void BindScriptWrapper(PyObject* self, void* native, ScriptWrapperSlot& slot) {
    python::bind::EngineInstance* instance = python::bind::AsEngineInstance(self);
    instance->native = native;
    instance->detach = ClearHeldObject;
    slot.Bind(self, DetachThroughHead);
}

}  // namespace zubo::collision
