#pragma once

#include <string>

#include "engine/render/ext/variant_ext_technique.h"

namespace zubo::render {

// A kind that draws its items into a post-process target of its own (cleared first, with the scene
// depth attached when it uses depth), which a post-process stage then reads.
class TargetExtTechnique : public VariantExtTechnique {
public:
    TargetExtTechnique(uint32_t type, const char* name, const char* description, const char* target,
                       const char* effectFile, const char* textureFrom);

    void Render(SceneContext& view) override;
    bool PrepareContext(ExtContext& context, IMaterial* source) override;
    void SetUseDepthTexture(bool on) { useDepthTexture = on; }
    bool GetUseDepthTexture() const { return useDepthTexture; }
    const std::string& GetTargetName() const { return targetName; }

protected:
    virtual bool ShouldDraw() { return true; }
    // The common item loop, the scene depth set as "DepthTex" in the applied tables.
    virtual void DrawTargetItems(SceneContext& view) { DrawItems(view); }
    virtual const char* DepthMissingMessage() const;
    // Whether PrepareContext leaves the table alone when the source lacks the texture.
    virtual bool CopiesOnlyPresentTexture() const { return false; }

private:
    void DrawItem(TechniqueRenderMethod& method, ExtItem& item) override;

    std::string targetName;
    uint32_t textureFrom;
    bool useDepthTexture = true;
    ITexture* depthTexture = nullptr;
};

// The foreground mask (type 15): the items filed for it drawn queue by queue with their own
// techniques into "foreground_tex".
class ForegroundBypassTechnique final : public TargetExtTechnique {
public:
    static ForegroundBypassTechnique& Instance();
    ForegroundBypassTechnique();

private:
    void DrawTargetItems(SceneContext& view) override;
    const char* DepthMissingMessage() const override;
    bool CopiesOnlyPresentTexture() const override { return true; }
};

// The outline the post-process stage smooths (type 13), into "outline".
class SmoothOutline final : public TargetExtTechnique {
public:
    static SmoothOutline& Instance();
    SmoothOutline();
};

// The screen-space outline (type 17), into "screen_outline".
class ScreenSpaceOutline final : public TargetExtTechnique {
public:
    static ScreenSpaceOutline& Instance();
    ScreenSpaceOutline();
};

// The line-drawing outline of characters (type 18), into "screen_solid_outline" while the post-process
// stage "linedrawing" is enabled.
class ScreenSpaceSolidOutline final : public TargetExtTechnique {
public:
    static ScreenSpaceSolidOutline& Instance();
    ScreenSpaceSolidOutline();

private:
    bool ShouldDraw() override;
};

}  // namespace zubo::render
