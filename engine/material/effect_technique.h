#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/material/i_draw_host.h"
#include "engine/material/technique.h"
#include "engine/math3d/matrix4.h"
#include "engine/render/i_effect_mgr.h"
#include "engine/render/render_context.h"
#include "engine/render/vertex/gpu_skin_cache_render.h"

namespace zubo::fx {
class Effect;
class BaseEffect;
class IApplied;
}  // namespace zubo::fx

namespace zubo::render {

class Effect;
class ICameraBase;
class ILightBase;
class IMaterial;
class ISceneContext;
class ITechniqueHost;
class ITexture;
class MaterialParamSet;
struct MaterialBinding;
struct MaterialBindingList;
class PerFrameSemanticEntry;
struct InstanceBuffer;
struct MaterialParam;
class ParamItem;
struct VolumeProbeSet;

// The technique that draws with a compiled effect: it picks one technique of the effect (or a
// variant of it), indexes the parameters by engine semantic, binds texture parameters to sampler
// slots and applies passes to the device.
class EffectTechnique : public Technique, public ISkinningTechnique {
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
    // The same, applied through the given face of the device.
    bool ApplyPass(uint32_t pass, uint32_t applyPipeline, uint32_t applyRenderStates, uint32_t applySamplerStates,
                   fx::IApplied& through);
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

    // What a draw hands the transform semantics: the world matrices and the sub-mesh bounds words.
    struct TransformRecord {
        const float* world = nullptr;
        const float* previousWorld = nullptr;
        std::array<uint32_t, 4> submeshBounds{};
        // The item's remembered products and inverses, or none.
        RenderContext::TransformMemo* memo = nullptr;
        // Names the view and view-projection handed with the record: equal keys, equal bits. 0 for
        // matrices with no name, whose products are made again every time.
        uint64_t cameraKey = 0;
    };
    using TextureList = std::vector<std::pair<uint32_t, ITexture*>>;
    using LightList = std::vector<ILightBase*>;

