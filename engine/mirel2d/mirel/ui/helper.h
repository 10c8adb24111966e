#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/math/geometry.h"

namespace mirel2d {
class Label;
class Node;
}  // namespace mirel2d

namespace mirel2d::ui {

class Scale9Sprite;
class Widget;

// Functions the widgets, the layout-file readers and the scripts share. The searches look at the
// root first, then depth first through the children in child order; the widget searches descend
// only through widgets.
class Helper {
public:
    static Widget* seekWidgetByTag(Widget* root, int32_t tag);
    static Widget* seekWidgetByName(Widget* root, const std::string& name);
    static Widget* seekActionWidgetByActionTag(Widget* root, int32_t tag);
    static Node* seekNodeByTag(Node* root, int32_t tag);
    static Node* seekNodeByName(Node* root, const std::string& name);

    // Up to length characters of UTF-8 text from character start (npos: to the end). Text that is
    // not UTF-8 (a stray continuation byte, a character cut off by the end) gives the empty string.
    static std::string getSubStringOfUTF8String(const std::string& text, size_t start, size_t length);

    // The insets with x and width dropped when the width passes the texture's, and y and height
    // when the height does.
    static Rect restrictCapInsetRect(const Rect& capInsets, const Size& textureSize);

    // The layout components run only while the layout system is active (it starts active).
    static void changeLayoutSystemActiveState(bool active);
    // The node's own layout component, when it has one and a parent.
    static void doAdjustNode(Node* node);
    // The layout components of the node's children, in order.
    static void doLayout(Node* node);
    // Whether the nine-slice sprite shows a texture (it has none before a load or after an unload).
    static bool showsTexture(const Scale9Sprite* renderer);
    // The label's TrueType configuration with another font file and size, its effects kept.
    static void setTrueTypeFont(Label* label, const std::string& fontFile, int32_t size);
};

}  // namespace mirel2d::ui
