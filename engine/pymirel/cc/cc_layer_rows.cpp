// The layers' and menus' rows: plain, colour, gradient and multiplexing layers, menus and their
// items. Menus and items have no factory: scripts meet them in documents and node look-ups.
#include <Python.h>

#include "engine/mirel2d/mirel/label/menu_item_label.h"
#include "engine/mirel2d/mirel/nodes/layer.h"
#include "engine/mirel2d/mirel/nodes/layer_color.h"
#include "engine/mirel2d/mirel/nodes/layer_multiplex.h"
#include "engine/mirel2d/mirel/nodes/menu.h"
#include "engine/mirel2d/mirel/nodes/menu_item.h"
#include "engine/mirel2d/mirel/nodes/menu_item_toggle.h"
#include "engine/pymirel/cc/cc_blend_rows.h"
#include "engine/pymirel/cc/cc_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirel2d::Color4B;
using mirel2d::Layer;
using mirel2d::LayerColor;
using mirel2d::LayerGradient;
using mirel2d::LayerMultiplex;
using mirel2d::Menu;
using mirel2d::MenuItem;
using mirel2d::MenuItemFont;
using mirel2d::MenuItemImage;
using mirel2d::MenuItemLabel;
using mirel2d::MenuItemSprite;
using mirel2d::MenuItemToggle;
using mirel2d::Vec2;
using python::bind::DeclaredOverload;

// Each array pairs one script method with the C++ declarations it stands for, written as text, and
// in some cases a remark on behaviour. The compiler never compares this text with the headers, so
// a changed signature or inline body has to be copied here by hand. The arrays are constexpr at
// namespace scope and so live as long as the process, which lets the rows further down refer to
// them freely.
constexpr DeclaredOverload kLayer_create[] = {{"static Layer* create();", ""}};
// The sizeof in this body is the fixed size of the object itself; storage it points to, such as a
// child list or string buffer, is not in the figure.
constexpr DeclaredOverload kLayer_GetMemSize[] = {{"size_t GetMemSize() const override { return sizeof(Layer); }", ""}};
// Only the height is replaced, the width being read back from contentSize: a layer of 200 by 100
// given changeHeight(50) becomes 200 by 50. The change goes through setContentSize and not
// straight into the field, so whatever that call does on a resize happens here too.
constexpr DeclaredOverload kLayerColor_changeHeight[] = {
    {"void changeHeight(float height) { setContentSize(Size(contentSize.width, height)); }", ""}};
// The mirror of changeHeight: a layer of 200 by 100 given changeWidth(80) becomes 80 by 100.
constexpr DeclaredOverload kLayerColor_changeWidth[] = {
    {"void changeWidth(float width) { setContentSize(Size(width, contentSize.height)); }", ""}};
// Sets both sides with one setContentSize call, where changeWidth followed by changeHeight would
// make two and pass through an in-between size.
constexpr DeclaredOverload kLayerColor_changeWidthAndHeight[] = {
    {"void changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }", ""}};
// The argument count alone tells these three apart: three, none or one. A colour with just a width
// fits none of them. The order is the same as that of the overloads in the create row of
// kLayerColorRows; keep the two lists in step when adding one.
constexpr DeclaredOverload kLayerColor_create[] = {
    {"static LayerColor* create(const Color4B& color, float width, float height);", ""},
    {"static LayerColor* create();", ""},
    {"static LayerColor* create(const Color4B& color);", ""}};
constexpr DeclaredOverload kLayerColor_getBlendFunc[] = {
    {"const BlendFunc& getBlendFunc() const override { return blendFunc; }", ""}};
constexpr DeclaredOverload kLayerColor_GetMemSize[] = {
    {"size_t GetMemSize() const override { return sizeof(LayerColor); }", ""}};
// Replaces the whole blend pair at once; there is no call here to change the source or the
// destination factor alone. A script that wants to alter one of them reads the pair with
// getBlendFunc first.
constexpr DeclaredOverload kLayerColor_setBlendFunc[] = {
    {"void setBlendFunc(const BlendFunc& blend) override { blendFunc = blend; }", ""}};
// Two colours, nothing, or two colours and a direction. A single colour fits none of these, unlike
// LayerColor's create, so the two factories are not interchangeable for a caller that passes one
// colour.
constexpr DeclaredOverload kLayerGradient_create[] = {
    {"static LayerGradient* create(const Color4B& start, const Color4B& end);", ""},
    {"static LayerGradient* create();", ""},
    {"static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& vector);", ""}};
