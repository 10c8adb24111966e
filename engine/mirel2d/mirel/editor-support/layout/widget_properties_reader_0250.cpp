/*
 * Builds widget trees from the JSON of the older layout files. buildWidgetFromJson guards the
 * nesting depth, buildWidgetAtLevel makes one widget and recurses into its children, and
 * widgetOfClass maps the class name to a widget and its property setter. Each setter works in the
 * same order: the common properties first, then those of its class, and the color, anchor and flip
 * properties last. The small helpers at the top read single options with their defaults, and
 * OldTextures turns texture options into names using the folder that buildLayout stored in
 * m_strFilePath, so that must be set before any widget is built.
 */
#include <string>

#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_properties_reader.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/ui/button.h"
#include "engine/mirel2d/mirel/ui/check_box.h"
#include "engine/mirel2d/mirel/ui/image_view.h"
#include "engine/mirel2d/mirel/ui/layout.h"
#include "engine/mirel2d/mirel/ui/list_view.h"
#include "engine/mirel2d/mirel/ui/loading_bar.h"
#include "engine/mirel2d/mirel/ui/scroll_view.h"
#include "engine/mirel2d/mirel/ui/slider.h"
#include "engine/mirel2d/mirel/ui/text.h"
#include "engine/mirel2d/mirel/ui/text_atlas.h"
#include "engine/mirel2d/mirel/ui/text_bmfont.h"
#include "engine/mirel2d/mirel/ui/text_field.h"

namespace mirelstudio {
namespace {

using mirel2d::Color3B;
using mirel2d::Rect;
using mirel2d::Size;
using mirel2d::Vec2;
using mirel2d::ui::Widget;
using ResType = Widget::TextureResType;
using Value = rapidjson::Value;

const JsonValueHelper* oldJson() { return JsonValueHelper::getInstance(); }

bool hasKey(const Value& options, const char* key) { return oldJson()->checkObjectExist_json(options, key); }

// A null from the helper becomes an empty string, because constructing a std::string from a null
// pointer is undefined.
std::string textOf(const Value& options, const char* key, const char* def = "") {
    const char* value = oldJson()->getStringValue_json(options, key, def);
    return value != nullptr ? value : "";
}

int intOf(const Value& options, const char* key, int def = 0) { return oldJson()->getIntValue_json(options, key, def); }

float floatOf(const Value& options, const char* key, float def = 0.0f) {
    return oldJson()->getFloatValue_json(options, key, def);
}

bool boolOf(const Value& options, const char* key) { return oldJson()->getBooleanValue_json(options, key); }

// A missing channel counts as full, so options without any color keys give white (255, 255, 255).
// A present one is narrowed to eight bits.
uint8_t channelOf(const Value& options, const char* key) {
    return static_cast<uint8_t>(hasKey(options, key) ? intOf(options, key) : 255);
}

Rect capInsetsOf(const Value& options) {
    return Rect(floatOf(options, "capInsetsX"), floatOf(options, "capInsetsY"), floatOf(options, "capInsetsWidth"),
                floatOf(options, "capInsetsHeight"));
}

// A texture of the file's folder, or with merged textures a sprite frame named as given; an empty
// name stays empty, so its state loads nothing.
struct OldTextures {
    // Only references to the options and the folder are kept, so an instance must not outlive
    // either. The setters create it as a local for one widget.
    OldTextures(const Value& options, const std::string& directory)
        : options(options), directory(directory), merged(boolOf(options, "useMergedTexture")) {}

    std::string operator()(const char* key) const {
        // The folder is joined without a separator and must end in one: "ui/" and "ok.png" give
        // "ui/ok.png". With merged textures the same option gives just "ok.png", the name of a
        // sprite frame.
        const std::string name = textOf(options, key);
        return name.empty() || merged ? name : directory + name;
    }
    // The flag belongs to the whole widget, so its textures are either all frames of sheets or all
    // single files.
    ResType type() const { return merged ? ResType::PLIST : ResType::LOCAL; }

