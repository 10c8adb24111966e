/*
 * Reads the settings shared by all effect nodes and builds the tree below a node. ReadNode calls
 * the virtual Read, so a kind's own fields are filled too, and then ReadChildren, which looks up
 * each child element's kind, creates it and calls ReadNode on it one level deeper. The track
 * description comes last, after the children.
 */
#include "engine/world/sfx/sfx_base_data.h"

#include <algorithm>
#include <string>

#include "engine/utils/hashing.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/sfx/sfx_kind_table.h"
#include "engine/world/sfx/sfx_read_helpers.h"

namespace zubo::world {

void SfxBaseData::Read(utils::IXmlDoc& node) {
    node.GetAttrBool("", "Mode2d", &mode2d, false);
    node.GetAttrBool("", "Loop", &loop, false);
    node.GetAttrBool("", "EndLessPlay", &endLessPlay, false);
    node.GetAttrFloat("", "FxFrameRate", &fxFrameRate, 1.0f);
    node.GetAttrBool("", "CanMergeRender", &canMergeRender, true);
    node.GetAttrBool("", "InheritEndLessPlay", &inheritEndLessPlay, true);
    node.GetAttrBool("", "OnlyShowFirstPerson", &onlyShowFirstPerson, false);
    node.GetAttrBool("", "DefActive", &defActive, true);
    node.GetAttrBool("", "FxIgnore", &fxIgnore, false);
    node.GetAttrString("", "Name", name, sizeof name, "Unknown");
    node.GetAttrFloat("", "FxStartTime", &fxStartTime, 0.0f);
    node.GetAttrFloat("", "FxStartDelayMin", &fxStartDelayMin, 0.0f);
    node.GetAttrFloat("", "FxStartDelayMax", &fxStartDelayMax, 0.0f);
    node.GetAttrFloat("", "FxLifeSpan", &fxLifeSpan, 0.0f);
    ReadVector3(node, "PosOffset", posOffset);
    node.GetAttrUInt("", "RenderOrder", &renderOrder, 0);
    node.GetAttrBool("", "InheritPrsOnce", &inheritPrsOnce, false);
    node.GetAttrBool("", "ParticleControl", &particleControl, false);
    node.GetAttrFloat("", "ParticlePercentH", &particlePercentH, 1.0f);
    node.GetAttrFloat("", "ParticlePercentM", &particlePercentM, 1.0f);
    node.GetAttrFloat("", "ParticlePercentL", &particlePercentL, 1.0f);
    node.GetAttrFloat("", "WorldBias", &worldBias, 0.0f);
    node.GetAttrUInt("", "RenderLevel", &renderLevel, 0);
    node.GetAttrUInt("", "RenderBias", &renderBias, 0);
    node.GetAttrFloat("", "PreRunTime", &preRunTime, 0.0f);
    node.GetAttrUInt("", "SocketType", &socketType, 0);
    node.GetAttrString("", "SocketName", socketName, sizeof socketName, "");
    node.GetAttrUInt("", "TrackType", &trackType, 0);
    // The fallback is the largest finite float, so without "FarCull" the clamp below leaves
    // FarFade as it was read.
    node.GetAttrFloat("", "FarCull", &farCull, 3.4028235e38f);
    node.GetAttrFloat("", "FarFade", &farFade, 3.4028235e38f);
    node.GetAttrFloat("", "NearCull", &nearCull, 0.0f);
    node.GetAttrFloat("", "NearFade", &nearFade, 0.0f);
    node.GetAttrBool("", "FarCullEnable", &farCullEnable, false);
    node.GetAttrBool("", "NearCullEnable", &nearCullEnable, false);
    node.GetAttrBool("", "FakeDecal", &fakeDecal, false);
    // Each step uses the value clamped just before it, so the order matters. FarCull 100, FarFade
    // 150, NearFade 120 and NearCull 130 all end at 100. The clamps apply whether or not the cull
    // flags are enabled.
    farFade = std::min(farCull, farFade);
    nearFade = std::min(farFade, nearFade);
    nearCull = std::min(nearFade, nearCull);
}

// Counts the base part alone for this node, as overrides add the rest; the call on a child is
// virtual and so brings in that child's own fields and subtree.
uint32_t SfxBaseData::GetMemSize() const {
    uint32_t size = sizeof(SfxBaseData);
    for (const auto& child : children)
        size += child->GetMemSize();
    return size;
}

// The false for a null node lets ReadChildren drop a child whose element could not be fetched.
bool SfxBaseData::ReadNode(utils::IXmlDoc* node, int depth) {
    if (node == nullptr)
        return false;
    Read(*node);
    ReadChildren(*node, depth);
    return true;
}

void SfxBaseData::ReadChildren(utils::IXmlDoc& node, int depth) {
    const int count = node.GetChildCount("");
    // Leaving here keeps a node without child elements free of a track description, whatever its
    // "TrackType" says.
    if (count <= 0)
        return;
    std::string element;
    for (int i = 0; i < count; ++i) {
        node.GetChildName("", i, &element, "");
        const SfxDataCreator create = FindSfxDataKind(common::HashString(element.c_str()));
        // Elements that name no kind are passed over without a log line.
        if (create == nullptr)
            continue;
        // Tested after the kind lookup, so the log names kind elements alone. The root has depth
        // 0; a node at depth 128 is still made, but its own kind children are not.
        if (depth >= kMaxDepth) {
            common::LogError("sfx node %s nested deeper than %d is ignored", element.c_str(), kMaxDepth);
            continue;
        }
        // Owned from the start, so a child whose ReadNode fails is freed at the end of the pass.
        std::unique_ptr<SfxBaseData> child(create());
        XmlView view{node.GetChild("", i)};
        if (child->ReadNode(view.get(), depth + 1))
            children.push_back(std::move(child));
    }
    node.GetAttrUInt("", "BillboardType", &billboardType, 0);
    node.GetAttrUInt("", "TrackType", &trackType, 0);
    const char* trackElement = TrackElementName(trackType);
    // A track description already present is kept, even if the type read now differs.
    if (trackElement == nullptr || track != nullptr)
        return;
    // Without the element the node keeps its trackType but has no track, so users of GetTrack must
    // expect null.
    XmlView described{node.GetNode(trackElement)};
    if (described == nullptr)
        return;
    track.reset(CreateTrackDescription(trackType));
    if (track != nullptr)
        track->Read(*described);
}

}  // namespace zubo::world
