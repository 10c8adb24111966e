/*
 * Links a shader pair's constants to texture units and keeps the linked pairs for reuse.
 * Construction fixes which unit each sampler reads; SetTexture can then pin a texture to a
 * sampler, and Apply fills the remaining samplers from the device link's stages before committing.
 * The cache maps two shader identities to a shared pipeline, so a pipeline dropped from the cache
 * lives on while another holder keeps it.
 */
#include "engine/mirelui/pipeline_cache.h"

#include <algorithm>
#include <atomic>

#include "engine/device/zubo_device.h"
#include "engine/fx/effect.h"
#include "engine/fx/param.h"
#include "engine/mirelui/device_link.h"

namespace zubo::mirelui {
namespace {

// The unit a sampler's name ends in, as the engine's programs bind them ("CC_Texture1" 1,
// "tex12" 12); -1 without a final digit.
int32_t UnitOfName(const std::string& name) {
    // Only the last two characters are examined: "tex12" gives 1 * 10 + 2 = 12, and "tex123" gives
    // 23. The tens digit counts only when another character precedes it, so the name "12" gives 2.
    const size_t length = name.size();
    if (length == 0 || name[length - 1] < '0' || name[length - 1] > '9') {
        return -1;
    }
    const int32_t last = name[length - 1] - '0';
    if (length >= 3 && name[length - 2] >= '0' && name[length - 2] <= '9') {
        return (name[length - 2] - '0') * 10 + last;
    }
    return last;
}

}  // namespace

CompiledPipeline::CompiledPipeline(std::shared_ptr<fx::IPipeline> pipeline, std::shared_ptr<fx::Effect> constants)
    : pipeline(std::move(pipeline)), constants(std::move(constants)) {
    // Read through the method because the constructor's own parameter of the same name has been
    // moved from and is null here. A null effect yields an empty list and so a pipeline without
    // samplers.
    const fx::ParamList& params = GetConstants();
    units.assign(params.size(), -1);
    ownTexture.assign(params.size(), false);
    std::vector<size_t> unnamed;
    for (size_t i = 0; i < params.size(); ++i) {
        if (params[i]->kind != fx::ParamKind::Sampler) {
            continue;
        }
        const int32_t unit = UnitOfName(params[i]->name);
        // A name whose number is past the last stage is treated like one without a number.
        if (unit < 0 || unit >= static_cast<int32_t>(DeviceLink::kStages)) {
            unnamed.push_back(i);
            continue;
        }
        units[i] = unit;
    }
    // Samplers without a unit in their names take the free units in order.
    for (size_t i : unnamed) {
        for (int32_t unit = 0; unit < static_cast<int32_t>(DeviceLink::kStages); ++unit) {
            // The search covers units given out earlier in this loop, so two unnamed samplers
            // never share one. When no unit is free the sampler keeps -1 and is left out of the
            // table below.
            if (std::find(units.begin(), units.end(), unit) == units.end()) {
                units[i] = unit;
                break;
            }
        }
    }
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i] < 0) {
            continue;
        }
        const auto unit = static_cast<size_t>(units[i]);
        samplerParams.resize(std::max(samplerParams.size(), unit + 1), 0);
        // If the third constant is a sampler on unit 1, the table becomes {0, 3}. Where two
        // samplers name the same unit, the later one takes the entry.
        samplerParams[unit] = static_cast<uint32_t>(i + 1);
    }
}

const fx::ParamList& CompiledPipeline::GetConstants() const {
    static const fx::ParamList kNone;
    return constants != nullptr ? constants->GetParams() : kNone;
}

fx::Param* CompiledPipeline::GetConstant(int32_t index) const {
    const fx::ParamList& params = GetConstants();
    return index >= 1 && static_cast<size_t>(index) <= params.size() ? params[static_cast<size_t>(index) - 1].get()
                                                                     : nullptr;
}

int32_t CompiledPipeline::GetUnit(int32_t index) const {
    return index >= 1 && static_cast<size_t>(index) <= units.size() ? units[static_cast<size_t>(index) - 1] : -1;
}

void CompiledPipeline::SetTexture(int32_t index, const RefPtr<device::DeviceTexture>& texture) {
    fx::Param* param = GetConstant(index);
    if (param == nullptr || param->kind != fx::ParamKind::Sampler) {
        return;
    }
    param->texture = fx::ParamTexture(texture);
    // Setting a null texture clears the mark, so the sampler goes back to following its unit.
    ownTexture[static_cast<size_t>(index) - 1] = static_cast<bool>(texture);
}

void CompiledPipeline::Apply(DeviceLink& link) {
    const fx::ParamList& params = GetConstants();
    for (size_t i = 0; i < params.size(); ++i) {
        // Refilled on each call because the stage bindings may have changed since the last one.
        // Constants that are not samplers have unit -1 and are skipped.
        if (units[i] >= 0 && !ownTexture[i]) {
            params[i]->texture = fx::ParamTexture(link.stages[static_cast<size_t>(units[i])]);
        }
    }
    pipeline->CommitParams(params, samplerParams, {}, {}, {}, {});
    link.device.ApplyPipeline(pipeline);
}

uint32_t PipelineCache::NewIdentity() {
    // Relaxed order is enough, since only the uniqueness of the number matters. Counting starts at
    // 1, so 0 is not given to the first shaders.
    static std::atomic<uint32_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

bool PipelineCache::Lookup(const Key& key, std::shared_ptr<CompiledPipeline>* pipeline) const {
    const auto found = pipelines.find(key);
    if (found == pipelines.end()) {
        return false;
    }
    *pipeline = found->second;
    return true;
}

void PipelineCache::Insert(const Key& key, std::shared_ptr<CompiledPipeline> pipeline) {
    pipelines[key] = std::move(pipeline);
}

void PipelineCache::Forget(uint32_t identity) {
    std::erase_if(pipelines, [identity](const auto& entry) {
        // The identity can sit in either half of the key, and one shader may belong to many pairs,
        // so the whole map is scanned.
        return entry.first.first == identity || entry.first.second == identity;
    });
}

}  // namespace zubo::mirelui
