/*
 * Gives a constant's byte count from its type code, at four bytes a component: a 3x3 matrix takes
 * 9 * 4 = 36, with no row padding.
 */
#include "engine/mirel2d/mirel/renderer/hal_shader.h"

namespace mirel2d::hal {

uint32_t uniformValueSize(int32_t type) {
    switch (type) {
        case kUniformFloat:
        case kUniformInt:
            return 4;
        case kUniformVec2:
            return 8;
        case kUniformVec3:
            return 12;
        case kUniformVec4:
        case kUniformMat2:
            return 16;
        case kUniformMat3:
            return 36;
        case kUniformMat4:
            return 64;
        default:
            return 0;
    }
}

}  // namespace mirel2d::hal
