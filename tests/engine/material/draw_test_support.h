#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/device_texture.h"
#include "engine/fx/effect.h"
#include "engine/fx/vespra_uniform_expression_set.h"
#include "engine/material/effect_technique.h"
#include "engine/material/i_draw_host.h"
#include "engine/material/material_param_set.h"
#include "engine/render/i_material.h"
#include "engine/render/i_texture.h"
#include "engine/utils/hashing.h"
#include "engine/utils/ref_ptr.h"
#include "tests/support/null_texture.h"

namespace zubo::render::material_test {

class StandInHost;

// An effect technique of a .zfx fixture whose parameter table is the master table the effect manager
// builds: every parameter with its engine semantic id and value type; its render effect carries the
// uniform expressions given, as if read from the effect's ".ues" file.
std::unique_ptr<EffectTechnique> LoadSemanticTechnique(StandInHost& host, const char* file, const char* name,
                                                       const Vespra::UniformExpressionSet* expressions = nullptr);

// The first count values of the technique's parameter of that name (empty without one).
template <typename T>
std::vector<T> ParamValues(const EffectTechnique& technique, const char* name, size_t count) {
    const fx::Param* param =
        technique.GetEffect()->GetParam(technique.GetEffect()->FindParam(common::HashString(name)));
    std::vector<T> values;
    // A stored value shorter than asked for gives an empty result, not a partial one: four floats
    // need 16 bytes. The bytes go through memcpy, so T must be trivially copyable.
    if (param != nullptr && param->value.size() >= count * sizeof(T)) {
        values.resize(count);
        std::memcpy(values.data(), param->value.data(), count * sizeof(T));
    }
    return values;
}
// The device texture the named texture parameter holds, or null.
device::DeviceTexture* ParamTexture(const EffectTechnique& technique, const char* name);

// A texture with a device texture of its own and, when asked for, a separate alpha texture.
class DeviceBackedTexture final : public zubo::testing::NullTexture {
public:
    DeviceBackedTexture(device::ZuboDevice& device, bool separateAlpha = false);
    device::DeviceTexture* GetDeviceTexture() override { return texture.Get(); }
    device::DeviceTexture* GetAlphaDeviceTexture() override { return alpha.Get(); }
    // Derived from the alpha texture itself, so it cannot disagree with what GetAlphaDeviceTexture
    // returns.
    bool HasSeparateAlpha() override { return alpha.Get() != nullptr; }

private:
    RefPtr<device::DeviceTexture> texture;
    RefPtr<device::DeviceTexture> alpha;
};

// A material with a technique, a transparent mode, texture 1, an alpha reference and parameter sets;
// everything else is inert.
class ParamMaterial final : public IMaterial, public IMaterialParamSource {
public:
    // The technique is neither referenced nor released here, and SetTechnique swaps the pointer in
    // the same way, ignoring the variant.
    explicit ParamMaterial(ITechnique* technique = nullptr) : technique(technique) {}

    MaterialBindingList& GetBindingList(ITechnique*) override { return bindings; }
    // The default set exists from the start but stays hidden until a test raises hasDefaults, so
    // one class serves for materials with and without defaults.
    MaterialParamSet* GetDefaultSet() override { return hasDefaults ? &defaults : nullptr; }
    MaterialParamSet& GetOwnSet() override { return own; }

