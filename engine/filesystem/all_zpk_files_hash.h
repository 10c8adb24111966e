#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zubo::filesystem {

// The list of every file held in the game's zpk packages, chained in FNV-1a buckets. Each line
// of the list is a package digit, one separator and the path.
class AllZpkFilesHash {
public:
    static constexpr int kListed = 0;
    static constexpr int kNotListed = 1;

    // False when the text has no lines. The text ends at its first NUL byte.
    bool Parse(std::string listText);
    // kListed (and the line's package number) or kNotListed.
    int Find(std::string_view name, uint32_t* package = nullptr) const;

    uint32_t BucketCount() const { return static_cast<uint32_t>(buckets.size()); }
    size_t EntryCount() const { return entries.size(); }

private:
    struct Entry {
        uint32_t hash;
        uint32_t next;
        uint16_t package;
        uint32_t length;
        // the path text is kept so that equal hashes never make a missing name listed
        uint32_t textOffset;
    };

    std::vector<int32_t> buckets;
    std::vector<Entry> entries;
    std::string text;
};

// 32-bit FNV-1a: offset basis 0x811C9DC5, prime 0x01000193.
uint32_t Fnv1a32(const void* bytes, size_t length);

}  // namespace zubo::filesystem
