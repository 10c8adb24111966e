/*
 * Reduces the values that decide whether effects share a draw to one 32-bit key: they are laid out
 * as 32-bit words in a fixed order and hashed with one seed.
 */
#include "engine/world/effects/sfx_merge_key.h"

#include <cstring>

#include "engine/utils/hashing.h"
#include "engine/world/sfx/sfx_render_res.h"

namespace zubo::world {
namespace {

constexpr uint32_t kMergeSeed = 0x9747b28cu;

// On a 64-bit build the upper half is mixed into the lower, so 0x0000000100000002 becomes 3; a
// 32-bit value passes unchanged.
uint32_t Fold(uintptr_t value) { return static_cast<uint32_t>(value ^ (static_cast<uint64_t>(value) >> 32)); }

}  // namespace

uint32_t ComputeSfxMergeKey(uintptr_t textureIdentity, uintptr_t materialIdentity, int32_t blendMode, int32_t kind,
                            int8_t renderBias) {
    // Whole words leave no padding to hash. The bias goes through uint8_t, so -1 enters as 255.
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

uint32_t ComputeInstancedMergeKey(uint32_t resourceHash, std::initializer_list<uint32_t> values) {
    constexpr size_t kMostValues = 15;
    // Resource hashes 6 and 7 both start the record with 6.
    uint32_t record[kMostValues + 1] = {resourceHash & ~1u};
    size_t words = 1;
    for (uint32_t value : values) {
        // Values past the fifteenth do not reach the key.
        if (words > kMostValues)
            break;
        record[words++] = value;
    }
    uint32_t key = 0;
    common::MurmurHash3_x86_32(record, words * sizeof(uint32_t), kMergeSeed, &key);
    return key;
}

uint32_t MergeKeyBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

uint32_t MergeKeyIdentity(uintptr_t value) { return Fold(value); }

uint32_t HashMergeValues(const void* values, size_t bytes) {
    uint32_t hash = 0;
    common::MurmurHash3_x86_32(values, bytes, kMergeSeed, &hash);
    return hash;
}

}  // namespace zubo::world
