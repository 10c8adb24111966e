#include "engine/world/model/mesh_skeletal_data.h"

#include "engine/utils/byte_cursor.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model/mesh_file_format.h"
#include "engine/world/model/socket.h"
#include "engine/world/model/xml_floats.h"

namespace zubo::world {

namespace format = mesh_format;

namespace {

// The skeleton's fixed share of the accounted size.
constexpr size_t kSkeletalBaseSize = 1484;

}  // namespace

bool MeshSkeletalData::ParseDescription(utils::IXmlDoc& root) {
    if (!MeshData::ParseDescription(root)) {
        return false;
    }
    int32_t bone = kNoBone;
    root.GetAttrInt(nullptr, "BoundingBone", &bone, kNoBone);
    boundingBone = static_cast<uint16_t>(bone);
    animFiles.clear();
    const int count = root.GetChildCount("GisFiles");
    for (int i = 0; i < count; ++i) {
        XmlView child(root.GetChild("GisFiles", i));
        std::string file;
        if (child != nullptr) {
            child->GetAttrString(nullptr, "value", &file, "");
        }
        animFiles.push_back(std::move(file));
    }
    return true;
}

bool MeshSkeletalData::IsOwnMeshType(uint16_t type) const { return type == format::kSkinned; }

bool MeshSkeletalData::ReadSkeletonSection(common::ByteCursor& cursor) {
    if (!skeleton.Read(cursor)) {
        return false;
    }
    if (skeleton.GetBoneCount() == 0) {
        return true;
    }
    uint8_t hasBlocks = 0;
    if (!cursor.ReadU8(hasBlocks) || (hasBlocks != 0 && !SkipAnimFileBlocks(cursor, animFiles.size()))) {
        common::LogError("animation blocks of the mesh file %s are cut short", GetName().c_str());
        return false;
    }
    skeleton.BuildChildLists();
    return true;
}

int32_t MeshSkeletalData::PostLoadCheck() {
    LinkSocketsToBones();
    FinishPart();
    return 0;
}

void MeshSkeletalData::LinkSocketsToBones() {
    for (uint32_t i = 0; i < GetSocketCount(); ++i) {
        Socket* socket = GetSocket(i);
        if (socket->GetBoneName()[0] == '\0') {
            continue;
        }
        const uint8_t bone = skeleton.FindBone(socket->GetBoneName());
        if (bone == kNoBone) {
            common::LogError("Socket %s is linked to bone %s, but no bone named %s exist!", socket->GetName(),
                             socket->GetBoneName(), socket->GetBoneName());
            socket->SetBoneName("");
            continue;
        }
        socket->SetBoneIndex(bone);
    }
}

size_t MeshSkeletalData::ComputeExtraMemorySize() const {
    size_t size = kSkeletalBaseSize + skeleton.GetMemorySize();
    for (const std::string& file : animFiles) {
        size += 4 + 2 + file.capacity();
    }
    return size;
}

void RegisterSkeletalMeshData() {
    MeshDataMgr::Instance().SetSkeletalFactory([] { return new MeshSkeletalData(); });
}

}  // namespace zubo::world