// The end colour has a field of its own, while the start colour is kept in realColor. Setting the
// layer's ordinary colour therefore moves the start of the gradient and leaves this value alone.
constexpr DeclaredOverload kLayerGradient_getEndColor[] = {
    {"const Color3B& getEndColor() const { return endColor; }", ""}};
// Both opacities are uint8_t, so they run from 0 to 255, and each end has its own field: a
// gradient can fade from 255 at the start to 0 at the end with the two colours equal.
constexpr DeclaredOverload kLayerGradient_getEndOpacity[] = {
    {"uint8_t getEndOpacity() const { return endOpacity; }", ""}};
constexpr DeclaredOverload kLayerGradient_GetMemSize[] = {
    {"size_t GetMemSize() const override { return sizeof(LayerGradient); }", ""}};
// Reads realColor, with no separate start field behind it. It belongs with setStartColor, which is
// a plain call to setColor; giving either one a field of its own would let the start colour and
// the layer's colour drift apart.
constexpr DeclaredOverload kLayerGradient_getStartColor[] = {
    {"const Color3B& getStartColor() const { return realColor; }", ""}};
constexpr DeclaredOverload kLayerGradient_getStartOpacity[] = {
    {"uint8_t getStartOpacity() const { return startOpacity; }", ""}};
// Returns the stored alongVector, the direction that setVector and the three-argument create take
// as a Vec2.
constexpr DeclaredOverload kLayerGradient_getVector[] = {{"const Vec2& getVector() const { return alongVector; }", ""}};
constexpr DeclaredOverload kLayerGradient_isCompressedInterpolation[] = {
    {"bool isCompressedInterpolation() const { return compressedInterpolation; }", ""}};
constexpr DeclaredOverload kLayerGradient_setCompressedInterpolation[] = {
    {"void setCompressedInterpolation(bool compressed);", ""}};
constexpr DeclaredOverload kLayerGradient_setEndColor[] = {{"void setEndColor(const Color3B& color);", ""}};
constexpr DeclaredOverload kLayerGradient_setEndOpacity[] = {{"void setEndOpacity(uint8_t opacity);", ""}};
// Forwards to setColor, so a script gets the same result from setStartColor and from setting the
// layer's colour. The end colour has no such shortcut and needs setEndColor.
constexpr DeclaredOverload kLayerGradient_setStartColor[] = {
    {"void setStartColor(const Color3B& color) { setColor(color); }", ""}};
constexpr DeclaredOverload kLayerGradient_setStartOpacity[] = {{"void setStartOpacity(uint8_t opacity);", ""}};
constexpr DeclaredOverload kLayerGradient_setVector[] = {{"void setVector(const Vec2& vector);", ""}};
constexpr DeclaredOverload kLayerMultiplex_addLayer[] = {{"void addLayer(Layer* layer);", ""}};
// An index inside the list is not enough for a switch: an entry that has been released is refused
// as well. Since a refusal is only logged, a script gets no return value to tell it that the
// switch did not happen.
constexpr DeclaredOverload kLayerMultiplex_switchTo[] = {
    {"void switchTo(uint32_t index);", "Out-of-range and released entries are refused with a log line."}};
constexpr DeclaredOverload kLayerMultiplex_switchToAndReleaseMe[] = {
    {"void switchToAndReleaseMe(uint32_t index);", ""}};
// The same as alignItemsHorizontallyWithPadding(5.0f). A change to that default in the header has
// to be repeated in the text here.
constexpr DeclaredOverload kMenu_alignItemsHorizontally[] = {
    {"void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5.0f); }", ""}};
constexpr DeclaredOverload kMenu_alignItemsHorizontallyWithPadding[] = {
    {"void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5.0f); }", ""},
    {"void alignItemsHorizontallyWithPadding(float padding);", ""}};
// The vertical counterpart, with the same fixed padding of 5.0f; a script that wants the items to
// touch calls alignItemsVerticallyWithPadding(0) instead.
constexpr DeclaredOverload kMenu_alignItemsVertically[] = {
    {"void alignItemsVertically() { alignItemsVerticallyWithPadding(5.0f); }", ""}};
constexpr DeclaredOverload kMenu_alignItemsVerticallyWithPadding[] = {
    {"void alignItemsVertically() { alignItemsVerticallyWithPadding(5.0f); }", ""},
    {"void alignItemsVerticallyWithPadding(float padding);", ""}};
