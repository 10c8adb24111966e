#pragma once

#include <cstdint>

namespace zubo::world {

// The key like effects merge their draws by: the engine's 32-bit hash of the texture, the material, the
// blend group of the blend mode, the effect kind and the render bias. Pointer-sized identities are folded
// to 32 bits: the key need only be stable within the process.
uint32_t ComputeSfxMergeKey(uintptr_t textureIdentity, uintptr_t materialIdentity, int32_t blendMode, int32_t kind,
                            int8_t renderBias);

}  // namespace zubo::world
