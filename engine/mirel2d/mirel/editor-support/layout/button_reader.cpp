/*
 * Converts a button's editor XML into a ButtonOptions table and applies stored settings to a live
 * Button from three sources: that table, a JSON dictionary or a binary tree. The loaders share the
 * widget-level work with WidgetReader and add the three looks, the title and the scale-9 data
 * themselves. Their order differs: the JSON and binary loaders run the shared part first, while
 * the table loader runs it after the looks and the title and sets the size afterwards. The scale-9
 * flag decides where the size comes from, so it has to be known before sizes are handled.
 */
#include <tinyxml2.h>

#include <string>

#include "engine/mirel2d/mirel/editor-support/binary_tree_loader.h"
#include "engine/mirel2d/mirel/editor-support/layout/gui_reader.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_readers.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_resources.h"
#include "engine/mirel2d/mirel/editor-support/layout/xml_values.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/ui/button.h"

namespace mirelstudio {
namespace {

using mirel2d::ui::Button;
using TextureResType = mirel2d::ui::Widget::TextureResType;

// The stored colour is built with alpha first, while Color4B takes it last, so the channels are
// passed by name and not by position.
mirel2d::Color4B color4(const csb::Color& c) { return mirel2d::Color4B(c.r(), c.g(), c.b(), c.a()); }

// The texture of one look, at once or deferred.
void loadLook(Button* button, const csb::ResourceData* data, void (Button::*load)(const std::string&, TextureResType),
              void (Button::*deferred)(const std::string&, TextureResType)) {
    // Exactly one pair of calls is involved per look: both member pointers receive the same path
    // and type, so the caller must pass the immediate and the deferred setter of the same look.
    loadOrDefer(
        ResourceRef(data), [&](const std::string& path, TextureResType type) { (button->*load)(path, type); },
        [&](const std::string& path, TextureResType type) { (button->*deferred)(path, type); });
}

}  // namespace

// Attributes are read before child elements, because a Size element counts only when the scale-9
// flag is already known. What the XML leaves out keeps the default given here, for example a font
// size of 14 and a shadow offset of 2, -2.
flatbuffers::Offset<flatbuffers::Table> ButtonReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) {
    using xml::isTrue;
    using xml::toFloat;
    using xml::toInt;
    // FlatBuffers cannot build a table or string while another table is open. The shared options,
    // the resources and the strings are therefore all finished before CreateButtonOptions starts
    // the button's own table.
    const auto common = NodeReader::writeCommonOptions(objectData, builder, true);
    bool scale9Enabled = false;
    // A button whose XML has no DisplayState is stored as bright and enabled.
    bool displayState = true;
    int fontSize = 14;
    csb::Color textColor(255, 255, 255, 255);
    bool outlineEnabled = false;
    bool shadowEnabled = false;
    int outlineSize = 1;
    csb::Color outlineColor(255, 0, 0, 0);
    csb::Color shadowColor(255, 0, 0, 0);
    float shadowOffsetX = 2.0f;
    float shadowOffsetY = -2.0f;
    int shadowBlurRadius = 0;
    std::string buttonText;
    std::string fontName;
    float scale9Width = 0.0f;
    float scale9Height = 0.0f;
    xml::Resource normal;
    xml::Resource pressed;
    xml::Resource disabled;
    xml::Resource font;
    for (const tinyxml2::XMLAttribute* a = objectData->FirstAttribute(); a != nullptr; a = a->Next()) {
        const std::string name = a->Name();
        const char* value = a->Value();
        if (name == "Scale9Enable") {
            scale9Enabled = scale9Enabled || isTrue(value);
        } else if (name == "ButtonText") {
            buttonText = value;
        } else if (name == "FontSize") {
            fontSize = toInt(value);
        } else if (name == "FontName") {
            fontName = value;
        } else if (name == "DisplayState") {
            displayState = isTrue(value);
        } else if (name == "OutlineEnabled") {
            outlineEnabled = isTrue(value);
        } else if (name == "ShadowEnabled") {
            shadowEnabled = isTrue(value);
        } else if (name == "OutlineSize") {
            outlineSize = toInt(value);
        } else if (name == "ShadowBlurRadius") {
            shadowBlurRadius = toInt(value);
        } else if (name == "ShadowOffsetX") {
            shadowOffsetX = toFloat(value);
        } else if (name == "ShadowOffsetY") {
            shadowOffsetY = toFloat(value);
        }
    }
    for (const tinyxml2::XMLElement* child = objectData->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const std::string name = child->Name();
        // Without scale-9 the element matches no branch and scale9Size stays 0 by 0. The loader
        // does not read it then, but takes the size from the shared options.
        if (name == "Size" && scale9Enabled) {
            scale9Width = toFloat(xml::attribute(child, "X"));
            scale9Height = toFloat(xml::attribute(child, "Y"));
        } else if (name == "TextColor") {
            textColor = xml::readColor(child, textColor, false);
        } else if (name == "DisabledFileData") {
            disabled = xml::readResource(child);
        } else if (name == "PressedFileData") {
            pressed = xml::readResource(child);
        } else if (name == "NormalFileData") {
            normal = xml::readResource(child);
        } else if (name == "FontResource") {
            font = xml::readResource(child);
        } else if (name == "OutlineColor") {
            outlineColor = xml::readColor(child, outlineColor, true);
        } else if (name == "ShadowColor") {
            shadowColor = xml::readColor(child, shadowColor, true);
        }
    }
    const auto normalData = xml::writeResource(builder, normal);
    const auto pressedData = xml::writeResource(builder, pressed);
    const auto disabledData = xml::writeResource(builder, disabled);
    const auto fontData = xml::writeResource(builder, font, false);
    // Stored whether or not scale-9 is on; the loader uses the insets only when it is.
    const csb::CapInsets capInsets = xml::readCapInsets(objectData);
    const csb::FlatSize scale9Size(scale9Width, scale9Height);
    // Alpha goes first and is fixed at 255, so an alpha read from the XML is dropped: red 10,
    // green 20, blue 30 is stored as 255, 10, 20, 30.
    const csb::Color titleColor(255, textColor.r(), textColor.g(), textColor.b());
    // Strings, resources and shared options go in as offsets of objects already written. The
    // colours, insets and size are structs that FlatBuffers copies into the table itself, so
    // pointers to locals are enough.
    return xml::asTable(csb::CreateButtonOptions(
        builder, common, normalData, pressedData, disabledData, fontData, builder.CreateString(buttonText),
        builder.CreateString(fontName), fontSize, &titleColor, &capInsets, &scale9Size, scale9Enabled, displayState,
        outlineEnabled, &outlineColor, outlineSize, shadowEnabled, &shadowColor, shadowOffsetX, shadowOffsetY,
        shadowBlurRadius));
}

