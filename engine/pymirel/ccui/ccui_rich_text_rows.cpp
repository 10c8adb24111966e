// The rich text's rows: the element kinds (text runs, images, custom nodes, line breaks) with their
// accessors, and the widget that lays them out or parses them from markup, with its element-touch
// listener.
#include <Python.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/touch.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/ui/rich_element.h"
#include "engine/mirel2d/mirel/ui/rich_text.h"
#include "engine/pymirel/ccui/ccui_callbacks.h"
#include "engine/pymirel/ccui/ccui_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirel2d::Color3B;
using mirel2d::Color4B;
using mirel2d::Node;
using mirel2d::Size;
using mirel2d::ui::RichElement;
using mirel2d::ui::RichElementBr;
using mirel2d::ui::RichElementCustomNode;
using mirel2d::ui::RichElementImage;
using mirel2d::ui::RichElementText;
using mirel2d::ui::RichText;

// The step before the visibility check lays the elements out, whatever it is given.
void BeforeCheckVisible(RichText& text, mirel2d::IRenderer*, const mirel2d::Mat4&, uint32_t) { text.formatText(); }

// A pointer to a function carries no default arguments, so each way of calling create gets a
// function with a fixed signature. This one passes no tag and leaves its value to the engine.
RichElementBr* BreakWithoutTag() { return RichElementBr::create(); }
// The one-argument counterpart: the script's tag is passed on as given.
RichElementBr* BreakWithTag(int32_t tag) { return RichElementBr::create(tag); }

// The element macros differ only in the type written into the wrapper name. ELEMENT_ROW(getTag,
// ...) gives "pymirel_mirel2d_ui_RichElement_getTag", whereas the same row through
// TEXT_ELEMENT_ROW would claim to belong to RichElementText. Each makes an instance row with a
// single form; factories and overloaded names are written out in full.
#define ELEMENT_ROW(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_ui_RichElement_" #NAME, FN>, false, kDeclared < DECL> }
// For members of the text run only. FN is not checked against the prefix, so a row must use the
// macro of the class its member belongs to.
#define TEXT_ELEMENT_ROW(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_ui_RichElementText_" #NAME, FN>, false, kDeclared < DECL> }
#define IMAGE_ELEMENT_ROW(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_ui_RichElementImage_" #NAME, FN>, false, kDeclared < DECL> }
// For the widget itself, not its elements. FN may be a member or a free function taking the widget
// by reference, as the listener and visibility rows show.
#define RICH_TEXT_ROW(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_ui_RichText_" #NAME, FN>, false, kDeclared < DECL> }
// One form of a name with several, tried in its row's order.
#define RICH_FORM(WRAPPER, TYPE, FN) &pymirel_overload<WRAPPER, static_cast<TYPE>(FN)>

// Holds what does not depend on the kind of element: tag, colour, opacity and whether it takes
// touches. init takes these first three in the order tag, colour, opacity, and the longer forms of
// the text, image and custom node elements begin with the same three. The opacity is an 8-bit
// value, so its range is 0 to 255.
const Row kRichElementRows[] = {
    ELEMENT_ROW(getColor, &RichElement::getColor, "virtual Color3B getColor() const;"),
    ELEMENT_ROW(getOpacity, &RichElement::getOpacity, "virtual GLubyte getOpacity() const;"),
    ELEMENT_ROW(getTag, &RichElement::getTag, "virtual int getTag() const;"),
    ELEMENT_ROW(init, &RichElement::init, "bool init(int tag, const Color3B& color, GLubyte opacity);"),
    ELEMENT_ROW(isTouchEnabled, &RichElement::isTouchEnabled, "bool isTouchEnabled() const;"),
    ELEMENT_ROW(setColor, &RichElement::setColor, "virtual void setColor(Color3B color);"),
    ELEMENT_ROW(setOpacity, &RichElement::setOpacity, "virtual void setOpacity(GLubyte opacity);"),
    ELEMENT_ROW(setTag, &RichElement::setTag, "virtual void setTag(int tag);"),
    ELEMENT_ROW(setTouchEnabled, &RichElement::setTouchEnabled, "void setTouchEnabled(bool enabled);"),
};

