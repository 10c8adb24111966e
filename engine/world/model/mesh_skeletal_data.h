#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/model/anim_trigger_sets.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/mesh_skeleton.h"

namespace zubo::world {

// The shared mesh data of a skinned model (mesh type 1): the mesh data with the skeleton of the
// mesh file, the bounding bone and the animation files that the description names, and its
// sockets linked to bones by name. Read-only for models once loaded.
class SkelAnimsData;

class MeshSkeletalData : public MeshData {
public:
    static constexpr uint16_t kNoBone = MeshSkeleton::kNoBone;

    MeshSkeletalData() = default;
    ~MeshSkeletalData() override;
    MeshSkeletalData(const MeshSkeletalData&) = delete;
    MeshSkeletalData& operator=(const MeshSkeletalData&) = delete;

    const MeshSkeleton& GetSkeleton() const { return skeleton; }
    uint16_t GetBoneCount() const { return skeleton.GetBoneCount(); }
    uint16_t GetRootBone() const { return skeleton.GetRootBone(); }
    // The description's "BoundingBone", kNoBone by default.
    uint16_t GetBoundingBone() const { return boundingBone; }
    // One per bone; null without a skeleton.
    const Matrix* GetInverseBindMatrices() const { return skeleton.GetInverseBindMatrices(); }
    // The root bone's bind matrix; identity without a single root.
    Matrix GetRootBindMatrix() const { return skeleton.GetRootBindMatrix(); }
    // The "GisFiles" entries in order.
    const std::vector<std::string>& GetAnimFileNames() const { return animFiles; }
    // The loaded animation data of each file, one reference each; null for a file that did not load.
    // The first is the primary data.
    const std::vector<SkelAnimsData*>& GetAnimData() const { return animData; }
    // The file at the index leaves the lists, its data released; the next becomes the primary when it
    // was the first. An index out of range does nothing.
    void RemoveAnimFile(size_t index);
    // Whether the models of this data may keep their poses in the animation cache: 255 until asked,
    // then 1, or 0 when the manager loads this data apart or (without the model factory's capability)
    // a loaded animation file needs more of a pose than the cache keeps.
    static constexpr uint8_t kAnimCacheUnknown = 255;
    uint8_t GetAnimCacheFlag() const { return animCacheFlag; }
    void UpdateAnimCacheFlag();
    const AnimTriggerSets& GetTriggerSets() const { return triggerSets; }
    // A "MeshSkeletalData" child with "name", "mem_size", "sk_mem_size", "ref_count", "sub_count"
    // and an empty "VertexInfo".
    void WriteStatistics(utils::IXmlDoc& parent) override;
    // The companion documents; empty ones named "InvalidAgsDoc" and "InvalidMusicDoc" when their
    // files do not load.
    utils::IXmlDoc* GetAgsDoc() const { return agsDoc.Get(); }
    utils::IXmlDoc* GetMusicDoc() const { return musicDoc.Get(); }

    bool MatchSkeleton(const MeshSkeletalData& other, MeshSkeleton::BoneMap& out) const {
        return skeleton.MatchSkeleton(other.skeleton, out);
    }
    void SetBoneName(uint16_t bone, const char* name) { skeleton.SetBoneName(bone, name); }
    void SetBindMatrices(const Matrix* both) { skeleton.SetBindMatrices(both); }
    void BuildChildLists() { skeleton.BuildChildLists(); }

protected:
    bool ParseDescription(utils::IXmlDoc& root) override;
    bool IsOwnMeshType(uint16_t type) const override;
    bool ReadSkeletonSection(common::ByteCursor& cursor) override;
    const char* GetReaderName() const override { return "zubo::world::MeshSkeletalData::ReadMeshFile"; }
    size_t ComputeExtraMemorySize() const override;
    // Links the sockets to their bones; the skeletal part of the load is then done.
    int32_t PostLoadCheck() override;

private:
    void LoadCompanionDocs();
    // Every "GisFiles" entry loaded now through the skeletal-animation manager.
    void ReadActions();
    void ReleaseActions();
    void ReadTriggers(utils::IXmlDoc& root);
    // The music document's sockets: new names added, then each one's "Flag" and object entries.
    void ReadMusicSockets();
    // The music triggers' time ratios become key times of the primary animation data.
    void SetMusicKeyTimes();
    void LinkSocketsToBones();

    uint16_t boundingBone = kNoBone;
    MeshSkeleton skeleton;
    std::vector<std::string> animFiles;
    std::vector<SkelAnimsData*> animData;
    utils::XmlDocHandle agsDoc;
    utils::XmlDocHandle musicDoc;
    AnimTriggerSets triggerSets;
    uint8_t animCacheFlag = kAnimCacheUnknown;
};

// Makes the mesh-data manager build skinned mesh data; the world calls it at start-up.
void RegisterSkeletalMeshData();

}  // namespace zubo::world
