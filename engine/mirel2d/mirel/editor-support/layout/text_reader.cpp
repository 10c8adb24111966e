/*
 * Carries the settings of a Text label, with its font, area, alignment, outline and shadow, from
 * the editor's XML into a flatbuffer table and from a table, a JSON dictionary or a binary tree
 * into a live label. Alignments travel as plain integers: the XML path turns names into indexes,
 * and the loading paths cast the integers to the alignment enums. Outline and shadow exist only in
 * the XML and flatbuffer paths. The flatbuffer path is the one most bound to its order, since it
 * wraps the common widget step to keep the node's colour and applies the final size after it.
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
#include "engine/mirel2d/mirel/ui/text.h"

namespace mirelstudio {
namespace {

using mirel2d::ui::Text;

// Keeps the alpha channel, which a Color3B would drop; used for the outline, the shadow and the
// text itself.
mirel2d::Color4B textColor4(const csb::Color& c) { return mirel2d::Color4B(c.r(), c.g(), c.b(), c.a()); }

// The alignment an editor text names; another text leaves the start value.
int alignmentOf(const std::string& value, const char* const (&names)[3], int current) {
    // The index found is the result, so the order of the names defines the stored number. Against
    // the horizontal names "HT_Right" gives 2, while "Right" matches nothing and gives back
    // current. The comparison is exact, including case.
    for (int i = 0; i < 3; ++i) {
        if (value == names[i]) {
            return i;
        }
    }
    return current;
}

}  // namespace

flatbuffers::Offset<flatbuffers::Table> TextReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) {
    using xml::isTrue;
    using xml::toFloat;
    using xml::toInt;
    // The position of a name is what gets stored and later cast to TextHAlignment or
    // TextVAlignment, so these lists must stay in the order of those enums.
    static const char* const kHorizontal[3] = {"HT_Left", "HT_Center", "HT_Right"};
    static const char* const kVertical[3] = {"VT_Top", "VT_Center", "VT_Bottom"};
    const auto common = NodeReader::writeCommonOptions(objectData, builder, true);
    // Defaults for attributes that are absent. An area of 0 x 0 has a meaning of its own on
    // loading: no text area is set.
    std::string fontName;
    int fontSize = 20;
    std::string text = "Text Label";
    int areaWidth = 0;
    int areaHeight = 0;
    int hAlignment = 0;
    int vAlignment = 0;
    bool touchScaleEnable = false;
    bool isCustomSize = false;
    bool outlineEnabled = false;
    int outlineSize = 1;
    bool shadowEnabled = false;
    float shadowOffsetX = 2.0f;
    float shadowOffsetY = -2.0f;
    int shadowBlurRadius = 0;
    // One pass over the attributes, each filling its own local, so their order is free and unknown
    // names are ignored.
    for (const tinyxml2::XMLAttribute* a = objectData->FirstAttribute(); a != nullptr; a = a->Next()) {
        const std::string name = a->Name();
        const char* value = a->Value();
        if (name == "FontName") {
            fontName = value;
        } else if (name == "FontSize") {
            fontSize = toInt(value);
        } else if (name == "LabelText") {
            text = value;
        } else if (name == "AreaWidth") {
            areaWidth = toInt(value);
        } else if (name == "AreaHeight") {
            areaHeight = toInt(value);
        } else if (name == "HorizontalAlignmentType") {
            // The present value goes in as the fallback, so an unknown name leaves the alignment
            // at 0, the first entry of the list.
            hAlignment = alignmentOf(value, kHorizontal, hAlignment);
        } else if (name == "VerticalAlignmentType") {
            vAlignment = alignmentOf(value, kVertical, vAlignment);
        } else if (name == "TouchScaleChangeAble") {
            touchScaleEnable = isTrue(value);
        } else if (name == "IsCustomSize") {
            isCustomSize = isTrue(value);
        } else if (name == "OutlineEnabled") {
            outlineEnabled = isTrue(value);
        } else if (name == "OutlineSize") {
            outlineSize = toInt(value);
        } else if (name == "ShadowEnabled") {
            shadowEnabled = isTrue(value);
        } else if (name == "ShadowOffsetX") {
            shadowOffsetX = toFloat(value);
        } else if (name == "ShadowOffsetY") {
            shadowOffsetY = toFloat(value);
        } else if (name == "ShadowBlurRadius") {
            shadowBlurRadius = toInt(value);
        }
    }
    xml::Resource font;
    csb::Color outlineColor(255, 0, 0, 0);
    csb::Color shadowColor(255, 0, 0, 0);
    // The font and the two colours are child elements, and they are matched by name in one pass.
    // Should a name occur twice, the later font replaces the earlier one, and the later colour is
    // read with the earlier one as its start value.
    for (const tinyxml2::XMLElement* child = objectData->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const std::string name = child->Name();
        if (name == "FontResource") {
            font = xml::readFileResource(child);
        } else if (name == "OutlineColor") {
            outlineColor = xml::readColor(child, outlineColor, true);
        } else if (name == "ShadowColor") {
            shadowColor = xml::readColor(child, shadowColor, true);
        }
    }
    const auto fontData = xml::writeResource(builder, font, false);
    // The colours are structs, copied inline through their addresses, and are stored even when
    // outline or shadow is off. The font data and the strings are separate objects and are
    // complete before the table is opened.
    return xml::asTable(csb::CreateTextOptions(
        builder, common, fontData, builder.CreateString(fontName), fontSize, builder.CreateString(text), areaWidth,
        areaHeight, hAlignment, vAlignment, touchScaleEnable, isCustomSize, outlineEnabled, &outlineColor, outlineSize,
        shadowEnabled, &shadowColor, shadowOffsetX, shadowOffsetY, shadowBlurRadius));
}

void TextReader::setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* table) {
    auto* label = static_cast<Text*>(node);
    const auto* options = reinterpret_cast<const csb::TextOptions*>(table);
    // A null table still gets the common step, with null passed on, but none of the text settings.
    if (options == nullptr) {
        WidgetReader::setPropsWithFlatBuffers(label, nullptr);
        return;
    }
    label->setTouchScaleChangeEnabled(options->touchScaleEnable());
    const ResourceRef fontResource(options->fontResource());
    std::string fontName = textOf(options->fontName());
    // An empty name is replaced by the resource path, so the fallback chosen below is empty only
    // when the table has neither.
    if (fontName.empty()) {
        fontName = fontResource.path;
    }
    const mirel2d::Size area(static_cast<float>(options->areaWidth()), static_cast<float>(options->areaHeight()));
    // Only an area of zero in both directions counts as not given. An area of 200 x 0 differs from
    // 0 x 0 and is set.
    if (!area.equals(mirel2d::Size(0.0f, 0.0f))) {
        label->setTextAreaSize(area);
    }
    label->setTextHorizontalAlignment(static_cast<mirel2d::TextHAlignment>(options->hAlignment()));
    label->setTextVerticalAlignment(static_cast<mirel2d::TextVAlignment>(options->vAlignment()));
    // A missing font file falls back to the name, without a label.
    const std::string font =
        !fontResource.path.empty() && mirel2d::FileUtils::getInstance()->isFileExist(fontResource.path)
            ? fontResource.path
            : fontName;
    // Text, font and size go in together. With the name "Body" and the path "fonts/a.ttf" the font
    // is "fonts/a.ttf" when that file exists and "Body" when it doesn't.
    label->setTextFontNameAndSize(textOf(options->text()), font, options->fontSize());
    // A struct field that is absent from a table reads as null, so the flag alone isn't enough to
    // dereference the colour. The shadow below has the same pair of conditions.
    if (options->outlineEnabled() && options->outlineColor() != nullptr) {
        label->enableOutline(textColor4(*options->outlineColor()), options->outlineSize());
    }
    if (options->shadowEnabled() && options->shadowColor() != nullptr) {
        label->enableShadow(textColor4(*options->shadowColor()),
                            mirel2d::Size(options->shadowOffsetX(), options->shadowOffsetY()),
                            options->shadowBlurRadius());
    }
    // The common colour colours the text, not the node.
    const mirel2d::Color3B nodeColor = label->getColor();
    const csb::WidgetOptions* common = options->widgetOptions();
    // Sits between saving and restoring the node colour, because the common step may set that
    // colour from the same options.
    WidgetReader::setPropsWithFlatBuffers(label, reinterpret_cast<const flatbuffers::Table*>(common));
    // Puts the saved colour back before the text colour is set. Left out, the common colour could
    // tint the node as well as the text, and the two would be combined.
    label->setColor(nodeColor);
    // Uses all four channels of the common colour, so its alpha reaches the text colour too.
    label->setTextColor(textColor4(CommonStructs(common).color));
    label->setUnifySizeEnabled(false);
    // A custom size switches off the label's own sizing; without it the label follows its text,
    // and the block below is skipped if the label reports so.
    label->ignoreContentAdaptWithSize(!options->isCustomSize());
    if (!label->isIgnoreContentAdaptWithSize()) {
        const CommonStructs values(common);
        // Width and height come from the common options, not from the text area, which was handled
        // separately above.
        label->setContentSize(mirel2d::Size(values.size.width(), values.size.height()));
    }
}

mirel2d::Node* TextReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    return createWidgetWithFlatBuffers<Text>(*this, options);
}

void TextReader::setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* label = static_cast<Text*>(widget);
    JsonValueHelper* h = JsonValueHelper::getInstance();
    label->setTouchScaleChangeEnabled(h->getBooleanValue_json(options, "touchScaleEnable"));
    // Text, size and font name are set in every case, from the dictionary or from the defaults
    // "Text Label", 20 and the Label's default font.
    label->setString(h->getStringValue_json(options, "text", "Text Label"));
    label->setFontSize(h->getIntValue_json(options, "fontSize", 20));
    label->setFontName(
        guiFontPath(h->getStringValue_json(options, "fontName", mirel2d::Label::getDefaultFont().c_str())));
    // The area is set only when both sides are there; one alone is ignored, unlike in the binary
    // path, where each side is applied by itself.
    if (h->checkObjectExist_json(options, "areaWidth") && h->checkObjectExist_json(options, "areaHeight")) {
        label->setTextAreaSize(
            mirel2d::Size(h->getFloatValue_json(options, "areaWidth"), h->getFloatValue_json(options, "areaHeight")));
    }
    // No default is applied for the alignments: a missing key leaves the label's current one in
    // place.
    if (h->checkObjectExist_json(options, "hAlignment")) {
        label->setTextHorizontalAlignment(
            static_cast<mirel2d::TextHAlignment>(h->getIntValue_json(options, "hAlignment")));
    }
    if (h->checkObjectExist_json(options, "vAlignment")) {
        label->setTextVerticalAlignment(
            static_cast<mirel2d::TextVAlignment>(h->getIntValue_json(options, "vAlignment")));
    }
    // Follows all the text settings, so the colour is applied to the label with its final text and
    // font.
    setColorPropsFromJsonDictionary(widget, options);
}

void TextReader::setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader, const BinaryTreeNode* node) {
    auto* label = static_cast<Text*>(widget);
    beginSetBasicProperties(widget);
    for (const BinaryTreeNode& child : BinaryChildren(loader, node)) {
        if (setBasicPropertyFromBinary(widget, loader, &child)) {
            continue;
        }
        const std::string key = loader->getName(&child);
        // Read once for every child that the common step declined, before it is known whether the
        // key is one of those below. Other keys have no effect.
        const std::string value = loader->getValue(&child);
        if (key == "touchScaleEnable") {
            label->setTouchScaleChangeEnabled(valueToBool(value));
        } else if (key == "text") {
            label->setString(value);
        } else if (key == "fontSize") {
            label->setFontSize(valueToInt(value));
        } else if (key == "fontName") {
            // The name passes through guiFontPath, as in the JSON path, so both formats resolve a
            // font in the same way.
            label->setFontName(guiFontPath(value));
        } else if (key == "areaWidth") {
            // Each side of the area comes in its own child and keeps the other side as read back
            // from the label. Starting at 0 x 0, an areaHeight of 50 gives 0 x 50 and an areaWidth
            // of 120 then gives 120 x 50, whichever comes first.
            label->setTextAreaSize(mirel2d::Size(valueToFloat(value), label->getTextAreaSize().height));
        } else if (key == "areaHeight") {
            label->setTextAreaSize(mirel2d::Size(label->getTextAreaSize().width, valueToFloat(value)));
        } else if (key == "hAlignment") {
            // The number in the tree is used directly as the enum value, with the same numbering
            // that the XML path stores; the names are not known here.
            label->setTextHorizontalAlignment(static_cast<mirel2d::TextHAlignment>(valueToInt(value)));
        } else if (key == "vAlignment") {
            label->setTextVerticalAlignment(static_cast<mirel2d::TextVAlignment>(valueToInt(value)));
        }
    }
    // Ends the bracket opened by beginSetBasicProperties, once all children have been read.
    endSetBasicProperties(widget);
}

}  // namespace mirelstudio