    // Counting does nothing, so the material lives exactly as long as the test's own object,
    // whatever its users release.
    void AddRef() override {}
    void Release() override {}
    const char* GetName() override { return "param material"; }
    ITechnique* GetTechnique() override { return technique; }
    uint32_t GetTechniqueVariant() override { return 0; }
    void SetTechnique(ITechnique* value, uint32_t) override { technique = value; }
    bool SetMacro(const char*, const char*) override { return false; }
    const char* GetMacro(const char*) override { return nullptr; }
    bool HasMacro(const char*) override { return false; }
    void UndoMacro(const char*) override {}
    // Key 1 also gives null until a test sets texture1.
    ITexture* GetTexture(uint32_t key) override { return key == 1 ? texture1 : nullptr; }
    void SetParam(IShaderParam*) override {}
    void RestoreParam(IShaderParam*) override {}
    uint8_t GetAlphaRef() override { return alphaRef; }
    void SetAlphaRef(uint8_t value) override { alphaRef = value; }
    uint8_t GetAlpha() override { return 255; }
    void SetAlpha(uint8_t) override {}
    uint8_t GetTransparentMode() override { return mode; }
    void SetTransparentMode(uint8_t value) override { mode = value; }
    void PushTransparentMode() override {}
    void PopTransparentMode() override {}
    bool OverrideTransparentMode(uint8_t, bool) override { return false; }
    void RestoreTransparentMode() override {}
    // Modes 1 and 3 are the opaque ones. As mode starts at 1, a fresh material is opaque; setting
    // it to 2 makes it transparent.
    bool IsOpaque() override { return mode == 1 || mode == 3; }
    void RebuildTechniques() override {}
    void RebuildTechniquesAsync() override {}
    void SetFlagBit2(bool) override {}
    void SetInstanceSetting(uint32_t) override {}
    void RefreshFromSource() override {}
    uint32_t GetType() override { return 0; }
    bool Read(ISerializer&) override { return false; }
    bool Write(ISerializer&) override { return false; }
    void SetQueryParameters(const QueryParameters*) override {}
    bool SetTechniqueByName(int32_t, const char*) override { return false; }
    void SetTextureFile(uint32_t, const char*, const char*) override {}
    void SetTexture(uint32_t, ITexture*, const char*) override {}
    void SetVarBool(uint32_t, bool, const char*) override {}
    void SetVarInt(uint32_t, int32_t, const char*) override {}
    void SetVarFloat(uint32_t, float, const char*) override {}
    // Gives the own parameter of that name hash the values, when it has one.
    void SetFloatArray(uint32_t hash, const float* data, uint32_t count, const char*) override {
        // A hash that the own set lacks is ignored: no parameter is added and nothing is kept in
        // written.
        if (MaterialParamSet::Own* param = own.FindOwn(hash)) {
            // The parameter holds just a pointer, so the values are copied into written to outlive
            // the caller's array. Adding other hashes does not move a map entry, so earlier
            // parameters stay valid.
            std::vector<float>& kept = written[hash];
            kept.assign(data, data + count);
            // Set again on every call, because assigning more values than before can move the
            // vector's storage.
            param->value.data = kept.data();
            param->value.size = static_cast<uint32_t>(count * sizeof(float));
        }
    }
    uint32_t GetVarType(uint32_t) override { return 0; }
    bool GetVarBool(uint32_t, bool*) override { return false; }
    bool GetVarFloat(uint32_t, float*) override { return false; }
    bool GetVarVector4(uint32_t, float*) override { return false; }
    bool FindAlphaRef(uint8_t*) override { return false; }
    bool FindAlpha(uint8_t*) override { return false; }
    bool HasMacroSet() override { return false; }
    void RebuildTechniquesAsync(MatICallBack*) override {}
    uint32_t GetSortKey() override { return 0; }
    bool GetCullBack(bool* out) override {
        *out = true;
        return true;
    }
    bool IsBlendBufferSupported() override { return false; }

    ITechnique* technique;
    uint8_t mode = 1;
    uint8_t alphaRef = 0;
    ITexture* texture1 = nullptr;
    bool hasDefaults = false;
    MaterialParamSet defaults;
    MaterialParamSet own;
    MaterialBindingList bindings;
    // The values SetFloatArray gave the own parameters, by name hash.
    std::map<uint32_t, std::vector<float>> written;
};

// An own parameter of a set: the definition named and typed, its value the bytes given.
MaterialParamSet::Own OwnParam(const char* name, uint32_t type, const void* data, uint32_t size, uint32_t semantic = 0,
                               ITexture* texture = nullptr);

// The renderer side of the render methods; tests set the answers and read what was handed over.
class StandInDrawHost final : public IDrawHost {
public:
    // The textures are made from the constructor's argument, not from the member of the same name.
    // That member is declared last, so it is not yet bound while they are being built.
    explicit StandInDrawHost(device::ZuboDevice& device)
        : white(device), nullTexture(device), mipmapDebug(device), defaultTexture(device), device(device) {
        Install(this);
    }
    // Clears the installed host and does not bring back an earlier one, so hosts should follow one
    // another, not nest.
    ~StandInDrawHost() { Install(nullptr); }

