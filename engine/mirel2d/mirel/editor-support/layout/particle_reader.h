#pragma once

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader_protocol.h"

namespace mirelstudio {

// The "Particle" kind: a particle system from its file, grouped with its node, with the entry's
// blend factors; a missing file gives a plain node with a "%s missed" label.
class ParticleReader : public mirel2d::Ref, public NodeReaderProtocol {
public:
    static ParticleReader* getInstance();
    static mirel2d::Ref* createInstance();

    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) override;
    void setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) override;
    // Null when the file is there but is no particle system.
    mirel2d::Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

}  // namespace mirelstudio
