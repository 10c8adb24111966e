/*
 * Sets opacity, colour or blend function on a node when the property name matches, and hands other
 * names to NodeLoader::unexpectedProperty. A separate parser, stateOfName, turns a suffixed
 * property name into a control state.
 */
#include "engine/mirel2d/mirel/mirelbuilder/shared_handlers.h"

#include <cstring>

#include "engine/mirel2d/mirel/mirelbuilder/node_loader.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/texture_protocol.h"

namespace mirelbuilder {

void handleOpacity(mirel2d::Node* node, const char* name, uint8_t value) {
    if (std::strcmp(name, "opacity") == 0) {
        node->setOpacity(value);
    } else {
        NodeLoader::unexpectedProperty(name);
    }
}

void handleColour(mirel2d::Node* node, const char* name, const mirel2d::Color3B& value) {
    if (std::strcmp(name, "color") == 0) {
        node->setColor(value);
    } else {
        NodeLoader::unexpectedProperty(name);
    }
}

void handleBlendFunc(mirel2d::Node* node, const char* name, const mirel2d::BlendFunc& value) {
    // A node without BlendProtocol gives null here, so even the name "blendFunc" is then reported
    // as unexpected.
    auto* blended = dynamic_cast<mirel2d::BlendProtocol*>(node);
    if (std::strcmp(name, "blendFunc") == 0 && blended != nullptr) {
        blended->setBlendFunc(value);
    } else {
        NodeLoader::unexpectedProperty(name);
    }
}

std::optional<mirel2d::extension::Control::State> stateOfName(const char* name, const char* prefix) {
    using State = mirel2d::extension::Control::State;
    const size_t length = std::strlen(prefix);
    // The checks run left to right and stop at the first mismatch, so no character past the
    // terminator is read. With prefix "title", "title|2" gives HIGH_LIGHTED, while "title|" and
    // "title|12" give none.
    if (std::strncmp(name, prefix, length) != 0 || name[length] != '|' || name[length + 1] == '\0' ||
        name[length + 2] != '\0') {
        return std::nullopt;
    }
    switch (name[length + 1]) {
        case '1':
            return State::NORMAL;
        case '2':
            return State::HIGH_LIGHTED;
        case '3':
            return State::DISABLED;
        default:
            return std::nullopt;
    }
}

}  // namespace mirelbuilder
