#include "engine/mirel2d/mirel/editor-support/layout/layout_readers.h"

#include <string>
#include <utility>

#include "engine/mirel2d/mirel/base/object_factory.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/single_node_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/sprite_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_readers.h"

namespace mirelstudio {

void registerLayoutReaders() {
    const std::pair<const char*, mirel2d::ObjectFactory::Instance> readers[] = {
        {"NodeReader", &NodeReader::createInstance},
        {"SingleNodeReader", &SingleNodeReader::createInstance},
        {"SpriteReader", &SpriteReader::createInstance},
        {"ButtonReader", &ButtonReader::createInstance},
        {"CheckBoxReader", &CheckBoxReader::createInstance},
        {"ImageViewReader", &ImageViewReader::createInstance},
        {"TextBMFontReader", &TextBMFontReader::createInstance},
        {"TextReader", &TextReader::createInstance},
        {"TextFieldReader", &TextFieldReader::createInstance},
        {"TextAtlasReader", &TextAtlasReader::createInstance},
        {"LoadingBarReader", &LoadingBarReader::createInstance},
        {"SliderReader", &SliderReader::createInstance},
        {"LayoutReader", &LayoutReader::createInstance},
        {"ScrollViewReader", &ScrollViewReader::createInstance},
        {"PageViewReader", &PageViewReader::createInstance},
        {"ListViewReader", &ListViewReader::createInstance},
    };
    for (const auto& [name, create] : readers) {
        mirel2d::ObjectFactory::TInfo record(name, create);
    }
}

std::string toGUIClassName(const std::string& name) {
    if (name == "Panel") {
        return "Layout";
    }
    if (name == "TextArea" || name == "Label") {
        return "Text";
    }
    if (name == "TextButton") {
        return "Button";
    }
    if (name == "LabelAtlas") {
        return "TextAtlas";
    }
    return name == "LabelBMFont" ? "TextBMFont" : name;
}

}  // namespace mirelstudio
