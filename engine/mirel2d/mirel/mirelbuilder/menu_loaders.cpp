/*
 * Connects menu items to their enabled flag, callback and state images. Flags with other names go
 * to NodeLoader, while unknown blocks and sprite frames are logged.
 */
#include <cstring>

#include "engine/mirel2d/mirel/mirelbuilder/node_loaders.h"
#include "engine/mirel2d/mirel/nodes/menu_item.h"

namespace mirelbuilder {

using mirel2d::Node;

void MenuItemLoader::onHandlePropTypeCheck(Node* node, Node* parent, const char* name, bool value, CCBReader* reader) {
    if (std::strcmp(name, "isEnabled") == 0) {
        static_cast<mirel2d::MenuItem*>(node)->setEnabled(value);
    } else {
        NodeLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
    }
}

void MenuItemLoader::onHandlePropTypeBlock(Node* node, Node*, const char* name, const BlockData& value, CCBReader*) {
    if (std::strcmp(name, "block") != 0) {
        unexpectedProperty(name);
        return;
    }
    // Both halves are needed to make the call, so an incomplete block leaves the item's callback
    // unchanged.
    if (value.selector == nullptr || value.target == nullptr) {
        return;
    }
    // Copied into locals so that the lambda doesn't refer to value, which is only borrowed for
    // this call. The lambda holds target as a raw pointer and takes no reference, so target must
    // live as long as the item can fire.
    mirel2d::Ref* target = value.target;
    MenuItemHandler selector = value.selector;
    static_cast<mirel2d::MenuItem*>(node)->setCallback(
        [target, selector](mirel2d::Ref* sender) { (target->*selector)(sender); });
}

void MenuItemImageLoader::onHandlePropTypeSpriteFrame(Node* node, Node*, const char* name, mirel2d::SpriteFrame* value,
                                                      CCBReader*) {
    auto* item = static_cast<mirel2d::MenuItemImage*>(node);
    if (std::strcmp(name, "normalSpriteFrame") == 0) {
        // As for the other two states, a null frame keeps the current image without logging.
        if (value != nullptr) {
            item->setNormalSpriteFrame(value);
        }
    } else if (std::strcmp(name, "selectedSpriteFrame") == 0) {
        if (value != nullptr) {
            item->setSelectedSpriteFrame(value);
        }
    } else if (std::strcmp(name, "disabledSpriteFrame") == 0) {
        if (value != nullptr) {
            item->setDisabledSpriteFrame(value);
        }
    } else {
        unexpectedProperty(name);
    }
}

}  // namespace mirelbuilder
