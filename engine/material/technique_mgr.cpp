/*
 * Creates techniques, shares them by key and decides when they die. A request is redirected,
 * normalised and hashed into a key; a technique found under it gains a reference, otherwise one is
 * built and filed. The creation lock covers building, purging and shutdown, while the lookup lock
 * guards the map and the drop to zero references. Where both are needed, the creation lock is
 * taken first. Init needs a host, and Shutdown gives back what the manager holds itself.
 */
#include "engine/material/technique_mgr.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/fx/effect.h"
#include "engine/fx/effect_store.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_res_file_system.h"
#include "engine/material/builtin_effect.h"
#include "engine/material/effect_technique.h"
#include "engine/material/i_technique_host.h"
#include "engine/material/preload_effect_cache_data.h"
#include "engine/material/technique_map_reader.h"
#include "engine/render/i_effect_mgr.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_texture.h"
#include "engine/material/render_effect.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/utils/thread_kind.h"

namespace zubo::render {
namespace {

constexpr int32_t kDebugViewNoDebugTechniques = 6;
constexpr double kSlowCreationMs = 10.0;
constexpr const char* kTechniqueMapPath = "common\\shader\\technique_map.xml";

// Init puts each of these into the shared set as "FALSE", and CreateSimpleTechnique turns some to
// "TRUE" in a copy. Both sides must use the same spelling.
constexpr const char* kSimpleMacroNames[] = {"SEPARATE_ALPHA_TEX", "POSI_SCREEN",       "REVERT_V",
                                             "MUL_TEXTURE",        "MUL_TEXTURE_A8",    "MUL_CONSTANT",
                                             "MUL_DIFFUSE",        "MUL_STATURATE",     "BLEND_TEXTURE",
                                             "MUL_ALPHA_CONSTANT", "MUL_ALPHA_DIFFUSE", "TEXTURE_BLEND_RATE"};

// The macros each blend mode switches on.
const std::vector<const char*> kBlendModeMacros[] = {{"MUL_CONSTANT"},
                                                     {"MUL_DIFFUSE"},
                                                     {"MUL_TEXTURE"},
                                                     {"MUL_CONSTANT", "MUL_TEXTURE"},
                                                     {"MUL_DIFFUSE", "MUL_TEXTURE"},
                                                     {"MUL_DIFFUSE", "MUL_TEXTURE_A8"},
                                                     {"MUL_DIFFUSE", "MUL_TEXTURE", "MUL_STATURATE"},
                                                     {"MUL_ALPHA_CONSTANT", "MUL_DIFFUSE"},
                                                     {"MUL_ALPHA_DIFFUSE", "MUL_CONSTANT"},
                                                     {"MUL_DIFFUSE", "BLEND_TEXTURE"},
                                                     {"TEXTURE_BLEND_RATE"}};

// 255 characters are what a technique's name buffer holds besides its terminator. The key's name
// therefore equals GetName(), from which ReleaseTechnique rebuilds the key to erase the entry.
std::string Cut(std::string text) {
    constexpr size_t kMaxName = 255;
    if (text.size() > kMaxName) {
        text.resize(kMaxName);
    }
    return text;
}

// Names starting with '<' skip path normalisation and are looked up even while the host's loader
// mode flag is set.
bool IsEngineName(const std::string& name) { return !name.empty() && name[0] == '<'; }

}  // namespace

TechniqueMgr& TechniqueMgr::Instance() {
    static TechniqueMgr manager;
    return manager;
}

TechniqueMgr::~TechniqueMgr() { UnfileAll(false); }

void TechniqueMgr::Init() {
    // A call without a host leaves the manager uninitialised, so Init can be called again once
    // there is one. A second call after success does nothing.
    if (initialised || host == nullptr) {
        return;
    }
    simpleTechniqueMacros.reset(ShaderMacro::Create());
    for (const char* name : kSimpleMacroNames) {
        simpleTechniqueMacros->AddMacro(name, "FALSE");
    }
    initialised = true;
    const uint32_t behavior = host->GetEffectCacheBehaviorOption();
    effectCacheBehavior.store(behavior);
    if (behavior != 0) {
        fx::EffectStore::Instance().SetBehavior(behavior);
        fx::EffectStore::Instance().SetEffectCache(host->GetEffectMgr().GetEffectCache());
    }
    // These are created before the redirects read below are in place, so that reading does not
    // affect them.
    CreateDebugTechniques();
    std::map<std::string, std::string> redirects;
    if (auto* files = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem)) {
        redirects = ReadTechniqueMap(*files, kTechniqueMapPath);
    }
    // The file is read before the lock is taken; lookups on other threads wait just for the move.
    std::lock_guard guard(lookupLock);
    techniqueMap = std::move(redirects);
}

