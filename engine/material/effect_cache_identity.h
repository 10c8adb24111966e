#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zubo::render {

// What an effect cache was built from: the effect and include files with the hashes they had, and
// the compiled variants, as (name hash, macro key).
class EffectCacheIdentity {
public:
    using CacheId = std::pair<uint32_t, uint32_t>;

    static EffectCacheIdentity& Instance();

    // Replaces the lists with the list file's (read through the resource file system); false when it
    // cannot be opened or parsed.
    bool ReadList(const char* listFile);
    // Hashes every listed file; a file whose hash differs from the expected one, or that is missing,
    // drops the cache records. Answers whether every expected file is unchanged.
    bool CheckDepends();
    // The identity document at the path (resolved by the resource file system); false when it is not written.
    bool WriteIdentity(const char* path, const std::vector<CacheId>& results);
    // Adds the held effects whose name hash is among the effect files' hashes to the cache records,
    // then writes every record into the cache list at the path.
    bool WriteCacheList(const char* path, const std::set<uint32_t>& effectFileHashes,
                        const std::map<CacheId, std::string>& heldEffects);
    void Clear();

    std::vector<std::string> GetEffectFiles() const;
    std::vector<std::string> GetDependFiles() const;
    std::map<std::string, uint32_t> GetCurrentIds() const;
    std::map<CacheId, std::string> GetCacheRecords() const;
    std::vector<std::string> GetCacheNames() const;
    bool IsValid() const;

private:
    mutable std::mutex lock;
    std::vector<std::string> effectFiles;
    std::vector<std::string> dependFiles;
    std::map<std::string, uint32_t> expectedIds;
    std::map<std::string, uint32_t> currentIds;
    std::map<CacheId, std::string> cacheRecords;
    std::vector<std::string> cacheNames;
    bool valid = false;
};

}  // namespace zubo::render
