/*
 * Stores an audio component's editor XML as a ComAudioOptions table and later makes the component
 * from it. Audio is a component and not a node, so the usual node creation returns null and
 * createComAudioWithFlatBuffers does the work, asking the object factory for an instance and
 * setting file, loop flag and name through two interfaces.
 */
#include "engine/mirel2d/mirel/editor-support/layout/com_audio_reader.h"

#include <tinyxml2.h>

#include <string>

#include "engine/mirel2d/mirel/base/object_factory.h"
#include "engine/mirel2d/mirel/editor-support/layout/audio_component_protocol.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/xml_values.h"
#include "engine/mirel2d/mirel/nodes/component.h"

namespace mirelstudio {

// Made on the first call and kept for the rest of the program; nothing here deletes it.
ComAudioReader* ComAudioReader::getInstance() {
    static ComAudioReader* instance = new ComAudioReader();
    return instance;
}

flatbuffers::Offset<flatbuffers::Table> ComAudioReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) {
    const auto common = NodeReader::writeCommonOptions(objectData, builder, false);
    const bool loop = xml::isTrue(objectData->Attribute("Loop"));
    // The volume is stored as its whole-number part.
    const auto volume = static_cast<int32_t>(xml::toFloat(objectData->Attribute("Volume")));
    const auto name = builder.CreateString(xml::attribute(objectData, "Name"));
    // Stays empty when the XML has no FileData, and is written all the same.
    xml::Resource file;
    if (const tinyxml2::XMLElement* child = objectData->FirstChildElement("FileData")) {
        file = xml::readFileResource(child);
    }
    const auto fileData = xml::writeResource(builder, file, false);
    return xml::asTable(csb::CreateComAudioOptions(builder, common, name, false, loop, volume, fileData));
}

// Applies only the shared node options to the node; file and loop flag are not handled here.
void ComAudioReader::setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* table) {
    const auto* options = reinterpret_cast<const csb::ComAudioOptions*>(table);
    NodeReader::getInstance()->setPropsWithFlatBuffers(
        node, options != nullptr ? reinterpret_cast<const flatbuffers::Table*>(options->nodeOptions()) : nullptr);
}

mirel2d::Node* ComAudioReader::createNodeWithFlatBuffers(const flatbuffers::Table* /*options*/) { return nullptr; }

mirel2d::Component* ComAudioReader::createComAudioWithFlatBuffers(const csb::ComAudioOptions* options) {
    // The audio component lives with the scene components, which are built over this library.
    mirel2d::Ref* made = mirel2d::ObjectFactory::getInstance()->createObject("ComAudio");
    // Both casts look at the same object and give null for a null pointer, so the check below
    // covers a factory that made nothing as well as an object lacking one of the interfaces.
    auto* component = dynamic_cast<mirel2d::Component*>(made);
    auto* audio = dynamic_cast<AudioComponentProtocol*>(made);
    if (component == nullptr || audio == nullptr) {
        return nullptr;
    }
    const csb::ResourceData* file = options != nullptr ? options->fileNameData() : nullptr;
    // Only a resource of type 0 sets the file. With another type, or no file, the component is
    // still returned, just without a file set.
    if (file != nullptr && file->resourceType() == 0) {
        audio->setAudioFile(textOf(file->path()).c_str());
    }
    // Null options give a component with looping off and an empty name rather than a failure.
    audio->setAudioLoop(options != nullptr && options->loop());
    component->setName(options != nullptr ? textOf(options->name()) : std::string());
    return component;
}

}  // namespace mirelstudio
