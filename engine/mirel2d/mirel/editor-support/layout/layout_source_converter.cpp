#include "engine/mirel2d/mirel/editor-support/layout/layout_source_converter.h"

#include <tinyxml2.h>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/object_factory.h"
#include "engine/mirel2d/mirel/editor-support/layout/layout_readers.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader_protocol.h"
#include "engine/mirel2d/mirel/editor-support/layout/xml_values.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/utils/xml_nesting.h"

namespace mirelstudio {
namespace {

constexpr size_t kInitialBufferSize = 1024;
constexpr const char* kObjectDataSuffix = "ObjectData";

// The element "Content" without attributes that holds the screen, found by walking down from the
// root (first child, else next sibling); the "PropertyGroup" passed gives the version.
const tinyxml2::XMLElement* contentOf(const tinyxml2::XMLElement* element, std::string& version) {
    while (element != nullptr) {
        const std::string name = element->Name();
        if (name == "PropertyGroup") {
            version = xml::attribute(element, "Version");
        }
        if (name == "Content" && element->FirstAttribute() == nullptr) {
            return element;
        }
        const tinyxml2::XMLElement* child = element->FirstChildElement();
        element = child != nullptr ? child : element->NextSiblingElement();
    }
    return nullptr;
}

}  // namespace

LayoutSourceConverter::LayoutSourceConverter() { registerLayoutReaders(); }

LayoutSourceConverter* LayoutSourceConverter::getInstance() {
    static LayoutSourceConverter* instance = new LayoutSourceConverter();
    return instance;
}

int LayoutSourceConverter::getResourceType(const std::string& key) const {
    if (key == "Normal" || key == "Default" || (_isSimulator && key == "MarkedSubImage")) {
        return 0;
    }
    return 1;
}

void LayoutSourceConverter::addTexture(flatbuffers::FlatBufferBuilder& builder, const std::string& plist) {
    _textures.push_back(builder.CreateString(plist));
}

flatbuffers::FlatBufferBuilder* LayoutSourceConverter::createFlatBuffersWithXMLFileForSimulator(
    const std::string& xmlFileName) {
    mirel2d::FileUtils* files = mirel2d::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(xmlFileName);
    const std::string text = fullPath.empty() ? std::string() : files->getStringFromFile(fullPath);
    tinyxml2::XMLDocument document;
    if (const std::string refused = zubo::utils::FindXmlAttributeExcessLine(text); !refused.empty()) {
        mirel2d::logWithLevel(0, "layout file %s: %s", xmlFileName.c_str(), refused.c_str());
    } else {
        document.Parse(text.data(), text.size());
    }
    _version.clear();
    const tinyxml2::XMLElement* content = contentOf(document.RootElement(), _version);
    _builders.push_back(std::make_unique<flatbuffers::FlatBufferBuilder>(kInitialBufferSize));
    flatbuffers::FlatBufferBuilder& builder = *_builders.back();
    if (content == nullptr) {
        return &builder;
    }
    flatbuffers::Offset<csb::NodeTree> tree;
    for (const tinyxml2::XMLElement* child = content->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (std::string(child->Name()) == "ObjectData") {
            tree = createNodeTree(builder, child, "NodeObjectData");
        }
    }
    const auto version = builder.CreateString(_version);
    const auto textures = builder.CreateVector(_textures);
    const auto texturePngs = builder.CreateVector(std::vector<flatbuffers::Offset<flatbuffers::String>>());
    builder.Finish(csb::CreateLayoutRoot(builder, version, textures, texturePngs, tree));
    _textures.clear();
    return &builder;
}

void LayoutSourceConverter::deleteFlatBufferBuilder() {
    if (!_builders.empty()) {
        _builders.pop_back();
    }
}

flatbuffers::Offset<csb::NodeTree> LayoutSourceConverter::createNodeTree(flatbuffers::FlatBufferBuilder& builder,
                                                                         const tinyxml2::XMLElement* objectData,
                                                                         const std::string& classType) {
    std::string classname = classType;
    if (classname.size() >= std::char_traits<char>::length(kObjectDataSuffix) &&
        classname.compare(classname.size() - std::char_traits<char>::length(kObjectDataSuffix), std::string::npos,
                          kObjectDataSuffix) == 0) {
        classname.resize(classname.size() - std::char_traits<char>::length(kObjectDataSuffix));
    }
    flatbuffers::Offset<flatbuffers::Table> options;
    if (classname == "ProjectNode") {
        // The nested source is converted in its turn, by the name written.
        const auto common = NodeReader::writeCommonOptions(objectData, builder, false);
        const tinyxml2::XMLElement* file = objectData->FirstChildElement("FileData");
        options = xml::asTable(
            csb::CreateProjectNodeOptions(builder, common, builder.CreateString(xml::attribute(file, "Path")), 1.0f));
    } else {
        mirel2d::Ref* object =
            mirel2d::ObjectFactory::getInstance()->createObject(toGUIClassName(classname) + "Reader");
        if (auto* reader = dynamic_cast<NodeReaderProtocol*>(object)) {
            options = reader->createOptionsWithFlatBuffers(objectData, builder);
        }
    }
    std::vector<flatbuffers::Offset<csb::NodeTree>> children;
    if (const tinyxml2::XMLElement* list = objectData->FirstChildElement("Children")) {
        for (const tinyxml2::XMLElement* child = list->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            const char* ctype = child->Attribute("ctype");
            children.push_back(createNodeTree(builder, child, ctype != nullptr ? ctype : "NodeObjectData"));
        }
    }
    const auto name = builder.CreateString(classname);
    const auto childVector = builder.CreateVector(children);
    const auto wrapped = csb::CreateOptions(builder, flatbuffers::Offset<csb::OptionsData>(options.o));
    const auto custom = builder.CreateString(xml::attribute(objectData, "CustomClassName"));
    return csb::CreateNodeTree(builder, name, childVector, wrapped, custom);
}

}  // namespace mirelstudio
