/*
 * Keeps a list of macro names, each with a sorted set of values, filled from parsed XML or from a
 * map and looked up by name. A load clears the list first, so it replaces the former content
 * instead of adding to it. Both XML loads go through Fill once their document has parsed.
 */
#include "engine/render/macro_table.h"

#include <algorithm>

#include "engine/render/owned_xml_node.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"

namespace zubo::render {
namespace {

// Names were kept in a 64-character buffer.
constexpr size_t kNameLength = 63;

}  // namespace

MacroTable& MacroTable::Instance() {
    static MacroTable table;
    return table;
}

bool MacroTable::LoadFromFile(const char* path) {
    entries.clear();
    utils::XmlDocHandle document;
    return path != nullptr && document.LoadFile(path) && Fill(document);
}

bool MacroTable::LoadFromBuffer(const void* data, size_t length) {
    entries.clear();
    utils::XmlDocHandle document;
    return data != nullptr && document.LoadBuffer(data, length) && Fill(document);
}

bool MacroTable::Fill(const utils::XmlDocHandle& document) {
    // A document without a Macros node counts as having no macros: the load succeeds and leaves an
    // empty table.
    OwnedXmlNode macros(document->GetNode("Macros"));
    const int count = macros != nullptr ? macros->GetChildCount("") : 0;
    for (int index = 0; index < count; ++index) {
        OwnedXmlNode macro(macros->GetChild("", index));
        if (macro == nullptr) {
            continue;
        }
        Entry entry;
        macro->GetAttrString("", "MacroName", &entry.name, "");
        // GetValues compares with the cut name, so a name of 70 characters is found by its first
        // 63.
        entry.name.resize(std::min(entry.name.size(), kNameLength));
        const int valueCount = macro->GetChildCount("");
        for (int valueIndex = 0; valueIndex < valueCount; ++valueIndex) {
            std::string value;
            if (macro->GetChildAttrString("", valueIndex, "Value", &value, nullptr)) {
                entry.values.insert(std::move(value));
            }
        }
        entries.push_back(std::move(entry));
    }
    loaded = true;
    return true;
}

bool MacroTable::LoadFromMap(const std::map<std::string, std::vector<const char*>>& macros) {
    entries.clear();
    for (const auto& [name, values] : macros) {
        // Keys that agree in their first 63 characters become separate entries of one name, and
        // GetValues answers from the first.
        Entry& entry = entries.emplace_back();
        entry.name = name.substr(0, kNameLength);
        for (const char* value : values) {
            if (value != nullptr) {
                entry.values.insert(value);
            }
        }
    }
    loaded = true;
    return true;
}

int32_t MacroTable::GetValues(const char* name, std::vector<std::string>& out) const {
    for (const Entry& entry : entries) {
        // A null name matches nothing. An entry without values gives 0 and an empty list, while -1
        // leaves the list untouched.
        if (name != nullptr && entry.name == name) {
            out.assign(entry.values.begin(), entry.values.end());
            return static_cast<int32_t>(out.size());
        }
    }
    return -1;
}

}  // namespace zubo::render
