#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace zubo::common {
class ByteCursor;
}

namespace zubo::world {

// The visibility ids of a scene's objects: models by their 16-byte identity, terrain chunks by (row,
// col), open-world LOD objects by name. Read from a binary ("OcCiDbIn") or a text file. Main thread.
class OccludeIdMap {
public:
    using Uuid = std::array<uint8_t, 16>;
    static constexpr size_t kMaxTextField = 255;

    // Entries read before a failure stay; the loaded flag is set only when the whole file was read.
    bool Load(const uint8_t* data, size_t size);
    bool IsLoaded() const { return loaded; }

    // -1 when the table has no id for the key.
    int32_t FindModel(const Uuid& uuid) const;
    // By the four words a node identifier holds, which the files store in little-endian order.
    int32_t FindModelByWords(const std::array<uint32_t, 4>& words) const;
    int32_t FindTerrain(int32_t row, int32_t col) const;
    int32_t FindOwlod(const std::string& name) const;

private:
    bool LoadBinary(const uint8_t* data, size_t size);
    bool LoadText(const uint8_t* data, size_t size);
    bool ReadBinaryEntry(common::ByteCursor& cursor, uint32_t kind);

    bool loaded = false;
    std::map<Uuid, int32_t> models;
    std::map<std::pair<int32_t, int32_t>, int32_t> terrain;
    std::map<std::string, int32_t> owlods;
};

}  // namespace zubo::world