// The shared widget properties are applied late, after textures and title. Size and brightness
// follow them, so the values set at the end are the ones that stand.
void ButtonReader::setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* table) {
    auto* button = static_cast<Button*>(node);
    const auto* options = reinterpret_cast<const csb::ButtonOptions*>(table);
    // Without a table the shared reader is still called with null, and nothing specific to the
    // button is touched.
    if (options == nullptr) {
        WidgetReader::setPropsWithFlatBuffers(button, nullptr);
        return;
    }
    button->setScale9Enabled(options->scale9Enabled());
    loadLook(button, options->normalData(), &Button::loadTextureNormal, &Button::setTextureNormal);
    loadLook(button, options->pressedData(), &Button::loadTexturePressed, &Button::setTexturePressed);
    loadLook(button, options->disabledData(), &Button::loadTextureDisabled, &Button::setTextureDisabled);
    // A table without a text colour gives a black title, since all channels are 0. The zero alpha
    // has no effect because Color3B carries none.
    const csb::Color textColor = options->textColor() != nullptr ? *options->textColor() : csb::Color(0, 0, 0, 0);
    button->setTitleColor(mirel2d::Color3B(textColor.r(), textColor.g(), textColor.b()));
    const ResourceRef fontResource(options->fontResource());
    // The font name is the fallback. A font file replaces it only if it exists; otherwise its path
    // is reported through addMissedLabel and the button keeps the named font.
    std::string font = textOf(options->fontName());
    if (!fontResource.path.empty()) {
        if (mirel2d::FileUtils::getInstance()->isFileExist(fontResource.path)) {
            font = fontResource.path;
        } else {
            addMissedLabel(button, fontResource.path);
        }
    }
    button->setTitleTextFontNameAndSize(textOf(options->text()), font, static_cast<float>(options->fontSize()));
    button->setBright(options->displayState());
    button->setEnabled(options->displayState());
    mirel2d::Label* title = button->getTitleRenderer();
    // Outline and shadow each need a title label, their flag and a stored colour. If one of these
    // is missing, the effect is skipped and the title stays as it is.
    if (title != nullptr && options->outlineEnabled() && options->outlineColor() != nullptr) {
        title->enableOutline(color4(*options->outlineColor()), options->outlineSize());
    }
    if (title != nullptr && options->shadowEnabled() && options->shadowColor() != nullptr) {
        title->enableShadow(color4(*options->shadowColor()),
                            mirel2d::Size(options->shadowOffsetX(), options->shadowOffsetY()),
                            options->shadowBlurRadius());
    }
    const csb::WidgetOptions* common = options->widgetOptions();
    // The custom property belongs to the shared options, so a button without them gets an empty
    // string and does not keep an earlier one.
    button->setUserDataStr(common != nullptr ? textOf(common->customProperty()) : std::string());
    WidgetReader::setPropsWithFlatBuffers(button, reinterpret_cast<const flatbuffers::Table*>(common));
    // A scale-9 button gets its size from scale9Size, and both automatic size modes are switched
    // off before it is set. A missing struct counts as all zeros, for the insets as well as for
    // the size.
    if (options->scale9Enabled()) {
        const csb::CapInsets caps = options->capInsets() != nullptr ? *options->capInsets() : csb::CapInsets();
        const csb::FlatSize size = options->scale9Size() != nullptr ? *options->scale9Size() : csb::FlatSize();
        button->setUnifySizeEnabled(false);
        button->ignoreContentAdaptWithSize(false);
        button->setCapInsets(mirel2d::Rect(caps.x(), caps.y(), caps.width(), caps.height()));
        button->setContentSize(mirel2d::Size(size.width(), size.height()));
    } else {
        // A plain button is sized from the shared options; its scale9Size holds 0 by 0 when it was
        // written from XML.
        const CommonStructs values(common);
        button->setContentSize(mirel2d::Size(values.size.width(), values.size.height()));
    }
    // Repeats the call made above, so that the stored state has the last word after the shared
    // properties and the size.
    button->setBright(options->displayState());
}

