#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/space/i_query.h"

namespace zubo::world {

// Collects the objects of a box search; the scene keeps one and reuses it for every search.
class GetObjAABBQuery final : public IQuery {
public:
    void Visit(ISpaceObject* object) override;
    uint32_t SetTypeMask(uint32_t value) override { return mask = value; }
    void OnCulled(ISpaceObject*) override {}

    void Clear() { results.resize(0); }
    // Copies at most `capacity` results from the front; with a null buffer the number of results.
    uint32_t CopyResults(ISpaceObject** buffer, uint32_t capacity) const;
    const std::vector<ISpaceObject*>& GetResults() const { return results; }

private:
    std::vector<ISpaceObject*> results;
    uint32_t mask = 0xFFFFFFFF;
};

}  // namespace zubo::world
