#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math3d/vector3.h"
#include "engine/world/sfx/effect_component.h"
#include "engine/world/sfx/fx_texture.h"
#include "engine/world/sfx/key_curve.h"
#include "engine/world/sfx/sfx_base_data.h"
#include "engine/world/sfx/texture_trim_info.h"

namespace zubo::world {

// "Sprite": one oriented, animated quad or a decal.
class SpriteFxData final : public SfxBaseData {
public:
    static constexpr size_t kPathField = 256;
    static constexpr size_t kColorNameField = 64;

    SpriteFxData() : SfxBaseData(kSprite) {}
    void Read(utils::IXmlDoc& node) override;
    uint32_t GetMemSize() const override;

    int32_t dirType = 0;
    Vector3 direction{0.0f, 1.0f, 0.0f};
    float directionRotate = 0.0f;
    float radius = 0.0f;
    int32_t blendMode = 1;
    bool enableZBuffer = true;
    bool softSprite = false;
    // After the sprite-atlas replacement.
    char texture[kPathField] = {};
    // Negated as read.
    float roundRadius = 0.0f;
    int32_t sprWorkMode = 0;
    float sprSpeedRate = 1.0f;
    bool randomStartSpr = false;
    bool isSprBlend = false;
    float textureClockRotate = 0.0f;
    bool textureFlip = false;
    bool isDecal = false;
    float decalYMax = 20.0f;
    bool isFacingCaster = false;
    char decalTech[kPathField] = {};
    char decalColorName[kColorNameField] = {};
    // "RandomOrig", or for decals "RandomOrigRotate" when that is absent.
    bool randomOrig = false;
    float smoothStartTime = 0.0f;
    float smoothStopTime = 0.0f;
    // Negative: from the texture.
    float textureRatio = -1.0f;
    // Two white keys when the file gives none.
    math3d::ColorCurve color;
    math3d::ColorCurve smoothStart;
    math3d::ColorCurve smoothStop;
    // Read only without a decal technique.
    TextureTrimInfo trim;
    EffectComponent shader;
    // "Texture", loaded on the main thread when the first sprite of the description starts.
    mutable FxTexture loadedTexture;
};

}  // namespace zubo::world