mirel2d::Node* ButtonReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    return createWidgetWithFlatBuffers<Button>(*this, options);
}

// The shared properties come first, so the size and the title settings below override what they
// set. The colour properties are applied once the title is complete.
void ButtonReader::setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* button = static_cast<Button*>(widget);
    JsonValueHelper* h = JsonValueHelper::getInstance();
    const bool scale9 = h->getBooleanValue_json(options, "scale9Enable");
    button->setScale9Enabled(scale9);
    // The resource type is used twice, to resolve the path and to tell the button how to load it,
    // so both always agree. A look missing from the JSON still runs through the same steps with
    // whatever the helper gives for absent values.
    const auto look = [&](const char* key, void (Button::*load)(const std::string&, TextureResType)) {
        const rapidjson::Value& data = h->getSubDictionary_json(options, key);
        const int type = h->getIntValue_json(data, "resourceType");
        (button->*load)(getResourcePath(data, "path", type), static_cast<TextureResType>(type));
    };
    look("normalData", &Button::loadTextureNormal);
    look("pressedData", &Button::loadTexturePressed);
    look("disabledData", &Button::loadTextureDisabled);
    if (scale9) {
        button->setCapInsets(capInsetsFromJson(options, 0.0f));
        // Both values are needed. With only one of them the size is left as the shared step made
        // it.
        if (h->checkObjectExist_json(options, "scale9Width") && h->checkObjectExist_json(options, "scale9Height")) {
            button->setContentSize(mirel2d::Size(h->getFloatValue_json(options, "scale9Width"),
                                                 h->getFloatValue_json(options, "scale9Height")));
        }
    }
    // A missing text leaves the title untouched, whereas colour, font size and font name below
    // fall back to defaults and are always set.
    if (const char* title = h->getStringValue_json(options, "text")) {
        button->setTitleText(title);
    }
    // Channels default one by one to 255, so JSON without a text colour gives a white title, where
    // the table loader gives a black one.
    button->setTitleColor(mirel2d::Color3B(static_cast<uint8_t>(h->getIntValue_json(options, "textColorR", 255)),
                                           static_cast<uint8_t>(h->getIntValue_json(options, "textColorG", 255)),
                                           static_cast<uint8_t>(h->getIntValue_json(options, "textColorB", 255))));
    button->setTitleFontSize(static_cast<float>(h->getIntValue_json(options, "fontSize", 14)));
    const char* fontName = h->getStringValue_json(options, "fontName", mirel2d::Label::getDefaultFont().c_str());
    button->setTitleFontName(GUIReader::getFontAlias(fontName));
    setColorPropsFromJsonDictionary(widget, options);
}

