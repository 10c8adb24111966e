#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/render/ext/technique_variant_cache.h"
#include "engine/render/shadow/i_shadow_variants.h"

namespace zubo::render {

// The shadow effect's variants from the technique-variant cache: "shader/shadow.zfx", technique
// "TShader", loaded on first use. Parameters set here reach every variant as it is handed out, since
// each variant is an effect of its own.
class ShadowVariantCache final : public IShadowVariants {
public:
    static constexpr const char* kEffectFile = "shader/shadow.zfx";
    static constexpr const char* kTechnique = "TShader";

    explicit ShadowVariantCache(IRenderer& renderer) : cache(renderer) {}

    IMaterial* GetVariant(RenderContext& caster) override;
    void SetParameter(const char* name, float value) override;
    void SetDefinedMacro(const char* name, const char* value) override;

    TechniqueVariantCache& GetCache() { return cache; }

private:
    // False while the shadow effect does not load.
    bool Loaded();

    TechniqueVariantCache cache;
    bool loadTried = false;
    bool loaded = false;
    struct Parameter {
        uint32_t hash;
        float value;
    };
    // Hashed once when set, not for every caster drawn.
    std::map<std::string, Parameter> parameters;
};

}  // namespace zubo::render
