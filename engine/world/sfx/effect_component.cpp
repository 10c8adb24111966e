/*
 * Reads the uniforms and macros of an effect's material block and adds up the memory they take.
 */
#include "engine/world/sfx/effect_component.h"

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/xml_floats.h"

namespace zubo::world {

uint32_t EffectComponent::GetMemSize() const {
    uint32_t size = sizeof(*this);
    for (const TypedVariableList* list : {&uniforms, &macros}) {
        // Each variable reports its own size, which is added to that of the component object.
        for (const auto& variable : *list)
            size += variable->GetMemSize();
    }
    return size;
}

bool ReadEffectComponent(utils::IXmlDoc& node, const char* childName, EffectComponent& component) {
    // The old format is tested before anything is read, so a false result leaves the component
    // untouched.
    if (XmlView old{node.GetNode("VariableProps")}) {
        common::LogError("sfx version too old!");
        return false;
    }
    XmlView block{node.GetNode(childName)};
    if (block == nullptr)
        return true;
    XmlView uniforms{block->GetNode("Uniforms")};
    // A block may lack either list; ReadVariables then gets a null view.
    ReadVariables(uniforms.get(), component.uniforms);
    XmlView macros{block->GetNode("Macros")};
    ReadVariables(macros.get(), component.macros);
    return true;
}

}  // namespace zubo::world
