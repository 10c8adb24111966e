#pragma once

#include <cstdint>

#include "engine/material/effect_cache_builder.h"

namespace zubo::render {

class EffectMgr;

// An effect cache built one listed effect at a time, as the scripts ask for each, whose identity
// names everything built since the list was set.
class SeparateEffectCache {
public:
    explicit SeparateEffectCache(EffectMgr& effects) : effects(effects) {}

    // Reads the list and checks its files; earlier results are forgotten. False (logged) when the
    // list cannot be read.
    bool SetListFile(const char* listFile);
    // Every macro combination of the index-th effect of the list, counted from 1; false (logged)
    // without a list or out of its range.
    bool CacheEffect(int32_t index);
    // The identity of the effects built so far, into the folder; false without a list.
    bool Save(const char* folder);

    size_t GetResultCount() const { return results.size(); }

private:
    EffectMgr& effects;
    EffectCacheBuilder::Results results;
    bool listRead = false;
};

}  // namespace zubo::render
