#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/world/sfx/effect_component.h"
#include "engine/world/sfx/key_curve.h"
#include "engine/world/sfx/sfx_base_data.h"

namespace zubo::world {

class MeshData;

// "Model": a model of the mesh file, whose data the description holds, shown over the effect's life.
class ModelFxData final : public SfxBaseData {
public:
    static constexpr size_t kPathField = 256;
    static constexpr size_t kAnimNameField = 64;

    ModelFxData() : SfxBaseData(kModel) {}
    ~ModelFxData() override;
    void Read(utils::IXmlDoc& node) override;
    uint32_t GetMemSize() const override;

    char modelName[kPathField] = {};
    bool modelCastShadow = false;
    char animName[kAnimNameField] = {};
    uint32_t dirType = 2;
    float sprSpeedRate = 1.0f;
    int32_t sprWorkMode = 0;
    float smoothStartTime = 0.0f;
    float smoothStopTime = 0.0f;
    uint8_t transparentMode = 0;
    int32_t renderType = 1;
    math3d::Curve scale;
    math3d::Curve alpha;
    math3d::ColorCurve color;
    math3d::ColorCurve smoothStart;
    math3d::ColorCurve smoothStop;
    EffectComponent shader;
    uint32_t postProcessKind = 0;
    EffectComponent modelPostProcess;
    // Null without a model name or when the mesh data manager has none.
    MeshData* mesh = nullptr;
};

// "VegCollision": an invisible disturbance that pushes plants aside.
class VegCollisionSfxData final : public SfxBaseData {
public:
    VegCollisionSfxData() : SfxBaseData(kVegCollision) {}
    void Read(utils::IXmlDoc& node) override;
    uint32_t GetMemSize() const override;

    math3d::Curve scale;
};

}  // namespace zubo::world
