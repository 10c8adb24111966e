/*
 * Moves the settings of a TextField, an editable line with placeholder, length limit and password
 * display, between the editor's XML, a flatbuffer table, a JSON dictionary and a binary tree. The
 * XML path gathers attributes over a set of defaults and writes the table that the flatbuffer path
 * reads. The flatbuffer and JSON paths apply a limit or a password character only when its switch
 * is on, while the binary path applies every value as it meets it. The flatbuffer path also
 * settles the font and the fixed size, both of which depend on the order of its calls.
 */
#include <tinyxml2.h>

#include <string>

#include "engine/mirel2d/mirel/editor-support/binary_tree_loader.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_readers.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_resources.h"
#include "engine/mirel2d/mirel/editor-support/layout/xml_values.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/ui/text_field.h"

namespace mirelstudio {
namespace {

using mirel2d::ui::TextField;

}  // namespace

flatbuffers::Offset<flatbuffers::Table> TextFieldReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) {
    using xml::isTrue;
    using xml::toInt;
    const auto common = NodeReader::writeCommonOptions(objectData, builder, true);
    // These values hold for attributes that are absent from the element. An element with no
    // attributes of its own is stored with size 20, the placeholder "Text Field", "*" as the
    // password text and a limit of 10 that is switched off.
    std::string fontName;
    int fontSize = 20;
    std::string text;
    std::string placeHolder = "Text Field";
    bool passwordEnabled = false;
    std::string passwordStyleText = "*";
    bool maxLengthEnabled = false;
    int maxLength = 10;
    bool isCustomSize = false;
    // Each attribute fills its own local, so their order in the element doesn't matter, and a name
    // not listed here is passed over. The numbers and flags go through the xml helpers, the texts
    // are copied as they are.
    for (const tinyxml2::XMLAttribute* a = objectData->FirstAttribute(); a != nullptr; a = a->Next()) {
        const std::string name = a->Name();
        const char* value = a->Value();
        if (name == "FontName") {
            fontName = value;
        } else if (name == "FontSize") {
            fontSize = toInt(value);
        } else if (name == "LabelText") {
            text = value;
        } else if (name == "PlaceHolderText") {
            placeHolder = value;
        } else if (name == "PasswordEnable") {
            passwordEnabled = isTrue(value);
        } else if (name == "PasswordStyleText") {
            passwordStyleText = value;
        } else if (name == "MaxLengthEnable") {
            maxLengthEnabled = isTrue(value);
        } else if (name == "MaxLengthText") {
            maxLength = toInt(value);
        } else if (name == "IsCustomSize") {
            isCustomSize = isTrue(value);
        }
    }
    // The font can be given twice, by the FontName attribute and by this child. Both are stored,
    // and the choice between them is made on loading.
    xml::Resource font;
    if (const tinyxml2::XMLElement* child = objectData->FirstChildElement("FontResource")) {
        font = xml::readFileResource(child);
    }
    // Must come before the table is created, since FlatBuffers objects can't be nested while being
    // built. The strings below meet the same rule by being arguments.
    const auto fontData = xml::writeResource(builder, font, false);
    // The editor's text area is never stored.
    return xml::asTable(csb::CreateTextFieldOptions(builder, common, fontData, builder.CreateString(fontName), fontSize,
                                                    builder.CreateString(text), builder.CreateString(placeHolder),
                                                    passwordEnabled, builder.CreateString(passwordStyleText),
                                                    maxLengthEnabled, maxLength, 0, 0, isCustomSize));
}

void TextFieldReader::setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* table) {
    auto* field = static_cast<TextField*>(node);
    const auto* options = reinterpret_cast<const csb::TextFieldOptions*>(table);
    if (options == nullptr) {
        WidgetReader::setPropsWithFlatBuffers(field, nullptr);
        return;
    }
    const ResourceRef fontResource(options->fontResource());
    field->setPlaceHolder(textOf(options->placeHolder()));
    field->setString(textOf(options->text()));
    field->setFontSize(options->fontSize());
    const std::string fontName = textOf(options->fontName());
    // First half of the font choice: the name wins, and the resource path fills in for an empty
    // name. The file test further down may replace this.
    field->setFontName(fontName.empty() ? fontResource.path : fontName);
    field->setMaxLengthEnabled(options->maxLengthEnabled());
    // The limit is stored even when it is off, so it is read only under its switch. With
    // maxLengthEnabled false and maxLength 10 the field keeps its own limit value.
    if (options->maxLengthEnabled()) {
        field->setMaxLength(options->maxLength());
    }
    field->setPasswordEnabled(options->passwordEnabled());
    if (options->passwordEnabled()) {
        field->setPasswordStyleText(textOf(options->passwordStyleText()).c_str());
    }
    // Second half of the font choice: an existing font file overrides the name. With the name
    // "Body" and the path "fonts/a.ttf" the field ends with "fonts/a.ttf" if the file exists; if
    // not, it keeps "Body" and gets an empty Label as a child. Without a resource path neither
    // happens.
    if (!fontResource.path.empty()) {
        if (mirel2d::FileUtils::getInstance()->isFileExist(fontResource.path)) {
            field->setFontName(fontResource.path);
        } else if (mirel2d::Label* empty = mirel2d::Label::create()) {
            field->addChild(empty);
        }
    }
    const csb::WidgetOptions* common = options->widgetOptions();
    WidgetReader::setPropsWithFlatBuffers(field, reinterpret_cast<const flatbuffers::Table*>(common));
    // This and the sizing below follow the common step on purpose: done earlier, the size mode and
    // content size could be overwritten by it.
    field->setUnifySizeEnabled(false);
    field->ignoreContentAdaptWithSize(false);
    if (!field->isIgnoreContentAdaptWithSize()) {
        // The cast yields null when the renderer is not a Label, and the line break setting is
        // then skipped. For a Label it lets a line break inside a run of text that has no spaces.
        if (auto* renderer = dynamic_cast<mirel2d::Label*>(field->getVirtualRenderer())) {
            renderer->setLineBreakWithoutSpace(true);
        }
        const CommonStructs values(common);
        // The size is taken from the common options, and only once the field reports that it no
        // longer ignores a given size.
        field->setContentSize(mirel2d::Size(values.size.width(), values.size.height()));
    }
}

