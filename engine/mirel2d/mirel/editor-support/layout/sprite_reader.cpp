/*
 * Stores an XML sprite description as a flatbuffer table and builds or fills a Sprite from one.
 * Loading goes from the image to the blend factors, then to the common node properties, and last
 * to opacity, colour and flips, which this reader applies itself. A single shared instance serves
 * all callers of getInstance and keeps no state between calls.
 */
#include "engine/mirel2d/mirel/editor-support/layout/sprite_reader.h"

#include <tinyxml2.h>

#include <string>

#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_resources.h"
#include "engine/mirel2d/mirel/editor-support/layout/xml_values.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"

namespace mirelstudio {

SpriteReader* SpriteReader::getInstance() {
    // Made on the first call and never deleted, so the pointer stays valid until the process ends.
    // The language makes this initialisation run once even when threads race for it.
    static SpriteReader* instance = new SpriteReader();
    return instance;
}

mirel2d::Ref* SpriteReader::createInstance() { return getInstance(); }

flatbuffers::Offset<flatbuffers::Table> SpriteReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) {
    const auto common = NodeReader::writeCommonOptions(objectData, builder, false);
    const xml::FileAndBlend read = xml::readFileAndBlend(objectData, false);
    const auto fileData = xml::writeResource(builder, read.file);
    // The blend is a FlatBuffers struct, copied inline into the table, so the address of a local
    // is enough. The file data is a separate object and had to be written first.
    return xml::asTable(csb::CreateSpriteOptions(builder, common, fileData, &read.blend));
}

void SpriteReader::setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* table) {
    auto* sprite = static_cast<mirel2d::Sprite*>(node);
    const auto* options = reinterpret_cast<const csb::SpriteOptions*>(table);
    if (options == nullptr) {
        NodeReader::getInstance()->setPropsWithFlatBuffers(sprite, nullptr);
        return;
    }
    loadOrMarkMissing(
        sprite, ResourceRef(options->fileNameData()),
        [sprite](const std::string& path, mirel2d::ui::Widget::TextureResType type) {
            // The resource type decides what the path means: for PLIST it is the name of a sprite
            // frame, otherwise a texture file.
            if (type == mirel2d::ui::Widget::TextureResType::PLIST) {
                sprite->setSpriteFrame(path);
            } else {
                sprite->setTexture(path);
            }
        },
        false);
    // A table without blend factors leaves the sprite with those it has after the image was set.
    if (const csb::BlendFunc* blend = options->blendFunc()) {
        sprite->setBlendFunc(blendOf(*blend));
    }
    const csb::WidgetOptions* common = options->nodeOptions();
    NodeReader::getInstance()->setPropsWithFlatBuffers(sprite, reinterpret_cast<const flatbuffers::Table*>(common));
    // Opacity and colour are set only when they differ from 255, so a plain white, opaque sprite
    // gets no extra calls. A colour of 255, 255, 254 is enough to trigger setColor with all three
    // channels.
    const uint8_t alpha = common != nullptr ? common->alpha() : 255;
    if (alpha != 255) {
        sprite->setOpacity(alpha);
    }
    const csb::Color color = CommonStructs(common).color;
    if (color.r() != 255 || color.g() != 255 || color.b() != 255) {
        sprite->setColor(mirel2d::Color3B(color.r(), color.g(), color.b()));
    }
    // Flips are only switched on here; a stored false leaves the sprite's current flip alone.
    if (common != nullptr && common->flipX()) {
        sprite->setFlippedX(true);
    }
    if (common != nullptr && common->flipY()) {
        sprite->setFlippedY(true);
    }
}

mirel2d::Node* SpriteReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    mirel2d::Sprite* sprite = mirel2d::Sprite::create();
    // A failed create gives null to the caller without reading the options.
    if (sprite != nullptr) {
        setPropsWithFlatBuffers(sprite, options);
    }
    return sprite;
}

}  // namespace mirelstudio
