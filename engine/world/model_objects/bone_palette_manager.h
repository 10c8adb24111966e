#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/world/anim/bone_pack_set.h"
#include "engine/world/anim/i_anim_model_host.h"

namespace zubo::world {

class MeshSkelVertexData;
class SubMesh;

// One GPU-skinned sub-mesh record of a model as the shared palettes see it: the palette manager
// rewrites its vertices' bone slots into its pack and hands it the pack's bones.
class SubMeshPaletteSegment final : public IBonePaletteSegment {
public:
    SubMeshPaletteSegment(IAnimSkinnedMesh& mesh, MeshSkelVertexData& data, SubMesh& record);

    IAnimSkinnedMesh* GetMesh() override { return &mesh; }
    const std::vector<uint8_t>& GetBones() override { return bones; }
    void SetPaletteIndex(uint16_t index) override;
    void ClearPaletteFlags() override;

    MeshSkelVertexData& GetData() const { return data; }
    SubMesh& GetRecord() const { return record; }
    // The sub-mesh's entry in its vertex data: the key its pack is kept under.
    const void* GetKey() const;
    // The sub-mesh as the pack set reads and rewrites it.
    BonePackSubMesh Describe();
    void SetBones(const uint8_t* packBones, uint32_t count) { bones.assign(packBones, packBones + count); }

private:
    IAnimSkinnedMesh& mesh;
    MeshSkelVertexData& data;
    SubMesh& record;
    // The bones of the sub-mesh's pack, in slot order.
    std::vector<uint8_t> bones;
};

// The process-wide palette manager: one pack set per main skeleton, each sub-mesh of a model's mesh
// held once, so sub-meshes with overlapping bones draw with one palette. Models are made on the
// loading side too: every entry point holds the manager's lock.
class BonePaletteManager final : public IBonePaletteManager {
public:
    static BonePaletteManager& Instance();

    uint32_t AddSegment(const void* key, IBonePaletteSegment& segment, uint32_t& slotCount) override;
    void RemoveSegments(IAnimSkinnedMesh& mesh) override;
    bool KnowsMesh(IAnimSkinnedMesh& mesh) override;
    // The calling thread's copy, valid until its next call.
    const std::vector<uint8_t>* GetPaletteBones(uint32_t id) override;

    // The packs of a skeleton's set; 0 for a skeleton none of whose sub-meshes is held.
    size_t GetPackCount(const void* key);

private:
    struct Held {
        BonePackSet* set = nullptr;
        const void* subMesh = nullptr;
    };

    std::mutex lock;
    std::map<const void*, std::unique_ptr<BonePackSet>> sets;
    // A palette id is the set's number (from 1) in the high half and the pack (from 1) in the low.
    std::vector<BonePackSet*> numbered;
    std::map<IAnimSkinnedMesh*, std::vector<Held>> held;
    // The bones each id answered last.
    std::map<uint32_t, std::vector<uint8_t>> answered;
};

}  // namespace zubo::world
