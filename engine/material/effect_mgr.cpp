/*
 * Answers effect requests from a map of shared effects and compiles what the map lacks. A request
 * goes from CreateObj() through ResolveName() and a Key to FindShared(); on a miss,
 * BuildDefines(), LoadEffect() and PrepareEffect() produce the effect, which enters the map only
 * once it is complete. The map holds plain pointers, and the reference count decides when an
 * effect dies. One mutex guards the map and a second one the lazily made reader, contexts and
 * cache; the second is taken while the first is held, so the reverse order must not occur.
 * SetHost() has to come before any request.
 */
#include "engine/material/effect_mgr.h"

#include <algorithm>
#include <cstring>

#include "engine/device/zubo_device.h"
#include "engine/fx/define_map.h"
#include "engine/fx/effect.h"
#include "engine/fx/effect_compiler.h"
#include "engine/fx/effect_store.h"
#include "engine/fx/pipeline_context.h"
#include "engine/fx/vespra_archive.h"
#include "engine/fx/vespra_time_source.h"
#include "engine/fx/vespra_uniform_expression_set.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_res_file_system.h"
#include "engine/material/builtin_effect.h"
#include "engine/material/effect_cache_builder.h"
#include "engine/material/effect_cache_sl.h"
#include "engine/material/effect_param_table_builder.h"
#include "engine/material/i_effect_host.h"
#include "engine/material/include_reader.h"
#include "engine/material/param_table.h"
#include "engine/material/render_effect.h"
#include "engine/material/res_file_bytes.h"
#include "engine/material/supported_macros.h"
#include "engine/render/macro_const_table.h"
#include "engine/render/quality_tables.h"
#include "engine/render/shader_macro.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/utils/thread_kind.h"
#include "engine/utils/zubo_config_item.h"

namespace zubo::render {
namespace {

// Counts a terminating byte, so the longest accepted name has 259 bytes.
constexpr size_t kNameBufferSize = 260;
constexpr int32_t kHdrQualityOffset = 5;
constexpr int32_t kFirstShaderMapUsage = 13;

// The marker stays in the value and is replaced when GetEffectCache() builds the cache object.
utils::ZuboConfigItem<std::string> g_effectCacheFolder("render", "EffectCache", "%WORK_DIR%\\res\\effect_cache",
                                                       utils::kUndocumentedOption);

// The time source is a plain function without arguments, so the manager that owns it and the host
// it asks are kept in globals. They are atomic because the time may be read on another thread than
// the one that sets the host.
std::atomic<EffectMgr*> g_timeOwner{nullptr};
std::atomic<IEffectHost*> g_timeHost{nullptr};

double EngineTimeMs() {
    IEffectHost* host = g_timeHost.load();
    return host != nullptr ? host->GetTimeMs() : 0.0;
}

bool EndsWith(const std::string& text, const char* tail) {
    const size_t length = std::strlen(tail);
    // The length test comes first; without it the subtraction would wrap for a text shorter than
    // the tail.
    return text.size() >= length && text.compare(text.size() - length, length, tail) == 0;
}

// Where a material-tool effect finds its shader maps, by the vertex factory its macro set names.
std::string ShaderMapPrefix(const std::string& name, ShaderMacro* macro) {
    if (!EndsWith(name, ".qrx")) {
        return {};
    }
    if (macro == nullptr) {
        return "VertexFactory/StaticMesh/";
    }
    if (macro->GetUsage() >= kFirstShaderMapUsage) {
        return "ShaderMap/";
    }
    return std::string("VertexFactory/") + MaterialUsageName(macro->GetUsage()) + "/";
}

// A damaged or short file leaves the effect without expressions.
void ReadUniformExpressions(Effect& effect) {
    const std::string path = CompanionFileName(effect.GetName(), ".ues");
    std::vector<uint8_t> bytes;
    // A missing companion file is not logged, since an effect need not have one.
    if (!ReadResFile(path, bytes)) {
        return;
    }
    Vespra::MemoryReader reader(bytes.data(), bytes.size());
    Vespra::UniformExpressionSet sets;
    const bool read = Vespra::SerializeExpressionSet(reader, sets);
    // The reader is closed in either case, and the sets are handed over only when both reading and
    // closing succeeded, so the effect never holds half-read expressions.
    if (!reader.Close() || !read) {
        common::LogError("[shader] uniform expression file %s is damaged", path.c_str());
        return;
    }
    effect.SetUniformExpressions(std::move(sets));
}

}  // namespace

EffectMgr& EffectMgr::Instance() {
    static EffectMgr manager;
    return manager;
}

EffectMgr::EffectMgr() {
    g_timeOwner.store(this);
    Vespra::SetTimeSource(&EngineTimeMs);
}

EffectMgr::~EffectMgr() {
    ReleaseAll();
    EffectMgr* self = this;
    // Clears the time source only if this manager still owns it; one constructed later has taken
    // it over and must keep it. The local copy is needed because the exchange overwrites its
    // expected value on failure.
    if (g_timeOwner.compare_exchange_strong(self, nullptr)) {
        g_timeHost.store(nullptr);
        Vespra::SetTimeSource(nullptr);
    }
}

void EffectMgr::SetHost(IEffectHost* newHost) {
    host = newHost;
    if (g_timeOwner.load() == this) {
        g_timeHost.store(newHost);
    }
}

std::string EffectMgr::ResolveName(const char* fileName) const {
    std::string name;
    if (fileName[0] == '<') {
        name = fileName;
    } else if (auto* files = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem)) {
        files->NormalizePath(name, fileName);
    } else {
        name = fileName;
    }
    // Inserts before the last two characters: "a.fx" has four, so the "z" goes in at index 2 and
    // gives "a.zfx". A name already ending in ".zfx" does not match and stays as it is.
    if (fileName[0] != '<' && EndsWith(name, ".fx")) {
        name.insert(name.size() - 2, "z");
    }
    return name.size() < kNameBufferSize ? name : std::string();
}

