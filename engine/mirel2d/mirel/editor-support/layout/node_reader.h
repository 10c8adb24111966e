#pragma once

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader_protocol.h"

namespace mirelstudio {

// The plain node kind, and the properties common to every node and widget of a layout file. One
// shared instance serves every lookup by name.
class NodeReader : public mirel2d::Ref, public NodeReaderProtocol {
public:
    static NodeReader* getInstance();
    static mirel2d::Ref* createInstance();

    // options: a WidgetOptions table; absent, every property takes its empty value (scale 1).
    void setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) override;
    mirel2d::Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;

    // A new plain node with the options applied by the given reader.
    static mirel2d::Node* createPlainNode(NodeReaderProtocol& reader, const flatbuffers::Table* options);
};

}  // namespace mirelstudio
