/*
 * Routes effect cache work to three places: preloading to the technique manager, whole cache
 * builds to the process-wide EffectCacheBuildData, and separately cached effects to the owned
 * SeparateEffectCache. Both create calls keep one order: refuse while a build runs, load the macro
 * value table, then request the build. The progress and cancel calls act on that same shared
 * build.
 */
#include "engine/render/module/renderer_effect_caches.h"

#include <map>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_res_file_system.h"
#include "engine/material/effect_cache_build_data.h"
#include "engine/material/preload_effect_cache_data.h"
#include "engine/material/separate_effect_cache.h"
#include "engine/material/technique_mgr.h"
#include "engine/render/macro_table.h"
#include "engine/render/module/render_module.h"
#include "engine/render/script_render_records.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

RendererEffectCaches::RendererEffectCaches(EffectMgr& effects)
    : effects(effects), separate(std::make_unique<SeparateEffectCache>(effects)) {}

RendererEffectCaches::~RendererEffectCaches() = default;

bool RendererEffectCaches::PreloadEffectCache(const EffectCacheEntry* entries, uint32_t count) {
    // The converted list is local and ends with this call; the technique manager receives a
    // pointer to its data.
    std::vector<PreloadListEntry> list;
    list.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        list.push_back(PreloadListEntry{entries[i].path, entries[i].items, entries[i].count});
    }
    return TechniqueMgr::Instance().PreloadEffectCache(list.data(), count);
}

void RendererEffectCaches::GetPreloadEffectCacheProgress(uint32_t* done, uint32_t* total) {
    TechniqueMgr::Instance().GetPreloadProgress(done, total);
}

void RendererEffectCaches::CreateEffectCacheFromFile(const char* macroFile, const char* folder, const char* listFile,
                                                     int32_t mode) {
    auto* files = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem);
    // The order of the tests matters: the running build is ruled out before the load can change
    // the table it reads, and files is checked before it is dereferenced. When a test fails, no
    // build is requested and the caller gets no result.
    if (IsBuilding(listFile) || files == nullptr || !LoadMacroValueResource(*files, macroFile)) {
        return;
    }
    StartBuild(folder, listFile, mode);
}

void RendererEffectCaches::CreateEffectCache(const ShaderMacroSet& macros, const char* folder, const char* listFile,
                                             int32_t mode) {
    if (IsBuilding(listFile)) {
        return;
    }
    // The table keeps copies; the pointers only live through the call.
    std::map<std::string, std::vector<const char*>> values;
    for (const auto& [name, texts] : macros.values) {
        // The entry is created before its texts are walked, so a name without texts still reaches
        // the table with an empty list. A name with the texts "0" and "1" gets two pointers in
        // that order.
        std::vector<const char*>& entry = values[name];
        // Walking by reference is required: a copied string would die after each pass and leave
        // its stored pointer dangling.
        for (const std::string& text : texts) {
            entry.push_back(text.c_str());
        }
    }
    MacroTable::Instance().LoadFromMap(values);
    StartBuild(folder, listFile, mode);
}

// The running build reads the macro value table, which stays as it is until the build ends.
bool RendererEffectCaches::IsBuilding(const char* listFile) {
    if (!EffectCacheBuildData::Instance().IsRunning()) {
        return false;
    }
    common::LogWarning("[shader] An effect cache is being created already; %s is not built.", listFile);
    return true;
}

void RendererEffectCaches::StartBuild(const char* folder, const char* listFile, int32_t mode) {
    EffectCacheBuildData::Instance().Request(effects, folder, listFile, mode);
}

float RendererEffectCaches::GetCreateEffectCacheProgress() { return EffectCacheBuildData::Instance().GetFraction(); }

void RendererEffectCaches::CancelEffectCacheBuild() { EffectCacheBuildData::Instance().Cancel(); }

void RendererEffectCaches::SetSeparateCacheFile(const char* listFile) { separate->SetListFile(listFile); }

void RendererEffectCaches::CacheShaderSeparate(int32_t index) { separate->CacheEffect(index); }

void RendererEffectCaches::SaveCachedShaders(const char* folder) { separate->Save(folder); }

}  // namespace zubo::render