constexpr DeclaredOverload kMenu_isEnabled[] = {{"virtual bool isEnabled() const { return enabled; }", ""}};
// The body only writes the menu's own flag and does not visit the items, so their isEnabled
// answers stay as they were. A disabled menu can hold items that still report themselves enabled.
constexpr DeclaredOverload kMenu_setEnabled[] = {{"virtual void setEnabled(bool value) { enabled = value; }", ""}};
constexpr DeclaredOverload kMenuItem_activate[] = {{"virtual void activate();", ""}};
constexpr DeclaredOverload kMenuItem_isEnabled[] = {{"virtual bool isEnabled() const { return enabled; }", ""}};
// Reports the flag that selected() raises and unselected() lowers. It is separate from enabled, so
// in the base class an item can be disabled and selected at once.
constexpr DeclaredOverload kMenuItem_isSelected[] = {
    {"virtual bool isSelected() const { return isItemSelected; }", ""}};
constexpr DeclaredOverload kMenuItem_rect[] = {{"Rect rect() const;", "In the parent's space, from the anchor point."}};
// In the base class this only records the state. MenuItemSprite overrides it, together with
// unselected and setEnabled, and has rows of its own for the three.
constexpr DeclaredOverload kMenuItem_selected[] = {{"virtual void selected() { isItemSelected = true; }", ""}};
constexpr DeclaredOverload kMenuItem_setEnabled[] = {{"virtual void setEnabled(bool value) { enabled = value; }", ""}};
constexpr DeclaredOverload kMenuItem_unselected[] = {{"virtual void unselected() { isItemSelected = false; }", ""}};
// The colour is a stored setting, readable whether or not the item is disabled at the moment.
constexpr DeclaredOverload kMenuItemLabel_getDisabledColor[] = {
    {"const Color3B& getDisabledColor() const { return disabledColor; }", ""}};
constexpr DeclaredOverload kMenuItemLabel_getLabel[] = {{"Node* getLabel() const { return label; }", ""}};
// The body stores the colour and does nothing else: it does not recolour the label by itself, so a
// call on an item that is already disabled shows no change from this line alone.
constexpr DeclaredOverload kMenuItemLabel_setDisabledColor[] = {
    {"void setDisabledColor(const Color3B& color) { disabledColor = color; }", ""}};
// Because the old label is removed with clean-up, a script should not count on actions or
// schedules of that label going on after the swap, nor move it elsewhere expecting it to be as it
// was.
constexpr DeclaredOverload kMenuItemLabel_setLabel[] = {
    {"void setLabel(Node* value);",
     "The new label, anchored at its bottom left, replaces the old one (removed with clean-up)."}};
// The item's size follows the text, so a longer string also widens the area the item covers. A
// menu aligned earlier is not said to align itself again; call its align method after changing
// texts if the spacing matters.
constexpr DeclaredOverload kMenuItemLabel_setString[] = {
    {"void setString(const std::string& text);",
     "Through the label's text interface; the item takes the label's new size."}};
// The four calls without Obj are static: they need no item and deal with a font name and size
// shared by the class. The Obj calls work on one item's own fontName and fontSize. Mixing them up
// compiles and runs, but reads or changes the wrong one.
constexpr DeclaredOverload kMenuItemFont_getFontName[] = {{"static const std::string& getFontName();", ""}};
constexpr DeclaredOverload kMenuItemFont_getFontNameObj[] = {
    {"const std::string& getFontNameObj() const { return fontName; }", ""}};
constexpr DeclaredOverload kMenuItemFont_getFontSize[] = {{"static int32_t getFontSize();", ""}};
// Reads the item's own field, which can differ from what the static getFontSize returns, for
// example 40 on one item while the shared size is 32.
constexpr DeclaredOverload kMenuItemFont_getFontSizeObj[] = {
    {"int32_t getFontSizeObj() const { return fontSize; }", ""}};
constexpr DeclaredOverload kMenuItemFont_setFontName[] = {{"static void setFontName(const std::string& name);", ""}};
constexpr DeclaredOverload kMenuItemFont_setFontNameObj[] = {{"void setFontNameObj(const std::string& name);", ""}};
constexpr DeclaredOverload kMenuItemFont_setFontSize[] = {{"static void setFontSize(int32_t size);", ""}};
// The remark speaks for both Obj setters. It also sets the limit: an item whose label is another
// kind of node does not have its label's font changed.
constexpr DeclaredOverload kMenuItemFont_setFontSizeObj[] = {
    {"void setFontSizeObj(int32_t size);",
     "The label, when it is a Label, takes the size or name as its system font's."}};
