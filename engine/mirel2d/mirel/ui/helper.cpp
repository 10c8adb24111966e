/*
 * Gathers stateless helpers for finding nodes, cutting UTF-8 text, limiting cap insets and setting
 * fonts, plus one piece of shared state: the switch that gates layout refreshes. The public
 * searches differ in their match test and node type and share one recursive template. doLayout
 * runs doAdjustNode on each direct child, and both do nothing while the switch is off.
 */
#include "engine/mirel2d/mirel/ui/helper.h"

#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/ui/layout_component.h"
#include "engine/mirel2d/mirel/ui/scale9_sprite.h"
#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirel2d::ui {

namespace {

bool layoutSystemActive = true;

// Returns the first match in pre-order, or null for a null root. A child that is not a T is
// skipped with its whole subtree, so a widget below a plain node is not found by a widget search.
template <typename T, typename Matches>
T* seekDepthFirst(T* root, const Matches& matches) {
    if (root == nullptr) {
        return nullptr;
    }
    if (matches(root)) {
        return root;
    }
    for (Node* child : root->getChildren()) {
        T* typed = dynamic_cast<T*>(child);
        if (typed == nullptr) {
            continue;
        }
        if (T* found = seekDepthFirst(typed, matches)) {
            return found;
        }
    }
    return nullptr;
}

// The byte length of the character a lead byte starts, or 0 for a byte no character starts with.
size_t utf8CharacterLength(unsigned char lead) {
    // The lead byte's high bits give the length: 0xC3 >> 5 is 0x6, so 2 bytes; 0xE4 >> 4 is 0xE,
    // so 3; 0xF0 >> 3 is 0x1E, so 4. Continuation bytes, 0x80 to 0xBF, fall through to 0.
    if (lead < 0x80) {
        return 1;
    }
    if ((lead >> 5) == 0x6) {
        return 2;
    }
    if ((lead >> 4) == 0xE) {
        return 3;
    }
    if ((lead >> 3) == 0x1E) {
        return 4;
    }
    return 0;
}

}  // namespace

Widget* Helper::seekWidgetByTag(Widget* root, int32_t tag) {
    return seekDepthFirst(root, [tag](const Widget* widget) { return widget->getTag() == tag; });
}

Widget* Helper::seekWidgetByName(Widget* root, const std::string& name) {
    return seekDepthFirst(root, [&name](const Widget* widget) { return widget->getName() == name; });
}

Widget* Helper::seekActionWidgetByActionTag(Widget* root, int32_t tag) {
    return seekDepthFirst(root, [tag](const Widget* widget) { return widget->getActionTag() == tag; });
}

Node* Helper::seekNodeByTag(Node* root, int32_t tag) {
    return seekDepthFirst(root, [tag](const Node* node) { return node->getTag() == tag; });
}

Node* Helper::seekNodeByName(Node* root, const std::string& name) {
    return seekDepthFirst(root, [&name](const Node* node) { return node->getName() == name; });
}

// Walks the text once, turning character counts into byte offsets. For bytes 61 C3 A9 62 with
// start 1 and length 1, begin becomes 1 and end 3, which cuts out C3 A9.
std::string Helper::getSubStringOfUTF8String(const std::string& text, size_t start, size_t length) {
    if (length == 0) {
        return std::string();
    }
    const bool toEnd = length == std::string::npos;
    // Past start + length (when that does not overflow) the end of the cut is known.
    const bool endCounted = !toEnd && length <= std::string::npos - start;
    size_t begin = std::string::npos;
    size_t end = std::string::npos;
    size_t characters = 0;
    // The walk goes on after the end is found, so a malformed lead byte behind the cut also
    // empties the result.
    for (size_t position = 0; position < text.size();) {
        if (characters == start) {
            begin = position;
        }
        if (endCounted && characters == start + length) {
            end = position;
        }
        const size_t step = utf8CharacterLength(static_cast<unsigned char>(text[position]));
        if (step == 0 || step > text.size() - position) {
            return std::string();
        }
        position += step;
        ++characters;
    }
    if (end != std::string::npos) {
        return begin != std::string::npos ? text.substr(begin, end - begin) : std::string();
    }
    // Reached when the cut runs to or past the last character: "abc" from 1 for 2 never sets end
    // and gives "bc". A start at or beyond the character count leaves begin unset and gives the
    // empty string.
    return begin != std::string::npos ? text.substr(begin) : std::string();
}

// Each axis is judged alone, and an equal size passes. Insets at (5, 5) sized 30 x 10 on a 20 x 50
// texture become (0, 5) sized 0 x 10.
Rect Helper::restrictCapInsetRect(const Rect& capInsets, const Size& textureSize) {
    Rect restricted = capInsets;
    if (textureSize.width < capInsets.size.width) {
        restricted.origin.x = 0.0f;
        restricted.size.width = 0.0f;
    }
    if (textureSize.height < capInsets.size.height) {
        restricted.origin.y = 0.0f;
        restricted.size.height = 0.0f;
    }
    return restricted;
}

void Helper::changeLayoutSystemActiveState(bool active) { layoutSystemActive = active; }

void Helper::doAdjustNode(Node* node) {
    if (!layoutSystemActive || node == nullptr || node->getParent() == nullptr) {
        return;
    }
    // The cast gives null both for a missing component and for one of another type under that
    // name, so either is skipped.
    if (auto* component = dynamic_cast<LayoutComponent*>(node->getComponent(Node::kLayoutComponentName))) {
        component->refreshLayout();
    }
}

void Helper::doLayout(Node* node) {
    if (!layoutSystemActive || node == nullptr) {
        return;
    }
    for (Node* child : node->getChildren()) {
        doAdjustNode(child);
    }
}

void Helper::setTrueTypeFont(Label* label, const std::string& fontFile, int32_t size) {
    TTFConfig config = label->getTTFConfig();
    config.fontFilePath = fontFile;
    config.fontSize = size;
    label->setTTFConfig(config);
}

bool Helper::showsTexture(const Scale9Sprite* renderer) {
    // The sprite is tested first because asking a null one for its texture would crash; the
    // renderer itself must not be null.
    return renderer->getSprite() != nullptr && renderer->getSprite()->getTexture() != nullptr;
}

}  // namespace mirel2d::ui
