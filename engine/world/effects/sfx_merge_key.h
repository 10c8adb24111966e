#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace zubo::world {

// The key like effects merge their draws by: the engine's 32-bit hash of the texture, the material, the
// blend group of the blend mode, the effect kind and the render bias. Pointer-sized identities are folded
// to 32 bits: the key need only be stable within the process.
uint32_t ComputeSfxMergeKey(uintptr_t textureIdentity, uintptr_t materialIdentity, int32_t blendMode, int32_t kind,
                            int8_t renderBias);
// The key of the instanced kinds: the hash of the effect's resource name with its lowest bit cleared,
// then the values its draw must agree on with the first effect's (texture, blend group, kind, render
// bias and level, the shared shader values), hashed the same way.
uint32_t ComputeInstancedMergeKey(uint32_t resourceHash, std::initializer_list<uint32_t> values);
// A float's bits, for values a key must tell apart exactly.
uint32_t MergeKeyBits(float value);
// The engine's hash of values that a draw shares, for a key to take them as one word.
uint32_t HashMergeValues(const void* values, size_t bytes);
// A pointer-sized identity folded to 32 bits.
uint32_t MergeKeyIdentity(uintptr_t value);

}  // namespace zubo::world