// The three images are plain Node pointers, so any node can serve as an image, not only a sprite.
// MenuItemImage adds setters that take a SpriteFrame for the same three states.
constexpr DeclaredOverload kMenuItemSprite_getDisabledImage[] = {
    {"Node* getDisabledImage() const { return disabledImage; }", ""}};
constexpr DeclaredOverload kMenuItemSprite_getNormalImage[] = {
    {"Node* getNormalImage() const { return normalImage; }", ""}};
constexpr DeclaredOverload kMenuItemSprite_getSelectedImage[] = {
    {"Node* getSelectedImage() const { return selectedImage; }", ""}};
constexpr DeclaredOverload kMenuItemSprite_selected[] = {{"void selected() override;", ""}};
constexpr DeclaredOverload kMenuItemSprite_setDisabledImage[] = {{"void setDisabledImage(Node* image);", ""}};
constexpr DeclaredOverload kMenuItemSprite_setEnabled[] = {{"void setEnabled(bool value) override;", ""}};
constexpr DeclaredOverload kMenuItemSprite_setNormalImage[] = {{"void setNormalImage(Node* image);", ""}};
constexpr DeclaredOverload kMenuItemSprite_setSelectedImage[] = {{"void setSelectedImage(Node* image);", ""}};
constexpr DeclaredOverload kMenuItemSprite_unselected[] = {{"void unselected() override;", ""}};
// Takes a frame where setDisabledImage takes a whole node, so a script with a loaded frame need
// not build a sprite for it.
constexpr DeclaredOverload kMenuItemImage_setDisabledSpriteFrame[] = {
    {"void setDisabledSpriteFrame(SpriteFrame* frame);", ""}};
constexpr DeclaredOverload kMenuItemImage_setNormalSpriteFrame[] = {
    {"void setNormalSpriteFrame(SpriteFrame* frame);", ""}};
constexpr DeclaredOverload kMenuItemImage_setSelectedSpriteFrame[] = {
    {"void setSelectedSpriteFrame(SpriteFrame* frame);", ""}};
// Appends to the end of the list and leaves selectedIndex alone, so the indexes of earlier
// sub-items stay valid and the shown choice does not move.
constexpr DeclaredOverload kMenuItemToggle_addSubItem[] = {
    {"void addSubItem(MenuItem* item) { subItems.pushBack(item); }", ""}};
constexpr DeclaredOverload kMenuItemToggle_getSelectedIndex[] = {
    {"uint32_t getSelectedIndex() const { return selectedIndex; }", ""}};
// The null is a case scripts do meet: with no sub-items, every index is outside the list, so a
// fresh empty toggle has no selected item although getSelectedIndex still returns a number.
constexpr DeclaredOverload kMenuItemToggle_getSelectedItem[] = {
    {"MenuItem* getSelectedItem() const;", "Null while the index is outside the list."}};
// With three sub-items the valid indexes are 0 to 2: going from 0 to 2 shows the last one, while
// 3, or 2 a second time, changes nothing. The parameter is unsigned, so -1 is not a way to select
// nothing.
constexpr DeclaredOverload kMenuItemToggle_setSelectedIndex[] = {
    {"void setSelectedIndex(uint32_t index);",
     "A new index inside the list shows that sub-item; others change nothing."}};
// Swaps the whole list and leaves selectedIndex as it is. If index 2 was selected and the new list
// has two entries, getSelectedItem gives null until setSelectedIndex is called with 0 or 1.
constexpr DeclaredOverload kMenuItemToggle_setSubItems[] = {
    {"void setSubItems(const Vector<MenuItem*>& items) { subItems = items; }", ""}};

// A row joins the script name, the bound function, a flag and the declaration text. The flag is
// true for exactly the rows that bind a static C++ function, whose labels also end in _static. A
// copied row with a stale label, flag or text array still compiles, so change all four parts
// together. GetMemSize binds the shared ReportedMemorySize here and in the two colour tables,
// instead of the class's own override.
const Row kLayerRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_Layer_create_static", &Layer::create>, true, kLayer_create},
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_Layer_GetMemSize", &ReportedMemorySize>, false,
        kLayer_GetMemSize},
};

