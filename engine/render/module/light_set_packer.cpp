/*
 * Turns a plain list of lights into packed records by loading it into a light environment,
 * querying that for light 0 and copying the resulting records out. The environment is reused
 * between calls, so it is reset first.
 */
#include "engine/render/module/light_set_packer.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "engine/material/i_draw_host.h"

namespace zubo::render {
namespace {

// Light ids are single bytes, 0 to 255.
constexpr size_t kAddressableLights = 256;

// Copy takes its byte count from the destination, so a differing record size would read past the
// source or cut it short.
static_assert(sizeof(LightRecord) == PackedLights::kRecordBytes);

void Copy(const LightRecord& record, PackedLights::Record& out) { std::memcpy(out.data(), record.data(), out.size()); }

}  // namespace

bool LightSetPacker::Pack(const std::vector<ILightBase*>& lights, uint32_t count, PackedLights* out) {
    // A count of 5 over a list of 3 lights uses 3, with the ids 0, 1 and 2.
    const size_t used = std::min({static_cast<size_t>(count), lights.size(), kAddressableLights});
    environment.Reset();
    environment.GetLights().assign(lights.begin(), lights.begin() + static_cast<std::ptrdiff_t>(used));
    std::vector<uint8_t>& ids = environment.GetGlobalIds();
    ids.resize(used);
    std::iota(ids.begin(), ids.end(), uint8_t{0});
    LightQuery query;
    if (!environment.Query(0, &query)) {
        return false;
    }
    Copy(*query.shadowAttr, out->shadowLight);
    Copy(*query.dirAttr, out->directional);
    out->points.resize(query.pointCount);
    for (uint32_t i = 0; i < query.pointCount; ++i) {
        Copy(query.points[i], out->points[i]);
    }
    return true;
}

}  // namespace zubo::render
