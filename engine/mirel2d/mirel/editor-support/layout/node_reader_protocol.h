#pragma once

#include <flatbuffers/flatbuffers.h>

namespace tinyxml2 {
class XMLElement;
}

namespace mirel2d {
class Node;
}

namespace mirelstudio {

// Every reader of a layout file's node kind: it writes the kind's options table from the editor's
// XML element, creates the kind's node from the table and applies the table to a node. The options
// arrive verified for the reader's kind.
class NodeReaderProtocol {
public:
    virtual ~NodeReaderProtocol() = default;
    virtual flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) = 0;
    virtual void setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) = 0;
    virtual mirel2d::Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) = 0;
};

}  // namespace mirelstudio
