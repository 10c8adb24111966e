#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/pipeline/pipeline_description.h"
#include "engine/render/pipeline/pipeline_services.h"
#include "engine/render/i_pipeline_stage.h"

namespace zubo::render {

class PostProcessPipeline;
class RenderTarget;
struct PipelineTargetN;

// One post-process stage: the passes of its description, bound to targets and textures for the
// frames to come, with one quad per pass. The named stage classes add their shader values.
class PipelineStage : public IPipelineStage {
public:
    // One pass; the record part is what shadow smoothing fills.
    struct Pass {
        PassRecord record;
        // The target bound for the frames to come (also in the record).
        RenderTarget* target = nullptr;
        uint32_t index = 0;
        PipelineCommandKind kind = PipelineCommandKind::DrawQuad;
        std::string targetName;
        std::array<std::string, 8> sources;
        bool needClear = true;
        uint8_t clearType = 0;
    };

    PipelineStage(PostProcessPipeline& pipeline, IPipelineServices& services);
    ~PipelineStage() override;
    PipelineStage(const PipelineStage&) = delete;
    PipelineStage& operator=(const PipelineStage&) = delete;

    // IPipelineStage, for stages filled pass by pass.
    PassRecord& AddPassRecord(const char* name) override;
    bool CreateQuadGeometry(uint32_t passCount, uint32_t vertexFormat) override;
    // Checks the passes' techniques; true even when they are not supported.
    bool Init() override;

    // False, after the unserialize warning, when the declaration cannot make this stage.
    virtual bool Init(const PipelineStageSer& declaration);
    virtual bool CheckSupported();
    // The built-in copy; clearType 0 clears what the target's own flags say.
    bool InitEmpty(uint8_t clearType);
    void Render(const std::string& input, const std::string& output);
    virtual void BuildQuads();
    virtual void BindTargets(const std::string& input, const std::string& output);
    virtual void Draw();
    virtual void ReleaseTargets();
    // Gives back the device buffers of its quads; drawing makes them again.
    virtual void ReleaseQuads();
    virtual bool PrepareParams();
    virtual bool Unserialize(const PipelineStageSer& declaration);
    virtual void DrawQuadPass(Pass& pass);
    virtual void DrawGeometryPass(Pass&) {}

    bool SetEnable(bool on);
    void CreateInputTargets(uint32_t width, uint32_t height);
    void SetTexSizeParams();
    // Binds the shadow-map manager's texture again to "[ShadowMap]" sources when it changed: maps come,
    // go and make their textures again while the chain stays set up.
    void FollowShadowMap();
    // The names its passes draw into and read, reserved ones included.
    void AddTargetNames(std::set<std::string>& names) const;

    const std::string& GetName() const { return name; }
    std::vector<Pass>& GetPasses() { return passes; }
    size_t GetPassCount() const { return passes.size(); }
    bool IsEnabled() const { return enabled; }
    bool IsSupported() const { return supported; }
    bool UsesClipSpace() const { return clipSpace; }
    bool UsesSceneDepth() const { return usesSceneDepth; }
    int32_t GetEnableCount() const { return enableCount; }
    int32_t GetState() const { return state; }
    void SetState(int32_t value) { state = value; }
    uint32_t GetBoundTargetNumber() const { return boundTargetNumber; }
    PipelineTargetN* GetLinkedContainer() const { return linkedContainer; }
    void SetLastStage(bool on) { lastStage = on; }
    void SetWritesToBackBuffer(bool on) { toBackBuffer = on; }
    uint32_t GetQuadLayout() const { return quadLayout; }
    const std::vector<QuadVertex>& GetQuadVertices() const { return quadVertices; }
    size_t GetPosition() const { return position; }
    void SetPosition(size_t value) { position = value; }

protected:
    // The passes a class draws; a description with fewer cannot make it.
    virtual uint32_t RequiredPasses() const { return 0; }
    // The redirect size in whole pixels.
    void RedirectSize(uint32_t& width, uint32_t& height);
    void SetFloats(uint32_t pass, const char* parameter, const float* values, uint32_t count);
    IMaterial* PassMaterial(uint32_t pass);
    // Writes the four vertices of a pre-transformed quad over the pixel rectangle.
    void WriteScreenQuad(QuadVertex* corners, float left, float top, float right, float bottom, bool halfPixel,
                         bool flipV) const;

    PostProcessPipeline& pipeline;
    IPipelineServices& services;
    std::vector<Pass> passes;

private:
    void ReleasePassTextures(Pass& pass);
    // "TexSize" and the sampler number: the size of the pass's texture there.
    void SetTexSizeParam(Pass& pass, size_t sampler);
    void BindTexture(ITexture*& slot, ITexture* texture);

    std::string name;
    bool targetsCreated = false;
    bool enabled = false;
    bool supported = false;
    bool clipSpace = false;
    bool lastStage = false;
    bool toBackBuffer = false;
    bool usesSceneDepth = false;
    uint32_t quadLayout = kPreTransformedQuadLayout;
    std::vector<QuadVertex> quadVertices;
    uint64_t quadGeneration = 0;
    int32_t enableCount = 0;
    int32_t state = 0;
    uint32_t boundTargetNumber = 0;
    PipelineTargetN* linkedContainer = nullptr;
    size_t position = 0;
};

}  // namespace zubo::render
