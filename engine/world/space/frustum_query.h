#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/space/i_query.h"

namespace zubo::world {

// Splits what a walk offers into objects and enabled lights, into lists its user owns and binds.
class FrustumQuery : public IQuery {
public:
    void Visit(ISpaceObject* object) override;
    uint32_t SetTypeMask(uint32_t value) override { return mask = value; }
    void OnCulled(ISpaceObject*) override {}

    void SetObjectList(std::vector<ISpaceObject*>* list) { objects = list; }
    void SetLightList(std::vector<ISpaceObject*>* list) { lights = list; }
    uint32_t GetTypeMask() const { return mask; }

protected:
    std::vector<ISpaceObject*>* objects = nullptr;
    std::vector<ISpaceObject*>* lights = nullptr;
    uint32_t mask = 0xFFFFFFFF;
};

}  // namespace zubo::world
