#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/render/ext/ext_technique.h"
#include "engine/render/water/i_water_technique.h"

namespace zubo::render {

class IMaterial;
class ITechnique;
class ITexture;
class WaterPlanes;

// Water with a planar reflection per water height and an optional refraction image, drawn with
// "common/shader/Water.fx"; devices that fail its requirements fall back to the simple water.
class AdvancedWaterTechnique final : public ExtTechnique, public IWaterTechnique {
public:
    static constexpr const char* kWaterEffect = "common/shader/Water.fx";
    // Effect files spell the techniques with or without the "i" of refraction; each name is tried
    // first as the engine has always asked for it, then in the other spelling.
    struct TechniqueNames {
        const char* first;
        const char* second;
    };
    static constexpr TechniqueNames kRefractionTechnique{"Water_Refracton", "Water_Refraction"};
    static constexpr TechniqueNames kNoRefractionTechnique{"Water_NoRefracton", "Water_NoRefraction"};
    // What Init loads first, before the switch has been read.
    static constexpr TechniqueNames kInitialTechnique{"Water_NoRefraction", "Water_NoRefracton"};

    static AdvancedWaterTechnique& Instance();

    AdvancedWaterTechnique();
    ~AdvancedWaterTechnique() override;

    bool Init() override;
    void Uninit() override;
    void BeginFrame() override;
    // The view's reflections and, while refraction is on, its refraction images.
    void Render(SceneContext& view) override;
    // The view's water items this frame; 0 for a view without water.
    uint32_t GetWaterPlaneCount(const SceneContext& key);

    IPlanarMirror* GetMirror(SceneContext& key) override;
    WaterScene* GetWaterScene(SceneContext& key) override;
    RenderContext* BeginDraw() override;
    std::unique_ptr<RenderOverrides> BindTextures() override;
    void PrepareItem(RenderContext& item, SceneContext& key) override;

    bool IsRefractionEnabled() const { return refractionEnabled; }

private:
    // Reloads the water technique when the table's "RefractionEnabled" changed.
    void ApplyRefractionSwitch();
    bool LoadWater(TechniqueNames names);
    void ReleaseResources();

    ITechnique* water = nullptr;
    IMaterial* waterMaterial = nullptr;
    ITechnique* refraction = nullptr;
    std::array<ITexture*, 3> textures{};
    bool refractionEnabled = false;
    std::unique_ptr<WaterPlanes> planes;
};

}  // namespace zubo::render
