#pragma once

#include <memory>

#include "engine/render/ext/variant_ext_technique.h"

namespace zubo::fx {
class States;
}

namespace zubo::render {

// What the two depth pre-passes share: a state block, stencil reference 4, the scene's lights
// applied before each item, and a shader that scripts may replace.
class DepthPrePassBase : public VariantExtTechnique {
public:
    static constexpr uint32_t kStencilRef = 4;

    DepthPrePassBase(uint32_t type, const char* effectFile, std::shared_ptr<fx::States> states);

    void Render(SceneContext& view) override { DrawItems(view); }
    void ResetShaderTech(const char* shaderPath, const char* techniqueName) override;
    const fx::States& GetStates() const { return *states; }

protected:
    const fx::States* GetBlock() const { return states.get(); }

private:
    std::shared_ptr<fx::States> states;
};

// The stencil pre-pass (type 16), first in a view: bit 4 written where the items pass the depth test,
// drawn with their own materials, no colour and no depth written.
class PrePassTechnique final : public DepthPrePassBase {
public:
    static PrePassTechnique& Instance();
    PrePassTechnique();

private:
    void DrawItem(TechniqueRenderMethod& method, ExtItem& item) override;
};

// The depth pre-pass (type 19): the items' depth laid down where the stencil is not 4.
class PreDepthTechnique final : public DepthPrePassBase {
public:
    static PreDepthTechnique& Instance();
    PreDepthTechnique();

private:
    void DrawItem(TechniqueRenderMethod& method, ExtItem& item) override;
};

}  // namespace zubo::render
