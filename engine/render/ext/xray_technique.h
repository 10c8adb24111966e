#pragma once

#include "engine/render/ext/variant_ext_technique.h"

namespace zubo::render {

// X-ray (type 5): the parts of the items that something hides, highlighted.
class XRayTechnique final : public VariantExtTechnique {
public:
    static XRayTechnique& Instance();
    XRayTechnique();

    void Render(SceneContext& view) override { DrawItems(view); }

private:
    void DrawItem(TechniqueRenderMethod& method, ExtItem& item) override;
};

}  // namespace zubo::render
