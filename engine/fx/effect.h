#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/fx/base_effect.h"
#include "engine/fx/param.h"
#include "engine/utils/ref_ptr.h"

namespace Vespra {
class CurveAnimation;
}

namespace zubo::fx {

class DefineTemplate;
class PipelineContext;
class Technique;

// What GetParamDesc reports of a parameter.
struct ParamDesc {
    std::string name;
    std::string semantic;
    ParamKind type = ParamKind::None;
    uint32_t dimension = 0;
    uint32_t count = 0;
    uint32_t size = 0;
    std::shared_ptr<Annotation> annotation;
};

// The root of an effect tree: its techniques, its parameter table, the source it came from and the
// check code of the define template it was made under.
class Effect : public BaseEffect {
public:
    explicit Effect(IApplied* device);
    ~Effect() override;

    // One technique of one pass that holds the pipeline; the pipeline's constants become the parameters.
    static std::shared_ptr<Effect> CreateSimple(IApplied* device, std::shared_ptr<IPipeline> pipeline);

    std::shared_ptr<BaseEffect> CreateChild() override;
    uint32_t GetMemSize() const override;

    // The new parameter's 1-based index; its name hash now finds it.
    uint32_t AddParam(std::shared_ptr<Param> param);
    // 0 when absent.
    uint32_t FindParam(uint32_t nameHash) const { return params.Find(nameHash); }
    // Null for 0 and past the end.
    Param* GetParam(uint32_t index) const { return params.Get(index); }
    uint32_t GetParamCount() const { return static_cast<uint32_t>(params.GetParams().size()); }
    const ParamList& GetParams() const { return params.GetParams(); }
    // The value buffer, null for 0 and past the end; byte size through size when given.
    void* GetParamValue(uint32_t index, uint32_t* size) const;
    void* GetParamDesc(uint32_t index, ParamDesc* desc) const;
    // Every texture parameter back to an empty texture.
    void ResetTextureParams();

    // Null for 0 and past the end.
    Technique* GetTechnique(uint32_t index) const;
    // False when either index names nothing.
    bool IsPreZPass(uint32_t technique, uint32_t pass) const;
    // Every pass of every technique gets the context.
    void SetPipelineContexts(const std::shared_ptr<PipelineContext>& context);
    // Every pass of every technique gets its pipeline, after the context when one is given.
    void TestAllPipelines();
    void TestAllPipelinesWithContext(const std::shared_ptr<PipelineContext>& context);
    // Applies the pass when it holds a pipeline.
    void ApplyPass(uint32_t technique, uint32_t pass, IApplied& device, bool applyPipeline, bool applyRenderStates,
                   bool applySamplerStates);

    // The compiled effect file; stage keys are the template's hashes of their define maps.
    std::vector<uint8_t> ToBinary(const DefineTemplate* defineTemplate) const;
    // None, after a message, for a file that is damaged or whose passes find no cached pipeline.
    static std::shared_ptr<Effect> FromBinary(const uint8_t* data, size_t size, const std::string& sourcePath,
                                              const std::shared_ptr<PipelineContext>& context, IApplied* device);

    std::vector<RefPtr<Vespra::CurveAnimation>>& GetCurveAnimations() { return curveAnimations; }
    const std::string& GetSourcePath() const { return sourcePath; }
    void SetSourcePath(std::string path) { sourcePath = std::move(path); }
    std::array<uint8_t, 16> checkCode{};

private:
    template <typename Visit>
    void ForEachPass(Visit&& visit) const;

    ParamCollection params;
    std::vector<RefPtr<Vespra::CurveAnimation>> curveAnimations;
    std::string sourcePath;
};

}  // namespace zubo::fx