int32_t EffectMgr::GetEffectiveQualityLevel() const {
    // Quality 2 with the HDR pipeline on gives 7. The host must be set, which CreateObj() checks
    // before calling this.
    const int32_t level = host->GetRenderQuality() + (host->IsHdrPipelineOn() ? kHdrQualityOffset : 0);
    return static_cast<int8_t>(level);
}

std::string EffectMgr::StreamOutputExtra(const std::vector<std::string>& names) {
    std::string extra;
    for (const std::string& name : names) {
        // {"a", "b"} becomes "a;b", the form GetStreamOutputContext() splits again. CreateObj()
        // also hashes this text for the key.
        extra += extra.empty() ? name : kOutputNameSeparator + name;
    }
    return extra;
}

Effect* EffectMgr::CreateObj(const char* file, ShaderMacro* macros, const char* extra) {
    if (extra == nullptr || *extra == '\0') {
        // The typed empty pointer selects the overload that does the work; a bare nullptr would
        // fit both overloads.
        return CreateObj(file, macros, std::shared_ptr<fx::PipelineContext>());
    }
    return CreateObj(file, macros, GetStreamOutputContext(extra));
}

std::shared_ptr<fx::PipelineContext> EffectMgr::GetStreamOutputContext(const std::string& extra) {
    std::lock_guard guard(sharedLock);
    // Indexing adds an empty slot for a new text, which is filled below under the same lock, so
    // equal texts share one context.
    std::shared_ptr<fx::PipelineContext>& context = streamOutputContexts[extra];
    if (context == nullptr) {
        context = std::make_shared<fx::PipelineContext>();
        if (host != nullptr) {
            // Registration happens only at creation, so the host must be set before the first call
            // for a text.
            host->RegisterPipelineContext(context);
        }
        for (size_t start = 0; start <= extra.size();) {
            // The minimum turns "not found" into the end of the text. Empty names are dropped:
            // "a;;b" yields "a" and "b".
            const size_t end = std::min(extra.find(kOutputNameSeparator, start), extra.size());
            if (end > start) {
                context->feedbackVaryings.push_back(extra.substr(start, end - start));
            }
            start = end + 1;
        }
    }
    return context;
}

