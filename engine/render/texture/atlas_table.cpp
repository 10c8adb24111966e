/*
 * Reads a texture atlas table from an XML document and answers where a packed texture lies. Load
 * clears the table, then reads the atlases and after them the groups, because each packed entry is
 * checked against the atlas count and scaled by its atlas side. The groups fill two structures at
 * once: placements, which Find searches by texture id and group hash, and the per-atlas source
 * lists, which give the pixels each file covers. Group names are kept as hashes only.
 */
#include "engine/render/texture/atlas_table.h"

#include <cstdlib>

#include "engine/render/owned_xml_node.h"
#include "engine/utils/crc32.h"
#include "engine/utils/hashing.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

// Atlases are composed in memory: a side beyond what a device takes is a broken table.
constexpr int32_t kLargestSide = 16384;

}  // namespace

uint32_t AtlasTable::TextureId(std::string_view normalized) {
    common::Crc32 crc;
    crc.Update(normalized.data(), normalized.size());
    // The running value is inverted at the end, as the standard CRC-32 requires.
    return ~crc.value;
}

// The active groups are left alone, so a lookup order that was set before a reload still holds
// after it.
void AtlasTable::Clear() {
    count = 0;
    folder.clear();
    sides.clear();
    sources.clear();
    placements.clear();
    groupsInFile.clear();
}

bool AtlasTable::Load(utils::IXmlDoc& document) {
    Clear();
    if (!ReadAtlases(document) || !ReadGroups(document)) {
        // A failure can come after the atlases were already stored; clearing again keeps IsLoaded
        // from reporting a half-read table.
        Clear();
        return false;
    }
    return true;
}

bool AtlasTable::ReadAtlases(utils::IXmlDoc& document) {
    OwnedXmlNode atlases(document.GetNode("TextureAtlas"));
    if (atlases == nullptr) {
        return false;
    }
    atlases->GetAttrString("", "Path", &folder, "");
    int32_t declared = 0;
    atlases->GetAttrInt("", "Count", &declared, 0);
    // The lists are sized by the atlases the file lists, never by the count alone; atlases listed past
    // the count are left out, not the whole table.
    const int listed = atlases->GetChildCount("");
    if (folder.empty() || declared < 1 || listed < declared) {
        return false;
    }
    if (listed > declared) {
        common::LogWarning("Texture atlas table lists %d atlases but counts %d: atlases %d to %d are ignored", listed,
                           declared, declared, listed - 1);
    }
    sides.assign(static_cast<size_t>(declared), 0);
    sources.assign(static_cast<size_t>(declared), {});
    for (int32_t index = 0; index < declared; ++index) {
        atlases->GetChildAttrInt("", index, "Value", &sides[static_cast<size_t>(index)], 0);
        // The default of 0 fails this check, so one atlas without a usable side rejects the whole
        // table.
        if (sides[static_cast<size_t>(index)] < 1 || sides[static_cast<size_t>(index)] > kLargestSide) {
            return false;
        }
    }
    // Set last, after every side has passed; ReadGroups takes it as the upper bound for atlas
    // indices.
    count = declared;
    return true;
}

bool AtlasTable::ReadGroups(utils::IXmlDoc& document) {
    OwnedXmlNode groups(document.GetNode("SubTextures"));
    const int groupCount = groups != nullptr ? groups->GetChildCount("") : 0;
    if (groupCount < 1) {
        return false;
    }
    for (int group = 0; group < groupCount; ++group) {
        OwnedXmlNode node(groups->GetChild("", group));
        if (node == nullptr) {
            continue;
        }
        std::string groupName;
        node->GetAttrString("", "name", &groupName, "");
        const uint32_t groupHash = common::HashString(groupName.c_str());
        // The hash is recorded even if no texture of the group is accepted; this list is the
        // lookup order until SetActiveGroups is called.
        groupsInFile.push_back(groupHash);
        const int packedCount = node->GetChildCount("");
        for (int index = 0; index < packedCount; ++index) {
            std::string idText;
            AtlasSubTexture placed;
            node->GetChildAttrString("", index, "TexID", &idText, "0");
            // Ids written signed or unsigned name the same 32 bits.
            const auto textureId =
                static_cast<int32_t>(static_cast<uint32_t>(std::strtoll(idText.c_str(), nullptr, 10)));
            node->GetChildAttrInt("", index, "AtlasID", &placed.atlas, 0);
            node->GetChildAttrFloat("", index, "x", &placed.x, 0.0f);
            node->GetChildAttrFloat("", index, "y", &placed.y, 0.0f);
            node->GetChildAttrFloat("", index, "w", &placed.w, 1.0f);
            node->GetChildAttrFloat("", index, "h", &placed.h, 1.0f);
            // Text without digits also parses to 0 and ends here. A bad entry costs only itself,
            // and the index check protects the accesses to sides and sources below.
            if (textureId == 0 || placed.atlas < 0 || placed.atlas >= count) {
                common::LogError("Invalid texture atlas id %d,%d", textureId, placed.atlas);
                continue;
            }
            // A repeated id in the same group replaces the earlier placement, while its source
            // file is still added to the atlas list.
            placements[{static_cast<uint32_t>(textureId), groupHash}] = placed;
            const auto side = static_cast<float>(sides[static_cast<size_t>(placed.atlas)]);
            AtlasSource source;
            node->GetChildAttrString("", index, "Tex", &source.file, "");
            // Fractions become whole pixels by truncation: with a side of 1024, x 0.25 and w 0.5
            // give x0 = 256 and x1 = 768, so 512 columns.
            source.x0 = static_cast<int32_t>(side * placed.x);
            source.y0 = static_cast<int32_t>(side * placed.y);
            source.x1 = static_cast<int32_t>((placed.x + placed.w) * side);
            source.y1 = static_cast<int32_t>((placed.y + placed.h) * side);
            sources[static_cast<size_t>(placed.atlas)].push_back(std::move(source));
        }
    }
    return true;
}

void AtlasTable::SetActiveGroups(const std::vector<std::string>& names) {
    activeGroups.clear();
    for (const std::string& name : names) {
        activeGroups.push_back(common::HashString(name.c_str()));
    }
    // Set even for an empty list of names; Find then matches nothing instead of going back to the
    // file's groups.
    activeGroupsSet = true;
}

const AtlasSubTexture* AtlasTable::Find(uint32_t textureId) const {
    for (uint32_t group : activeGroupsSet ? activeGroups : groupsInFile) {
        if (const auto found = placements.find({textureId, group}); found != placements.end()) {
            // The pointer leads into the map and holds until the next Clear or Load.
            return &found->second;
        }
    }
    return nullptr;
}

}  // namespace zubo::render
