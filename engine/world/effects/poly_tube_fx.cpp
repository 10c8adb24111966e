#include "engine/world/effects/poly_tube_fx.h"

#include <cstring>

#include "engine/utils/log_front.h"
#include "engine/world/effects/poly_tube_node_pools.h"
#include "engine/world/sfx/polytube_fx_data.h"

namespace zubo::world {
namespace {

// The technique and colour parameter names the materials take.
constexpr size_t kLongestMaterialName = 31;

}  // namespace

bool PolyTubeFx::InitFromData(const SfxBaseData* data, uint32_t flags) {
    if (data == nullptr || data->GetKind() != SfxBaseData::kPolyTube || !SfxBase::InitFromData(data, flags))
        return false;
    const auto& tube = static_cast<const PolytubeFxData&>(*data);
    for (const char* name : {tube.decalTech, tube.effectColorName}) {
        if (std::strlen(name) > kLongestMaterialName) {
            common::LogError("%s: material name longer than %zu characters: %s", GetSfxName(), kLongestMaterialName,
                             name);
            return false;
        }
    }
    trailLength = tube.trailLength;
    nodeLength = tube.nodeLen == 0.0f ? 0.1f * tube.trailWidth : tube.nodeLen;
    const std::optional<uint32_t> limit = PolyTubeNodeLimit(trailLength, nodeLength);
    if (!limit) {
        common::LogError("%s too many node, max_length: %f, node_length: %f!", GetSfxName(),
                         static_cast<double>(trailLength), static_cast<double>(nodeLength));
        return false;
    }
    nodeLimit = *limit;
    alphaStyle = static_cast<int32_t>(tube.alphaStyle);
    allignment = tube.allignment;
    texStyle = tube.texStyle;
    colorStyle = tube.colorStyle;
    textureClockRotate = tube.textureClockRotate;
    midIntrpSum = tube.midIntrpSum;
    sectionLifespan = tube.sectionLifespan;
    customMaterial = tube.decalTech[0] != '\0';
    color = tube.color;
    dist = tube.dist;
    return true;
}

uint32_t PolyTubeFx::GetMemSize() const {
    return SfxBase::GetMemSize() +
           static_cast<uint32_t>(sizeof(PolyTubeFx) - sizeof(SfxBase) + ring.capacity() * sizeof(Point));
}

void PolyTubeFx::ResizeRing(uint32_t capacity) {
    ring.assign(capacity, Point{});
    newest = oldest = 0;
}

uint32_t PolyTubeFx::GetPointCount() const {
    const auto capacity = static_cast<uint32_t>(ring.size());
    return capacity == 0 ? 0 : (newest + capacity - oldest) % capacity;
}

}  // namespace zubo::world
