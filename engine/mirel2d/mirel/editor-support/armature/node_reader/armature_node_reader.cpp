/*
 * Turns an armature entry of a layout file into a live armature, in two stages.
 * createOptionsWithFlatBuffers packs the XML entry into a binary table; later
 * createNodeWithFlatBuffers makes an empty armature and has setPropsWithFlatBuffers load the
 * armature file, rebuild the armature under the file's base name and start its movement. The
 * options common to all nodes are applied last. One shared reader serves these calls and is handed
 * out through the object factory.
 */
#include "engine/mirel2d/mirel/editor-support/armature/node_reader/armature_node_reader.h"

#include <tinyxml2.h>

#include "engine/mirel2d/mirel/base/object_factory.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data_manager.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature_animation.h"
#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/xml_values.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace {

// Holds the reference that new gives; destroyInstance gives it back, and the next getInstance
// makes a fresh reader.
ArmatureNodeReader* sharedReader = nullptr;

// The loader finds readers by name; this one sits above the loader, so it enters the factory itself.
const mirel2d::ObjectFactory::TInfo kRegistration("ArmatureNodeReader", &ArmatureNodeReader::createInstance);

}  // namespace

ArmatureNodeReader* ArmatureNodeReader::getInstance() {
    if (sharedReader == nullptr) {
        sharedReader = new ArmatureNodeReader();
    }
    return sharedReader;
}

mirel2d::Ref* ArmatureNodeReader::createInstance() { return getInstance(); }

void ArmatureNodeReader::destroyInstance() {
    if (sharedReader != nullptr) {
        sharedReader->release();
        sharedReader = nullptr;
    }
}

// "res/hero.v2.json" gives "hero.v2", as only the last extension goes. In "pack.v1/hero" the last
// point, at 4, lies before the name's start, at 8, so it belongs to the folder and the whole
// "hero" is kept.
std::string ArmatureNodeReader::getArmatureName(const std::string& exportJsonPath) {
    const size_t slash = exportJsonPath.find_last_of("/\\");
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t point = exportJsonPath.find_last_of('.');
    const size_t end = point == std::string::npos || point < start ? exportJsonPath.size() : point;
    return exportJsonPath.substr(start, end - start);
}

flatbuffers::Offset<flatbuffers::Table> ArmatureNodeReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) {
    namespace xml = mirelstudio::xml;
    const auto common = mirelstudio::NodeReader::writeCommonOptions(objectData, builder, false);
    std::string path;
    for (const tinyxml2::XMLElement* child = objectData->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (std::string(child->Name()) == "FileData") {
            path = xml::attribute(child, "Path");
        }
    }
    // FlatBuffers cannot build a string or table inside an unfinished one, so the common options,
    // file data and movement name are all written before the node's own table.
    const auto fileData = mirelstudio::csb::CreateArmatureFileData(builder, 0, builder.CreateString(path));
    const auto movement = builder.CreateString(xml::attribute(objectData, "CurrentAnimationName"));
    // An absent switch is false, which differs from the table's default and so is stored.
    return xml::asTable(mirelstudio::csb::CreateArmatureNodeOptions(
        builder, common, fileData, xml::isTrue(xml::attribute(objectData, "IsLoop")),
        xml::isTrue(xml::attribute(objectData, "IsAutoPlay")), movement));
}

void ArmatureNodeReader::setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* table) {
    auto* armature = dynamic_cast<mirelstudio::Armature*>(node);
    const auto* options = reinterpret_cast<const mirelstudio::csb::ArmatureNodeOptions*>(table);
    if (armature == nullptr || options == nullptr) {
        return;
    }
    const auto* file = options->fileData();
    const std::string path = file != nullptr && file->path() != nullptr ? file->path()->str() : std::string();
    mirel2d::FileUtils* files = mirel2d::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);
    const size_t slash = fullPath.find_last_of('/');
    if (slash != std::string::npos) {
        // The armature file's folder joins the search paths before the file is loaded, so that
        // files named relative to it can be found.
        files->addSearchPath(fullPath.substr(0, slash));
    }
    mirelstudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(fullPath);
    // This is a second init: create() already built the armature without a name, and this call
    // replaces its bones and animation. It looks the base name up in the data manager, so the file
    // must have been added first.
    if (!armature->init(getArmatureName(path))) {
        return;
    }
    const std::string movement =
        options->currentAnimationName() != nullptr ? options->currentAnimationName()->str() : "";
    if (options->isAutoPlay()) {
        armature->getAnimation()->play(movement, -1, options->isLoop() ? 1 : 0);
    } else {
        // Without auto play the movement is still started and then held at frame 0, so the
        // armature is posed by the chosen movement.
        armature->getAnimation()->play(movement, -1, -1);
        armature->getAnimation()->gotoAndPause(0);
    }
}

mirel2d::Node* ArmatureNodeReader::createNodeWithFlatBuffers(const flatbuffers::Table* table) {
    mirelstudio::Armature* armature = mirelstudio::Armature::create();
    if (armature == nullptr) {
        return nullptr;
    }
    setPropsWithFlatBuffers(armature, table);
    const auto* options = reinterpret_cast<const mirelstudio::csb::ArmatureNodeOptions*>(table);
    // Comes after the armature's own init, which sets the name, content size and anchor point and
    // would overwrite values applied earlier.
    mirelstudio::NodeReader::getInstance()->setPropsWithFlatBuffers(
        armature, options != nullptr ? reinterpret_cast<const flatbuffers::Table*>(options->nodeOptions()) : nullptr);
    return armature;
}