// create and init have the same two forms in the same order: six arguments starting with tag,
// colour and opacity, then three with only text, font name and size. A call create("Hi", font,
// 24.0) does not fit the six-argument form and lands on the second; create(7, color, 255, "Hi",
// font, 24.0) is taken by the first. The cast in each form is needed because the bare name stands
// for the whole overload set. Outline, underline, shadow and link are in neither form, so a script
// sets them afterwards through the setters.
const Row kRichElementTextRows[] = {
    Row{"create",
        &pymirel_dispatcher<"pymirel_mirel2d_ui_RichElementText_create_static",
                            RICH_FORM("pymirel_mirel2d_ui_RichElementText_create_static",
                                      RichElementText* (*)(int32_t, const Color3B&, uint8_t, const std::string&,
                                                           const std::string&, float),
                                      &RichElementText::create),
                            RICH_FORM("pymirel_mirel2d_ui_RichElementText_create_static",
                                      RichElementText* (*)(const std::string&, const std::string&, float),
                                      &RichElementText::create)>,
        true,
        kDeclaredTwo<"static RichElementText* create(int tag, const Color3B& color, GLubyte opacity, const "
                     "std::string& text, const std::string& fontName, float fontSize);",
                     "static RichElementText* create(const std::string& text, const std::string& fontName, float "
                     "fontSize);">},
    TEXT_ELEMENT_ROW(getFontName, &RichElementText::getFontName, "virtual std::string getFontName() const;"),
    TEXT_ELEMENT_ROW(getFontSize, &RichElementText::getFontSize, "virtual float getFontSize() const;"),
    TEXT_ELEMENT_ROW(getLinkUrl, &RichElementText::getLinkUrl, "virtual std::string getLinkUrl() const;"),
    TEXT_ELEMENT_ROW(getOutLine, &RichElementText::getOutLine, "virtual int getOutLine() const;"),
    TEXT_ELEMENT_ROW(getOutLineColor, &RichElementText::getOutLineColor, "virtual Color4B getOutLineColor() const;"),
    TEXT_ELEMENT_ROW(getShadow, &RichElementText::getShadow, "virtual bool getShadow() const;"),
    TEXT_ELEMENT_ROW(getText, &RichElementText::getText, "virtual std::string getText() const;"),
    TEXT_ELEMENT_ROW(getTextColor, &RichElementText::getTextColor, "virtual Color4B getTextColor() const;"),
    TEXT_ELEMENT_ROW(getUnderLineColor, &RichElementText::getUnderLineColor,
                     "virtual Color4B getUnderLineColor() const;"),
    TEXT_ELEMENT_ROW(getUnderLineSize, &RichElementText::getUnderLineSize, "virtual int getUnderLineSize() const;"),
    Row{"init",
        &pymirel_dispatcher<"pymirel_mirel2d_ui_RichElementText_init",
                            RICH_FORM("pymirel_mirel2d_ui_RichElementText_init",
                                      bool (RichElementText::*)(int32_t, const Color3B&, uint8_t, const std::string&,
                                                                const std::string&, float),
                                      &RichElementText::init),
                            RICH_FORM("pymirel_mirel2d_ui_RichElementText_init",
                                      bool (RichElementText::*)(const std::string&, const std::string&, float),
                                      &RichElementText::init)>,
        false,
        kDeclaredTwo<"bool init(int tag, const Color3B& color, GLubyte opacity, const std::string& text, const "
                     "std::string& fontName, float fontSize);",
                     "bool init(const std::string& text, const std::string& fontName, float fontSize);">},
    TEXT_ELEMENT_ROW(setFontName, &RichElementText::setFontName, "virtual void setFontName(std::string fontName);"),
    TEXT_ELEMENT_ROW(setFontSize, &RichElementText::setFontSize, "virtual void setFontSize(float fontSize);"),
    TEXT_ELEMENT_ROW(setLinkUrl, &RichElementText::setLinkUrl, "void setLinkUrl(std::string url);"),
    TEXT_ELEMENT_ROW(setOutLine, &RichElementText::setOutLine, "virtual void setOutLine(int outline);"),
    TEXT_ELEMENT_ROW(setOutLineColor, &RichElementText::setOutLineColor,
                     "virtual void setOutLineColor(Color4B outlineColor);"),
    TEXT_ELEMENT_ROW(setShadow, &RichElementText::setShadow, "virtual void setShadow(bool shadow);"),
    TEXT_ELEMENT_ROW(setText, &RichElementText::setText, "virtual void setText(std::string text);"),
    TEXT_ELEMENT_ROW(setTextColor, &RichElementText::setTextColor, "virtual void setTextColor(Color4B textColor);"),
    TEXT_ELEMENT_ROW(setUnderLineColor, &RichElementText::setUnderLineColor,
                     "virtual void setUnderLineColor(Color4B underlineColor);"),
    TEXT_ELEMENT_ROW(setUnderLineSize, &RichElementText::setUnderLineSize,
                     "virtual void setUnderLineSize(int underlineSize);"),
};