// The returned references stay with the manager until Shutdown.
void TechniqueMgr::CreateDebugTechniques() {
    debugTechnique = CreateEffect("shader/debug_common.fx", "TShader", nullptr, false, "");
    landscapeDebugTechnique = CreateEffect("shader/debug_landscape.zfx", "LandscapeTech", nullptr, false, "");
}

ITechnique* TechniqueMgr::CreateEffect(const char* file, const char* technique, ShaderMacro* macros, bool preload,
                                       const char* extra) {
    if (file == nullptr || technique == nullptr || host == nullptr) {
        return nullptr;
    }
    const auto start = std::chrono::steady_clock::now();
    std::string resolvedFile = file;
    std::string resolvedTechnique = technique;
    if (techniqueMapOn.load()) {
        std::string redirect;
        {
            std::lock_guard guard(lookupLock);
            // The lookup uses the names exactly as the caller gave them, joined by one colon,
            // before any path normalisation. With "a.fx:T" mapped to "b.fx:U", a request for a.fx
            // and T continues as b.fx and U.
            const auto found = techniqueMap.find(std::string(file) + ":" + technique);
            redirect = found != techniqueMap.end() ? found->second : std::string();
        }
        // The last colon: the file part may hold a drive colon of its own.
        if (const size_t colon = redirect.rfind(':'); colon != std::string::npos) {
            // A redirect without a colon never gets here, and the request keeps its own names.
            resolvedFile = Cut(redirect.substr(0, colon));
            resolvedTechnique = Cut(redirect.substr(colon + 1));
        }
    }
    // The normalised path goes into the key and the full name, so different spellings of one path
    // share a technique. Loading below still uses the path before normalisation.
    std::string normalised = resolvedFile;
    auto* files = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem);
    if (!IsEngineName(resolvedFile) && files != nullptr) {
        files->NormalizePath(normalised, resolvedFile.c_str());
    }
    const std::string fullName = Cut(normalised + "::" + resolvedTechnique);
    const uint32_t nameHash = common::HashStdString(fullName);
    // Every technique is built at the current effect quality: another level is another technique.
    if (macros != nullptr && macros->GetMacro("SP_QUALITY_LEVEL") != nullptr) {
        // This has to come before the hash so that the level becomes part of the key. It changes
        // the caller's own macro set.
        macros->SetMacro("SP_QUALITY_LEVEL", std::to_string(host->GetShaderQualityLevel()).c_str());
    }
    uint32_t macroKey = macros != nullptr ? macros->GetHash() : 0;
    // Recorded with the bare macro hash, before the shading level is added, so one macro
    // combination is counted together across shading levels.
    if (macroStatisticState.load() && !preload) {
        RecordMacroStatistic(fullName, nameHash, macroKey, macros);
    }
    // The shading level separates techniques with equal macros: a hash of 100 gives key 100 at
    // level 0 and 102 at level 2.
    macroKey += static_cast<uint32_t>(host->GetShadingLevel());
    const Key key{nameHash, macroKey, fullName};
    if (Technique* found = FindTechnique(key)) {
        return found;
    }
    // Techniques already filed are still handed out while creation is off; just new ones are
    // refused.
    if (!allowCreation.load()) {
        common::FlushLog();
        common::LogError("[shader] Technique %s is not found!", fullName.c_str());
        return nullptr;
    }
    // A preload request is a lookup: it gives back what is filed but builds nothing.
    if (preload) {
        return nullptr;
    }
    // One pair of lines a technique: the default log leaves them out.
    common::LogMessage(common::kLogLevelVerbose,
                       "[shader] *** TechniqueMgr::CreateEffect, filename: %s, tech name: %s.", file, technique);
    common::LogMessage(common::kLogLevelVerbose, "[shader] *** TechniqueMgr:: real_compile_tech_count, %d.",
                       ++creationCount);
    // One build runs at a time, and PurgeUnused and Shutdown wait for it. The lookup lock stays
    // free meanwhile, so other threads can still fetch techniques that are filed.
    std::lock_guard creation(creationLock);
    // Another thread may have made it while this one waited.
    if (Technique* found = FindTechnique(key)) {
        return found;
    }
    auto* made = new EffectTechnique(*host);
    if (made->Load(resolvedFile.c_str(), resolvedTechnique.c_str(), macros, extra) != 0) {
        // Deleted directly: it has no references and is not in the map, so the manager's release
        // path does not apply.
        delete made;
        common::FlushLog();
        common::LogError("[shader] Technique %s::%s is not found!", resolvedFile.c_str(), resolvedTechnique.c_str());
        // The placeholder is filed under the requested key, so later requests that find it do not
        // try the failed load again.
        return CreatePlaceholder(1, key, extra);
    }
    // The identity is set before File, because other threads can find the technique as soon as it
    // is in the map, and its release needs these fields to erase the entry.
    made->nameHash = nameHash;
    made->macroKey = macroKey;
    made->SetName(fullName.c_str());
    // The caller's reference is counted before filing. Otherwise another thread could find the
    // technique, release it and bring the count to 0 while it is still being returned.
    made->AddRef();
    File(key, made);
    // Measured from the start of the call, so time spent waiting for the creation lock is
    // included.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (ms > kSlowCreationMs) {
        common::LogMessage(0, "create effect %s:%s *** time: %.2f ms ***", file, technique, ms);
    }
    return made;
}

