/*
 * Keeps a parameter's name and name hash in step and holds its own copy of the editor hints.
 */
#include "engine/material/param_item.h"

#include <cstring>

#include "engine/utils/hashing.h"
#include "engine/utils/xml_text_values.h"

namespace zubo::render {

ParamItem::ParamItem(const char* name, uint32_t semantic, uint32_t type, uint32_t count)
    : count(count), semantic(semantic), type(type) {
    SetName(name);
}

uint32_t ParamItem::SetName(const char* text) {
    utils::CopyTextBounded(text, name, kNameSize);
    // Hashes the stored copy, not the text passed in, so a name cut to fit is found by its cut
    // form.
    nameHash = common::HashString(name);
    return nameHash;
}

void ParamItem::SetEditorHints(const ParamEditorHints& hints) {
    editorHints = std::make_unique<ParamEditorHints>(hints);
}

bool ParamItem::IsUserEditable() const {
    return editorHints != nullptr && std::strcmp(editorHints->control, "None") != 0;
}

}  // namespace zubo::render