    const Value& options;
    const std::string& directory;
    bool merged;
};

}  // namespace

// Children come back through this method, so the depth grows by one per nested level and drops
// again before the return. Siblings therefore do not add up; only real nesting counts towards the
// bound.
Widget* WidgetPropertiesReader0250::buildWidgetFromJson(const Value& dictionary) {
    if (!enterLevel()) {
        return nullptr;
    }
    Widget* widget = buildWidgetAtLevel(dictionary);
    leaveLevel();
    return widget;
}

Widget* WidgetPropertiesReader0250::buildWidgetAtLevel(const Value& dictionary) {
    Widget* widget =
        widgetOfClass(textOf(dictionary, "classname"), oldJson()->getSubDictionary_json(dictionary, "options"));
    // An unknown class drops its whole subtree, as the children are not even looked at.
    if (widget == nullptr) {
        return nullptr;
    }
    const int children = oldJson()->getArrayCount_json(dictionary, "children");
    for (int i = 0; i < children; ++i) {
        // A child comes back null when its class is unknown or it lies too deep. It is skipped,
        // and its siblings are still added in file order.
        if (Widget* child = buildWidgetFromJson(oldJson()->getDictionaryFromArray_json(dictionary, "children", i))) {
            widget->addChild(child);
        }
    }
    return widget;
}

// Several old names share a widget: TextButton is a Button, TextArea a Text and DragPanel a
// ScrollView. The setters cast the widget without a check, so the class created in a branch must
// be the one its setter expects. The names are compared exactly, and no match leaves the result
// null.
Widget* WidgetPropertiesReader0250::widgetOfClass(const std::string& classname, const Value& options) {
    using namespace mirel2d::ui;
    Widget* widget = nullptr;
    if (classname == "Button" || classname == "TextButton") {
        widget = Button::create();
        setPropsForButtonFromJsonDictionary(widget, options);
    } else if (classname == "CheckBox") {
        widget = CheckBox::create();
        setPropsForCheckBoxFromJsonDictionary(widget, options);
    } else if (classname == "Label" || classname == "TextArea") {
        widget = Text::create();
        setPropsForLabelFromJsonDictionary(widget, options);
    } else if (classname == "LabelAtlas") {
        widget = TextAtlas::create();
        setPropsForLabelAtlasFromJsonDictionary(widget, options);
    } else if (classname == "LabelBMFont") {
        widget = TextBMFont::create();
        setPropsForLabelBMFontFromJsonDictionary(widget, options);
    } else if (classname == "LoadingBar") {
        widget = LoadingBar::create();
        setPropsForLoadingBarFromJsonDictionary(widget, options);
    } else if (classname == "Slider") {
        widget = Slider::create();
        setPropsForSliderFromJsonDictionary(widget, options);
    } else if (classname == "TextField") {
        widget = TextField::create();
        setPropsForTextFieldFromJsonDictionary(widget, options);
    } else if (classname == "ImageView") {
        widget = ImageView::create();
        setPropsForImageViewFromJsonDictionary(widget, options);
    } else if (classname == "Panel") {
        widget = Layout::create();
        setPropsForLayoutFromJsonDictionary(widget, options);
    } else if (classname == "ScrollView" || classname == "DragPanel") {
        widget = ScrollView::create();
        setPropsForScrollViewFromJsonDictionary(widget, options);
    }
    return widget;
}

// The common first part of every setter. Options tested with hasKey leave the widget's own value
// alone when they are missing; the others are written regardless, so a file without x and y puts
// the widget at (0, 0). Class setters run after this and may replace what it set, such as the
// content size.
void WidgetPropertiesReader0250::setPropsForWidgetFromJsonDictionary(Widget* widget, const Value& options) {
    if (hasKey(options, "ignoreSize")) {
        widget->ignoreContentAdaptWithSize(boolOf(options, "ignoreSize"));
    }
    widget->setContentSize(Size(floatOf(options, "width"), floatOf(options, "height")));
    widget->setTag(intOf(options, "tag"));
    widget->setActionTag(intOf(options, "actiontag"));
    widget->setTouchEnabled(boolOf(options, "touchAble"));
    // A widget without a name in the file is called "default", so that name need not be unique in
    // the tree.
    widget->setName(textOf(options, "name", "default"));
    widget->setPosition(Vec2(floatOf(options, "x"), floatOf(options, "y")));
    if (hasKey(options, "scaleX")) {
        widget->setScaleX(floatOf(options, "scaleX", widget->getScaleX()));
    }
    if (hasKey(options, "scaleY")) {
        widget->setScaleY(floatOf(options, "scaleY", widget->getScaleY()));
    }
    if (hasKey(options, "rotation")) {
        widget->setRotation(floatOf(options, "rotation", widget->getRotation()));
    }
    if (hasKey(options, "visible")) {
        widget->setVisible(boolOf(options, "visible"));
    }
    widget->setLocalZOrder(intOf(options, "ZOrder"));
}

// The closing part of every setter. Opacity is touched only when the file has it, while the color
// is always written, with white for missing channels.
void WidgetPropertiesReader0250::setColorPropsForWidgetFromJsonDictionary(Widget* widget, const Value& options) {
    if (hasKey(options, "opacity")) {
        widget->setOpacity(static_cast<uint8_t>(intOf(options, "opacity", widget->getOpacity())));
    }
    widget->setColor(Color3B(channelOf(options, "colorR"), channelOf(options, "colorG"), channelOf(options, "colorB")));
    const bool anchorX = hasKey(options, "anchorPointX");
    const bool anchorY = hasKey(options, "anchorPointY");
    // The file may give just one coordinate; the other keeps its current value. With anchorPointX
    // at 0 alone and a current anchor of (0.5, 0.5), the result is (0, 0.5).
    if (anchorX || anchorY) {
        const Vec2 current = widget->getAnchorPoint();
        widget->setAnchorPoint(Vec2(anchorX ? floatOf(options, "anchorPointX", current.x) : current.x,
                                    anchorY ? floatOf(options, "anchorPointY", current.y) : current.y));
    }
    widget->setFlippedX(boolOf(options, "flipX"));
    widget->setFlippedY(boolOf(options, "flipY"));
}

void WidgetPropertiesReader0250::setPropsForButtonFromJsonDictionary(Widget* widget, const Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    // The cast is unchecked and holds because widgetOfClass pairs this setter with
    // Button::create().
    auto* button = static_cast<mirel2d::ui::Button*>(widget);
    const bool scale9 = boolOf(options, "scale9Enable");
    button->setScale9Enabled(scale9);
    const OldTextures textures(options, m_strFilePath);
    if (scale9) {
        const Rect insets = capInsetsOf(options);
        // Both branches load the same three textures; the scale-9 one adds the insets and, if
        // given, its own size. A state without a name in the file gets an empty string.
        button->loadTextures(textures("normal"), textures("pressed"), textures("disabled"), textures.type());
        button->setCapInsets(insets);
        // Both keys are needed, and one alone is ignored. A button with width 100 and height 40
        // but a scale-9 size of 200 by 60 ends up 200 by 60, as this replaces the size from the
        // common part.
        if (hasKey(options, "scale9Width") && hasKey(options, "scale9Height")) {
            button->setContentSize(Size(floatOf(options, "scale9Width"), floatOf(options, "scale9Height")));
        }
    } else {
        button->loadTextures(textures("normal"), textures("pressed"), textures("disabled"), textures.type());
    }
    // The helper is asked directly because textOf would turn null into an empty string, and the
    // title is to stay untouched when the answer is null.
    if (oldJson()->getStringValue_json(options, "text") != nullptr) {
        button->setTitleText(textOf(options, "text"));
    }
    // The title color is always written, so a button without text color keys gets a white title.
    button->setTitleColor(
        Color3B(channelOf(options, "textColorR"), channelOf(options, "textColorG"), channelOf(options, "textColorB")));
    if (hasKey(options, "fontSize")) {
        button->setTitleFontSize(static_cast<float>(intOf(options, "fontSize")));
    }
    if (hasKey(options, "fontName")) {
        button->setTitleFontName(textOf(options, "fontName"));
    }
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForCheckBoxFromJsonDictionary(Widget* widget, const Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* box = static_cast<mirel2d::ui::CheckBox*>(widget);
    const OldTextures textures(options, m_strFilePath);
    // The five names go in the order box, selected box, cross, disabled box, disabled cross, and
    // share one texture type.
    box->loadTextures(textures("backGroundBox"), textures("backGroundBoxSelected"), textures("frontCross"),
                      textures("backGroundBoxDisabled"), textures("frontCrossDisabled"), textures.type());
    box->setSelected(boolOf(options, "selectedState"));
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForImageViewFromJsonDictionary(Widget* widget, const Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* image = static_cast<mirel2d::ui::ImageView*>(widget);
    const bool scale9 = hasKey(options, "scale9Enable") && boolOf(options, "scale9Enable");
    image->setScale9Enabled(scale9);
    const OldTextures textures(options, m_strFilePath);
    image->loadTexture(textures("fileName"), textures.type());
    // Insets and the separate scale-9 size apply only in this mode; otherwise the image keeps the
    // width and height read by the common part.
    if (scale9) {
        if (hasKey(options, "scale9Width") && hasKey(options, "scale9Height")) {
            image->setContentSize(Size(floatOf(options, "scale9Width"), floatOf(options, "scale9Height")));
        }
        image->setCapInsets(capInsetsOf(options));
    }
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForLabelFromJsonDictionary(Widget* widget, const Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* label = static_cast<mirel2d::ui::Text*>(widget);
    label->setTouchScaleChangeEnabled(boolOf(options, "touchScaleEnable"));
    label->setString(textOf(options, "text"));
    if (hasKey(options, "fontSize")) {
        label->setFontSize(intOf(options, "fontSize"));
    }
    if (hasKey(options, "fontName")) {
        label->setFontName(textOf(options, "fontName"));
    }
    // The text area needs both sides. With only one of them in the file, the label keeps the area
    // it was created with.
    if (hasKey(options, "areaWidth") && hasKey(options, "areaHeight")) {
        label->setTextAreaSize(Size(floatOf(options, "areaWidth"), floatOf(options, "areaHeight")));
    }
    if (hasKey(options, "hAlignment")) {
        // The stored number is used as the enum value itself, so renumbering TextHAlignment would
        // change what existing files mean. The same holds for the vertical alignment below.
        label->setTextHorizontalAlignment(static_cast<mirel2d::TextHAlignment>(intOf(options, "hAlignment")));
    }
    if (hasKey(options, "vAlignment")) {
        label->setTextVerticalAlignment(static_cast<mirel2d::TextVAlignment>(intOf(options, "vAlignment")));
    }
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForLabelAtlasFromJsonDictionary(Widget* widget, const Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* atlas = static_cast<mirel2d::ui::TextAtlas*>(widget);
    // The character map is all or nothing: if any of the five keys is missing, or the file name is
    // empty, setProperty is not called and the widget shows no text from the file.
    if (hasKey(options, "stringValue") && hasKey(options, "charMapFile") && hasKey(options, "itemWidth") &&
        hasKey(options, "itemHeight") && hasKey(options, "startCharMap") && !textOf(options, "charMapFile").empty()) {
        // The cell size is divided by the content scale factor and cut to whole units: at a factor
        // of 2, an itemWidth of 24 gives 12, and 25 gives 12 as well.
        const float scale = mirel2d::Director::getInstance()->getContentScaleFactor();
        atlas->setProperty(textOf(options, "stringValue"), m_strFilePath + textOf(options, "charMapFile"),
                           static_cast<int>(intOf(options, "itemWidth") / scale),
                           static_cast<int>(intOf(options, "itemHeight") / scale), textOf(options, "startCharMap"));
    }
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForLabelBMFontFromJsonDictionary(Widget* widget, const Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* label = static_cast<mirel2d::ui::TextBMFont*>(widget);
    // The font file is always taken from the layout's folder; useMergedTexture plays no part for
    // this class.
    label->setFntFile(m_strFilePath + textOf(options, "fileName"));
    label->setString(textOf(options, "text"));
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForLoadingBarFromJsonDictionary(Widget* widget, const Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* bar = static_cast<mirel2d::ui::LoadingBar*>(widget);
    const OldTextures textures(options, m_strFilePath);
    bar->loadTexture(textures("texture"), textures.type());
    // The number in the file is the Direction value itself, and 0 when the key is missing.
    bar->setDirection(static_cast<mirel2d::ui::LoadingBar::Direction>(intOf(options, "direction")));
    bar->setPercent(static_cast<float>(intOf(options, "percent")));
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForSliderFromJsonDictionary(Widget* widget, const Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* slider = static_cast<mirel2d::ui::Slider*>(widget);
    const bool scale9 = boolOf(options, "barTextureScale9Enable");
    slider->setScale9Enabled(scale9);
    const float length = floatOf(options, "length");
    const OldTextures textures(options, m_strFilePath);
    // The length matters only inside this block, so it takes both a bar texture and scale-9 mode
    // for it to have an effect.
    if (hasKey(options, "barFileName")) {
        slider->loadBarTexture(textures("barFileName"), textures.type());
        if (scale9) {
            // Only the width comes from the file. A length of 300 on a slider that reports a
            // height of 20 at this point gives 300 by 20.
            slider->setContentSize(Size(length, slider->getContentSize().height));
        }
    }
    slider->loadSlidBallTextures(textures("ballNormal"), textures("ballPressed"), textures("ballDisabled"),
                                 textures.type());
    // Read as a float, while the loading bar reads its percent as a whole number.
    slider->setPercent(floatOf(options, "percent"));
    slider->loadProgressBarTexture(textures("progressBarFileName"), textures.type());
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForTextFieldFromJsonDictionary(Widget* widget, const Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* field = static_cast<mirel2d::ui::TextField*>(widget);
    // Without this key the field keeps the placeholder it was created with, whereas the text below
    // is always set, to an empty string if need be.
    if (hasKey(options, "placeHolder")) {
        field->setPlaceHolder(textOf(options, "placeHolder"));
    }
    field->setString(textOf(options, "text"));
    if (hasKey(options, "fontSize")) {
        field->setFontSize(intOf(options, "fontSize"));
    }
    if (hasKey(options, "fontName")) {
        field->setFontName(textOf(options, "fontName"));
    }
    if (hasKey(options, "touchSizeWidth") && hasKey(options, "touchSizeHeight")) {
        field->setTouchSize(Size(floatOf(options, "touchSizeWidth"), floatOf(options, "touchSizeHeight")));
    }
    // The limit is always switched on or off, but its length is read only when it is on. The
    // password flag and its mask text below follow the same pattern.
    const bool maxLength = boolOf(options, "maxLengthEnable");
    field->setMaxLengthEnabled(maxLength);
    if (maxLength) {
        field->setMaxLength(intOf(options, "maxLength"));
    }
    const bool password = boolOf(options, "passwordEnable");
    field->setPasswordEnabled(password);
    if (password) {
        field->setPasswordStyleText(textOf(options, "passwordStyleText").c_str());
    }
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

// Reads the options of a plain panel, and also serves as the first step for scroll views, so a
// change here reaches both.
void WidgetPropertiesReader0250::setPropsForLayoutFromJsonDictionary(Widget* widget, const Value& options) {
    using namespace mirel2d::ui;
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* panel = static_cast<Layout*>(widget);
    // Scroll and list views keep their own clipping setting; clipAble from the file counts only
    // for other panels.
    if (dynamic_cast<ScrollView*>(widget) == nullptr && dynamic_cast<ListView*>(widget) == nullptr) {
        panel->setClippingEnabled(boolOf(options, "clipAble"));
    }
    const bool scale9 = boolOf(options, "backGroundScale9Enable");
    panel->setBackGroundImageScale9Enabled(scale9);
    // Unlike channelOf, a missing channel counts as 0 here, so a panel without background color
    // keys gets black rather than white.
    auto colour = [&](const char* r, const char* g, const char* b) {
        return Color3B(static_cast<uint8_t>(intOf(options, r)), static_cast<uint8_t>(intOf(options, g)),
                       static_cast<uint8_t>(intOf(options, b)));
    };
    const Color3B solid = colour("bgColorR", "bgColorG", "bgColorB");
    const Color3B start = colour("bgStartColorR", "bgStartColorG", "bgStartColorB");
    const Color3B end = colour("bgEndColorR", "bgEndColorG", "bgEndColorB");
    panel->setBackGroundColorVector(Vec2(floatOf(options, "vectorX"), floatOf(options, "vectorY")));
    const int opacity = intOf(options, "bgColorOpacity");
    panel->setBackGroundColorType(static_cast<Layout::BackGroundColorType>(intOf(options, "colorType")));
    // The gradient pair and the solid color are both handed over whatever colorType says, so the
    // panel holds values for either kind.
    panel->setBackGroundColor(start, end);
    panel->setBackGroundColor(solid);
    panel->setBackGroundColorOpacity(static_cast<uint8_t>(opacity));
    const OldTextures textures(options, m_strFilePath);
    panel->setBackGroundImage(textures("backGroundImage"), textures.type());
    // The insets are read only in scale-9 mode, from the same capInsets keys that buttons and
    // images use.
    if (scale9) {
        panel->setBackGroundImageCapInsets(capInsetsOf(options));
    }
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForScrollViewFromJsonDictionary(Widget* widget, const Value& options) {
    // This already runs the common part and the closing color part. The closing call at the end
    // repeats the latter with the same options, so it writes the same values again.
    setPropsForLayoutFromJsonDictionary(widget, options);
    auto* view = static_cast<mirel2d::ui::ScrollView*>(widget);
    view->setInnerContainerSize(Size(floatOf(options, "innerWidth"), floatOf(options, "innerHeight")));
    // The direction is read as a float and cut to a whole number before it becomes the enum value,
    // so 2.0 in the file selects the value 2.
    view->setDirection(
        static_cast<mirel2d::ui::ScrollView::Direction>(static_cast<int>(floatOf(options, "direction"))));
    view->setBounceEnabled(boolOf(options, "bounceEnable"));
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

}  // namespace mirelstudio