Technique* TechniqueMgr::FindTechnique(const Key& key) {
    // While the loader mode flag is set, nothing but engine names is found, so each such request
    // builds a new technique and File replaces the old entry.
    if (!IsEngineName(std::get<2>(key)) && host->GetLoaderModeFlag()) {
        return nullptr;
    }
    std::lock_guard guard(lookupLock);
    const auto found = m_file_object_map.find(key);
    if (found == m_file_object_map.end()) {
        return nullptr;
    }
    // The reference is added under the lookup lock. That lets a cached technique go from 0 back to
    // 1 without racing the last release or a purge.
    found->second->AddRef();
    return found->second;
}

// Puts the technique into the map and takes over its key if another one sits there. A replaced
// technique that is still held is just marked unfiled; its last release then deletes it without
// erasing the newcomer's entry, which has the same key.
void TechniqueMgr::File(const Key& key, Technique* technique) {
    Technique* replaced = nullptr;
    {
        std::lock_guard guard(lookupLock);
        Technique*& slot = m_file_object_map[key];
        if (slot != nullptr) {
            slot->filed = false;
            // Nobody holds a cached one: it goes with its entry.
            replaced = slot->GetReferenceCount() == 0 ? slot : nullptr;
        }
        slot = technique;
        technique->filed = true;
    }
    // Deleted outside the lock, so its destructor does not hold up lookups.
    delete replaced;
}

