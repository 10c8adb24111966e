#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/render/ext/variant_ext_technique.h"

namespace zubo::fx {
class States;
}

namespace zubo::render {

// How far the outline pass moves an item's three copies, in clip space: x and y by the width in
// pixels, z toward the camera by the depth offset scaled with the item's distance.
struct OutlineOffsets {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Outlines (type 3): the items marked in stencil bit 1, drawn three times moved by the outline width
// where that bit is not set, then their stencil bit cleared again.
class OutlineTechnique final : public VariantExtTechnique {
public:
    static constexpr float kDefaultWidth = 1.0f;
    static constexpr float kDefaultOffsetZ = -0.01f;

    static OutlineTechnique& Instance();
    OutlineTechnique();

    void Render(SceneContext& view) override;
    bool PrepareContext(ExtContext& context, IMaterial* source) override;
    const fx::States& GetStates() const { return *states; }

    // "Width" and "OffsetZ" of the table (1.0 and -0.01 when absent) over the viewport, at the
    // distance of the item's origin from the camera.
    static OutlineOffsets Offsets(IParamTable& table, float viewportWidth, float viewportHeight,
                                  const ICameraBase& camera, const float* world);

private:
    enum class Pass { Mark, Outline, Clear };

    void DrawItem(TechniqueRenderMethod& method, ExtItem& item) override;
    void DrawMoved(TechniqueRenderMethod& method, ExtItem& item);

    std::shared_ptr<fx::States> states;
    Pass pass = Pass::Mark;
    ICameraBase* original = nullptr;
    ICameraBase* drawn = nullptr;
};

}  // namespace zubo::render