// The casts in the create row are required: the address of an overloaded function is ambiguous
// until a type picks one. The three overloads carry the same label because a script sees them as
// one method. getBlendFunc is bound through BlendOf and not pymirel_method, while setBlendFunc
// takes the ordinary path.
const Row kLayerColorRows[] = {
    Row{"changeHeight", &pymirel_method<"pymirel_mirel2d_LayerColor_changeHeight", &LayerColor::changeHeight>, false,
        kLayerColor_changeHeight},
    Row{"changeWidth", &pymirel_method<"pymirel_mirel2d_LayerColor_changeWidth", &LayerColor::changeWidth>, false,
        kLayerColor_changeWidth},
    Row{"changeWidthAndHeight",
        &pymirel_method<"pymirel_mirel2d_LayerColor_changeWidthAndHeight", &LayerColor::changeWidthAndHeight>, false,
        kLayerColor_changeWidthAndHeight},
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_LayerColor_create_static",
            &pymirel_overload<"pymirel_mirel2d_LayerColor_create_static",
                              static_cast<LayerColor* (*)(const Color4B&, float, float)>(&LayerColor::create)>,
            &pymirel_overload<"pymirel_mirel2d_LayerColor_create_static",
                              static_cast<LayerColor* (*)()>(&LayerColor::create)>,
            &pymirel_overload<"pymirel_mirel2d_LayerColor_create_static",
                              static_cast<LayerColor* (*)(const Color4B&)>(&LayerColor::create)>>,
        true, kLayerColor_create},
    Row{"getBlendFunc", &BlendOf<LayerColor, "pymirel_mirel2d_LayerColor_getBlendFunc">, false,
        kLayerColor_getBlendFunc},
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_LayerColor_GetMemSize", &ReportedMemorySize>, false,
        kLayerColor_GetMemSize},
    Row{"setBlendFunc", &pymirel_method<"pymirel_mirel2d_LayerColor_setBlendFunc", &LayerColor::setBlendFunc>, false,
        kLayerColor_setBlendFunc},
};

// Here again create needs a dispatcher and a cast for each overload, listed in the order of
// kLayerGradient_create. The other rows name methods that need no cast; if one of them gains an
// overload in the header, its plain address stops compiling and the row has to take the form of
// create.
const Row kLayerGradientRows[] = {
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_LayerGradient_create_static",
            &pymirel_overload<"pymirel_mirel2d_LayerGradient_create_static",
                              static_cast<LayerGradient* (*)(const Color4B&, const Color4B&)>(&LayerGradient::create)>,
            &pymirel_overload<"pymirel_mirel2d_LayerGradient_create_static",
                              static_cast<LayerGradient* (*)()>(&LayerGradient::create)>,
            &pymirel_overload<"pymirel_mirel2d_LayerGradient_create_static",
                              static_cast<LayerGradient* (*)(const Color4B&, const Color4B&, const Vec2&)>(
                                  &LayerGradient::create)>>,
        true, kLayerGradient_create},
    Row{"getEndColor", &pymirel_method<"pymirel_mirel2d_LayerGradient_getEndColor", &LayerGradient::getEndColor>, false,
        kLayerGradient_getEndColor},
    Row{"getEndOpacity", &pymirel_method<"pymirel_mirel2d_LayerGradient_getEndOpacity", &LayerGradient::getEndOpacity>,
        false, kLayerGradient_getEndOpacity},
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_LayerGradient_GetMemSize", &ReportedMemorySize>, false,
        kLayerGradient_GetMemSize},
    Row{"getStartColor", &pymirel_method<"pymirel_mirel2d_LayerGradient_getStartColor", &LayerGradient::getStartColor>,
        false, kLayerGradient_getStartColor},
    Row{"getStartOpacity",
        &pymirel_method<"pymirel_mirel2d_LayerGradient_getStartOpacity", &LayerGradient::getStartOpacity>, false,
        kLayerGradient_getStartOpacity},
    Row{"getVector", &pymirel_method<"pymirel_mirel2d_LayerGradient_getVector", &LayerGradient::getVector>, false,
        kLayerGradient_getVector},
    Row{"isCompressedInterpolation",
        &pymirel_method<"pymirel_mirel2d_LayerGradient_isCompressedInterpolation",
                        &LayerGradient::isCompressedInterpolation>,
        false, kLayerGradient_isCompressedInterpolation},
    Row{"setCompressedInterpolation",
        &pymirel_method<"pymirel_mirel2d_LayerGradient_setCompressedInterpolation",
                        &LayerGradient::setCompressedInterpolation>,
        false, kLayerGradient_setCompressedInterpolation},
    Row{"setEndColor", &pymirel_method<"pymirel_mirel2d_LayerGradient_setEndColor", &LayerGradient::setEndColor>, false,
        kLayerGradient_setEndColor},
    Row{"setEndOpacity", &pymirel_method<"pymirel_mirel2d_LayerGradient_setEndOpacity", &LayerGradient::setEndOpacity>,
        false, kLayerGradient_setEndOpacity},
    Row{"setStartColor", &pymirel_method<"pymirel_mirel2d_LayerGradient_setStartColor", &LayerGradient::setStartColor>,
        false, kLayerGradient_setStartColor},
    Row{"setStartOpacity",
        &pymirel_method<"pymirel_mirel2d_LayerGradient_setStartOpacity", &LayerGradient::setStartOpacity>, false,
        kLayerGradient_setStartOpacity},
    Row{"setVector", &pymirel_method<"pymirel_mirel2d_LayerGradient_setVector", &LayerGradient::setVector>, false,
        kLayerGradient_setVector},
};

