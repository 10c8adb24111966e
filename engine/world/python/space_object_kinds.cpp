/*
 * Keeps a table from object kind to wrapper function and wraps objects through it on request.
 */
#include "engine/world/python/space_object_kinds.h"

#include <Python.h>

#include <map>

#include "engine/world/space/attach_counter.h"
#include "engine/world/space/i_space_object.h"

namespace zubo::world {
namespace {

std::map<int32_t, KindWrapper>& Kinds() {
    static std::map<int32_t, KindWrapper> kinds;
    return kinds;
}

}  // namespace

void RegisterSpaceObjectKind(int32_t kind, KindWrapper wrap) { Kinds()[kind] = wrap; }

PyObject* WrapSpaceObjectOfKind(ISpaceObject* object, uint32_t kinds) {
    if (object == nullptr)
        Py_RETURN_NONE;
    // An existing wrapper is returned whatever its kind; the mask limits new ones only.
    if (AttachCounter* existing = object->GetScriptObject()) {
        PyObject* wrapper = existing->AsScriptObject();
        Py_INCREF(wrapper);
        return wrapper;
    }
    const int32_t kind = object->GetType();
    const auto found = Kinds().find(kind);
    // With kinds 6, a camera (2) or a model (4) passes, while a light (1) gives None.
    if (kind <= 0 || (static_cast<uint32_t>(kind) & kinds) == 0 || found == Kinds().end())
        Py_RETURN_NONE;
    return found->second(*object);
}

}  // namespace zubo::world
