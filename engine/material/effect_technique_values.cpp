// The effect technique's plain value writers and its access to the compiled parameter storage.
#include <algorithm>
#include <cstring>

#include "engine/device/device_texture.h"
#include "engine/fx/effect.h"
#include "engine/material/effect_technique.h"
#include "engine/material/i_draw_host.h"
#include "engine/material/instance_buffer.h"
#include "engine/material/param_table.h"
#include "engine/material/render_effect.h"
#include "engine/material/semantic_ids.h"
#include "engine/render/draw_inputs.h"
#include "engine/render/i_texture.h"
#include "engine/utils/hashing.h"

namespace zubo::render {
// Finds the bytes of an item's value inside the compiled effect, so writing through the returned
// pointer changes the stored parameter directly. Null covers a missing item, no compiled effect
// and an empty value; a non-null result therefore has at least one byte. The size pointer is read
// after the lookup and must not be null.
void* EffectTechnique::ItemBuffer(const ParamItem* item, uint32_t* size) const {
    if (item == nullptr || compiled == nullptr) {
        return nullptr;
    }
    void* buffer = compiled->GetParamValue(item->GetEffectIndex(), size);
    return buffer != nullptr && *size != 0 ? buffer : nullptr;
}

// Copies into the item's storage and returns false, writing nothing, when there is no storage or
// no data. The length is the smallest of the bytes offered, the caller's cap and the storage size:
// 96 bytes offered with a cap of 96 into 64 bytes of storage copies 64.
bool EffectTechnique::WriteItem(const ParamItem* item, const void* data, uint32_t bytes, uint32_t cap) {
    uint32_t size = 0;
    void* buffer = ItemBuffer(item, &size);
    if (buffer == nullptr || data == nullptr) {
        return false;
    }
    CopyClamped(buffer, data, std::min({bytes, cap, size}));
    return true;
}

// Binds a texture straight on the compiled parameter instead of going through the value bytes. A
// null texture is replaced by the host's null texture; with no host installed, the parameter is
// given a null device texture.
void EffectTechnique::SetItemTexture(const ParamItem* item, ITexture* texture) {
    fx::Param* param = item != nullptr && compiled != nullptr ? compiled->GetParam(item->GetEffectIndex()) : nullptr;
    if (param == nullptr) {
        return;
    }
    IDrawHost* host = IDrawHost::Get();
    if (texture == nullptr && host != nullptr) {
        texture = host->GetNullTexture();
    }
    device::DeviceTexture* deviceTexture = texture != nullptr ? texture->GetDeviceTexture() : nullptr;
    param->texture = fx::ParamTexture(RefPtr<device::DeviceTexture>(deviceTexture));
}

// The name is hashed on the first call and the result kept for later ones.
uint32_t EffectTechnique::SeparateAlphaHash() {
    static const uint32_t hash = common::HashString("sepAlphaTex");
    return hash;
}

// This item is found by the hash of its name, not by a semantic id as the other writers here do.
ParamItem* EffectTechnique::SeparateAlphaItem() const {
    return renderEffect != nullptr ? renderEffect->GetParamTable().GetItemByHash(SeparateAlphaHash()) : nullptr;
}

// An item whose effect index is 0 is skipped here, so the matrix is not written to that parameter.
void EffectTechnique::SetTexTransform(const float* matrix) {
    const ParamItem* item = GetSemanticItem(semantic::kTexTransform0);
    if (item != nullptr && item->GetEffectIndex() != 0) {
        WriteItem(item, matrix, semantic::kMatrixBytes);
    }
}

void EffectTechnique::SetSkinBones(const float* vectors, uint32_t count) {
    WriteSemantic(semantic::kSkinBones, vectors, count * semantic::kVectorBytes);
}

void EffectTechnique::SetSHAttribute(const float* vectors, uint32_t count) {
    WriteSemantic(semantic::kSHAttribute, vectors, count * semantic::kVectorBytes);
}

void EffectTechnique::SetDynamicGi(const std::array<std::array<float, 3>, 6>& colors) {
    if (GetSemanticItem(semantic::kDynamicGi) == nullptr) {
        return;
    }
    // Each colour takes a four-float slot, and the zero fill leaves the fourth float at 0. Colour
    // 2, for example, lands in floats 8 to 10 and float 11 stays 0. The whole array is 96 bytes.
    std::array<float, 24> vectors{};
    for (size_t i = 0; i < colors.size(); ++i) {
        std::copy(colors[i].begin(), colors[i].end(), vectors.begin() + static_cast<ptrdiff_t>(i * 4));
    }
    WriteSemantic(semantic::kDynamicGi, vectors.data(), sizeof vectors, 96);
}

void EffectTechnique::SetTodProbeGI(const uint8_t* data, uint32_t size) {
    WriteSemantic(semantic::kTodProbeGI, data, size, 48);
}

// A negative shadow alpha, like missing scene values, leaves the parameter as it was.
void EffectTechnique::SetShadowAlpha(ISceneContext* context) {
    IDrawHost* host = IDrawHost::Get();
    const SceneFrameValues* values = host != nullptr ? host->GetSceneValues(context) : nullptr;
    if (values != nullptr && values->shadowAlpha >= 0.0f) {
        WriteSemantic(semantic::kShadowAlpha, &values->shadowAlpha, sizeof(float));
    }
}

// Without scene values the brightness counts as 1, and anything from 1 upwards is written as
// exactly 1 with the light map scale left alone. Below 1 it also dims the light map scale.
void EffectTechnique::SetBrightness(ISceneContext* context) {
    IDrawHost* host = IDrawHost::Get();
    const SceneFrameValues* values = host != nullptr ? host->GetSceneValues(context) : nullptr;
    const float brightness = values != nullptr ? values->brightness : 1.0f;
    if (brightness >= 1.0f) {
        const float one = 1.0f;
        WriteSemantic(semantic::kBrightnessControllFactor, &one, sizeof one);
        return;
    }
    uint32_t size = 0;
    // Scales the stored value in place, so the light map scale has to be written before this call,
    // and a second call without a fresh write dims it again. Component 0 is kept: (2, 1, 1, 1) at
    // brightness 0.5 becomes (2, 0.5, 0.5, 0.5). The size test stops at the end of shorter
    // storage, so 8 bytes allow component 1 alone.
    if (auto* scale = static_cast<float*>(ItemBuffer(GetSemanticItem(semantic::kLightMapScale), &size))) {
        for (uint32_t component = 1; component < 4 && (component + 1) * sizeof(float) <= size; ++component) {
            scale[component] *= brightness;
        }
    }
    WriteSemantic(semantic::kBrightnessControllFactor, &brightness, sizeof brightness);
}

void EffectTechnique::SetVolumetricFog(ITexture* backDepth, uint32_t color, uint32_t density) {
    IDrawHost* host = IDrawHost::Get();
    // Scene depth comes from the host's view values while the back depth is the caller's; without
    // a host the scene depth parameter is not touched.
    if (GetSemanticItem(semantic::kVFSceneDepthMap) != nullptr && host != nullptr) {
        SetSemanticTexture(semantic::kVFSceneDepthMap, host->GetViewValues().sceneDepth);
    }
    if (GetSemanticItem(semantic::kVFBackDepthMap) != nullptr) {
        SetSemanticTexture(semantic::kVFBackDepthMap, backDepth);
    }
    // Channels as they stand, not scaled to 0..1.
    const float channels[4] = {static_cast<float>(color >> 16 & 0xFF), static_cast<float>(color >> 8 & 0xFF),
                               static_cast<float>(color & 0xFF), static_cast<float>(color >> 24 & 0xFF)};
    WriteSemantic(semantic::kVFColor, channels, sizeof channels, semantic::kVectorBytes);
    // The density goes out as its integer bits, with no conversion to float.
    WriteSemantic(semantic::kVFDensity, &density, sizeof density);
}

// Looks up the semantic and record size by the buffer's kind, then writes the chosen range of
// records. An unknown kind, null records or a range past the end writes nothing; with 10 records,
// first 8 and count 3 is refused because 2 remain.
void EffectTechnique::SetInstanceData(const InstanceBuffer& buffer, uint32_t first, uint32_t count) {
    for (const semantic::InstanceKind& kind : semantic::kInstanceKinds) {
        if (kind.kind != buffer.kind) {
            continue;
        }
        // Compared without forming first + count, which could wrap.
        if (buffer.records == nullptr || first > buffer.recordCount || count > buffer.recordCount - first) {
            return;
        }
        // Widening first keeps the byte offset from wrapping at 32 bits.
        WriteSemantic(kind.semantic, buffer.records + static_cast<size_t>(first) * kind.recordBytes,
                      count * kind.recordBytes);
        return;
    }
}

void EffectTechnique::SetVolumeProbes(const VolumeProbeSet* volume) {
    if (volume == nullptr) {
        return;
    }
    // Texture i goes to the semantic i places after the first, so the ids must stay consecutive
    // and in the order of the textures.
    for (uint32_t i = 0; i < volume->textures.size(); ++i) {
        if (GetSemanticItem(semantic::kVolProbeGIR + i) != nullptr) {
            SetSemanticTexture(semantic::kVolProbeGIR + i, volume->textures[i]);
        }
    }
    WriteSemantic(semantic::kVolProbeGITA, volume->extent.data(), sizeof volume->extent);
}

void EffectTechnique::SetTextureByIndex(uint32_t index, ITexture* texture) {
    if (renderEffect != nullptr && index < renderEffect->GetParamTable().GetCount()) {
        SetItemTexture(renderEffect->GetParamTable().GetItem(static_cast<uint16_t>(index)), texture);
    }
}

// Ids above the last material semantic are refused unless the caller forces the write.
void EffectTechnique::SetFloatSemantic(uint32_t id, float value, bool force) {
    if (force || id <= semantic::kLastMaterial) {
        WriteSemantic(id, &value, sizeof value);
    }
}

void EffectTechnique::SetVectorSemantic(uint32_t id, const float* data) {
    if (id > semantic::kLastMaterial || renderEffect == nullptr) {
        return;
    }
    const ParamItem* item = GetSemanticItem(id);
    const fx::Param* param = item != nullptr ? compiled->GetParam(item->GetEffectIndex()) : nullptr;
    if (param != nullptr) {
        // The cap follows the parameter's declared dimension at four bytes a component, so a
        // dimension of 2 takes at most 8 bytes of the vector.
        WriteItem(item, data, semantic::kVectorBytes, 4 * param->dimension);
    }
}

void EffectTechnique::SetTextureSemantic(uint32_t id, ITexture* texture, bool force) {
    if ((!force && id > semantic::kLastMaterial) || GetSemanticItem(id) == nullptr) {
        return;
    }
    SetSemanticTexture(id, texture);
    // A diffuse texture that keeps its alpha apart needs a second binding. The alpha is already a
    // device texture, so it is set on the parameter directly and not through SetItemTexture.
    const ParamItem* separateAlpha = id == semantic::kDiffuseMap ? SeparateAlphaItem() : nullptr;
    if (separateAlpha != nullptr && texture != nullptr && texture->HasSeparateAlpha()) {
        if (fx::Param* param = compiled->GetParam(separateAlpha->GetEffectIndex())) {
            param->texture = fx::ParamTexture(RefPtr<device::DeviceTexture>(texture->GetAlphaDeviceTexture()));
        }
    }
}

}  // namespace zubo::render