// None of these rows creates a LayerMultiplex; they all act on one that exists already, hence the
// flag is false throughout.
const Row kLayerMultiplexRows[] = {
    Row{"addLayer", &pymirel_method<"pymirel_mirel2d_LayerMultiplex_addLayer", &LayerMultiplex::addLayer>, false,
        kLayerMultiplex_addLayer},
    Row{"switchTo", &pymirel_method<"pymirel_mirel2d_LayerMultiplex_switchTo", &LayerMultiplex::switchTo>, false,
        kLayerMultiplex_switchTo},
    Row{"switchToAndReleaseMe",
        &pymirel_method<"pymirel_mirel2d_LayerMultiplex_switchToAndReleaseMe", &LayerMultiplex::switchToAndReleaseMe>,
        false, kLayerMultiplex_switchToAndReleaseMe},
};

// The short align calls are bound in their own right and not as an overload of the WithPadding
// ones, so the 5.0f default is applied in C++ and a script passes no argument.
const Row kMenuRows[] = {
    Row{"alignItemsHorizontally",
        &pymirel_method<"pymirel_mirel2d_Menu_alignItemsHorizontally", &Menu::alignItemsHorizontally>, false,
        kMenu_alignItemsHorizontally},
    Row{"alignItemsHorizontallyWithPadding",
        &pymirel_method<"pymirel_mirel2d_Menu_alignItemsHorizontallyWithPadding",
                        &Menu::alignItemsHorizontallyWithPadding>,
        false, kMenu_alignItemsHorizontallyWithPadding},
    Row{"alignItemsVertically",
        &pymirel_method<"pymirel_mirel2d_Menu_alignItemsVertically", &Menu::alignItemsVertically>, false,
        kMenu_alignItemsVertically},
    Row{"alignItemsVerticallyWithPadding",
        &pymirel_method<"pymirel_mirel2d_Menu_alignItemsVerticallyWithPadding", &Menu::alignItemsVerticallyWithPadding>,
        false, kMenu_alignItemsVerticallyWithPadding},
    Row{"isEnabled", &pymirel_method<"pymirel_mirel2d_Menu_isEnabled", &Menu::isEnabled>, false, kMenu_isEnabled},
    Row{"setEnabled", &pymirel_method<"pymirel_mirel2d_Menu_setEnabled", &Menu::setEnabled>, false, kMenu_setEnabled},
};

// Most of these methods are virtual, and a call through a pointer to a virtual member picks the
// override of the actual object. Binding &MenuItem::setEnabled therefore still runs
// MenuItemSprite's version when the item is a sprite item. rect is not virtual and runs the same
// code for every item.
const Row kMenuItemRows[] = {
    Row{"activate", &pymirel_method<"pymirel_mirel2d_MenuItem_activate", &MenuItem::activate>, false,
        kMenuItem_activate},
    Row{"isEnabled", &pymirel_method<"pymirel_mirel2d_MenuItem_isEnabled", &MenuItem::isEnabled>, false,
        kMenuItem_isEnabled},
    Row{"isSelected", &pymirel_method<"pymirel_mirel2d_MenuItem_isSelected", &MenuItem::isSelected>, false,
        kMenuItem_isSelected},
    Row{"rect", &pymirel_method<"pymirel_mirel2d_MenuItem_rect", &MenuItem::rect>, false, kMenuItem_rect},
    Row{"selected", &pymirel_method<"pymirel_mirel2d_MenuItem_selected", &MenuItem::selected>, false,
        kMenuItem_selected},
    Row{"setEnabled", &pymirel_method<"pymirel_mirel2d_MenuItem_setEnabled", &MenuItem::setEnabled>, false,
        kMenuItem_setEnabled},
    Row{"unselected", &pymirel_method<"pymirel_mirel2d_MenuItem_unselected", &MenuItem::unselected>, false,
        kMenuItem_unselected},
};

