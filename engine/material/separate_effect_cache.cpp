/*
 * Builds an effect cache in separate steps: SetListFile reads the list, CacheEffect builds one
 * listed effect at a time into the shared results, and Save writes the identity from them. Both
 * later steps fail until a list has been read.
 */
#include "engine/material/separate_effect_cache.h"

#include <string>
#include <vector>

#include "engine/material/effect_cache_identity.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

bool SeparateEffectCache::SetListFile(const char* listFile) {
    // Results of an earlier list are dropped even when the new one cannot be read.
    results.clear();
    EffectCacheIdentity& identity = EffectCacheIdentity::Instance();
    listRead = listFile != nullptr && identity.ReadList(listFile);
    if (!listRead) {
        common::LogError("[shader] Effect cache list %s cannot be read!", listFile != nullptr ? listFile : "");
        return false;
    }
    identity.CheckDepends();
    return true;
}

bool SeparateEffectCache::CacheEffect(int32_t index) {
    const std::vector<std::string> files = EffectCacheIdentity::Instance().GetEffectFiles();
    // Indices run from 1 to the number of files; index 1 builds files[0].
    if (!listRead || index < 1 || static_cast<size_t>(index) > files.size()) {
        common::LogError("[shader] No effect %d in the effect cache list!", index);
        return false;
    }
    EffectCacheBuilder(effects).CreateAllEffect(files[static_cast<size_t>(index) - 1].c_str(), results);
    return true;
}

bool SeparateEffectCache::Save(const char* folder) {
    return listRead && folder != nullptr && EffectCacheBuilder(effects).WriteIdentity(folder, results);
}

}  // namespace zubo::render
