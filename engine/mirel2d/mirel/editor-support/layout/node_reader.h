#pragma once

#include <string>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader_protocol.h"

namespace mirelstudio {

// A table's string, "" when absent.
inline std::string textOf(const flatbuffers::String* value) { return value != nullptr ? value->str() : std::string(); }

// The six structs of a WidgetOptions table; an absent table or struct reads as its empty value
// (zeros, scale 1).
struct CommonStructs {
    explicit CommonStructs(const csb::WidgetOptions* options);

    csb::Position position;
    csb::Scale scale;
    csb::RotationSkew skew;
    csb::AnchorPoint anchor;
    csb::Color color;
    csb::FlatSize size;
};

// The plain node kind, and the properties common to every node and widget of a layout file. One
// shared instance serves every lookup by name.
class NodeReader : public mirel2d::Ref, public NodeReaderProtocol {
public:
    static NodeReader* getInstance();
    static mirel2d::Ref* createInstance();

    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) override;
    // options: a WidgetOptions table; absent, every property takes its empty value (scale 1).
    void setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) override;
    mirel2d::Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;

    // The common options of an element; widgets also carry their callback's type and name.
    static flatbuffers::Offset<csb::WidgetOptions> writeCommonOptions(const tinyxml2::XMLElement* objectData,
                                                                      flatbuffers::FlatBufferBuilder& builder,
                                                                      bool withCallbacks);
    // Binds the node's layout component and sets it from the table.
    static void setLayoutComponentProps(mirel2d::Node* node, const csb::LayoutComponentTable& table);
    // A new plain node with the options applied by the given reader.
    static mirel2d::Node* createPlainNode(NodeReaderProtocol& reader, const flatbuffers::Table* options);
};

}  // namespace mirelstudio