mirel2d::Node* TextFieldReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    return createWidgetWithFlatBuffers<TextField>(*this, options);
}

void TextFieldReader::setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* field = static_cast<TextField*>(widget);
    JsonValueHelper* h = JsonValueHelper::getInstance();
    // Without the key the field keeps the placeholder it already has, whereas text, font size and
    // font name below always get a value, from the dictionary or from a default.
    if (h->checkObjectExist_json(options, "placeHolder")) {
        field->setPlaceHolder(h->getStringValue_json(options, "placeHolder", "input words here"));
    }
    field->setString(h->getStringValue_json(options, "text", "Text Tield"));
    field->setFontSize(h->getIntValue_json(options, "fontSize", 20));
    field->setFontName(
        guiFontPath(h->getStringValue_json(options, "fontName", mirel2d::Label::getDefaultFont().c_str())));
    // Both halves are needed: a dictionary with just touchSizeWidth leaves the touch size
    // unchanged.
    if (h->checkObjectExist_json(options, "touchSizeWidth") && h->checkObjectExist_json(options, "touchSizeHeight")) {
        field->setTouchSize(mirel2d::Size(h->getFloatValue_json(options, "touchSizeWidth"),
                                          h->getFloatValue_json(options, "touchSizeHeight")));
    }
    const bool maxLengthEnabled = h->getBooleanValue_json(options, "maxLengthEnable");
    field->setMaxLengthEnabled(maxLengthEnabled);
    // The limit is read only when the switch is on, and is 10 if the key is missing. The password
    // text below works in the same way, with "*".
    if (maxLengthEnabled) {
        field->setMaxLength(h->getIntValue_json(options, "maxLength", 10));
    }
    const bool passwordEnabled = h->getBooleanValue_json(options, "passwordEnable");
    field->setPasswordEnabled(passwordEnabled);
    if (passwordEnabled) {
        field->setPasswordStyleText(h->getStringValue_json(options, "passwordStyleText", "*"));
    }
    // Kept for the end, after the text and font have been set.
    setColorPropsFromJsonDictionary(widget, options);
}

void TextFieldReader::setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader,
                                         const BinaryTreeNode* node) {
    auto* field = static_cast<TextField*>(widget);
    beginSetBasicProperties(widget);
    for (const BinaryTreeNode& child : BinaryChildren(loader, node)) {
        if (setBasicPropertyFromBinary(widget, loader, &child)) {
            continue;
        }
        // Reached only by children that the common step didn't take, so a key that is also a basic
        // property would never get to the comparisons below.
        const std::string key = loader->getName(&child);
        const std::string value = loader->getValue(&child);
        if (key == "placeHolder") {
            field->setPlaceHolder(value);
        } else if (key == "text") {
            field->setString(value);
        } else if (key == "fontSize") {
            field->setFontSize(valueToInt(value));
        } else if (key == "fontName") {
            field->setFontName(guiFontPath(value));
        } else if (key == "touchSizeWidth") {
            // Width and height come as separate children, so each one keeps the other half as read
            // back from the field. From 0 x 0, a width of 200 gives 200 x 0 and a height of 40
            // then gives 200 x 40; the reverse order ends the same.
            field->setTouchSize(mirel2d::Size(valueToFloat(value), field->getTouchSize().height));
        } else if (key == "touchSizeHeight") {
            field->setTouchSize(mirel2d::Size(field->getTouchSize().width, valueToFloat(value)));
        } else if (key == "maxLengthEnable") {
            field->setMaxLengthEnabled(valueToBool(value));
        } else if (key == "maxLength") {
            // Applied without looking at maxLengthEnable, as that child may still be to come. The
            // password text is treated likewise.
            field->setMaxLength(valueToInt(value));
        } else if (key == "passwordEnable") {
            field->setPasswordEnabled(valueToBool(value));
        } else if (key == "passwordStyleText") {
            field->setPasswordStyleText(value.c_str());
        }
    }
    // Closes what beginSetBasicProperties opened, so it has to stay behind the loop that feeds the
    // basic properties.
    endSetBasicProperties(widget);
}

}  // namespace mirelstudio