Effect* EffectMgr::CreateObj(const char* fileName, ShaderMacro* macro,
                             const std::shared_ptr<fx::PipelineContext>& given) {
    if (host == nullptr || fileName == nullptr) {
        return nullptr;
    }
    const std::string name = ResolveName(fileName);
    if (name.empty()) {
        common::LogError("[shader] effect name \"%s\" is empty or longer than %zu bytes", fileName,
                         kNameBufferSize - 1);
        return nullptr;
    }
    const std::shared_ptr<fx::PipelineContext> context = given != nullptr ? given : GetPipelineContext();
    // An effect that streams outputs is another program than the one that does not.
    const uint32_t outputsHash =
        context->feedbackVaryings.empty() ? 0 : common::HashStdString(StreamOutputExtra(context->feedbackVaryings));
    // The quality level is part of the key because BuildDefines() gives the compiler values that
    // depend on it. After a quality change the same file and macros lead to another effect, and
    // the old one stays valid for its holders.
    const Key key{common::HashStdString(name), macro != nullptr ? macro->GetHash() : 0, GetEffectiveQualityLevel(),
                  outputsHash};

    // Held through compilation, so a second thread asking for the same effect waits and then finds
    // the finished one instead of compiling it again.
    std::lock_guard guard(lock);
    // A line an effect asked for: the default log leaves it out.
    common::LogMessage(common::kLogLevelVerbose, "[shader] *** EffectMgr::CreateObj, filename: %s.", name.c_str());
    if (Effect* found = FindShared(key, name)) {
        return found;
    }
    fx::DefineMap defines;
    BuildDefines(macro, defines);
    std::string text;
    if (name.starts_with("<")) {
        text = BuiltinEffectText();
    } else if (!ReadResFile(name, text)) {
        common::LogError("[shader] super shader file %s is not found!", name.c_str());
        return nullptr;
    }
    // Makes sure the last source line is terminated even when the file does not end in a newline.
    text += '\n';
    // The effect carries the summed macro key used for cache names, while the map keeps hash and
    // level apart: hash 100 at level 7 is stored in the effect as 107.
    auto effect = std::make_unique<Effect>(*this, name, key.nameHash, MacroKey(key));
    if (!LoadEffect(*effect, text, defines, ShaderMapPrefix(name, macro), context)) {
        common::LogError("[shader] !!!!! failed to load effect !!!!!");
        return nullptr;
    }
    // The single reference belongs to the caller; the map's own pointer is not counted. Up to the
    // release below, the unique pointer destroys the effect on any failure.
    effect->SetRefCount(1);
    effects.emplace(key, effect.get());
    return effect.release();
}

Effect* EffectMgr::FindObj(const Key& key, const std::string& resolvedName) {
    std::lock_guard guard(lock);
    return FindShared(key, resolvedName);
}

Effect* EffectMgr::FindShared(const Key& key, const std::string& resolvedName) {
    // With sharing off every request misses, so CreateObj() adds further effects under an equal
    // key. This is why the container is a multimap.
    if (host == nullptr || host->IsSharingOff()) {
        return nullptr;
    }
    const auto [first, last] = effects.equal_range(key);
    for (auto entry = first; entry != last; ++entry) {
        // Different names can have the same hash, so the full name decides.
        if (entry->second->GetName() == resolvedName) {
            entry->second->AddRef();
            return entry->second;
        }
    }
    return nullptr;
}

// Edits the map without taking the lock, so it relies on the caller holding the mutex that
// GetLock() hands out.
void EffectMgr::ReleaseObj(Effect* effect) {
    // Builds the smallest possible key for this name hash, so the scan starts at the name's first
    // entry and covers all its macro sets and quality levels. Entries are then matched by pointer,
    // since equal keys may occur more than once.
    const auto first = effects.lower_bound(Key{effect->GetCacheIds().first, 0, INT32_MIN});
    for (auto entry = first; entry != effects.end() && entry->first.nameHash == effect->GetCacheIds().first; ++entry) {
        if (entry->second == effect) {
            // A kept effect stays in the map with no references, where FindShared() can hand it
            // out again and ReleaseAll() destroys it.
            if (keepEffects.load()) {
                return;
            }
            effects.erase(entry);
            break;
        }
    }
    // Also reached by an effect that is no longer in the map because ReleaseAll() cleared it while
    // it was still referenced; keeping does not apply to it.
    delete effect;
}

