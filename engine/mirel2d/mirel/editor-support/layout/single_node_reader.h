#pragma once

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader_protocol.h"

namespace mirelstudio {

// The "SingleNode" kind: a plain node whose common properties sit one table deeper.
class SingleNodeReader : public mirel2d::Ref, public NodeReaderProtocol {
public:
    static SingleNodeReader* getInstance();
    static mirel2d::Ref* createInstance();

    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) override;
    void setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) override;
    mirel2d::Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

}  // namespace mirelstudio
