/*
 * Turns a script's animation argument into a 16-bit index. The raising form runs the quiet one and
 * picks an error only after it fails.
 */
#include "engine/world/python/model_anim_selector.h"

#include <Python.h>

#include "engine/world/anim/animation_component.h"
#include "engine/world/model_objects/model_object.h"

namespace zubo::world {

bool FindAnimQuietly(Model& model, PyObject* argument, uint16_t& out) {
    if (PyInt_Check(argument) || PyLong_Check(argument)) {
        // The model is not asked, so true does not prove that the animation exists: 65537 gives 1.
        out = static_cast<uint16_t>(PyInt_AsUnsignedLongMask(argument));
        return true;
    }
    if (!PyString_Check(argument))
        return false;
    const int32_t index = model.GetAnimIndex(PyString_AsString(argument), AnimationComponent::kKindSkeletal);
    // Written for a missing name too, so `out` counts only when the result is true.
    out = static_cast<uint16_t>(index);
    return index >= 0;
}

bool FindAnimOrRaise(Model& model, PyObject* argument, uint16_t& out) {
    if (FindAnimQuietly(model, argument, out))
        return true;
    if (PyString_Check(argument))
        PyErr_Format(PyExc_TypeError, "anim name [%s] does not exists!", PyString_AsString(argument));
    else
        PyErr_SetString(PyExc_TypeError, "an int or string is required!");
    return false;
}

}  // namespace zubo::world