// setLabel and setString are alternatives: the first swaps the node, the second keeps it and
// changes its text, so a node fetched with getLabel stays the item's label only across setString.
const Row kMenuItemLabelRows[] = {
    Row{"getDisabledColor",
        &pymirel_method<"pymirel_mirel2d_MenuItemLabel_getDisabledColor", &MenuItemLabel::getDisabledColor>, false,
        kMenuItemLabel_getDisabledColor},
    Row{"getLabel", &pymirel_method<"pymirel_mirel2d_MenuItemLabel_getLabel", &MenuItemLabel::getLabel>, false,
        kMenuItemLabel_getLabel},
    Row{"setDisabledColor",
        &pymirel_method<"pymirel_mirel2d_MenuItemLabel_setDisabledColor", &MenuItemLabel::setDisabledColor>, false,
        kMenuItemLabel_setDisabledColor},
    Row{"setLabel", &pymirel_method<"pymirel_mirel2d_MenuItemLabel_setLabel", &MenuItemLabel::setLabel>, false,
        kMenuItemLabel_setLabel},
    Row{"setString", &pymirel_method<"pymirel_mirel2d_MenuItemLabel_setString", &MenuItemLabel::setString>, false,
        kMenuItemLabel_setString},
};

// Static and per-item rows alternate, so the flag changes from row to row: true for the four plain
// names, false for the four Obj names. It has to follow the C++ function, as a static one has no
// object to be called on.
const Row kMenuItemFontRows[] = {
    Row{"getFontName", &pymirel_method<"pymirel_mirel2d_MenuItemFont_getFontName_static", &MenuItemFont::getFontName>,
        true, kMenuItemFont_getFontName},
    Row{"getFontNameObj", &pymirel_method<"pymirel_mirel2d_MenuItemFont_getFontNameObj", &MenuItemFont::getFontNameObj>,
        false, kMenuItemFont_getFontNameObj},
    Row{"getFontSize", &pymirel_method<"pymirel_mirel2d_MenuItemFont_getFontSize_static", &MenuItemFont::getFontSize>,
        true, kMenuItemFont_getFontSize},
    Row{"getFontSizeObj", &pymirel_method<"pymirel_mirel2d_MenuItemFont_getFontSizeObj", &MenuItemFont::getFontSizeObj>,
        false, kMenuItemFont_getFontSizeObj},
    Row{"setFontName", &pymirel_method<"pymirel_mirel2d_MenuItemFont_setFontName_static", &MenuItemFont::setFontName>,
        true, kMenuItemFont_setFontName},
    Row{"setFontNameObj", &pymirel_method<"pymirel_mirel2d_MenuItemFont_setFontNameObj", &MenuItemFont::setFontNameObj>,
        false, kMenuItemFont_setFontNameObj},
    Row{"setFontSize", &pymirel_method<"pymirel_mirel2d_MenuItemFont_setFontSize_static", &MenuItemFont::setFontSize>,
        true, kMenuItemFont_setFontSize},
    Row{"setFontSizeObj", &pymirel_method<"pymirel_mirel2d_MenuItemFont_setFontSizeObj", &MenuItemFont::setFontSizeObj>,
        false, kMenuItemFont_setFontSizeObj},
};

// selected, setEnabled and unselected appear again although MenuItem has rows for them, since this
// class declares its own overrides and its function addresses and labels name MenuItemSprite.
const Row kMenuItemSpriteRows[] = {
    Row{"getDisabledImage",
        &pymirel_method<"pymirel_mirel2d_MenuItemSprite_getDisabledImage", &MenuItemSprite::getDisabledImage>, false,
        kMenuItemSprite_getDisabledImage},
    Row{"getNormalImage",
        &pymirel_method<"pymirel_mirel2d_MenuItemSprite_getNormalImage", &MenuItemSprite::getNormalImage>, false,
        kMenuItemSprite_getNormalImage},
    Row{"getSelectedImage",
        &pymirel_method<"pymirel_mirel2d_MenuItemSprite_getSelectedImage", &MenuItemSprite::getSelectedImage>, false,
        kMenuItemSprite_getSelectedImage},
    Row{"selected", &pymirel_method<"pymirel_mirel2d_MenuItemSprite_selected", &MenuItemSprite::selected>, false,
        kMenuItemSprite_selected},
    Row{"setDisabledImage",
        &pymirel_method<"pymirel_mirel2d_MenuItemSprite_setDisabledImage", &MenuItemSprite::setDisabledImage>, false,
        kMenuItemSprite_setDisabledImage},
    Row{"setEnabled", &pymirel_method<"pymirel_mirel2d_MenuItemSprite_setEnabled", &MenuItemSprite::setEnabled>, false,
        kMenuItemSprite_setEnabled},
    Row{"setNormalImage",
        &pymirel_method<"pymirel_mirel2d_MenuItemSprite_setNormalImage", &MenuItemSprite::setNormalImage>, false,
        kMenuItemSprite_setNormalImage},
    Row{"setSelectedImage",
        &pymirel_method<"pymirel_mirel2d_MenuItemSprite_setSelectedImage", &MenuItemSprite::setSelectedImage>, false,
        kMenuItemSprite_setSelectedImage},
    Row{"unselected", &pymirel_method<"pymirel_mirel2d_MenuItemSprite_unselected", &MenuItemSprite::unselected>, false,
        kMenuItemSprite_unselected},
};

