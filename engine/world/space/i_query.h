#pragma once

#include <cstdint>

#include "engine/world/space/i_node_scene.h"

namespace zubo::world {

class ISpaceObject;

// What a walk of the scene's objects offers each object to: objects that passed the walk's test are
// visited, those it rejected are told as culled. Only objects whose kind the mask has are taken.
class IQuery {
public:
    virtual ~IQuery() = default;
    virtual void Visit(ISpaceObject* object) = 0;
    // Visit for an object whose type the walk already knows.
    virtual void VisitKind(ISpaceObject* object, int32_t kind) { Visit(object); }
    // Returns the mask.
    virtual uint32_t SetTypeMask(uint32_t mask) = 0;
    virtual void OnCulled(ISpaceObject* object) = 0;
    // A run of entries a walk has tested: the kept ones visited with their kinds, the others told as culled,
    // in order. One call a run, so that a query taking thousands can walk them without a call for each.
    virtual void TakeEntries(const SpatialEntry* entries, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) {
            if (entries[i].visible != 0)
                VisitKind(entries[i].object, entries[i].kind);
            else
                OnCulled(entries[i].object);
        }
    }
};

}  // namespace zubo::world
