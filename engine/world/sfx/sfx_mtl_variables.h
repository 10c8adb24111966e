#pragma once

#include <cstdint>
#include <map>

#include "engine/math3d/vector3.h"
#include "engine/world/sfx/typed_variable.h"

namespace zubo::render {
class ITexture;
}

namespace zubo::world {

class EffectComponent;

// Where an effect's uniforms land: parameters addressed by the hash of their name, the name beside it
// for targets that match by name. A colour setter answers whether the parameter took four floats.
class ISfxParamTarget {
public:
    virtual bool SetColor(uint32_t id, const float* rgba, const char* name) = 0;
    virtual void SetPackedColor(uint32_t id, uint32_t argb, const char* name) = 0;
    virtual void SetFloat(uint32_t id, float value, const char* name) = 0;
    virtual void SetBool(uint32_t id, bool value, const char* name) = 0;
    virtual void SetVector(uint32_t id, const Vector3& value, const char* name) = 0;
    virtual void SetTexture(uint32_t id, render::ITexture* texture, const char* name) = 0;

protected:
    ~ISfxParamTarget() = default;
};

// An extra technique's variables as a model holds them: the target above with integers as well.
class ISfxPassTarget : public ISfxParamTarget {
public:
    virtual void SetInt(uint32_t id, int32_t value, const char* name) = 0;

protected:
    ~ISfxPassTarget() = default;
};

// A material's parameter set: the target above with its macros and its alpha as well.
class ISfxMaterialParams : public ISfxParamTarget {
public:
    virtual void SetMacro(const char* name, const char* value) = 0;
    // Once after a round of macro changes.
    virtual void RefreshMacros() = 0;
    virtual void SetAlpha(float alpha) = 0;

protected:
    ~ISfxMaterialParams() = default;
};

// The running copy of a description's material component: its uniforms and macros, the textures its
// String uniforms name (one reference each, released with the set) and the "AlphaMtl" curve a bound
// material fades with. Main thread.
class SfxMtlVariables {
public:
    SfxMtlVariables() = default;
    ~SfxMtlVariables() { ReleaseTextures(); }
    SfxMtlVariables(const SfxMtlVariables&) = delete;
    SfxMtlVariables& operator=(const SfxMtlVariables&) = delete;

    // Deep copies of the component's lists; the textures loaded again and the alpha choice forgotten.
    void Assign(const EffectComponent& component);
    uint32_t GetMemSize() const;
    bool IsAnimated() const { return animated; }

    // The first uniform of that name: as a float at the time, or its texture (a uniform of another type
    // answers true and leaves out alone). False when no uniform has the name.
    bool GetFloat(float time, const char* name, float& out) const;
    bool GetTexture(const char* name, render::ITexture*& out);

    // Macros, then uniforms: an "AlphaMtl" float sets the material's alpha times the scale, vectors are
    // not the material's.
    void Apply(float time, ISfxMaterialParams& material, float alphaScale) const;
    // The uniform rules of the other targets: every float is a parameter, vectors too.
    void ApplyTo(float time, ISfxParamTarget& target) const;
    void BindTextures(ISfxParamTarget& target);
    // The textures set on the material, and the first "AlphaMtl" float chosen for ApplyAlpha.
    void BindMaterial(ISfxMaterialParams& material);
    // Nothing until BindMaterial found an "AlphaMtl" float.
    void ApplyAlpha(float time, ISfxMaterialParams& material) const;
    void ResetAlpha(ISfxMaterialParams& material) const;
    void ReleaseTextures();

private:
    void ApplyMacros(float time, ISfxMaterialParams& material) const;
    // With a material, an "AlphaMtl" float is its alpha and vectors are left out.
    void ApplyUniforms(float time, ISfxParamTarget& target, ISfxMaterialParams* material, float alphaScale) const;
    void ApplyColor(float time, const TypedVariable& uniform, ISfxParamTarget& target) const;
    // The loaded texture of a String uniform; null when it did not load.
    render::ITexture* TextureOf(const TypedVariable& uniform);

    TypedVariableList uniforms;
    TypedVariableList macros;
    std::map<uint32_t, render::ITexture*> textures;
    int32_t alphaIndex = -1;
    bool animated = false;
};

}  // namespace zubo::world
