#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/world/anim/gis_data.h"

typedef struct _object PyObject;

namespace zubo::world {

class Model;

// A script list of group entries, each a tuple (anim, priority, weight, init_time, sync_to[, loop[,
// rate]]) of at least 5 and at most `maxItems` items: the entries, each from the record's defaults;
// false with the error raised (a non-tuple, a tuple of another size, an animation the resolver
// refuses, a number that does not convert), nothing kept. The loop item's bit 1 takes the
// animation's own setting, else bit 0 is the loop.
using AnimResolver = std::function<bool(PyObject* argument, uint16_t& out)>;
bool ReadGroupEntries(Model& model, PyObject* list, size_t maxItems, const AnimResolver& resolve,
                      std::vector<AnimGroupMember>& out);

}  // namespace zubo::world
