#pragma once

#include "engine/fx/i_effect_cache_sl.h"

namespace zubo::fx {

// Cache entries as files under "effect_cache" in the working folder, named after the source path with
// slashes. A source path that is absolute, climbs out with "..", or does not fit the 512-byte name
// gets no cache.
class DefaultEffectCacheSL final : public IEffectCacheSL {
public:
    static constexpr const char* kFolder = "effect_cache";
    static constexpr size_t kMaxPath = 512;

    std::string GetEffectPath(const std::string& sourcePath, uint64_t key) override;
    std::string GetShaderPath(const std::string& sourcePath, uint64_t key, uint32_t technique, uint32_t pass,
                              uint32_t stage) override;
    std::string GetPipelinePath(const std::string& sourcePath, uint64_t key, uint32_t technique,
                                uint32_t pass) override;
    CacheBytes Load(const std::string& path) override;
    // Written to a temporary name beside the entry and renamed into place, so no reader takes half a file.
    void Save(const std::string& path, const void* bytes, size_t size) override;
    void Clear() override;
};

}  // namespace zubo::fx
