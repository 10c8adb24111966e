/*
 * Reads name-to-number tables out of an XML tree and hands them out by reference. Load finds the
 * quality levels by position under the root and the other two tables by element name. It clears
 * nothing first, so a second Load merges into what is there, and a missing element leaves its
 * table alone.
 */
#include "engine/render/quality_tables.h"

#include "engine/render/owned_xml_node.h"
#include "engine/utils/i_xml_doc.h"

namespace zubo::render {
namespace {

// Every child with a non-empty name gives an entry: its name and the attribute as an unsigned number.
void ReadTable(utils::IXmlDoc& parent, const char* attribute, QualityTables::Table& table) {
    const int count = parent.GetChildCount("");
    for (int index = 0; index < count; ++index) {
        std::string name;
        if (!parent.GetChildName("", index, &name, "") || name.empty()) {
            continue;
        }
        OwnedXmlNode child(parent.GetChild("", index));
        // Stays 0 when the child can't be fetched; the name still gets its entry.
        uint32_t value = 0;
        if (child != nullptr) {
            child->GetAttrUInt("", attribute, &value, 0);
        }
        table[name] = value;
    }
}

void ReadNamedTable(utils::IXmlDoc& root, const char* element, const char* attribute, QualityTables::Table& table) {
    OwnedXmlNode node(root.GetNode(element));
    if (node != nullptr) {
        ReadTable(*node, attribute, table);
    }
}

}  // namespace

void QualityTables::Load(utils::IXmlDoc& root) {
    const int count = root.GetChildCount("");
    // The level is the child's place under root, whatever its name: the fourth child fills
    // levels[3].
    for (int level = 0; level < kQualityLevels && level < count; ++level) {
        OwnedXmlNode child(root.GetChild("", level));
        if (child != nullptr) {
            ReadTable(*child, "value", levels[level]);
        }
    }
    ReadNamedTable(root, "HdrPipelineMacros", "value", hdrPipelineMacros);
    ReadNamedTable(root, "RenderStageHint", "render_stage_hint", renderStageHints);
}

const QualityTables::Table& QualityTables::GetQualityTable(int level) const {
    // Static, since a reference to it is returned.
    static const Table kEmpty;
    return level >= 0 && level < kQualityLevels ? levels[level] : kEmpty;
}

}  // namespace zubo::render
