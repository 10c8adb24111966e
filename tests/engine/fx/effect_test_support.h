#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/fx/i_effect_cache_sl.h"
#include "engine/fx/effect_compiler.h"
#include "engine/fx/i_applied.h"
#include "engine/fx/states.h"
#include "engine/fx/include_opener.h"

namespace zubo::fx {
class Effect;
class IApplied;
class Pass;
}  // namespace zubo::fx

namespace zubo::fx::testing {

// A cached pipeline's check code, as the effect files under test carry it.
inline constexpr const char* kCheckCode = "00112233445566778899AABBCCDDEEFF";

using StateMap = std::map<unsigned, uint32_t>;

// The states a block sets, by state number.
inline StateMap Contents(const States* block) {
    StateMap contents;
    if (block != nullptr) {
        block->ForEach([&](unsigned state, uint32_t value) { contents[state] = value; });
    }
    return contents;
}

// Serves files from memory and counts what it was asked to open.
class MemoryOpener final : public IncludeOpener {
public:
    bool Locate(const std::string&, const std::string& name, std::string* path) override;
    bool Open(const std::string& path, std::string* text) override;

    // How often the path was asked for.
    int OpenCount(const std::string& path) const;

    std::map<std::string, std::string> files;
    std::atomic<int> opens{0};

private:
    mutable std::mutex lock;
    std::map<std::string, int> opensByPath;
};

// A cache store in memory with the default store's names; counts loads and saves.
class MemoryCache final : public IEffectCacheSL {
public:
    std::string GetEffectPath(const std::string& sourcePath, uint64_t key) override;
    std::string GetShaderPath(const std::string& sourcePath, uint64_t key, uint32_t technique, uint32_t pass,
                              uint32_t stage) override;
    std::string GetPipelinePath(const std::string& sourcePath, uint64_t key, uint32_t technique,
                                uint32_t pass) override;
    CacheBytes Load(const std::string& path) override;
    void Save(const std::string& path, const void* bytes, size_t size) override;
    void Clear() override;

    std::vector<std::string> Names() const;
    std::atomic<int> loads{0};
    std::atomic<int> saves{0};

private:
    mutable std::mutex lock;
    std::map<std::string, CacheBytes> entries;
};

// A stand-in for the effect-source compiler: it reads the preprocessed tokens; a source whose first
// token is "fail" has one error; any other gives an effect of one technique "Main" whose pass "P0" has
// the stages "<text>.vs" and "<text>.ps" with the compile's define map, and a float4 parameter "Tint".
int StandInFrontEnd(const EffectFrontEndInput& input, Effect& effect);
// Calls of the stand-in since the process started.
int StandInCompiles();

// A device of which effect trees only use the default sampler block.
class DefaultsDevice final : public IApplied {
public:
    DefaultsDevice();
    void ApplyRenderState(unsigned, unsigned) override {}
    void ApplySamplerState(unsigned, unsigned, unsigned) override {}
    void ApplySamplerStateBlock(unsigned, const States*) override {}
    States* GetDefaultSamplerStates() override { return defaults.get(); }
    std::shared_ptr<IPipeline> CreatePipeline(const char*, unsigned, const AttributeList&) override { return {}; }
    std::shared_ptr<IPipeline> CreatePipelineFromSource(std::shared_ptr<ShaderSource>, std::shared_ptr<ShaderSource>,
                                                        const AttributeList&) override {
        return {};
    }
    void ApplyPipeline(std::shared_ptr<IPipeline>) override {}

    std::unique_ptr<States> defaults;
};

// Adds a technique "Main" holding one pass "P0" with the given stage names ("" for none).
Pass& AddTechnique(Effect& effect, const std::string& vertex, const std::string& pixel);
std::shared_ptr<Effect> MakeEffect(IApplied* device, const std::string& vertex, const std::string& pixel);

}  // namespace zubo::fx::testing