    device::ZuboDevice& GetDevice() override { return device; }
    ICameraBase* GetCurrentCamera() override { return camera; }
    ISceneContext* GetCurrentSceneContext() override { return sceneContext; }
    const SceneFrameValues* GetSceneValues(const ISceneContext* context) override {
        // The values belong to the current scene context alone. Another context gets null, and so
        // does a null one, even while sceneContext itself is unset.
        return context != nullptr && context == sceneContext ? &scene : nullptr;
    }
    const EnvironmentValues& GetEnvironment() override { return environment; }
    const ViewValues& GetViewValues() override { return view; }
    // Null unless hasShadowLight is raised; filling in shadowLight alone has no effect.
    const ShadowLightValues* GetShadowLight() override { return hasShadowLight ? &shadowLight : nullptr; }
    bool PackLights(const std::vector<ILightBase*>& lights, uint32_t count, PackedLights* out) override;
    ITexture* GetScreenOpaqueMap() override { return nullptr; }
    double GetTime() override { return time; }
    int32_t GetShaderDebugMode() override { return shaderDebugMode; }
    bool GetForceFlush() override { return forceFlush; }
    void CountDrawCall() override { ++drawCalls; }
    bool GetLinearDepth() override { return false; }
    bool IsWorldFlipped() override { return worldFlipped; }
    bool IsGLDepth() override { return glDepth; }
    uint32_t GetMaxPointLights() override { return maxPointLights; }
    ITexture* GetDefaultTexture(uint32_t value, uint32_t kind) override;
    ITexture* GetWhiteTexture() override { return &white; }
    ITexture* GetNullTexture() override { return &nullTexture; }
    // Counts the calls and ignores which texture was passed.
    void AdoptSamplerSetting(ITexture*) override { ++adoptedSettings; }
    void SetParamGeneration(uint32_t value) override {
        paramGeneration = value;
        // Calls are counted apart from the value, so setting the same generation twice still shows
        // up: generations grows by 2 while paramGeneration stays the same.
        ++generations;
    }
    bool EvaluateUniformExpressions(Effect& effect, MaterialParamSet& set) override;
    // The same technique is returned for any argument, and null until a test sets one.
    ITechnique* GetDebugTechnique(uint32_t) override { return debugTechnique; }
    ITexture* GetMipmapDebugTexture() override { return &mipmapDebug; }

    ICameraBase* camera = nullptr;
    ISceneContext* sceneContext = nullptr;
    SceneFrameValues scene;
    EnvironmentValues environment;
    ViewValues view;
    bool hasShadowLight = false;
    ShadowLightValues shadowLight;
    double time = 0.0;
    int32_t shaderDebugMode = 0;
    bool forceFlush = false;
    bool worldFlipped = false;
    bool glDepth = false;
    uint32_t maxPointLights = 4;
    ITechnique* debugTechnique = nullptr;
    // Uniform-expression results written into sets whose effects carry expressions.
    bool effectsCarryExpressions = false;
    // EvaluateUniformExpressions hands out a pointer into this vector, so fill it before
    // evaluating. Growing it later can move the storage and leave the set pointing at the old one.
    std::vector<float> scalarResults;
    int drawCalls = 0;
    int adoptedSettings = 0;
    int generations = 0;
    uint32_t paramGeneration = 0;
    int packs = 0;
    // These four are separate objects, so a test can tell by address or device texture which of
    // the host's textures ended up in a parameter.
    DeviceBackedTexture white;
    DeviceBackedTexture nullTexture;
    DeviceBackedTexture mipmapDebug;
    DeviceBackedTexture defaultTexture;

private:
    device::ZuboDevice& device;
};

}  // namespace zubo::render::material_test
