#pragma once

#include <string>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader_protocol.h"

// The "ArmatureNode" kind of layout files: an armature built from the entry's armature file, playing
// or paused on the entry's movement. Registered with the object factory as "ArmatureNodeReader".
class ArmatureNodeReader : public mirel2d::Ref, public mirelstudio::NodeReaderProtocol {
public:
    static ArmatureNodeReader* getInstance();
    static mirel2d::Ref* createInstance();
    static void destroyInstance();

    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) override;
    void setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) override;
    mirel2d::Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;

    // The file's base name without its extension, after the last "/" or "\".
    static std::string getArmatureName(const std::string& exportJsonPath);
};
