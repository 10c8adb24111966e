/*
 * Loads the skeletal side of a mesh: its action files, companion documents, sockets, triggers and
 * bones. The description is parsed first, because the skeleton section needs the number of action
 * files it lists. The check after loading then ties vertices and sockets to the bones that were
 * read. The lists of action names and of loaded action data run in parallel, with a null where a
 * file could not be loaded. Whether poses may be cached is decided later, on demand, and becomes
 * open again when the actions are reloaded.
 */
#include "engine/world/model/mesh_skeletal_data.h"

#include <cstddef>
#include <cstring>

#include "engine/utils/byte_cursor.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model/mesh_file_format.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/model_factory_switches.h"
#include "engine/world/model/model_files.h"
#include "engine/world/model/skel_anims_data.h"
#include "engine/world/model/skel_anims_data_mgr.h"
#include "engine/world/model/socket.h"
#include "engine/world/model/xml_floats.h"

namespace zubo::world {

namespace format = mesh_format;

namespace {

// The skeleton's fixed share of the accounted size.
constexpr size_t kSkeletalBaseSize = 1484;

// Tries the names in order and stops at the first that loads. If none does, the handle gets a new
// document called emptyName, so callers can query it without a null test.
void LoadOrEmpty(utils::XmlDocHandle& doc, const std::vector<std::string>& names, const char* emptyName) {
    for (const std::string& name : names) {
        doc.Attach(nullptr, false);
        if (!name.empty() && LoadDescription(doc, name.c_str())) {
            return;
        }
    }
    doc.Attach(nullptr, false);
    doc.NewDocument(emptyName);
}

// The gim name with a suffix in place of its ending, or empty when it has not that ending.
std::string ReplaceEnding(const std::string& name, const char* ending, const char* suffix) {
    // "hero_l.gim" with the ending "_l.gim" and the suffix "_music.ags" gives "hero_music.ags";
    // "hero.gim" gives an empty string, which LoadOrEmpty skips. The length is tested first, since
    // the unsigned subtraction would wrap for a shorter name.
    const size_t length = std::strlen(ending);
    if (name.size() < length || name.compare(name.size() - length, length, ending) != 0) {
        return {};
    }
    return name.substr(0, name.size() - length) + suffix;
}

}  // namespace

MeshSkeletalData::~MeshSkeletalData() { ReleaseActions(); }

void MeshSkeletalData::ReleaseActions() {
    for (SkelAnimsData* data : animData) {
        if (data != nullptr) {
            data->Release();
        }
    }
    // Emptying the list keeps a later call, such as the destructor's after a reload, from
    // releasing the same data twice.
    animData.clear();
}

void MeshSkeletalData::ReadActions() {
    ReleaseActions();
    animData.reserve(animFiles.size());
    for (const std::string& file : animFiles) {
        SkelAnimsData* data = file.empty() ? nullptr : SkelAnimsDataMgr::Instance().CreateRes(file.c_str(), true);
        if (data == nullptr) {
            common::LogWarning("Action file %s not found, or a bad-formatted file!", file.c_str());
        }
        // A failed load is stored as null so that indices keep matching animFiles; RemoveAnimFile
        // relies on that.
        animData.push_back(data);
    }
    // The earlier answer depended on the released data. The next ray test of a skeletal segment
    // finds the flag unknown and has it worked out again.
    animCacheFlag = kAnimCacheUnknown;
}

// Later actions move down by one in both lists, so indices held elsewhere past this one no longer
// fit.
void MeshSkeletalData::RemoveAnimFile(size_t index) {
    if (index >= animFiles.size())
        return;
    animFiles.erase(animFiles.begin() + static_cast<std::ptrdiff_t>(index));
    if (index < animData.size()) {
        if (animData[index] != nullptr)
            animData[index]->Release();
        animData.erase(animData.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

// The order decides: the manager's load flag forces 0 before anything else, then the capability
// switch keeps 1 without looking at the actions. Only with both off does a single action that
// needs full poses turn the flag to 0.
void MeshSkeletalData::UpdateAnimCacheFlag() {
    animCacheFlag = 1;
    if (GetManagerLoadFlag()) {
        animCacheFlag = 0;
        return;
    }
    if (GetModelFactorySwitches().capability.load(std::memory_order_relaxed))
        return;
    for (SkelAnimsData* data : animData) {
        if (data != nullptr && data->NeedsFullPoses()) {
            animCacheFlag = 0;
            return;
        }
    }
}

bool MeshSkeletalData::ParseDescription(utils::IXmlDoc& root) {
    if (!MeshData::ParseDescription(root)) {
        return false;
    }
    // A missing attribute yields kNoBone, meaning that no bone is bound.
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
        // An entry without a value is kept as an empty name, so positions still match the entries
        // in the description.
        animFiles.push_back(std::move(file));
    }
    // The order matters: the companion document is named after the first action file, and reading
    // the triggers needs both the documents and the loaded actions, into which it writes key
    // times.
    LoadCompanionDocs();
    ReadActions();
    ReadTriggers(root);
    return true;
}

void MeshSkeletalData::LoadCompanionDocs() {
    const std::string gim = GetName().c_str();
    // Cuts at the first dot, while the action name below is cut at its last: "run.v2.gis" leads to
    // "run.v2.ags". A name without a dot is taken whole.
    const std::string stem = gim.substr(0, gim.find('.'));
    // For "hero_l.gim" this tries "hero_l_music.ags" and then "hero_music.ags", so a variant can
    // have music of its own or share the common one.
    LoadOrEmpty(
        musicDoc,
        {stem + "_music.ags", ReplaceEnding(gim, "_l.gim", "_music.ags"), ReplaceEnding(gim, "_s.gim", "_music.ags")},
        "InvalidMusicDoc");
    if (animFiles.empty()) {
        return;
    }
    const std::string& first = animFiles.front();
    const size_t dot = first.rfind('.');
    LoadOrEmpty(agsDoc, {(dot == std::string::npos ? first : first.substr(0, dot)) + ".ags"}, "InvalidAgsDoc");
    // Sockets from the companion document are a fallback and never mix with those the mesh already
    // has.
    if (GetSocketCount() == 0 && agsDoc->GetChildCount("Sockets") > 0) {
        ReadSockets(*agsDoc.Get());
    }
}

void MeshSkeletalData::ReadTriggers(utils::IXmlDoc& root) {
    triggerSets.Clear();
    XmlView own(root.GetNode("Triggers"));
    // Looked up only when the description has no trigger node of its own. The sources exclude each
    // other: the description first, then the companion's triggers, then its event tracks.
    XmlView fromAgs(own == nullptr && agsDoc.Get() != nullptr ? agsDoc->GetNode("Triggers") : nullptr);
    if (own != nullptr || fromAgs != nullptr) {
        triggerSets.ReadTriggerList(own != nullptr ? *own : *fromAgs, *this);
    } else if (agsDoc.Get() != nullptr) {
        XmlView tracks(agsDoc->GetNode("AnimationEventTracks"));
        if (tracks != nullptr) {
            triggerSets.ReadEventTracks(*tracks, *this);
        }
    }
    ReadMusicSockets();
    // Music triggers are read in addition to whichever source was used above.
    XmlView music(musicDoc->GetNode("Triggers"));
    if (music != nullptr) {
        triggerSets.ReadMusicTriggers(*music, *this);
        SetMusicKeyTimes();
    }
}

void MeshSkeletalData::ReadMusicSockets() {
    const int count = musicDoc->GetChildCount("Sockets");
    int32_t version = 1;
    musicDoc->GetAttrInt("Sockets", "Version", &version, 1);
    for (int i = 0; i < count; ++i) {
        XmlView child(musicDoc->GetChild("Sockets", i));
        std::string name;
        if (child != nullptr) {
            child->GetAttrString(nullptr, "Name", &name, "");
        }
        // Also covers a missing child, which leaves the name empty, so child can be dereferenced
        // below.
        if (name.empty()) {
            continue;
        }
        Socket* socket = FindSocket(name.c_str());
        // A socket the mesh already has is reused, so the music document adds to it instead of
        // making a second one of that name.
        if (socket == nullptr) {
            socket = AddSocket(name.c_str());
        }
        socket->ReadFlagAndObjects(*child, static_cast<uint32_t>(version));
    }
}

void MeshSkeletalData::SetMusicKeyTimes() {
    // Key times go to the first action data only. If that slot is null, nothing is set, even when
    // later ones were loaded.
    SkelAnimsData* primary = animData.empty() ? nullptr : animData.front();
    if (primary == nullptr) {
        return;
    }
    for (const auto& [key, set] : triggerSets.GetSets()) {
        // A ratio of -1 or less means no time was given, and the key time stays as it is.
        if (set.timeRatio > -1.0f) {
            primary->SetTriggerKeyTime(set.animation.c_str(), set.trigger.c_str(), set.timeRatio);
        }
    }
}

bool MeshSkeletalData::IsOwnMeshType(uint16_t type) const { return type == format::kSkinned; }

bool MeshSkeletalData::ReadSkeletonSection(common::ByteCursor& cursor) {
    if (!skeleton.Read(cursor)) {
        return false;
    }
    // Without bones, the byte that announces animation blocks is not read either, so the cursor
    // stays right after the skeleton.
    if (skeleton.GetBoneCount() == 0) {
        return true;
    }
    uint8_t hasBlocks = 0;
    // The blocks are stepped over, not loaded, since the actions come from their own files. The
    // number to skip is the length of animFiles, so the description must have been parsed before.
    if (!cursor.ReadU8(hasBlocks) || (hasBlocks != 0 && !SkipAnimFileBlocks(cursor, animFiles.size()))) {
        common::LogError("animation blocks of the mesh file %s are cut short", GetName().c_str());
        return false;
    }
    skeleton.BuildChildLists();
    return true;
}

int32_t MeshSkeletalData::PostLoadCheck() {
    // The cast gives null for absent or unskinned vertex data, and the bone records are then not
    // computed.
    if (const auto* skinned = dynamic_cast<const MeshSkelVertexData*>(GetVertexData())) {
        skeleton.ComputeBoneRecords(skinned->GetPositions(), skinned->GetBoneIndices(), skinned->GetWeights());
    }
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
            // Clearing the name makes the socket count as unlinked, so another pass skips it
            // instead of reporting it again.
            socket->SetBoneName("");
            continue;
        }
        socket->SetBoneIndex(bone);
    }
}

size_t MeshSkeletalData::ComputeExtraMemorySize() const {
    size_t size = kSkeletalBaseSize + skeleton.GetMemorySize() + triggerSets.GetMemorySize();
    for (const std::string& file : animFiles) {
        // A name of 7 characters adds 14 bytes to the accounted size.
        size += 4 + 2 + file.size() + 1;
    }
    return size;
}

void MeshSkeletalData::WriteStatistics(utils::IXmlDoc& parent) {
    XmlView node(parent.AddChild("MeshSkeletalData"));
    if (node == nullptr) {
        return;
    }
    // The integer setters take addresses, so each value first goes into a local of the exact type.
    const uint32_t memory = static_cast<uint32_t>(GetLastMemorySize());
    const uint32_t skeletal = static_cast<uint32_t>(ComputeExtraMemorySize());
    const int32_t references = GetReferenceCount();
    const uint32_t subMeshes = GetSubMeshCount();
    node->SetAttrString(nullptr, "name", GetName().c_str());
    node->SetAttrUInt(nullptr, "mem_size", &memory);
    node->SetAttrUInt(nullptr, "sk_mem_size", &skeletal);
    node->SetAttrInt(nullptr, "ref_count", &references);
    node->SetAttrUInt(nullptr, "sub_count", &subMeshes);
    XmlView vertexInfo(node->AddChild("VertexInfo"));
}

void RegisterSkeletalMeshData() {
    // The factory returns a plain new object, so whoever calls it takes over its ownership.
    MeshDataMgr::Instance().SetSkeletalFactory([] { return new MeshSkeletalData(); });
}

}  // namespace zubo::world
