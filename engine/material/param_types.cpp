/*
 * Holds the size rules for parameter values: a count is first fixed by type, then turned into
 * bytes, and the total is held against a limit before ParamValue allocates.
 */
#include "engine/material/param_types.h"

namespace zubo::render {

uint32_t ParamCountFor(uint32_t type, uint32_t declaredCount) {
    switch (type) {
        case kParamFloat2:
            return 2;
        case kParamFloat3:
            return 3;
        case kParamFloat4:
            return 4;
        case kParamMatrix:
            return 16;
        default:
            return declaredCount;
    }
}

uint64_t ParamStorageBytes(uint32_t type, uint32_t count) {
    uint64_t bytes = 0;
    switch (type) {
        case kParamBool:
        case kParamInt:
        case kParamInt2:
        case kParamInt3:
        case kParamFloat:
        case kParamOpaque:
            bytes = 4;
            break;
        case kParamTexture:
            // Holds a reference object, not a 32-bit handle.
            bytes = sizeof(void*);
            break;
        case kParamMatrix:
            bytes = 64;
            break;
        case kParamFloat3:
        case kParamFloat4:
        case kParamFloatArray:
        case kParamFloat4Array:
        case kParamFloat2:
            // The count is in floats, so a float4 array of 8 vectors has count 32 and takes 128
            // bytes. The 64-bit product stops wrapping: 1073741825 times 4 would become 4 in 32
            // bits and pass the limit.
            bytes = uint64_t{ParamCountFor(type, count)} * 4;
            break;
        default:
            return 0;
    }
    return bytes;
}

bool IsStorableParam(uint32_t type, uint32_t count) {
    // An unknown type gives 0 bytes, which would pass the size test, so the type range is tested
    // too.
    return type >= kParamBool && type <= kParamFloat2 && ParamStorageBytes(type, count) <= kMaxParamValueBytes;
}

bool IsFloatParam(uint32_t type) {
    switch (type) {
        case kParamFloat:
        case kParamFloat3:
        case kParamFloat4:
        case kParamMatrix:
        case kParamFloatArray:
        case kParamFloat4Array:
        case kParamFloat2:
            return true;
        default:
            return false;
    }
}

}  // namespace zubo::render
