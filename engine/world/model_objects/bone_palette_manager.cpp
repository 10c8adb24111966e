/*
 * Gives sub-meshes their bone palettes, shared among those added under one key. AddSegment has a
 * sub-mesh describe itself, packs its bones into the set of that key and answers with an id, under
 * which GetPaletteBones later finds the bone list. The held table remembers which sub-meshes of a
 * mesh were counted, so RemoveSegments can release exactly those. One mutex guards the manager's
 * tables.
 */
#include "engine/world/model_objects/bone_palette_manager.h"

#include <algorithm>

#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/sub_mesh.h"

namespace zubo::world {

SubMeshPaletteSegment::SubMeshPaletteSegment(IAnimSkinnedMesh& mesh, MeshSkelVertexData& data, SubMesh& record)
    : mesh(mesh), data(data), record(record) {}

void SubMeshPaletteSegment::SetPaletteIndex(uint16_t index) { record.SetPaletteIndex(index); }

void SubMeshPaletteSegment::ClearPaletteFlags() { record.SetPaletteIndex(SubMesh::kNoPalette); }

// The address of the range identifies the sub-mesh, not its contents, so the ranges must not move
// while a key is in use.
const void* SubMeshPaletteSegment::GetKey() const {
    const std::vector<SubMeshRange>& ranges = data.GetRanges();
    return record.GetNumber() < ranges.size() ? &ranges[record.GetNumber()] : nullptr;
}

BonePackSubMesh SubMeshPaletteSegment::Describe() {
    BonePackSubMesh out;
    out.key = GetKey();
    const uint16_t number = record.GetNumber();
    std::vector<std::vector<uint8_t>>& own = data.GetPalettes();
    std::vector<std::vector<uint8_t>>& packed = data.GetSecondPalettes();
    if (out.key == nullptr || number >= own.size() || number >= packed.size()) {
        // The null key tells AddSegment that the sub-mesh has no complete data and cannot be
        // packed.
        out.key = nullptr;
        return out;
    }
    const SubMeshRange& range = data.GetRanges()[number];
    out.boneSet = own[number];
    out.firstVertex = range.firstVertex;
    out.vertexCount = range.vertexCount;
    out.sourceIndices = data.GetBoneIndices();
    out.packedIndices = data.GetPaletteMap();
    out.palette = &packed[number];
    return out;
}

BonePaletteManager& BonePaletteManager::Instance() {
    static BonePaletteManager manager;
    return manager;
}

uint32_t BonePaletteManager::AddSegment(const void* key, IBonePaletteSegment& segment, uint32_t& slotCount) {
    slotCount = 0;
    auto* subMesh = dynamic_cast<SubMeshPaletteSegment*>(&segment);
    if (subMesh == nullptr || subMesh->GetKey() == nullptr) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(lock);
    std::unique_ptr<BonePackSet>& set = sets[key];
    if (set == nullptr) {
        set = std::make_unique<BonePackSet>();
        numbered.push_back(set.get());
    }
    // A model packs all its meshes again when one is added: each sub-mesh of a mesh holds one reference.
    std::vector<Held>& mine = held[subMesh->GetMesh()];
    // Adding a mesh of three sub-meshes twice still leaves three entries, so the single release of
    // each in RemoveSegments balances.
    const bool known = std::any_of(mine.begin(), mine.end(), [&](const Held& entry) {
        return entry.set == set.get() && entry.subMesh == subMesh->GetKey();
    });
    if (!known) {
        const BonePackSubMesh description = subMesh->Describe();
        if (description.key == nullptr) {
            return 0;
        }
        set->AddSegmentBones({&description, 1});
        mine.push_back({set.get(), description.key});
    }
    uint32_t pack = 0;
    std::vector<uint8_t> bones;
    if (!set->CopyPack(subMesh->GetKey(), pack, bones)) {
        return 0;
    }
    const auto setNumber =
        static_cast<uint32_t>(std::find(numbered.begin(), numbered.end(), set.get()) - numbered.begin());
    // Both parts are raised by one so that 0 can mean failure: set 2 with pack 4 gives 0x30005.
    // The set's number is its position in numbered, so that list may only grow at its end.
    const uint32_t id = ((setNumber + 1) << 16) | (pack + 1);
    subMesh->SetBones(bones.data(), static_cast<uint32_t>(bones.size()));
    slotCount = static_cast<uint32_t>(bones.size());
    // The list is moved away here, so SetBones and slotCount have to read it first. An id answered
    // before gets the pack's current bones.
    answered[id] = std::move(bones);
    return id;
}

void BonePaletteManager::RemoveSegments(IAnimSkinnedMesh& mesh) {
    std::lock_guard<std::mutex> guard(lock);
    const auto found = held.find(&mesh);
    if (found == held.end()) {
        return;
    }
    for (const Held& entry : found->second) {
        entry.set->ReleaseSubMesh(entry.subMesh);
    }
    held.erase(found);
}

bool BonePaletteManager::KnowsMesh(IAnimSkinnedMesh& mesh) {
    std::lock_guard<std::mutex> guard(lock);
    return held.count(&mesh) != 0;
}

const std::vector<uint8_t>* BonePaletteManager::GetPaletteBones(uint32_t id) {
    // Another thread may pack into the same palette meanwhile: the caller reads its own copy.
    thread_local std::vector<uint8_t> copy;
    std::lock_guard<std::mutex> guard(lock);
    const auto found = answered.find(id);
    if (found == answered.end())
        return nullptr;
    // The returned pointer stays good on this thread until its next successful call, which
    // overwrites the copy.
    copy = found->second;
    return &copy;
}

size_t BonePaletteManager::GetPackCount(const void* key) {
    std::lock_guard<std::mutex> guard(lock);
    const auto found = sets.find(key);
    return found != sets.end() ? found->second->GetPackCount() : 0;
}

}  // namespace zubo::world
