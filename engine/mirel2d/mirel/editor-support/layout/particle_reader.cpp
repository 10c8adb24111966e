#include "engine/mirel2d/mirel/editor-support/layout/particle_reader.h"

#include <tinyxml2.h>

#include <string>

#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_resources.h"
#include "engine/mirel2d/mirel/editor-support/layout/xml_values.h"
#include "engine/mirel2d/mirel/nodes/particle_system_quad.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace mirelstudio {

ParticleReader* ParticleReader::getInstance() {
    static ParticleReader* instance = new ParticleReader();
    return instance;
}

mirel2d::Ref* ParticleReader::createInstance() { return getInstance(); }

flatbuffers::Offset<flatbuffers::Table> ParticleReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) {
    const auto common = NodeReader::writeCommonOptions(objectData, builder, false);
    xml::Resource file;
    csb::BlendFunc blend(1, 771);
    for (const tinyxml2::XMLElement* child = objectData->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const std::string name = child->Name();
        if (name == "FileData") {
            // A particle file is always a file of its own.
            file = xml::readFileResource(child);
        } else if (name == "BlendFunc") {
            blend = csb::BlendFunc(xml::toInt(child->Attribute("Src")), xml::toInt(child->Attribute("Dst")));
        }
    }
    const auto fileData = xml::writeResource(builder, file, false);
    return xml::asTable(csb::CreateParticleSystemOptions(builder, common, fileData, &blend));
}

void ParticleReader::setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* table) {
    const auto* options = reinterpret_cast<const csb::ParticleSystemOptions*>(table);
    const csb::BlendFunc* blend = options != nullptr ? options->blendFunc() : nullptr;
    if (auto* particles = dynamic_cast<mirel2d::ParticleSystem*>(node); particles != nullptr && blend != nullptr) {
        particles->setBlendFunc(mirel2d::BlendFunc{
            static_cast<uint32_t>(mirel2d::ConvertGLBlendFactor(static_cast<uint32_t>(blend->src()))),
            static_cast<uint32_t>(mirel2d::ConvertGLBlendFactor(static_cast<uint32_t>(blend->dst())))});
    }
    NodeReader::getInstance()->setPropsWithFlatBuffers(
        node, options != nullptr ? reinterpret_cast<const flatbuffers::Table*>(options->nodeOptions()) : nullptr);
}

mirel2d::Node* ParticleReader::createNodeWithFlatBuffers(const flatbuffers::Table* table) {
    const auto* options = reinterpret_cast<const csb::ParticleSystemOptions*>(table);
    const ResourceRef file(options != nullptr ? options->fileNameData() : nullptr);
    if (file.type == 0 && !file.path.empty() && mirel2d::FileUtils::getInstance()->isFileExist(file.path)) {
        mirel2d::ParticleSystemQuad* particles = mirel2d::ParticleSystemQuad::create(file.path);
        if (particles != nullptr) {
            setPropsWithFlatBuffers(particles, table);
            particles->setPositionType(mirel2d::ParticleSystem::PositionType::GROUPED);
        }
        return particles;
    }
    mirel2d::Node* placeholder = NodeReader::createPlainNode(*this, table);
    if (placeholder != nullptr) {
        addMissedLabel(placeholder, file.path);
    }
    return placeholder;
}

}  // namespace mirelstudio
