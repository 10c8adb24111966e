/*
 * Loads and stores the settings of a TextBMFont, a label drawn with a bitmap font file. The XML
 * path writes the font resource and the text into a flatbuffer table, and the loading paths apply
 * them from that table, a JSON dictionary or a binary tree. They differ in how much they check the
 * font: the flatbuffer path tests the file before using it, the JSON path looks at the resource
 * type alone, and the binary path passes the path on as it is.
 */
#include <tinyxml2.h>

#include <string>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/editor-support/binary_tree_loader.h"
#include "engine/mirel2d/mirel/editor-support/layout/gui_reader.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_readers.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_resources.h"
#include "engine/mirel2d/mirel/editor-support/layout/xml_values.h"
#include "engine/mirel2d/mirel/fonts/bm_font_configuration.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/ui/text_bmfont.h"

namespace mirelstudio {
namespace {

using mirel2d::ui::TextBMFont;

// A file the font module can build a bitmap-font configuration from.
bool isBitmapFont(const std::string& path) {
    // The existence test comes first, and && stops there, so no configuration is built for a path
    // with no file behind it. A file that exists but can't be parsed is refused by the second
    // test.
    return mirel2d::FileUtils::getInstance()->isFileExist(path) &&
           mirel2d::BMFontConfiguration::create(path) != nullptr;
}

}  // namespace

flatbuffers::Offset<flatbuffers::Table> TextBMFontReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) {
    const auto common = NodeReader::writeCommonOptions(objectData, builder, true);
    const char* label = objectData->Attribute("LabelText");
    // The default applies only when the attribute is absent; LabelText="" gives an empty label.
    const std::string text = label != nullptr ? label : "Fnt Text Label";
    xml::Resource file;
    if (const tinyxml2::XMLElement* child = objectData->FirstChildElement("LabelBMFontFile_CNB")) {
        file = xml::readFileResource(child);
    }
    // Written even when the font child was absent, in which case the resource is still in its
    // default state.
    const auto fileData = xml::writeResource(builder, file, false);
    return xml::asTable(csb::CreateTextBMFontOptions(builder, common, fileData, builder.CreateString(text)));
}

void TextBMFontReader::setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* table) {
    auto* label = static_cast<TextBMFont*>(node);
    const auto* options = reinterpret_cast<const csb::TextBMFontOptions*>(table);
    if (options == nullptr) {
        WidgetReader::setPropsWithFlatBuffers(label, nullptr);
        return;
    }
    const ResourceRef file(options->fileNameData());
    // The font is set only for a type 0 file that passes the test. Any other type, a missing file
    // or an unreadable one all end in the other branch, where an empty Label is added as a child
    // and the font is left alone.
    if (file.type == 0 && isBitmapFont(file.path)) {
        label->setFntFile(file.path);
    } else if (mirel2d::Label* empty = mirel2d::Label::create()) {
        label->addChild(empty);
    }
    // Set whether or not the font was accepted, so the text is kept even when the font is missing.
    label->setString(textOf(options->text()));
    WidgetReader::setPropsWithFlatBuffers(label, reinterpret_cast<const flatbuffers::Table*>(options->widgetOptions()));
    // Placed after the common step so that it has the last word on how the label is sized.
    label->ignoreContentAdaptWithSize(true);
}

mirel2d::Node* TextBMFontReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    return createWidgetWithFlatBuffers<TextBMFont>(*this, options);
}

void TextBMFontReader::setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* label = static_cast<TextBMFont*>(widget);
    JsonValueHelper* h = JsonValueHelper::getInstance();
    const rapidjson::Value& file = h->getSubDictionary_json(options, "fileNameData");
    const int type = h->getIntValue_json(file, "resourceType");
    if (type == 0) {
        // The GUI reader's file path is put in front of the stored path. Neither the file's
        // existence nor its content is tested here, unlike in the flatbuffer path.
        label->setFntFile(GUIReader::getInstance()->getFilePath() + h->getStringValue_json(file, "path", ""));
    } else if (type == 1) {
        mirel2d::logWithLevel(20, "Wrong res type of LabelAtlas!");
    }
    // Follows the font and runs for every resource type; a dictionary without "text" shows "Text
    // Label".
    label->setString(h->getStringValue_json(options, "text", "Text Label"));
    setColorPropsFromJsonDictionary(widget, options);
}

void TextBMFontReader::setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader,
                                          const BinaryTreeNode* node) {
    auto* label = static_cast<TextBMFont*>(widget);
    beginSetBasicProperties(widget);
    // Font and text are applied as soon as their child is met, so the stored order of the children
    // is the order of the calls. A key that is absent leaves the label as it was.
    for (const BinaryTreeNode& child : BinaryChildren(loader, node)) {
        if (setBasicPropertyFromBinary(widget, loader, &child)) {
            continue;
        }
        const std::string key = loader->getName(&child);
        if (key == "fileNameData") {
            // The null says that the resource type isn't wanted: the path is used whatever its
            // type.
            label->setFntFile(getResourcePathOfNode(loader, &child, nullptr));
        } else if (key == "text") {
            label->setString(loader->getValue(&child));
        }
    }
    endSetBasicProperties(widget);
}

}  // namespace mirelstudio
