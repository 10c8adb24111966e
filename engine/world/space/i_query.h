#pragma once

#include <cstdint>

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
};

}  // namespace zubo::world
