/*
 * Sizes the per-unit and per-attribute lists from the counts already held in the bindings, so
 * textureUnitCount and vertexAttribCount must be set first.
 */
#include "engine/gl/gl_state_record.h"

namespace zubo::gl {

void GLBindings::AllocateArrays(bool divisors) {
    texture2D.assign(textureUnitCount, 0);
    texture3D.assign(textureUnitCount, 0);
    texture2DArray.assign(textureUnitCount, 0);
    textureCubeMap.assign(textureUnitCount, 0);
    attribEnabled.assign(vertexAttribCount, 0);
    attribDivisor.assign(divisors ? vertexAttribCount : 0, 0);
    attribPointers.assign(vertexAttribCount, GLAttribPointer{});
}

}  // namespace zubo::gl