// Only the three frame setters are listed, one for each state; there is no matching getter for a
// frame in this table.
const Row kMenuItemImageRows[] = {
    Row{"setDisabledSpriteFrame",
        &pymirel_method<"pymirel_mirel2d_MenuItemImage_setDisabledSpriteFrame", &MenuItemImage::setDisabledSpriteFrame>,
        false, kMenuItemImage_setDisabledSpriteFrame},
    Row{"setNormalSpriteFrame",
        &pymirel_method<"pymirel_mirel2d_MenuItemImage_setNormalSpriteFrame", &MenuItemImage::setNormalSpriteFrame>,
        false, kMenuItemImage_setNormalSpriteFrame},
    Row{"setSelectedSpriteFrame",
        &pymirel_method<"pymirel_mirel2d_MenuItemImage_setSelectedSpriteFrame", &MenuItemImage::setSelectedSpriteFrame>,
        false, kMenuItemImage_setSelectedSpriteFrame},
};

// A script fills the toggle with addSubItem or setSubItems before choosing with setSelectedIndex,
// because an index is tested against the list as it stands at the time of the call.
const Row kMenuItemToggleRows[] = {
    Row{"addSubItem", &pymirel_method<"pymirel_mirel2d_MenuItemToggle_addSubItem", &MenuItemToggle::addSubItem>, false,
        kMenuItemToggle_addSubItem},
    Row{"getSelectedIndex",
        &pymirel_method<"pymirel_mirel2d_MenuItemToggle_getSelectedIndex", &MenuItemToggle::getSelectedIndex>, false,
        kMenuItemToggle_getSelectedIndex},
    Row{"getSelectedItem",
        &pymirel_method<"pymirel_mirel2d_MenuItemToggle_getSelectedItem", &MenuItemToggle::getSelectedItem>, false,
        kMenuItemToggle_getSelectedItem},
    Row{"setSelectedIndex",
        &pymirel_method<"pymirel_mirel2d_MenuItemToggle_setSelectedIndex", &MenuItemToggle::setSelectedIndex>, false,
        kMenuItemToggle_setSelectedIndex},
    Row{"setSubItems", &pymirel_method<"pymirel_mirel2d_MenuItemToggle_setSubItems", &MenuItemToggle::setSubItems>,
        false, kMenuItemToggle_setSubItems},
};

// Ties each script type name to its rows. A row array left out of this table would compile and yet
// never reach scripts through LayerMethods, so a new class needs both its array and an entry here.
const CcTypeMethods kLayerMethodsTable[] = {
    {"Layer", kLayerRows, nullptr},
    {"LayerColor", kLayerColorRows, nullptr},
    {"LayerGradient", kLayerGradientRows, nullptr},
    {"LayerMultiplex", kLayerMultiplexRows, nullptr},
    {"Menu", kMenuRows, nullptr},
    {"MenuItem", kMenuItemRows, nullptr},
    {"MenuItemLabel", kMenuItemLabelRows, nullptr},
    {"MenuItemFont", kMenuItemFontRows, nullptr},
    {"MenuItemSprite", kMenuItemSpriteRows, nullptr},
    {"MenuItemImage", kMenuItemImageRows, nullptr},
    {"MenuItemToggle", kMenuItemToggleRows, nullptr},
};

}  // namespace

// The one name here with external linkage. The span takes its length from the array, so new
// entries are counted without further edits, and it stays valid after the return because the table
// has static storage. The elements are const: callers can read them but not change them through
// the span.
std::span<const CcTypeMethods> LayerMethods() { return kLayerMethodsTable; }

}  // namespace zubo::pymirel
