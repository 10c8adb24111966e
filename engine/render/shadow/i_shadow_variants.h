#pragma once

namespace zubo::render {

class IMaterial;
class RenderContext;

// The shadow effect's technique variants as the shadow maps draw with them: one material per
// caster, made from "shader/shadow.zfx" with the caster's macros and kept by the variant cache.
class IShadowVariants {
public:
    // The caster's variant with the texture parameters of its material copied in; null while the
    // variant's technique is not ready.
    virtual IMaterial* GetVariant(RenderContext& caster) = 0;
    // Float parameters of the shadow effect ("FarPlane", "Direction").
    virtual void SetParameter(const char* name, float value) = 0;
    // Changes the macro only where the variants' macro set defines it.
    virtual void SetDefinedMacro(const char* name, const char* value) = 0;

protected:
    ~IShadowVariants() = default;
};

}  // namespace zubo::render
