#include "engine/mirel2d/mirel/editor-support/layout/project_node_reader.h"

#include <tinyxml2.h>

#include <string>

#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/xml_values.h"

namespace mirelstudio {

ProjectNodeReader* ProjectNodeReader::getInstance() {
    static ProjectNodeReader* instance = new ProjectNodeReader();
    return instance;
}

flatbuffers::Offset<flatbuffers::Table> ProjectNodeReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) {
    const auto common = NodeReader::writeCommonOptions(objectData, builder, false);
    std::string fileName;
    if (const tinyxml2::XMLElement* file = objectData->FirstChildElement("FileData")) {
        const std::string path = xml::attribute(file, "Path");
        fileName = path.substr(0, path.rfind('.')) + ".csb";
    }
    return xml::asTable(csb::CreateProjectNodeOptions(builder, common, builder.CreateString(fileName), 1.0f));
}

void ProjectNodeReader::setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* table) {
    const auto* options = reinterpret_cast<const csb::ProjectNodeOptions*>(table);
    NodeReader::getInstance()->setPropsWithFlatBuffers(
        node, options != nullptr ? reinterpret_cast<const flatbuffers::Table*>(options->nodeOptions()) : nullptr);
}

mirel2d::Node* ProjectNodeReader::createNodeWithFlatBuffers(const flatbuffers::Table* /*options*/) { return nullptr; }

}  // namespace mirelstudio
