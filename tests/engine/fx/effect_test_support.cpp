/*
 * Replaces the device, the include files, the cache store and the source compiler with small
 * in-memory versions, so effect tests can steer and count what the engine asks of them. The opener
 * and the cache guard their per-path maps with a mutex of their own and keep their totals in
 * atomics. The compile counter belongs to the process instead, so a test compares it before and
 * after a step.
 */
#include "effect_test_support.h"

#include "engine/fx/default_effect_cache_sl.h"
#include "engine/fx/define_map.h"
#include "engine/fx/effect.h"
#include "engine/fx/param.h"
#include "engine/fx/pass.h"
#include "engine/fx/shader_preprocessor.h"
#include "engine/fx/shader_source.h"

namespace zubo::fx::testing {

DefaultsDevice::DefaultsDevice() {
    // Mask 0x1FF has bits 0 to 8 set, one for each of the nine values. The tree tests spell this
    // list out in their expectations, so a change here must be made there too.
    const uint32_t values[kSamplerStateCount] = {1, 2, 3, 1, 1, 1, 0, 0, 0};
    defaults = States::CreateWithValues(StatesKind::Sampler, 0x1FF, 0, 0, values, kSamplerStateCount);
}

// The name itself becomes the path, whatever the base path is. A file that does not exist is still
// located and fails later, in Open.
bool MemoryOpener::Locate(const std::string&, const std::string& name, std::string* path) {
    *path = name;
    return true;
}

// Failed opens are counted too, and they leave the text untouched. The files map is read outside
// the lock, so fill it before several threads open files.
bool MemoryOpener::Open(const std::string& path, std::string* text) {
    ++opens;
    {
        std::lock_guard<std::mutex> hold(lock);
        ++opensByPath[path];
    }
    const auto found = files.find(path);
    if (found == files.end()) {
        return false;
    }
    *text = found->second;
    return true;
}

int MemoryOpener::OpenCount(const std::string& path) const {
    std::lock_guard<std::mutex> hold(lock);
    const auto found = opensByPath.find(path);
    return found != opensByPath.end() ? found->second : 0;
}

std::string MemoryCache::GetEffectPath(const std::string& sourcePath, uint64_t key) {
    return DefaultEffectCacheSL().GetEffectPath(sourcePath, key);
}

std::string MemoryCache::GetShaderPath(const std::string& sourcePath, uint64_t key, uint32_t technique, uint32_t pass,
                                       uint32_t stage) {
    return DefaultEffectCacheSL().GetShaderPath(sourcePath, key, technique, pass, stage);
}

std::string MemoryCache::GetPipelinePath(const std::string& sourcePath, uint64_t key, uint32_t technique,
                                         uint32_t pass) {
    return DefaultEffectCacheSL().GetPipelinePath(sourcePath, key, technique, pass);
}

// Misses count as loads and answer null. A hit shares the stored bytes, which stay alive for the
// caller after Clear or a later Save to the same path.
CacheBytes MemoryCache::Load(const std::string& path) {
    ++loads;
    std::lock_guard<std::mutex> hold(lock);
    const auto found = entries.find(path);
    return found != entries.end() ? found->second : nullptr;
}

// Copies the bytes, so the caller may free them afterwards. A second save replaces the entry.
void MemoryCache::Save(const std::string& path, const void* bytes, size_t size) {
    ++saves;
    const auto* begin = static_cast<const uint8_t*>(bytes);
    std::lock_guard<std::mutex> hold(lock);
    entries[path] = std::make_shared<const std::vector<uint8_t>>(begin, begin + size);
}

// Leaves the load and save counters as they are.
void MemoryCache::Clear() {
    std::lock_guard<std::mutex> hold(lock);
    entries.clear();
}

std::vector<std::string> MemoryCache::Names() const {
    std::lock_guard<std::mutex> hold(lock);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : entries) {
        names.push_back(name);
    }
    return names;
}

namespace {

std::atomic<int> compiles{0};

// An empty name means no stage. The name's ending picks the profile: "a.ps" gets ps_3_0, while
// "a.vs" or any other name gets vs_3_0.
std::shared_ptr<ShaderSource> Stage(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    auto source = std::make_shared<ShaderSource>();
    source->name = name;
    source->entryPoint = "main";
    source->profile = name.ends_with("ps") ? "ps_3_0" : "vs_3_0";
    source->text = "// " + name;
    return source;
}

}  // namespace

Pass& AddTechnique(Effect& effect, const std::string& vertex, const std::string& pixel) {
    const std::shared_ptr<BaseEffect> technique = effect.CreateChild();
    technique->SetName("Main");
    const auto pass = std::static_pointer_cast<Pass>(technique->CreateChild());
    pass->SetName("P0");
    pass->shaderSources = {Stage(vertex), Stage(pixel)};
    technique->AddChild(pass);
    effect.AddChild(technique);
    // The reference outlives the local pointers because the technique holds the pass and the
    // effect holds the technique.
    return *pass;
}

std::shared_ptr<Effect> MakeEffect(IApplied* device, const std::string& vertex, const std::string& pixel) {
    auto effect = std::make_shared<Effect>(device);
    AddTechnique(*effect, vertex, pixel);
    return effect;
}

int StandInFrontEnd(const EffectFrontEndInput& input, Effect& effect) {
    ++compiles;
    // Pulls the preprocessed tokens as a parser would, so that definitions are watched.
    std::string first;
    PreprocessedToken token;
    // Blank tokens are skipped, so "fail" is recognised after leading line breaks as well.
    while (input.preprocessor.Next(token) == ShaderPreprocessor::Pull::Token) {
        if (first.empty() && token.text.find_first_not_of(" \t\r\n") != std::string::npos) {
            first = token.text;
        }
    }
    // Fails before the effect is touched, though the compile has already been counted.
    if (first == "fail") {
        return 1;
    }
    auto tint = std::make_shared<Param>();
    tint->SetName("Tint");
    tint->Init(ParamKind::Float, 4, 1);
    effect.AddParam(tint);
    Pass& pass = AddTechnique(effect, input.text + ".vs", input.text + ".ps");
    // Neither source is null here, as the suffixes keep both names from being empty.
    for (const auto& source : pass.shaderSources) {
        source->defineMap = input.defines;
    }
    return 0;
}

int StandInCompiles() { return compiles.load(); }

}  // namespace zubo::fx::testing
