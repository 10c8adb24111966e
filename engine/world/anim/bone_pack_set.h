#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <vector>

namespace zubo::world {

// One skinned sub-mesh as the palette packs see it: its key (its entry in the vertex data), the
// bones it names, its vertex range and the two streams of four bone indices per vertex, the
// skeleton's and the palette slots this set writes.
struct BonePackSubMesh {
    const void* key = nullptr;
    std::span<const uint8_t> boneSet;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    std::span<const uint8_t> sourceIndices;
    std::span<uint8_t> packedIndices;
    // Receives the bones of the sub-mesh's pack for skinning; may be null.
    std::vector<uint8_t>* palette = nullptr;
};

// The bones that skinned sub-meshes use, split into palettes small enough for GPU skinning: a
// sub-mesh joins the pack that lacks the fewest of its bones while the pack stays within 90 bones,
// and its vertices' bone indices are rewritten into slots of its pack. Shared by the loading side
// and the main thread: every entry point holds the set's lock for the whole call.
class BonePackSet {
public:
    static constexpr size_t kMaxJoinedBones = 90;
    static constexpr uint8_t kNone = 0xFF;

    struct Pack {
        std::vector<uint8_t> bones;
        // Skeleton bone to slot; 0xFF when the pack lacks the bone.
        std::array<uint8_t, 256> slots;
    };

    BonePackSet() = default;
    BonePackSet(const BonePackSet&) = delete;
    BonePackSet& operator=(const BonePackSet&) = delete;

    // Assigns and rewrites every sub-mesh of a segment; true.
    bool AddSegmentBones(std::span<const BonePackSubMesh> subMeshes);
    bool ReleaseSegmentBones(std::span<const BonePackSubMesh> subMeshes);
    // Logs "mesh data pack bone release error, error reason : ref count error!" for a key without
    // an assignment; true.
    bool ReleaseSubMesh(const void* key);
    // The pack's bones, or null with count 0 when the key has no assignment. The bones stay valid
    // until the set next changes.
    const uint8_t* GetPack(const void* key, uint32_t& count);
    // The key's pack and a copy of its bones; false when the key has no assignment.
    bool CopyPack(const void* key, uint32_t& pack, std::vector<uint8_t>& bones);

    size_t GetPackCount();

private:
    struct Assignment {
        uint32_t pack = 0;
        uint32_t references = 0;
    };

    uint32_t ChoosePack(std::span<const uint8_t> boneSet);
    void Rewrite(const BonePackSubMesh& subMesh, Pack& pack);
    bool ReleaseSubMeshUnlocked(const void* key);

    std::mutex lock;
    // Keyed by the full address of the sub-mesh's entry.
    std::map<const void*, Assignment> assignments;
    std::vector<Pack> packs;
};

}  // namespace zubo::world