// Stands in for a technique that failed to load: it has the content of the default effect but the
// name and key of the request. The caller gets one reference, as from a normal creation. The
// result is null when the default effect does not load either.
ITechnique* TechniqueMgr::CreatePlaceholder(uint32_t kind, const Key& key, const char* extra) {
    auto* placeholder = new EffectTechnique(*host);
    // The default effect by its name: an empty name is an error of its own.
    if (placeholder->Load(kDefaultEffectFile, "TShader", nullptr, extra) != 0) {
        delete placeholder;
        return nullptr;
    }
    placeholder->kind = kind;
    placeholder->placeholder = true;
    placeholder->resourceName = std::get<2>(key);
    placeholder->nameHash = std::get<0>(key);
    placeholder->macroKey = std::get<1>(key);
    placeholder->SetName(std::get<2>(key).c_str());
    placeholder->AddRef();
    File(key, placeholder);
    return placeholder;
}

ITechnique* TechniqueMgr::CreateEffectByFullName(ShaderMacro* macros, const char* fullName, const char* extra) {
    if (fullName == nullptr) {
        return nullptr;
    }
    // The first "::" splits the name: "a.fx::T" has it at index 4, so the file is "a.fx" and the
    // technique starts at index 6. A missing separator or a file part above 255 characters gives
    // null.
    const char* separator = std::strstr(fullName, "::");
    constexpr size_t kMaxFile = 255;
    if (separator == nullptr || static_cast<size_t>(separator - fullName) > kMaxFile) {
        return nullptr;
    }
    const std::string file(fullName, separator);
    return CreateEffect(file.c_str(), separator + 2, macros, false, extra);
}

ITechnique* TechniqueMgr::CreateSimpleTechnique(int32_t screenMode, int32_t blendMode) {
    if (simpleTechniqueMacros == nullptr) {
        return nullptr;
    }
    // Working on a copy keeps the shared set at its defaults for the next call.
    const ShaderMacroPtr macros(simpleTechniqueMacros->Clone());
    if (screenMode == 1 || screenMode == 2) {
        macros->SetMacro("POSI_SCREEN", "TRUE");
    }
    if (screenMode == 2) {
        macros->SetMacro("REVERT_V", "TRUE");
    }
    // Modes from 11 up repeat the table with a separate alpha texture: 15 sets that macro and
    // becomes 4, which turns on MUL_DIFFUSE and MUL_TEXTURE. A mode outside the table after this
    // step, such as -1 or 22, turns on no blend macro.
    if (blendMode > 10) {
        macros->SetMacro("SEPARATE_ALPHA_TEX", "TRUE");
        blendMode -= 11;
    }
    if (blendMode >= 0 && blendMode < static_cast<int32_t>(std::size(kBlendModeMacros))) {
        for (const char* name : kBlendModeMacros[blendMode]) {
            macros->SetMacro(name, "TRUE");
        }
    }
    return CreateEffect(kDefaultEffectFile, "TShader", macros.get(), false, "");
}

bool TechniqueMgr::PreloadTechniques(const char* file, const char* technique) {
    if (host == nullptr || file == nullptr) {
        return false;
    }
    if (technique != nullptr) {
        ITechnique* made = CreateEffect(file, technique, nullptr, false, "");
        if (made != nullptr) {
            // The reference from CreateEffect is kept here until Shutdown, so the technique does
            // not drop to zero in between. It may be a placeholder, which counts as made.
            preloaded.insert(made);
        }
        return made != nullptr;
    }
    Effect* effect = host->GetEffectMgr().CreateObj(file, nullptr, "");
    if (effect == nullptr) {
        return false;
    }
    const fx::Effect& compiled = *effect->GetFxEffect();
    // Children are counted from 1, so the upper bound is included. One technique that cannot be
    // made is skipped without changing the result.
    for (uint32_t index = 1; index <= compiled.GetChildCount(); ++index) {
        if (ITechnique* made = CreateEffect(file, compiled.GetChild(index)->GetName().c_str(), nullptr, false, "")) {
            preloaded.insert(made);
        }
    }
    // Released after the loop, since the compiled effect is read through this object.
    effect->Release();
    return true;
}

