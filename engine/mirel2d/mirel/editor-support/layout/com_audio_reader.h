#pragma once

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader_protocol.h"

namespace mirel2d {
class Component;
}

namespace mirelstudio {

// The "SimpleAudio" kind: a plain node carrying one audio component. The loader makes the node and
// asks this reader for the component; the reader itself creates no node.
class ComAudioReader : public mirel2d::Ref, public NodeReaderProtocol {
public:
    static ComAudioReader* getInstance();

    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) override;
    void setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) override;
    mirel2d::Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;

    // A new audio component (the one the object factory makes under "ComAudio") with the entry's
    // file, loop flag and name; null when no audio component is registered. The entry's enabled
    // flag and volume are not applied.
    static mirel2d::Component* createComAudioWithFlatBuffers(const csb::ComAudioOptions* options);
};

}  // namespace mirelstudio
