#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zubo::fx {

using CacheBytes = std::shared_ptr<const std::vector<uint8_t>>;

// Where the effect store keeps compiled effects, pipelines and preprocessed shader sources. An empty
// path means the entry gets no cache.
class IEffectCacheSL {
public:
    virtual ~IEffectCacheSL() = default;
    virtual std::string GetEffectPath(const std::string& sourcePath, uint64_t key) = 0;
    // Stage 0 is the vertex stage; technique and pass count from 1.
    virtual std::string GetShaderPath(const std::string& sourcePath, uint64_t key, uint32_t technique, uint32_t pass,
                                      uint32_t stage) = 0;
    virtual std::string GetPipelinePath(const std::string& sourcePath, uint64_t key, uint32_t technique,
                                        uint32_t pass) = 0;
    // The whole entry, or none.
    virtual CacheBytes Load(const std::string& path) = 0;
    virtual void Save(const std::string& path, const void* bytes, size_t size) = 0;
    virtual void Clear() = 0;
};

}  // namespace zubo::fx
