#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/material/technique_render_method.h"
#include "engine/render/ext/ext_technique.h"
#include "engine/render/ext/technique_variant_cache.h"

namespace zubo::render {

class ITexture;

// Where a kind binds its white 2 by 2 mask texture in its base table.
enum class MaskBinding { None, TexDiffuse, SlotOneAndTexMask };

// One item of a pass: its context, the table its parameters come from and what it is drawn with.
struct ExtItem {
    SceneContext& view;
    ExtContext& context;
    // The item's extension table, else the kind's base table.
    IParamTable* table;
    GeometryDrawRecord draw;
    VariantDrawRecord variant;
};

// A kind that draws its items with shader variants of one effect technique, loaded at Init into a
// variant cache together with the base table (a copy of the technique's) and, for mask kinds, a white
// texture bound in it.
class VariantExtTechnique : public ExtTechnique {
public:
    VariantExtTechnique(uint32_t type, const char* name, const char* description, std::string effectFile,
                        std::string techniqueName, MaskBinding mask);
    ~VariantExtTechnique() override;

    bool Init() override;
    void Uninit() override;

    TechniqueVariantCache* GetVariantCache() const { return cache.get(); }
    ITexture* GetWhiteTexture() const { return white; }
    const std::string& GetEffectFile() const { return effectFile; }

protected:
    // A cache for the names; false, keeping none, when the technique does not load.
    bool LoadCache(const char* file, const char* technique);
    // The cache made again for the names, or for the kind's own when the file is null or empty.
    void ResetCache(const char* file, const char* technique);

    // The common item loop: nothing without items of the kind, a camera or initialisation; otherwise
    // the effect render method begun and DrawItem called for every item of the view's layer, drawn
    // through the camera given (null: the view's).
    void DrawItems(SceneContext& view, ICameraBase* camera = nullptr);
    virtual void DrawItem(TechniqueRenderMethod& method, ExtItem& item) {}
    // The item's variant material, its technique made the method's; null while that is not ready.
    IMaterial* UseVariant(TechniqueRenderMethod& method, ExtItem& item);
    // The item's geometry drawn with the current technique, the block and the stencil reference.
    static void DrawGeometry(TechniqueRenderMethod& method, ExtItem& item, const fx::States* block,
                             uint32_t stencilRef);
    // The item's own render-state block.
    static const fx::States* ItemStates(const ExtItem& item);
    // The view's lights applied to the technique before a draw; false, with the error logged, for a
    // technique that is not an effect technique.
    static bool ApplyEnvironment(ITechnique* technique, SceneContext& view);

private:
    void MakeWhiteTexture();

    std::string effectFile;
    std::string techniqueName;
    MaskBinding mask;
    std::unique_ptr<TechniqueVariantCache> cache;
    ITexture* white = nullptr;
};

// The render method every pass draws through; null when the installed one draws no techniques.
TechniqueRenderMethod* GetTechniqueMethod();

}  // namespace zubo::render
