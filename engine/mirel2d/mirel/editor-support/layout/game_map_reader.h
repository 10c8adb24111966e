#pragma once

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader_protocol.h"

namespace mirelstudio {

// The "GameMap" kind: a tile map from its TMX file. A visible layer without one usable tile id
// gives a plain node labelled with the layer's name instead; a missing file gives a plain node
// with a "%s missed" label.
class GameMapReader : public mirel2d::Ref, public NodeReaderProtocol {
public:
    static GameMapReader* getInstance();
    static mirel2d::Ref* createInstance();

    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) override;
    void setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) override;
    // Null when the file is there but is no tile map.
    mirel2d::Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

}  // namespace mirelstudio
