#pragma once

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader_protocol.h"

namespace mirelstudio {

// The "ProjectNode" kind: a nested layout file. The loader builds the nested layout itself; this
// reader writes the entry's table and applies its common properties.
class ProjectNodeReader : public mirel2d::Ref, public NodeReaderProtocol {
public:
    static ProjectNodeReader* getInstance();

    // The nested file's name is the source's with its extension replaced by ".csb".
    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) override;
    void setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) override;
    // None: the loader makes the nested layout's node.
    mirel2d::Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

}  // namespace mirelstudio
