#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace zubo::filesystem::ppk {

// Patch packages: a main file (".ppk") lists data files; an entry of a later data file replaces
// the entry with the same id in an earlier one. Little-endian throughout.
inline constexpr char kMagic[4] = {'Z', 'I', 'D', 'O'};
inline constexpr uint32_t kHeaderSize = 24;
// The records and the integrity trailer live in the first 2,048 bytes.
inline constexpr uint32_t kProbeSize = 2048;
inline constexpr uint32_t kRecordSize = 8;
inline constexpr uint32_t kEntrySize = 20;
inline constexpr char kExtension[] = ".ppk";

// One entry of a data file; the stored bytes are a zlib stream of originalLength bytes.
struct DataEntry {
    uint32_t id = 0;
    uint32_t offset = 0;
    uint32_t storedLength = 0;
    uint32_t originalLength = 0;
    uint32_t reserved = 0;
};

// The u32 at n - 4 is the hash of the n - 4 bytes before it (n: the first 2,048 bytes or fewer).
bool CheckTrailer(const uint8_t* bytes, size_t n);
// The data-file values from the bytes behind the header; false when the count does not fit.
bool ReadRecords(const uint8_t* bytes, size_t n, std::vector<uint32_t>& dataFiles);
// Eight lower-case hexadecimal digits, least significant byte first.
std::string DataFileName(uint32_t value);
// count entries from bytes that must hold all of them.
bool ReadEntries(const uint8_t* bytes, size_t n, uint32_t count, std::vector<DataEntry>& entries);

// The main file for the data files, in order, with its trailer; false when they do not fit.
bool WriteMainFile(const std::vector<uint32_t>& dataFiles, std::vector<uint8_t>& out);
struct Member {
    std::string name;
    std::vector<uint8_t> bytes;
};
// A data file holding the members zlib-compressed, entries in the given order.
bool WriteDataFile(const std::vector<Member>& members, std::vector<uint8_t>& out);

// Sorts by id as signed numbers and keeps, for each id, the entry that came last (the latest data
// file). T has a uint32_t member id.
template <typename T>
void MergeLaterWins(std::vector<T>& entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const T& a, const T& b) { return static_cast<int32_t>(a.id) < static_cast<int32_t>(b.id); });
    std::vector<T> kept;
    kept.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i + 1 == entries.size() || entries[i + 1].id != entries[i].id) {
            kept.push_back(std::move(entries[i]));
        }
    }
    entries = std::move(kept);
}

// Binary search in the signed order; null when absent.
template <typename T>
const T* FindSigned(const std::vector<T>& entries, uint32_t id) {
    const auto found =
        std::lower_bound(entries.begin(), entries.end(), static_cast<int32_t>(id),
                         [](const T& entry, int32_t key) { return static_cast<int32_t>(entry.id) < key; });
    return found != entries.end() && found->id == id ? &*found : nullptr;
}

}  // namespace zubo::filesystem::ppk