    // Semantic writers. Each writes only the semantics the effect declares, clamped to the
    // parameter's buffer; a renderer value is written only while a draw host is installed.
    void SetTexTransform(const float* matrix);
    void SetSkinBones(const float* vectors, uint32_t count);
    // The skin cache's bones: its jobs' bone vectors.
    void SetVectorArray(const float* vectors, uint32_t count) override { SetSkinBones(vectors, count); }
    void SetSHAttribute(const float* vectors, uint32_t count);
    void SetDynamicGi(const std::array<std::array<float, 3>, 6>& colors);
    void SetTodProbeGI(const uint8_t* data, uint32_t size);
    void SetShadowAlpha(ISceneContext* context);
    void SetBrightness(ISceneContext* context);
    void SetVolumetricFog(ITexture* backDepth, uint32_t color, uint32_t density);
    void SetInstanceData(const InstanceBuffer& buffer, uint32_t first, uint32_t count);
    void SetShadowLightAttr(const LightList& lights, uint32_t count);
    void SetLightArrays(const LightList& lights, uint32_t count);
    void SetLightSemantics(const LightList& lights);
    // Null view or view-projection leaves out the products that need it.
    void SetTransformSemantics(const TransformRecord& record, const Matrix* view, const Matrix* viewProjection);
    void SetCameraSemanticList(ICameraBase* camera, bool current, float w, const uint32_t* ids, uint32_t count);
    void SetCameraSemantics(ICameraBase* camera, bool current, float w);
    void SetCameraMatrixSemantics(ICameraBase* camera, bool current);
    void SetCameraPosition(ICameraBase* camera, bool current, float w);
    // A caller that keeps the view's inverse hands it over; it is the view's inverse or null.
    void SetSunPosition(const Matrix& view, const Matrix& viewProjection, const Matrix* inverseView = nullptr);
    void SetViewSemantics();
    // The values are rewritten once per device frame and scene context.
    void SetFrameSemantics(ISceneContext* context);
    void SetVolumeProbes(const VolumeProbeSet* volume);
    void SetTextureByIndex(uint32_t index, ITexture* texture);
    void SetFloatSemantic(uint32_t id, float value, bool force);
    void SetVectorSemantic(uint32_t id, const float* data);
    void SetTextureSemantic(uint32_t id, ITexture* texture, bool force);
    void ApplyPerFrameSemantic(const PerFrameSemanticEntry& entry);
    void ApplyPerFrameSemantics();
    void ApplyMaterialParams(MaterialParamSet* set, MaterialParamSet* fallback, bool evaluate);
    void ApplyMaterial(IMaterial* material);
    // The table's values written to the compiled parameters of their names, so a draw uses them; the
    // renderer's own semantics are left to the draw.
    void ApplyParamTable(const ParamTable& table);
    void BindUnsampledTextures(const TextureList& textures);
    // The compiled index written, or 0.
    uint32_t SetMaterialParamValue(const ParamItem& definition, const MaterialParam& value, uint32_t index);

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
    // The parameter's value buffer and byte size; null without one.
    void* ItemBuffer(const ParamItem* item, uint32_t* size) const;
    // The world, its products and inverses kept in the item's memo, or made for one draw.
    void WriteTransformSemantics(const TransformRecord& record, RenderContext::TransformMemo& memo, const Matrix* view,
                                 const Matrix* viewProjection);
    void WriteMadeTransforms(const TransformRecord& record, const Matrix* view, const Matrix* viewProjection);
    // Copies at most min(bytes, cap, buffer size); false when nothing was written.
    bool WriteItem(const ParamItem* item, const void* data, uint32_t bytes, uint32_t cap = ~0U);
    // The same through the buffers found once the semantics are indexed: every draw writes them.
    // Inlined by force: at -O2 it stays a call, and a draw makes a dozen of them.
    [[gnu::always_inline]] bool WriteSemantic(uint32_t semantic, const void* data, uint32_t bytes, uint32_t cap = ~0U) {
        if (semantic >= kSemanticCount || data == nullptr || semanticBuffers[semantic].data == nullptr) {
            return false;
        }
        const SemanticBuffer& buffer = semanticBuffers[semantic];
        CopyClamped(buffer.data, data, std::min({bytes, cap, buffer.size}));
        return true;
    }
    // Matrices and vectors, most writes of a draw, copy at a size fixed where the copy is made.
    static void CopyClamped(void* to, const void* from, uint32_t count) {
        if (count == 64) {
            std::memcpy(to, from, 64);
        } else if (count == 16) {
            std::memcpy(to, from, 16);
        } else {
            std::memcpy(to, from, count);
        }
    }
    // The texture's device texture, or the renderer's null texture for none.
    void SetItemTexture(const ParamItem* item, ITexture* texture);
    void SetSemanticTexture(uint32_t semantic, ITexture* texture) {
        SetItemTexture(GetSemanticItem(semantic), texture);
    }
    void WriteFrameValues(ISceneContext* context);
    // The name hash of the "sepAlphaTex" parameter.
    static uint32_t SeparateAlphaHash();
    // The "sepAlphaTex" parameter, or null.
    ParamItem* SeparateAlphaItem() const;
    // The set's curve objects become the effect's, which its passes' expressions read.
    void HandOnCurves(const MaterialParamSet& set);
    void BindMaterialParam(MaterialBindingList& list, const ParamItem& item, const MaterialParam& source);
    // Packs into packedLights, emptied first; false when the host cannot pack the set.
    bool PackLights(IDrawHost& drawHost, const LightList& lights, uint32_t count);
    void RunBinding(const MaterialBinding& record);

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
    // The compiled effect's value buffer of each used semantic; the effect, held here, keeps it.
    struct SemanticBuffer {
        void* data = nullptr;
        uint32_t size = 0;
    };
    std::array<SemanticBuffer, kSemanticCount> semanticBuffers{};
    std::vector<SupportedMacroRecord> supportedMacroRecords;
    std::vector<SamplerBinding> samplerBindings;
    std::vector<uint32_t> usedSemantics;
    uint32_t frameStamp = 0;
    ISceneContext* frameContext = nullptr;
    std::array<ParamItem*, kSemanticCount> overrideTable{};
    std::unordered_set<uint16_t> materialIndexMap;
    // Read from the renderer on first use.
    uint32_t maxPointLights = ~0U;
    // Kept between draws so that packing a light set does not allocate once warm.
    PackedLights packedLights;
};

}  // namespace zubo::render
