#pragma once

// How a skeleton animation's track entry reaches a script's listener: a new dictionary
// {"animation": name (empty without one), "trackIndex": index, "loop": 0 or 1}; None for none.
#include <Python.h>

#include "engine/mirel2d/spine/animation.h"
#include "engine/mirel2d/spine/animation_state.h"
#include "engine/pymirel/pymirel_convert.h"

namespace zubo::pymirel {

template <>
struct ResultOf<spine::TrackEntry*> {
    static PyObject* To(spine::TrackEntry* entry) {
        if (entry == nullptr) {
            Py_RETURN_NONE;
        }
        const char* name = entry->animation != nullptr ? entry->animation->getName().c_str() : "";
        return Py_BuildValue("{s:s,s:i,s:i}", "animation", name, "trackIndex", entry->trackIndex, "loop",
                             entry->loop ? 1 : 0);
    }
};

}  // namespace zubo::pymirel