void TechniqueMgr::RecordMacroStatistic(const std::string& fullName, uint32_t nameHash, uint32_t macroKey,
                                        const ShaderMacro* macros) {
    // Requests from loader threads are left out, as are those made under the loader mode flag for
    // names that are not the engine's.
    if (common::GetThreadKind() == common::kThreadKindLoader ||
        (!IsEngineName(fullName) && host->GetLoaderModeFlag())) {
        return;
    }
    const int32_t level = macroStatisticLevel.load();
    std::lock_guard guard(statisticLock);
    const auto [found, inserted] = macroStatistics.try_emplace({nameHash, macroKey});
    MacroStatisticRecord& record = found->second;
    if (inserted) {
        record.fullName = fullName;
        if (macros != nullptr) {
            // A copy is kept, because the caller's set can change or go away after the request.
            record.macros.reset(macros->Clone());
        }
        record.count = 1;
        // The count belongs to the highest level seen. A record with level 1 and count 5 restarts
        // at level 2 with count 1 when requested at level 2; a later request at level 1 changes
        // nothing.
        record.level = std::max(0, level);
    } else if (record.level == level) {
        ++record.count;
    } else if (record.level < level) {
        record.count = 1;
        record.level = level;
    }
}

// The records are copied out under the lock, so the result stays valid when the statistics are
// cleared or extended afterwards.
std::vector<MacroStatisticInfo> TechniqueMgr::GetMacroStatistics() const {
    std::lock_guard guard(statisticLock);
    std::vector<MacroStatisticInfo> infos;
    for (const auto& [key, record] : macroStatistics) {
        MacroStatisticInfo info;
        info.fullName = record.fullName;
        if (record.macros != nullptr) {
            record.macros->GetMacroPairs(info.macros);
        }
        info.level = "LEVEL" + std::to_string(record.level);
        info.count = record.count;
        infos.push_back(std::move(info));
    }
    return infos;
}

void TechniqueMgr::ClearMacroStatistics() {
    std::lock_guard guard(statisticLock);
    macroStatistics.clear();
}

void TechniqueMgr::SetEffectCacheBehavior(uint32_t bits) {
    effectCacheBehavior.store(bits);
    fx::EffectStore::Instance().SetBehavior(bits);
}

bool TechniqueMgr::PreloadEffectCache(const PreloadListEntry* list, uint32_t count) {
    PreloadEffectCacheData& task = PreloadEffectCacheData::Instance();
    // The checks run in this order, so the shared task's list is left alone when there is no host
    // or the store's behaviour is 0.
    if (host == nullptr || fx::EffectStore::Instance().GetBehavior() == 0 || !task.SetList(*host, list, count)) {
        return false;
    }
    task.Start();
    return true;
}

// Reads the same shared task that PreloadEffectCache starts. Both pointers must be valid.
void TechniqueMgr::GetPreloadProgress(uint32_t* done, uint32_t* total) const {
    const PreloadEffectCacheData& task = PreloadEffectCacheData::Instance();
    *done = task.GetDone();
    *total = task.GetTotal();
}

// The pointer is lent without an added reference and ends with Shutdown, so callers must not
// release it. Kinds other than 1 and 2 give null.
ITechnique* TechniqueMgr::GetDebugTechnique(int32_t debugKind) {
    if (host == nullptr || host->GetDebugViewMode() == kDebugViewNoDebugTechniques) {
        return nullptr;
    }
    return debugKind == 1 ? debugTechnique : debugKind == 2 ? landscapeDebugTechnique : nullptr;
}

ITexture* TechniqueMgr::GetMipmapDebugTexture() {
    // Loaded on first demand and then reused; while loading gives null, each call tries again. The
    // manager keeps the reference until Shutdown.
    if (mipmapDebugTexture == nullptr && host != nullptr && host->GetRenderer() != nullptr) {
        mipmapDebugTexture = host->GetRenderer()->LoadTexture("common/textures/mipmap_debug.dds", -3, 0, 0, 0, 0);
    }
    return mipmapDebugTexture;
}

