#pragma once

#include <cstdint>

namespace zubo::render {

// Value type codes of shader parameters.
enum ParamType : uint32_t {
    kParamBool = 1,
    kParamInt = 2,
    kParamInt2 = 3,
    kParamInt3 = 4,
    kParamFloat = 5,
    kParamFloat3 = 6,
    kParamFloat4 = 7,
    kParamMatrix = 8,
    kParamTexture = 9,
    kParamOpaque = 10,
    kParamFloatArray = 11,
    kParamFloat4Array = 12,
    kParamFloat2 = 13,
};

// Values larger than this are refused: no effect declares one, so a larger count is damage.
inline constexpr uint32_t kMaxParamValueBytes = 1u << 20;

// The count a parameter of the type holds: the fixed component count of float2, float3, float4 and
// matrices, the declared count otherwise.
uint32_t ParamCountFor(uint32_t type, uint32_t declaredCount);
// Bytes of storage for the type and count (pointer-sized for a texture reference); 0 for an unknown type.
uint64_t ParamStorageBytes(uint32_t type, uint32_t count);
// A known type whose storage stays within kMaxParamValueBytes.
bool IsStorableParam(uint32_t type, uint32_t count);
// Types stored as floats.
bool IsFloatParam(uint32_t type);

}  // namespace zubo::render
