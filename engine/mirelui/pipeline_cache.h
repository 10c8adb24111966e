#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/fx/i_pipeline.h"
#include "engine/utils/ref_ptr.h"

namespace zubo::device {
class DeviceTexture;
class ZuboDevice;
}  // namespace zubo::device

namespace zubo::fx {
class Effect;
}

namespace zubo::mirelui {

struct DeviceLink;

// One compiled shader pair: the device pipeline and its constants, each with its storage (the
// pipeline's effect parameters, in the pipeline's order), and the sampler unit of each sampler.
class CompiledPipeline {
public:
    // The constants are the effect's parameters, which the pipeline is linked to.
    CompiledPipeline(std::shared_ptr<fx::IPipeline> pipeline, std::shared_ptr<fx::Effect> constants);

    const fx::ParamList& GetConstants() const;
    // The constant of a 1-based index; null for 0 and past the end.
    fx::Param* GetConstant(int32_t index) const;
    // The sampler's unit; -1 for a constant that is no sampler.
    int32_t GetUnit(int32_t index) const;
    // A sampler given its texture through the program keeps it; the others draw what the toolkit
    // bound on their units.
    void SetTexture(int32_t index, const RefPtr<device::DeviceTexture>& texture);
    // Commits the constants and makes the pipeline the device's.
    void Apply(DeviceLink& link);

    const std::shared_ptr<fx::IPipeline>& GetPipeline() const { return pipeline; }

private:
    std::shared_ptr<fx::IPipeline> pipeline;
    std::shared_ptr<fx::Effect> constants;
    std::vector<int32_t> units;
    std::vector<bool> ownTexture;
    // By unit, the 1-based index of its sampler (0: none).
    std::vector<uint32_t> samplerParams;
};

// The compiled pairs by the identities of their two shaders. Identities are handed out once per
// process, so an entry can only ever be hit by the shaders it was compiled from.
class PipelineCache {
public:
    using Key = std::pair<uint32_t, uint32_t>;

    static uint32_t NewIdentity();

    // Whether the pair was compiled, and its pipeline: null for a pair that does not compile.
    bool Lookup(const Key& key, std::shared_ptr<CompiledPipeline>* pipeline) const;
    // A null pipeline records a failed compile.
    void Insert(const Key& key, std::shared_ptr<CompiledPipeline> pipeline);
    // Drops every pair of which a shader held the identity.
    void Forget(uint32_t identity);
    void Clear() { pipelines.clear(); }
    size_t Size() const { return pipelines.size(); }

private:
    std::map<Key, std::shared_ptr<CompiledPipeline>> pipelines;
};

}  // namespace zubo::mirelui