// The long form takes four arguments and the short one just the file path, for create and init
// alike, so the argument count tells them apart. The scale is part of neither form and has its own
// setter. The wrapper names of create end in "_static" while those of init do not, in step with
// the true and false flags.
const Row kRichElementImageRows[] = {
    Row{"create",
        &pymirel_dispatcher<"pymirel_mirel2d_ui_RichElementImage_create_static",
                            RICH_FORM("pymirel_mirel2d_ui_RichElementImage_create_static",
                                      RichElementImage* (*)(int32_t, const Color3B&, uint8_t, const std::string&),
                                      &RichElementImage::create),
                            RICH_FORM("pymirel_mirel2d_ui_RichElementImage_create_static",
                                      RichElementImage* (*)(const std::string&), &RichElementImage::create)>,
        true,
        kDeclaredTwo<"static RichElementImage* create(int tag, const Color3B& color, GLubyte opacity, const "
                     "std::string& filePath);",
                     "static RichElementImage* create(const std::string& filePath);">},
    IMAGE_ELEMENT_ROW(getScale, &RichElementImage::getScale, "virtual float getScale() const;"),
    Row{"init",
        &pymirel_dispatcher<"pymirel_mirel2d_ui_RichElementImage_init",
                            RICH_FORM("pymirel_mirel2d_ui_RichElementImage_init",
                                      bool (RichElementImage::*)(int32_t, const Color3B&, uint8_t, const std::string&),
                                      &RichElementImage::init),
                            RICH_FORM("pymirel_mirel2d_ui_RichElementImage_init",
                                      bool (RichElementImage::*)(const std::string&), &RichElementImage::init)>,
        false,
        kDeclaredTwo<"bool init(int tag, const Color3B& color, GLubyte opacity, const std::string& filePath);",
                     "bool init(const std::string& filePath);">},
    IMAGE_ELEMENT_ROW(setScale, &RichElementImage::setScale, "virtual void setScale(float scale);"),
};

// Both names accept either tag, colour, opacity and node, or the node alone. The node is handed to
// the engine as a bare pointer; these rows add no ownership handling of their own. There is no
// accessor row for it, so a script that wants the node later must keep its own reference.
const Row kRichElementCustomNodeRows[] = {
    Row{"create",
        &pymirel_dispatcher<"pymirel_mirel2d_ui_RichElementCustomNode_create_static",
                            RICH_FORM("pymirel_mirel2d_ui_RichElementCustomNode_create_static",
                                      RichElementCustomNode* (*)(int32_t, const Color3B&, uint8_t, Node*),
                                      &RichElementCustomNode::create),
                            RICH_FORM("pymirel_mirel2d_ui_RichElementCustomNode_create_static",
                                      RichElementCustomNode* (*)(Node*), &RichElementCustomNode::create)>,
        true,
        kDeclaredTwo<"static RichElementCustomNode* create(int tag, const Color3B& color, GLubyte opacity, Node* "
                     "customNode);",
                     "static RichElementCustomNode* create(Node* customNode);">},
    Row{"init",
        &pymirel_dispatcher<"pymirel_mirel2d_ui_RichElementCustomNode_init",
                            RICH_FORM("pymirel_mirel2d_ui_RichElementCustomNode_init",
                                      bool (RichElementCustomNode::*)(int32_t, const Color3B&, uint8_t, Node*),
                                      &RichElementCustomNode::init),
                            RICH_FORM("pymirel_mirel2d_ui_RichElementCustomNode_init",
                                      bool (RichElementCustomNode::*)(Node*), &RichElementCustomNode::init)>,
        false,
        kDeclaredTwo<"bool init(int tag, const Color3B& color, GLubyte opacity, Node* customNode);",
                     "bool init(Node* customNode);">},
};

