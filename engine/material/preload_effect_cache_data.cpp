/*
 * Has the effect store load a list of effect variants on the asynchronous loader. SetList copies
 * the list and raises the running flag, Start submits the task, Load walks the copy, and Release
 * lowers the flag so that the next list is accepted. While the flag is up SetList refuses to touch
 * the copied entries and the host, which carry no lock of their own.
 */
#include "engine/material/preload_effect_cache_data.h"

#include <memory>

#include "engine/device/zubo_device.h"
#include "engine/fx/define_map.h"
#include "engine/fx/define_template.h"
#include "engine/fx/effect_store.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/material/i_technique_host.h"
#include "engine/material/parse_hex64.h"
#include "engine/render/i_effect_mgr.h"

namespace zubo::render {

PreloadEffectCacheData& PreloadEffectCacheData::Instance() {
    static PreloadEffectCacheData task;
    return task;
}

PreloadEffectCacheData::PreloadEffectCacheData() : AsyncData(common::SharedString("PreloadEffectCache")) {}

bool PreloadEffectCacheData::SetList(ITechniqueHost& owner, const PreloadListEntry* list, uint32_t count) {
    if (IsRunning()) {
        return false;
    }
    host = &owner;
    done.store(0, std::memory_order_relaxed);
    entries.assign(count, {});
    uint32_t codes = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // Null paths and codes are stored as empty strings, so the copy keeps the list's shape and
        // the total matches what Load counts.
        entries[i].path = list[i].path != nullptr ? list[i].path : "";
        for (uint32_t c = 0; c < list[i].count; ++c) {
            entries[i].codes.emplace_back(list[i].codes[c] != nullptr ? list[i].codes[c] : "");
        }
        codes += list[i].count;
    }
    total.store(codes, std::memory_order_relaxed);
    // The loader's own run of the task starts from idle.
    SetState(kIdle);
    // Raised last: a thread that reads true through the acquire load in IsRunning also sees the
    // entries, host and total written above.
    running.store(true, std::memory_order_release);
    return true;
}

void PreloadEffectCacheData::Start() {
    if (auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader)) {
        loader->Submit(this, 0);
        return;
    }
    // Nothing runs it: it must not hold off later lists.
    Release();
}

int32_t PreloadEffectCacheData::Load() {
    IEffectMgr& effects = host->GetEffectMgr();
    device::ZuboDevice& device = host->GetDevice();
    const std::shared_ptr<fx::IncludeOpener> opener = effects.GetIncludeReader();
    fx::EffectStore& store = fx::EffectStore::Instance();
    for (const Entry& entry : entries) {
        const std::shared_ptr<fx::DefineTemplate> defineTemplate = store.GetDefineTemplate(entry.path, opener.get());
        if (defineTemplate == nullptr) {
            // Without a template none of the entry's variants can be decoded, yet they count as
            // done: an entry with 3 codes adds 3, so done still reaches total.
            done.fetch_add(static_cast<uint32_t>(entry.codes.size()), std::memory_order_relaxed);
            continue;
        }
        for (const std::string& code : entry.codes) {
            const std::shared_ptr<fx::DefineMap> defines = defineTemplate->Decode(ParseHex64(code.c_str()));
            if (const fx::DefineMap* deviceDefines = device.GetShaderDefines()) {
                defines->Merge(*deviceDefines, true);
            }
            store.LoadEffect(entry.path, opener.get(), &device, effects.GetPipelineContext(), *defines, "");
            done.fetch_add(1, std::memory_order_relaxed);
        }
    }
    // Cleared while the running flag is still up, so SetList cannot be filling the entries at the
    // same time.
    entries.clear();
    return 0;
}

void PreloadEffectCacheData::Release() {
    done.store(0, std::memory_order_relaxed);
    total.store(0, std::memory_order_relaxed);
    running.store(false, std::memory_order_release);
}

}  // namespace zubo::render
