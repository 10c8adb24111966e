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
    // A particle file is always a file of its own, and no sheet.
    const xml::FileAndBlend read = xml::readFileAndBlend(objectData, true);
    const auto fileData = xml::writeResource(builder, read.file, false);
    return xml::asTable(csb::CreateParticleSystemOptions(builder, common, fileData, &read.blend));
}

void ParticleReader::setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* table) {
    const auto* options = reinterpret_cast<const csb::ParticleSystemOptions*>(table);
    const csb::BlendFunc* blend = options != nullptr ? options->blendFunc() : nullptr;
    if (auto* particles = dynamic_cast<mirel2d::ParticleSystem*>(node); particles != nullptr && blend != nullptr) {
        particles->setBlendFunc(blendOf(*blend));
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
