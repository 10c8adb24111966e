#pragma once

#include <string>

#include "engine/render/ext/variant_ext_technique.h"

namespace zubo::render {

class RenderTarget;

// The glow and halo masks (types 1 and 2): the items drawn into the post-process target the glow or
// halo stage blurs, masked by their specular map or else a white texture.
class MaskTechnique : public VariantExtTechnique {
public:
    MaskTechnique(uint32_t type, const char* name, const char* description, const char* target, const char* effectFile,
                  const char* stage);

    void Render(SceneContext& view) override;
    bool PrepareContext(ExtContext& context, IMaterial* source) override;
    // "box_mat" of the first two passes of the kind's stage.
    void SetBoxMatrix(const float* matrix);
    const std::string& GetTargetName() const { return targetName; }

private:
    void DrawItem(TechniqueRenderMethod& method, ExtItem& item) override;

    std::string targetName;
    std::string stageName;
};

class GlowTechnique final : public MaskTechnique {
public:
    static GlowTechnique& Instance();
    GlowTechnique();
};

class HaloTechnique final : public MaskTechnique {
public:
    static HaloTechnique& Instance();
    HaloTechnique();
};

// Clears the target to colour 0 and depth 1.0 after binding it.
void BeginExtTarget(RenderTarget& target);

}  // namespace zubo::render