void EffectMgr::ReleaseAll() {
    std::lock_guard guard(lock);
    for (const auto& [key, effect] : effects) {
        if (effect->GetRefCount() > 0) {
            effect->GetFxEffect()->ResetTextureParams();
        } else {
            delete effect;
        }
    }
    effects.clear();
}

void EffectMgr::BuildDefines(ShaderMacro* macro, fx::DefineMap& defines) const {
    if (macro != nullptr) {
        macro->ToMacroMap(defines, MacroConstTable::Instance());
        // The host's level is set only when the macro set already carries this macro; the tables
        // below apply even without a macro set.
        if (defines.Contains("SP_QUALITY_LEVEL")) {
            defines.Set("SP_QUALITY_LEVEL", static_cast<uint32_t>(host->GetEffectQualityLevel()), true);
        }
    }
    const QualityTables& tables = host->GetQualityTables();
    for (const auto& [name, value] : tables.GetQualityTable(host->GetRenderQuality())) {
        defines.Set(name, value, true);
    }
    defines.Set("PLATFORM", MacroConstTable::Instance().GetPlatformValue(), true);
    const bool hdr = host->IsHdrPipelineOn();
    for (const auto& [name, value] : tables.GetHdrPipelineMacros()) {
        // With HDR off the lowest bit of each table value is flipped, so a macro listed as 1 is
        // set to 0 and one listed as 0 is set to 1.
        defines.Set(name, hdr ? value : value ^ 1U, true);
    }
}

bool EffectMgr::LoadEffect(Effect& effect, const std::string& text, const fx::DefineMap& defines,
                           const std::string& shaderMapPrefix, const std::shared_ptr<fx::PipelineContext>& context) {
    const bool loaderThread = common::GetThreadKind() == common::kThreadKindLoader;
    // Only the loader thread defers, and only while the host is not in immediate mode; elsewhere
    // the caller gets a fully compiled effect.
    const bool deferred = loaderThread && !host->IsImmediateMode();
    if (deferred) {
        common::LogInfo("[shader]     Defer load effect %s", effect.GetName().c_str());
    }
    common::LogMessage(common::kLogLevelVerbose,
                       loaderThread ? "LoadEffectFromD2DBuffer in load thread:::: %s"
                                    : "LoadEffectFromD2DBuffer in normal thread:::: %s",
                       effect.GetName().c_str());
    const std::shared_ptr<fx::IncludeOpener> reader = GetIncludeReader();
    device::ZuboDevice& device = host->GetDevice();
    std::shared_ptr<fx::Effect> compiled;
    fx::EffectStore& store = fx::EffectStore::Instance();
    // Behavior 0 bypasses the store. A null answer from the store is not an error yet: the source
    // text is then compiled with the same defines and prefix.
    if (store.GetBehavior() != 0) {
        compiled = store.LoadEffect(effect.GetName(), reader.get(), &device, context, defines, shaderMapPrefix);
    }
    if (compiled == nullptr) {
        fx::EffectCompiler compiler(defines, effect.GetName(), shaderMapPrefix);
        compiler.opener = reader.get();
        compiled = compiler.Compile(text, deferred, &device, context);
    }
    if (compiled == nullptr) {
        common::LogError("[shader] Effect file %s create error!", effect.GetName().c_str());
        return false;
    }
    return PrepareEffect(effect, compiled);
}