// Properties arrive as single children in file order. What needs several of them, such as insets,
// scale-9 size and title colour, is gathered in locals and applied after the loop, so the order of
// the keys does not matter.
void ButtonReader::setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader,
                                      const BinaryTreeNode* node) {
    WidgetReader::setPropsFromBinary(widget, loader, node);
    auto* button = static_cast<Button*>(widget);
    beginSetBasicProperties(widget);
    // Filled by collectCapInset during the loop. The branch that calls it has an empty body
    // because the call itself stores the value; its result only ends the chain for that key.
    mirel2d::Rect caps;
    float scale9Width = 0.0f;
    float scale9Height = 0.0f;
    // Starts white and is replaced channel by channel: a tree that holds just textColorR with 0
    // gives 0, 255, 255.
    mirel2d::Color3B titleColor(255, 255, 255);
    for (const BinaryTreeNode& child : BinaryChildren(loader, node)) {
        // The shared properties get the first look at each child, so a key accepted there never
        // reaches the button's own chain.
        if (setBasicPropertyFromBinary(widget, loader, &child)) {
            continue;
        }
        const std::string key = loader->getName(&child);
        const std::string value = loader->getValue(&child);
        int type = 0;
        if (key == "scale9Enable") {
            button->setScale9Enabled(valueToBool(value));
        } else if (key == "normalData") {
            // The path is fetched in a statement of its own because that call also fills type.
            // Nested in the load call, type could be read before it was written, as C++ does not
            // fix the order of arguments.
            const std::string path = getResourcePathOfNode(loader, &child, &type);
            button->loadTextureNormal(path, static_cast<TextureResType>(type));
        } else if (key == "pressedData") {
            const std::string path = getResourcePathOfNode(loader, &child, &type);
            button->loadTexturePressed(path, static_cast<TextureResType>(type));
        } else if (key == "disabledData") {
            const std::string path = getResourcePathOfNode(loader, &child, &type);
            button->loadTextureDisabled(path, static_cast<TextureResType>(type));
        } else if (key == "text") {
            button->setTitleText(value);
        } else if (key == "fontSize") {
            button->setTitleFontSize(valueToFloat(value));
        } else if (key == "fontName") {
            button->setTitleFontName(value);
        } else if (collectCapInset(key, value, caps)) {
        } else if (key == "scale9Width") {
            scale9Width = valueToFloat(value);
        } else if (key == "scale9Height") {
            scale9Height = valueToFloat(value);
        } else if (key == "textColorR") {
            titleColor.r = static_cast<uint8_t>(valueToInt(value));
        } else if (key == "textColorG") {
            titleColor.g = static_cast<uint8_t>(valueToInt(value));
        } else if (key == "textColorB") {
            titleColor.b = static_cast<uint8_t>(valueToInt(value));
        }
    }
    // Closes the bracket opened by beginSetBasicProperties, and does so before the scale-9 size is
    // set, which is thus applied last.
    endSetBasicProperties(widget);
    // Asks the button rather than a local, since the flag was applied as soon as its key turned
    // up. Insets and size gathered for a plain button are dropped.
    if (button->isScale9Enabled()) {
        button->setCapInsets(caps);
        button->setContentSize(mirel2d::Size(scale9Width, scale9Height));
    }
    button->setTitleColor(titleColor);
}

}  // namespace mirelstudio
