#include "engine/world/effects/sfx_merge_key.h"

#include "engine/utils/hashing.h"
#include "engine/world/sfx/sfx_render_res.h"

namespace zubo::world {
namespace {

constexpr uint32_t kMergeSeed = 0x9747b28cu;

uint32_t Fold(uintptr_t value) { return static_cast<uint32_t>(value ^ (static_cast<uint64_t>(value) >> 32)); }

}  // namespace

uint32_t ComputeSfxMergeKey(uintptr_t textureIdentity, uintptr_t materialIdentity, int32_t blendMode, int32_t kind,
                            int8_t renderBias) {
    const uint32_t record[6] = {Fold(textureIdentity),
                                Fold(materialIdentity),
                                0,
                                static_cast<uint32_t>(SfxRenderRes::GetBlendGroup(blendMode)),
                                static_cast<uint32_t>(kind),
                                static_cast<uint8_t>(renderBias)};
    uint32_t key = 0;
    common::MurmurHash3_x86_32(record, sizeof record, kMergeSeed, &key);
    return key;
}

}  // namespace zubo::world