bool EffectMgr::PrepareEffect(Effect& effect, const std::shared_ptr<fx::Effect>& compiled) {
    EffectParamTableBuilder builder;
    ParamTable* table = builder.Build(*compiled);
    if (table == nullptr) {
        common::LogError("[shader] no parameter table for effect %s", effect.GetName().c_str());
        return false;
    }
    // The animations go into the table before SetLoaded() hands it to the effect, so the effect
    // does not see a table without them.
    if (builder.GetCurveAnimCount() != 0) {
        EffectParamTableBuilder::LoadCurveAnimations(effect.GetName().c_str(), host->GetDevice().GetShaderSuffix(),
                                                     host->GetCurveAnimationMaker(), *table);
    }
    effect.SetLoaded(compiled, table);
    ReadUniformExpressions(effect);
    effect.ReadFallbacks();
    return true;
}

void EffectMgr::FillSupportedMacros(const std::string& text, const ShaderMacro* macros,
                                    std::vector<SupportedMacroRecord>& records) {
    std::vector<SupportedMacroEntry> entries;
    ParseSupportedMacros(text, entries);
    for (const SupportedMacroEntry& entry : entries) {
        SupportedMacroRecord record;
        // A value in the macro set wins over the default parsed from the text. Records are
        // appended to what the list already holds, and long names or values are cut to one byte
        // less than their field.
        const char* value = macros != nullptr ? macros->GetMacro(entry.name.c_str()) : nullptr;
        std::strncpy(record.name, entry.name.c_str(), sizeof record.name - 1);
        std::strncpy(record.value, value != nullptr ? value : entry.value.c_str(), sizeof record.value - 1);
        records.push_back(record);
    }
}

std::shared_ptr<fx::IncludeOpener> EffectMgr::GetIncludeReader() {
    // This must not be the map's lock: LoadEffect() calls here while CreateObj() holds that one,
    // and locking a std::mutex twice on one thread is not allowed.
    std::lock_guard guard(sharedLock);
    if (includeReader == nullptr) {
        includeReader = std::make_shared<IncludeReader>(host != nullptr ? host->GetDevice().GetShaderSuffix() : "");
    }
    return includeReader;
}

std::shared_ptr<fx::PipelineContext> EffectMgr::GetPipelineContext() {
    std::lock_guard guard(sharedLock);
    if (pipelineContext == nullptr) {
        pipelineContext = std::make_shared<fx::PipelineContext>();
        // As with the stream-output contexts, the host is told once, at creation.
        if (host != nullptr) {
            host->RegisterPipelineContext(pipelineContext);
        }
    }
    return pipelineContext;
}

std::shared_ptr<fx::IEffectCacheSL> EffectMgr::GetEffectCache() {
    std::lock_guard guard(sharedLock);
    if (effectCache == nullptr) {
        // Folder and shader suffix are fixed at the first call; a later change of the option or
        // host does not reach this object.
        effectCache = std::make_shared<EffectCacheSL>(g_effectCacheFolder.value,
                                                      host != nullptr ? host->GetDevice().GetShaderSuffix() : "");
    }
    return effectCache;
}

bool EffectMgr::BuildCache(const char* folder, const char* listFile, int32_t mode) {
    // Each call uses a fresh builder, so whatever must outlast it is kept in this manager. The
    // map's lock is not taken here, which leaves the builder free to call CreateObj().
    return EffectCacheBuilder(*this).BuildCache(folder, listFile, mode);
}

void EffectMgr::CreateAllEffect(const char* effectFile, std::vector<std::pair<uint32_t, uint32_t>>& results) {
    EffectCacheBuilder(*this).CreateAllEffect(effectFile, results);
}

bool EffectMgr::SaveCacheList(const char* path) { return EffectCacheBuilder(*this).SaveCacheList(path); }

std::map<std::pair<uint32_t, uint32_t>, std::string> EffectMgr::GetHeldEffects() {
    std::lock_guard guard(lock);
    std::map<std::pair<uint32_t, uint32_t>, std::string> held;
    for (const auto& [key, effect] : effects) {
        // Effects with equal id pairs, such as those differing only in their stream outputs, fall
        // into one entry, so the result can be smaller than GetEffectCount().
        held[effect->GetCacheIds()] = effect->GetName();
    }
    return held;
}

size_t EffectMgr::GetEffectCount() {
    std::lock_guard guard(lock);
    // Counts map entries, including kept effects without references.
    return effects.size();
}

}  // namespace zubo::render
