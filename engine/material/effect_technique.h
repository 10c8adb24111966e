#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

#include "engine/material/technique.h"
#include "engine/render/i_effect_mgr.h"

namespace zubo::fx {
class Effect;
class BaseEffect;
}  // namespace zubo::fx

namespace zubo::render {

class Effect;
class ITechniqueHost;
class ParamItem;

// The technique that draws with a compiled effect: it picks one technique of the effect (or a
// variant of it), indexes the parameters by engine semantic, binds texture parameters to sampler
// slots and applies passes to the device.
class EffectTechnique : public Technique {
public:
    static constexpr uint32_t kSemanticCount = 144;
    static constexpr uint32_t kMaxSamplers = 16;

    struct SamplerBinding {
        uint16_t position;
        uint8_t slot;
        uint8_t engineBound;
    };

    explicit EffectTechnique(ITechniqueHost& host);
    ~EffectTechnique() override;

    // 0, or -1 when no effect or no technique of that name (and no variant) is there.
    int32_t Load(const char* file, const char* techniqueName, ShaderMacro* macros, const char* extra);
    // 1-based technique index of the first variant that applies; 0 for none.
    uint32_t SelectVariant() const;

    ParamTable* GetParamTable() override;
    bool GetPassCount(uint32_t* count) override;
    // False when the selected technique has no such pass.
    bool ApplyPass(uint32_t pass, uint32_t applyPipeline, uint32_t applyRenderStates,
                   uint32_t applySamplerStates) override;
    bool IsAlphaBlend() override { return alphaBlend; }
    bool IsDepthWrite() override { return depthWrite; }
    uint16_t GetSamplerIndex(uint32_t param) override;
    void ReservedA(uint32_t) override {}
    void ReservedB(uint32_t) override {}
    bool GetAnnotationInt(const char* name, int32_t* out) override;
    bool GetAnnotationBool(const char* name, bool* out) override;
    bool GetParamAnnotation(uint32_t paramNameHash, const char* name, uint32_t* out) override;
    bool GetSupportedMacro(uint32_t index, SupportedMacroRecord* out) override;
    bool FindSupportedMacro(const char* name, SupportedMacroRecord* out) override;
    void AddListener(ITechniqueListener* listener) override;
    void RemoveListener(ITechniqueListener* listener) override;
    std::shared_ptr<IPostProcessTarget> GetRenderTarget() override { return renderTarget; }

    // 16 for a pre-Z pass (0-based) of the selected technique, else 0.
    uint8_t GetPassFlag(uint32_t pass) const;
    uint32_t GetMemSize() const;

    // Pairs "key=value;"; false at a pair without "=", keeping the records read before it.
    static bool ParseSasAttributes(const char* text, std::vector<SasAttribute>& out);

    ParamItem* GetSemanticItem(uint32_t semantic) const {
        return semantic < kSemanticCount ? semanticTable[semantic] : nullptr;
    }
    const std::vector<SamplerBinding>& GetSamplerBindings() const { return samplerBindings; }
    const std::vector<uint32_t>& GetUsedSemantics() const { return usedSemantics; }
    bool UsesTransformSemantics() const { return usesTransform; }
    bool UsesSunPosition() const { return usesSunPosition; }
    const std::shared_ptr<fx::Effect>& GetEffect() const { return compiled; }
    uint32_t GetFrameStamp() const { return frameStamp; }

protected:
    void OnKeptUnreferenced() override;

private:
    using Condition = bool (*)();
    struct Variant {
        Condition condition;
        uint32_t techniqueIndex;
    };

    void InitParams();
    void ReadGlobalAnnotations();
    void IndexSemantics();
    void SetupSamplers();
    fx::BaseEffect* SelectedTechnique() const;

    ITechniqueHost& host;
    Effect* renderEffect = nullptr;
    std::shared_ptr<fx::Effect> compiled;
    char techniqueName[64] = {};
    std::vector<Variant> variants;
    std::vector<ITechniqueListener*> listeners;
    mutable std::shared_mutex listenerLock;
    bool usesTransform = false;
    bool usesSunPosition = false;
    bool alphaBlend = false;
    bool depthWrite = false;
    std::shared_ptr<IPostProcessTarget> renderTarget;
    std::array<ParamItem*, kSemanticCount> semanticTable{};
    std::vector<SupportedMacroRecord> supportedMacroRecords;
    std::vector<SamplerBinding> samplerBindings;
    std::vector<uint32_t> usedSemantics;
    uint32_t frameStamp = 0;
};

}  // namespace zubo::render
