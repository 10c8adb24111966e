/*
 * Sets the capabilities assumed before a back end fills in the record, and tests a record against
 * an effect's needs.
 */
#include "engine/device/device_caps.h"

namespace zubo::device {

DeviceCaps::DeviceCaps() {
    // Flag numbers count from 1, while the format codes below index their array directly.
    for (unsigned flag : {8, 11, 12, 15}) {
        SetFlag(flag, true);
    }
    SetFurtherFlag(kCapProgramBinaries, true);
    SetFurtherFlag(kCapDeleteShadersAfterLink, true);
    for (unsigned code : {2, 3, 4, 5, 28, 29, 30}) {
        supportedFormats[code] = true;
    }
}

bool DeviceCaps::Meets(const CapsRequirement& requirement) const {
    // Limits must reach the required counts; a zero requirement passes on any device.
    return requirement.vertexShaderConstants <= maxVertexShaderConstants &&
           requirement.textureUnits <= maxTextureUnits && requirement.userClipPlanes <= maxUserClipPlanes &&
           requirement.textureBlendStages <= maxTextureBlendStages &&
           (requirement.separateAlphaBlend == 0 || Flag(kCapSeparateAlphaBlend)) &&
           (requirement.twoSidedStencil == 0 || Flag(kCapTwoSidedStencil));
}

}  // namespace zubo::device