void TechniqueMgr::ReleaseTechnique(Technique* technique) {
    int32_t count = technique->references.load(std::memory_order_relaxed);
    // With other references left, the count drops without a lock: 2 becomes 1 and the call is
    // done. A failed exchange reloads the count, so the loop ends once it sees 1.
    while (count > 1) {
        if (technique->references.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel)) {
            return;
        }
    }
    // The last reference goes under the lookup lock, where FindTechnique hands out new ones.
    {
        std::lock_guard guard(lookupLock);
        // FindTechnique may have added a reference before the lock was won. The old value is then
        // 2, not 1, and the technique stays alive.
        if (technique->references.fetch_sub(1, std::memory_order_acq_rel) != 1) {
            return;
        }
        // With caching on, the technique stays in the map with a count of 0, where a later request
        // can revive it; PurgeUnused, UnfileAll or a replacement in File deletes it otherwise.
        if (technique->filed && techniqueCache.load()) {
            technique->OnKeptUnreferenced();
            return;
        }
        // An unfiled technique must not erase by key, since the entry there could belong to its
        // replacement.
        if (technique->filed) {
            m_file_object_map.erase({technique->nameHash, technique->macroKey, technique->GetName()});
            technique->filed = false;
        }
    }
    // It has left the map and its count is 0, so no other thread can reach it, and the lock is no
    // longer needed.
    delete technique;
}

// Takes unreferenced techniques out of the map under the lookup lock and deletes them after it is
// released. While that lock is held, FindTechnique cannot revive one whose count was just read as
// 0.
void TechniqueMgr::PurgeUnused() {
    std::lock_guard creation(creationLock);
    std::vector<Technique*> unused;
    {
        std::lock_guard guard(lookupLock);
        for (auto entry = m_file_object_map.begin(); entry != m_file_object_map.end();) {
            if (entry->second->GetReferenceCount() == 0) {
                entry->second->filed = false;
                unused.push_back(entry->second);
                entry = m_file_object_map.erase(entry);
            } else {
                ++entry;
            }
        }
    }
    for (Technique* technique : unused) {
        delete technique;
    }
}

void TechniqueMgr::Shutdown() {
    std::lock_guard creation(creationLock);
    // The manager's own references go first, here and for the preloaded ones, so that the warnings
    // below name techniques held by others. Those that drop to 0 under caching stay in the map and
    // are deleted by UnfileAll.
    for (ITechnique** debug : {&debugTechnique, &landscapeDebugTechnique}) {
        if (*debug != nullptr) {
            (*debug)->Release();
            *debug = nullptr;
        }
    }
    for (ITechnique* technique : preloaded) {
        technique->Release();
    }
    preloaded.clear();
    UnfileAll(true);
    if (mipmapDebugTexture != nullptr) {
        mipmapDebugTexture->Release();
        mipmapDebugTexture = nullptr;
    }
    // From here CreateSimpleTechnique returns null until Init builds the set again, which the
    // cleared flag below allows.
    simpleTechniqueMacros.reset();
    initialised = false;
}

// Empties the map but deletes just the techniques nobody holds. Those still held are marked
// unfiled, so their last release deletes them without looking for an entry.
void TechniqueMgr::UnfileAll(bool warnHeld) {
    std::vector<Technique*> unused;
    {
        std::lock_guard guard(lookupLock);
        for (const auto& [key, technique] : m_file_object_map) {
            technique->filed = false;
            if (const int32_t count = technique->GetReferenceCount(); count > 0) {
                if (warnHeld) {
                    common::LogWarning("Technique %s ref count is %d!", technique->GetResourceName().c_str(), count);
                }
            } else {
                unused.push_back(technique);
            }
        }
        m_file_object_map.clear();
    }
    for (Technique* technique : unused) {
        delete technique;
    }
}

}  // namespace zubo::render
