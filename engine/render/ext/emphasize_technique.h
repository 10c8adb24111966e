#pragma once

#include <cstdint>

#include "engine/render/ext/variant_ext_technique.h"

namespace zubo::render {

// Emphasis (type 4): the items drawn again with a tint; alpha-tested items keep their cut-out.
class EmphasizeTechnique final : public VariantExtTechnique {
public:
    static EmphasizeTechnique& Instance();
    EmphasizeTechnique();

    void Render(SceneContext& view) override { DrawItems(view); }
    // The source material's alpha reference over 255 when it lies in 1 to 254; 0 otherwise.
    static float AlphaThreshold(IMaterial* source);

private:
    void DrawItem(TechniqueRenderMethod& method, ExtItem& item) override;
};

}  // namespace zubo::render
