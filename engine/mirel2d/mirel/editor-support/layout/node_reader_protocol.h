#pragma once

#include <flatbuffers/flatbuffers.h>

namespace mirel2d {
class Node;
}

namespace mirelstudio {

// Every reader of a layout file's node kind: it creates the kind's node from the kind's options
// table and applies the table to a node. The options arrive verified for the reader's kind.
class NodeReaderProtocol {
public:
    virtual ~NodeReaderProtocol() = default;
    virtual void setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) = 0;
    virtual mirel2d::Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) = 0;
};

}  // namespace mirelstudio
