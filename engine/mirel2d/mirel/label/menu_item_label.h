#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/nodes/menu_item.h"

namespace mirel2d {

// A menu item showing a label node, sized to it. Nothing in the system makes one: they reach the
// scripts from native code only.
class MenuItemLabel : public MenuItem {
public:
    Node* getLabel() const { return label; }
    // The new label, anchored at its bottom left, replaces the old one (removed with clean-up).
    void setLabel(Node* value);
    // Through the label's text interface; the item takes the label's new size.
    void setString(const std::string& text);
    const Color3B& getDisabledColor() const { return disabledColor; }
    void setDisabledColor(const Color3B& color) { disabledColor = color; }

protected:
    MenuItemLabel() = default;

    Node* label = nullptr;
    Color3B disabledColor{126, 126, 126};
};

// A label item of a system font: its own name and size, and the class-wide defaults new items
// start from.
class MenuItemFont : public MenuItemLabel {
public:
    static void setFontSize(int32_t size);
    static int32_t getFontSize();
    static void setFontName(const std::string& name);
    static const std::string& getFontName();

    // The label, when it is a Label, takes the size or name as its system font's.
    void setFontSizeObj(int32_t size);
    int32_t getFontSizeObj() const { return fontSize; }
    void setFontNameObj(const std::string& name);
    const std::string& getFontNameObj() const { return fontName; }

protected:
    MenuItemFont();

private:
    int32_t fontSize;
    std::string fontName;
};

}  // namespace mirel2d
