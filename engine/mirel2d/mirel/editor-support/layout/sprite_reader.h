#pragma once

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader_protocol.h"

namespace mirelstudio {

// The "Sprite" kind: an image from a file or a sheet's frame, with its blend factors; a missing
// image leaves a "%s missed" label on the sprite (none for names holding "Default").
class SpriteReader : public mirel2d::Ref, public NodeReaderProtocol {
public:
    static SpriteReader* getInstance();
    static mirel2d::Ref* createInstance();

    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) override;
    void setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) override;
    mirel2d::Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

}  // namespace mirelstudio
