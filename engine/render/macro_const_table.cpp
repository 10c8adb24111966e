/*
 * Macro names are mapped to numbers read from an XML document. Loading holds the lock exclusively
 * and lookups share it, while the platform number is cached in an atomic beside the table.
 */
#include "engine/render/macro_const_table.h"

#include <mutex>

#include "engine/render/owned_xml_node.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"

namespace zubo::render {

MacroConstTable& MacroConstTable::Instance() {
    static MacroConstTable table;
    return table;
}

void MacroConstTable::LoadFromBuffer(const void* data, size_t length) {
    std::unique_lock guard(lock);
    // Checked under the exclusive lock, so of several threads loading at once the first to add
    // entries wins and the rest change nothing.
    if (!constants.empty() || data == nullptr) {
        return;
    }
    utils::XmlDocHandle document;
    if (!document.LoadBuffer(data, length) || document.Get() == nullptr) {
        return;
    }
    OwnedXmlNode macros(document->GetNode("Macros"));
    const int count = macros != nullptr ? macros->GetChildCount("") : 0;
    for (int index = 0; index < count; ++index) {
        OwnedXmlNode constant(macros->GetChild("", index));
        if (constant == nullptr) {
            continue;
        }
        std::string name;
        uint32_t value = 0;
        constant->GetAttrString("", "Name", &name, "");
        constant->GetAttrUInt("", "Value", &value, 0);
        constants.emplace(std::move(name), value);  // an earlier entry of the name stays
    }
}

bool MacroConstTable::IsEmpty() const {
    std::shared_lock guard(lock);
    return constants.empty();
}

uint32_t MacroConstTable::GetMacroConst(const char* name) const {
    // Must come before find, which would build a std::string from the null pointer.
    if (name == nullptr) {
        return kAbsent;
    }
    std::shared_lock guard(lock);
    const auto found = constants.find(name);
    return found != constants.end() ? found->second : kAbsent;
}

uint32_t MacroConstTable::GetPlatformValue() {
    // A number once found is cached and later calls skip the lock; kAbsent is never final, so a
    // call made before loading does no lasting harm.
    if (platform.load() == kAbsent) {
        platform.store(GetMacroConst("PLATFORM_WIN32"));
    }
    return platform.load();
}

}  // namespace zubo::render
