#include "engine/mirel2d/mirel/editor-support/layout/single_node_reader.h"

#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/xml_values.h"

namespace mirelstudio {

SingleNodeReader* SingleNodeReader::getInstance() {
    static SingleNodeReader* instance = new SingleNodeReader();
    return instance;
}

mirel2d::Ref* SingleNodeReader::createInstance() { return getInstance(); }

flatbuffers::Offset<flatbuffers::Table> SingleNodeReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) {
    return xml::asTable(
        csb::CreateSingleNodeOptions(builder, NodeReader::writeCommonOptions(objectData, builder, false)));
}

void SingleNodeReader::setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) {
    const auto* single = reinterpret_cast<const csb::SingleNodeOptions*>(options);
    NodeReader::getInstance()->setPropsWithFlatBuffers(
        node, single != nullptr ? reinterpret_cast<const flatbuffers::Table*>(single->nodeOptions()) : nullptr);
}

mirel2d::Node* SingleNodeReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    return NodeReader::createPlainNode(*this, options);
}

}  // namespace mirelstudio
