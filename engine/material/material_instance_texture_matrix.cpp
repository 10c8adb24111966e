#include <algorithm>
#include <mutex>

#include "engine/material/material_instance.h"
#include "engine/material/param_types.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/math3d/matrix4.h"

namespace zubo::render {
namespace {

// Only sprite frames and texture-group clips map coordinates into a part of their texture.
bool HasFrameTransform(ITexture& texture) {
    const uint32_t kind = texture.GetTextureType();
    return kind == kTextureTypeSprite || kind == kTextureTypeClip;
}

}  // namespace

bool MaterialInstance::GetTextureMatrix(uint32_t sampler, bool drawBindsTexture, float* out) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!drawBindsTexture && technique != nullptr) {
        const uint32_t count = GetParamCount();
        for (uint32_t index = 0; index < count; ++index) {
            const ParamItem* item = GetParamAt(static_cast<uint16_t>(index));
            if (item == nullptr || item->GetType() != kParamTexture || technique->GetSamplerIndex(index) != sampler) {
                continue;
            }
            ITexture* texture = GetTexture(item->GetNameHash());
            if (texture != nullptr && HasFrameTransform(*texture)) {
                Matrix frame;
                texture->GetFrameUVTransform(&frame);
                std::copy_n(&frame.m[0][0], 16, out);
                return true;
            }
            break;
        }
    }
    if (!texTrans.IsEnabled()) {
        return false;
    }
    MaterialTexTrans* stage = texTrans.GetStage(sampler);
    if (stage == nullptr || !stage->HasTransform()) {
        return false;
    }
    Matrix matrix;
    stage->ComputeMatrix(matrix);
    std::copy_n(&matrix.m[0][0], 16, out);
    return true;
}

}  // namespace zubo::render