// The forms are named without RICH_FORM because the two functions above have different names and
// need no cast to choose between them. create() is served by BreakWithoutTag and create(5) by
// BreakWithTag. Neither init nor an accessor is listed in this table.
const Row kRichElementBrRows[] = {
    Row{"create",
        &pymirel_dispatcher<"pymirel_mirel2d_ui_RichElementBr_create_static",
                            &pymirel_overload<"pymirel_mirel2d_ui_RichElementBr_create_static", &BreakWithoutTag>,
                            &pymirel_overload<"pymirel_mirel2d_ui_RichElementBr_create_static", &BreakWithTag>>,
        true, kDeclaredTwo<"static RichElementBr* create();", "static RichElementBr* create(int tag);">},
};

using ElementTouch = std::function<void(RichElement*, mirel2d::Touch*, mirel2d::Event*)>;
// Spells the listener's type out as a std::function over the element, the touch and the event,
// which is the type the wrapper must build from the script's callable. The function object is
// taken by value and passed on; nothing is kept here once the call returns. Binding the member
// directly would leave the wrapper to work with the engine's own parameter type instead.
void AddElementTouchEventListener(RichText& text, ElementTouch callback) {
    text.addElementTouchEventListener(callback);
}

// The two initWithStr forms bind the same member; the second supplies opaque white, 255 in all
// four channels, when the colour is left out. create differs: its four-argument form is an engine
// overload of its own, so the colour there is the engine's choice. Both removeElement forms take
// one argument, so its kind decides: an element is matched by the first, an index such as 2 by the
// second. visitHelper_beforeCheckVisible still requires its renderer, matrix and flags, although
// the adapter ignores them.
const Row kRichTextRows[] = {
    RICH_TEXT_ROW(addElementTouchEventListener, &AddElementTouchEventListener,
                  "void addElementTouchEventListener(const ccRichTextTouchCallback& callback);"),
    RICH_TEXT_ROW(addNewLine, &RichText::addNewLine, "void addNewLine();"),
    RICH_TEXT_ROW(clear, &RichText::clear, "void clear();"),
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_ui_RichText_create_static",
            RICH_FORM("pymirel_mirel2d_ui_RichText_create_static",
                      RichText* (*)(std::string, const std::string&, float, const Size&), &RichText::create),
            RICH_FORM("pymirel_mirel2d_ui_RichText_create_static", RichText* (*)(), &RichText::create),
            RICH_FORM("pymirel_mirel2d_ui_RichText_create_static",
                      RichText* (*)(std::string, const std::string&, float, const Size&, const Color4B&),
                      &RichText::create)>,
        true,
        kDeclaredForms<"static RichText* create(std::string str, const std::string& fontName, float fontSize, const "
                       "Size& size);",
                       "static RichText* create();",
                       "static RichText* create(std::string str, const std::string& fontName, float fontSize, const "
                       "Size& size, const Color4B& color);">},
    RICH_TEXT_ROW(formatText, &RichText::formatText, "void formatText();"),
    RICH_TEXT_ROW(getElement, &RichText::getElement, "RichElement* getElement(int index) const;"),
    RICH_TEXT_ROW(getElementCount, &RichText::getElementCount, "int getElementCount() const;"),
    RICH_TEXT_ROW(getLineHeights, &RichText::getLineHeights, "const std::vector<float>& getLineHeights() const;"),
    RICH_TEXT_ROW(getLineWidths, &RichText::getLineWidths, "const std::vector<float>& getLineWidths() const;"),
    RICH_TEXT_ROW(getTouchPriority, &RichText::getTouchPriority, "virtual int getTouchPriority() const;"),
    RICH_TEXT_ROW(ignoreContentAdaptWithSize, &RichText::ignoreContentAdaptWithSize,
                  "virtual void ignoreContentAdaptWithSize(bool ignore) override;"),
    RICH_TEXT_ROW(insertElement, &RichText::insertElement, "void insertElement(RichElement* element, int index);"),
    Row{"initWithStr",
        &pymirel_dispatcher<"pymirel_mirel2d_ui_RichText_initWithStr",
                            &pymirel_overload<"pymirel_mirel2d_ui_RichText_initWithStr", &RichText::initWithStr>,
                            &pymirel_overload<"pymirel_mirel2d_ui_RichText_initWithStr", &RichText::initWithStr,
                                              [] { return Color4B(255, 255, 255, 255); }>>,
        false,
        kDeclaredTwo<"bool initWithStr(std::string str, const std::string& fontName, float fontSize, const Size& "
                     "size, const Color4B& color);",
                     "bool initWithStr(std::string str, const std::string& fontName, float fontSize, const Size& "
                     "size);">},
    RICH_TEXT_ROW(pushBackElement, &RichText::pushBackElement, "void pushBackElement(RichElement* element);"),
    Row{"removeElement",
        &pymirel_dispatcher<"pymirel_mirel2d_ui_RichText_removeElement",
                            RICH_FORM("pymirel_mirel2d_ui_RichText_removeElement", void (RichText::*)(RichElement*),
                                      &RichText::removeElement),
                            RICH_FORM("pymirel_mirel2d_ui_RichText_removeElement", void (RichText::*)(int32_t),
                                      &RichText::removeElement)>,
        false, kDeclaredTwo<"void removeElement(RichElement* element);", "void removeElement(int index);">},
    RICH_TEXT_ROW(setAnchorPoint, &RichText::setAnchorPoint, "virtual void setAnchorPoint(const Vec2& pt) override;"),
    RICH_TEXT_ROW(setHorizontalAlign, &RichText::setHorizontalAlign, "void setHorizontalAlign(int alignWay);"),
    RICH_TEXT_ROW(setTouchPriority, &RichText::setTouchPriority, "virtual void setTouchPriority(int priority);"),
    RICH_TEXT_ROW(setVerticalAlign, &RichText::setVerticalAlign, "void setVerticalAlign(int alignWay);"),
    RICH_TEXT_ROW(setVerticalSpace, &RichText::setVerticalSpace, "void setVerticalSpace(float space);"),
    RICH_TEXT_ROW(visitHelper_beforeCheckVisible, &BeforeCheckVisible,
                  "void visitHelper_beforeCheckVisible(IRenderer* renderer, const Mat4& parentTransform, uint32_t "
                  "parentFlags);"),
};

#undef ELEMENT_ROW
#undef TEXT_ELEMENT_ROW
#undef IMAGE_ELEMENT_ROW
#undef RICH_TEXT_ROW
#undef RICH_FORM

// One entry for each element kind and one for the widget. The strings are the names under which
// the rows are matched to types, so they must be spelled exactly like the types; a new element
// kind needs its own row array and an entry here.
const CcTypeMethods kRichTexts[] = {
    {"RichElement", kRichElementRows, nullptr},
    {"RichElementText", kRichElementTextRows, nullptr},
    {"RichElementImage", kRichElementImageRows, nullptr},
    {"RichElementCustomNode", kRichElementCustomNodeRows, nullptr},
    {"RichElementBr", kRichElementBrRows, nullptr},
    {"RichText", kRichTextRows, nullptr},
};

}  // namespace

// The way out of the unnamed namespace for the tables above. The result is a non-owning view of an
// array with static storage, so it remains usable for as long as the module's code is loaded.
std::span<const CcTypeMethods> RichTextMethods() { return kRichTexts; }

}  // namespace zubo::pymirel
