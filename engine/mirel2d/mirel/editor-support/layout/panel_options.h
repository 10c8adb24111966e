#pragma once

#include <string>

#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_resources.h"
#include "engine/mirel2d/mirel/ui/layout.h"

namespace tinyxml2 {
class XMLElement;
}

namespace mirelstudio {

// What the editor's element of a layout, page view, scroll view or list view says; each reader
// writes the fields of its own table.
struct PanelXml {
    flatbuffers::Offset<csb::WidgetOptions> common;
    flatbuffers::Offset<csb::ResourceData> backGroundImage;
    bool clipEnabled = false;
    csb::Color bgColor = csb::Color(255, 0, 0, 0);
    csb::Color bgStartColor = csb::Color(255, 0, 0, 0);
    csb::Color bgEndColor = csb::Color(255, 0, 0, 0);
    int colorType = 0;
    uint8_t bgColorOpacity = 255;
    csb::FlatSize colorVector = csb::FlatSize(0.0f, -0.5f);
    csb::CapInsets capInsets = csb::CapInsets(0, 0, 0, 0);
    csb::FlatSize scale9Size = csb::FlatSize(0, 0);
    bool backGroundScale9Enabled = false;
    csb::FlatSize innerSize = csb::FlatSize(200, 300);
    int direction = 0;
    bool bounceEnabled = false;
    int itemMargin = 0;
    flatbuffers::Offset<flatbuffers::String> directionType;
    flatbuffers::Offset<flatbuffers::String> horizontalType;
    flatbuffers::Offset<flatbuffers::String> verticalType;
};
PanelXml readPanelXml(const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder);

inline mirel2d::Color3B rgbOf(const csb::Color* color) {
    return color != nullptr ? mirel2d::Color3B(color->r(), color->g(), color->b()) : mirel2d::Color3B(0, 0, 0);
}

// The background of any of the three option tables (they share these fields and slots), with the
// image at once or deferred (`labelled` off) or marked when missing (on), then the common colour
// and opacity.
template <typename Options>
void setBackGroundWithFlatBuffers(mirel2d::ui::Layout* layout, const Options& options, bool labelled) {
    layout->setClippingEnabled(options.clipEnabled());
    layout->setBackGroundImageScale9Enabled(options.backGroundScale9Enabled());
    const csb::FlatSize vector = options.colorVector() != nullptr ? *options.colorVector() : csb::FlatSize();
    layout->setBackGroundColorVector(mirel2d::Vec2(vector.width(), vector.height()));
    layout->setBackGroundColorType(static_cast<mirel2d::ui::Layout::BackGroundColorType>(options.colorType()));
    layout->setBackGroundColor(rgbOf(options.bgStartColor()), rgbOf(options.bgEndColor()));
    layout->setBackGroundColor(rgbOf(options.bgColor()));
    layout->setBackGroundColorOpacity(options.bgColorOpacity());
    const ResourceRef image(options.backGroundImageData());
    const auto load = [layout](const std::string& path, mirel2d::ui::Widget::TextureResType type) {
        layout->setBackGroundImage(path, type);
    };
    if (image.path.empty()) {
    } else if (labelled) {
        loadOrMarkMissing(layout, image, load);
    } else {
        loadOrDefer(image, load, [layout](const std::string& path, mirel2d::ui::Widget::TextureResType type) {
            layout->setBackGroundImage2(path, type);
        });
    }
    const CommonStructs values(options.widgetOptions());
    layout->setColor(mirel2d::Color3B(values.color.r(), values.color.g(), values.color.b()));
    layout->setOpacity(options.widgetOptions() != nullptr ? options.widgetOptions()->alpha() : 255);
}

// The common properties, then the size: the slicing size with background slicing, else the
// common size unless the layout ignores it.
template <typename Options>
void setPanelSizeWithFlatBuffers(WidgetReader& reader, mirel2d::ui::Layout* layout, const Options& options) {
    reader.WidgetReader::setPropsWithFlatBuffers(layout,
                                                 reinterpret_cast<const flatbuffers::Table*>(options.widgetOptions()));
    if (options.backGroundScale9Enabled()) {
        const csb::CapInsets caps = options.capInsets() != nullptr ? *options.capInsets() : csb::CapInsets();
        const csb::FlatSize size = options.scale9Size() != nullptr ? *options.scale9Size() : csb::FlatSize();
        layout->setBackGroundImageCapInsets(mirel2d::Rect(caps.x(), caps.y(), caps.width(), caps.height()));
        layout->setContentSize(mirel2d::Size(size.width(), size.height()));
    } else if (!layout->isIgnoreContentAdaptWithSize()) {
        const CommonStructs values(options.widgetOptions());
        layout->setContentSize(mirel2d::Size(values.size.width(), values.size.height()));
    }
}

}  // namespace mirelstudio
