/*
 * Converts an editor's XML layout source into a layout table held in a FlatBufferBuilder. The
 * entry call reads and parses the text, finds the content element, and turns its animation, node
 * tree and animation list into offsets that the root table joins at the end. createNodeTree
 * recurses through the nodes and picks a reader by class name for each one's options, which is why
 * the constructor registers the readers first. Tables are built from the inside out, as
 * FlatBuffers requires: strings, vectors and child tables are finished before the table that
 * refers to them. The converter owns the builders in a stack, and callers release the newest with
 * deleteFlatBufferBuilder.
 */
#include "engine/mirel2d/mirel/editor-support/layout/layout_source_converter.h"

#include <tinyxml2.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/object_factory.h"
#include "engine/mirel2d/mirel/editor-support/layout/com_audio_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/layout_readers.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader_protocol.h"
#include "engine/mirel2d/mirel/editor-support/layout/xml_values.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/utils/xml_nesting.h"

namespace mirelstudio {
namespace {

// Just the starting capacity in bytes; the builder grows when a layout needs more.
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
        // A "Content" element with attributes is passed by and the walk goes on into its children,
        // so an attributed outer "Content" leads to the plain one inside it.
        if (name == "Content" && element->FirstAttribute() == nullptr) {
            return element;
        }
        // The walk goes down or sideways and never climbs back. Once it enters an element's
        // children, that element's later siblings are not visited.
        const tinyxml2::XMLElement* child = element->FirstChildElement();
        element = child != nullptr ? child : element->NextSiblingElement();
    }
    return nullptr;
}

// Any other text, an absent attribute's included, counts as 0.
int innerActionTypeOf(const std::string& text) {
    if (text == "NoLoopAction") {
        return 1;
    }
    return text == "SingleFrame" ? 2 : 0;
}

// One key frame of a track, in the slot of the track's property; none for other properties.
std::optional<flatbuffers::Offset<csb::KeyFrameData>> keyFrameOf(flatbuffers::FlatBufferBuilder& builder,
                                                                 const std::string& property,
                                                                 const tinyxml2::XMLElement* frame) {
    const int index = xml::toInt(frame->Attribute("FrameIndex"));
    const char* tweenText = frame->Attribute("Tween");
    // A frame without the "Tween" attribute is tweened; the attribute has to be present and not
    // true to turn that off.
    const bool tween = tweenText == nullptr || xml::isTrue(tweenText);
    const auto x = xml::toFloat(frame->Attribute("X"));
    const auto y = xml::toFloat(frame->Attribute("Y"));
    if (property == "VisibleForFrame") {
        const auto data = csb::CreateBoolFrameData(builder, index, tween, xml::isTrue(frame->Attribute("Value")));
        // Each argument of CreateKeyFrameData is one slot, and an offset of 0 leaves that field
        // out, so a key frame carries exactly one kind of data. The position of the argument is
        // what counts: a shifted one would file the frame under another kind.
        return csb::CreateKeyFrameData(builder, 0, 0, 0, 0, 0, 0, data);
    }
    if (property == "Position") {
        const csb::Position position(x, y);
        return csb::CreateKeyFrameData(builder, csb::CreatePointFrameData(builder, index, tween, &position));
    }
    // Three properties share the scale slot because each is an x and y pair. The property name
    // stored with the track tells them apart later.
    if (property == "Scale" || property == "RotationSkew" || property == "AnchorPoint") {
        const csb::Scale scale(x, y);
        return csb::CreateKeyFrameData(builder, 0, csb::CreateScaleFrameData(builder, index, tween, &scale));
    }
    if (property == "CColor") {
        const tinyxml2::XMLElement* value = frame->FirstChildElement();
        const csb::Color white(255, 255, 255, 255);
        // A colour frame without a child element becomes opaque white.
        const csb::Color color = value != nullptr ? xml::readColor(value, white, false) : white;
        return csb::CreateKeyFrameData(builder, 0, 0, csb::CreateColorFrameData(builder, index, tween, &color));
    }
    if (property == "FileData") {
        // The resource is the frame's child element, as a node's "FileData" is.
        const tinyxml2::XMLElement* resource = frame->FirstChildElement();
        const auto file = xml::writeResource(builder, xml::readResource(resource != nullptr ? resource : frame));
        return csb::CreateKeyFrameData(builder, 0, 0, 0, csb::CreateTextureFrameData(builder, index, tween, file));
    }
    if (property == "FrameEvent") {
        // The string is finished before the event table is begun, since a string can't be created
        // while a table is open.
        const auto value = builder.CreateString(xml::attribute(frame, "Value"));
        return csb::CreateKeyFrameData(builder, 0, 0, 0, 0, csb::CreateEventFrameData(builder, index, tween, value));
    }
    if (property == "Alpha" || property == "ZOrder") {
        const auto data = csb::CreateIntFrameData(builder, index, tween, xml::toInt(frame->Attribute("Value")));
        return csb::CreateKeyFrameData(builder, 0, 0, 0, 0, 0, data);
    }
    if (property == "ActionValue") {
        const auto name = builder.CreateString(xml::attribute(frame, "CurrentAniamtionName"));
        const auto data = csb::CreateInnerActionFrameData(builder, index, tween,
                                                          innerActionTypeOf(xml::attribute(frame, "InnerActionType")),
                                                          name, xml::toInt(frame->Attribute("SingleFrameIndex")));
        return csb::CreateKeyFrameData(builder, 0, 0, 0, 0, 0, 0, 0, data);
    }
    // The caller skips a frame without a value, so a track of an unknown property is still
    // written, with its name, its tag and no frames.
    return std::nullopt;
}

// The layout's action: one track per child element, one key frame per grandchild.
flatbuffers::Offset<csb::NodeAction> nodeActionOf(flatbuffers::FlatBufferBuilder& builder,
                                                  const tinyxml2::XMLElement* animation) {
    // Offsets are collected in plain vectors and written as FlatBuffers vectors once complete. A
    // "Position" track with two frames ends as one timeline holding two key frames.
    std::vector<flatbuffers::Offset<csb::TimelineData>> timelines;
    for (const tinyxml2::XMLElement* timeline = animation->FirstChildElement(); timeline != nullptr;
         timeline = timeline->NextSiblingElement()) {
        const std::string property = xml::attribute(timeline, "Property");
        std::vector<flatbuffers::Offset<csb::KeyFrameData>> frames;
        for (const tinyxml2::XMLElement* frame = timeline->FirstChildElement(); frame != nullptr;
             frame = frame->NextSiblingElement()) {
            if (const auto made = keyFrameOf(builder, property, frame)) {
                frames.push_back(*made);
            }
        }
        // Name and frame vector must exist before CreateTimelineData opens its table, so they are
        // made first and passed as offsets.
        const auto name = builder.CreateString(property);
        const auto frameVector = builder.CreateVector(frames);
        timelines.push_back(
            csb::CreateTimelineData(builder, name, xml::toInt(timeline->Attribute("ActionTag")), frameVector));
    }
    const auto timelineVector = builder.CreateVector(timelines);
    return csb::CreateNodeAction(builder, xml::toInt(animation->Attribute("Duration")),
                                 xml::toFloat(animation->Attribute("Speed")), timelineVector);
}

flatbuffers::Offset<flatbuffers::Vector<flatbuffers::Offset<csb::AnimationInfoData>>> animationListOf(
    flatbuffers::FlatBufferBuilder& builder, const tinyxml2::XMLElement* list) {
    std::vector<flatbuffers::Offset<csb::AnimationInfoData>> infos;
    for (const tinyxml2::XMLElement* info = list->FirstChildElement(); info != nullptr;
         info = info->NextSiblingElement()) {
        const auto name = builder.CreateString(xml::attribute(info, "Name"));
        infos.push_back(csb::CreateAnimationInfoData(builder, name, xml::toInt(info->Attribute("StartIndex")),
                                                     xml::toInt(info->Attribute("EndIndex"))));
    }
    // An empty "AnimationList" still gives a vector, of length 0; without the element the caller
    // keeps a null offset and the root has no such field.
    return builder.CreateVector(infos);
}

}  // namespace

// createNodeTree finds its readers in the object factory by name, so they have to be registered
// before the first conversion.
LayoutSourceConverter::LayoutSourceConverter() { registerLayoutReaders(); }

LayoutSourceConverter* LayoutSourceConverter::getInstance() {
    // Created on first use and kept until the process ends; the initialization of a local static
    // runs once even when threads race for it.
    static LayoutSourceConverter* instance = new LayoutSourceConverter();
    return instance;
}

int LayoutSourceConverter::getResourceType(const std::string& key) const {
    // "MarkedSubImage" depends on the mode: it gives 0 when _isSimulator is set and 1 otherwise.
    // Keys not named here give 1.
    if (key == "Normal" || key == "Default" || (_isSimulator && key == "MarkedSubImage")) {
        return 0;
    }
    return 1;
}

void LayoutSourceConverter::addTexture(flatbuffers::FlatBufferBuilder& builder, const std::string& plist) {
    // The offset has meaning only inside the builder it came from, so pass the builder of the
    // conversion in progress; its root table takes the list.
    _textures.push_back(builder.CreateString(plist));
}

// The returned pointer stays owned by the converter and is valid until deleteFlatBufferBuilder
// removes that builder; the caller must not delete it.
flatbuffers::FlatBufferBuilder* LayoutSourceConverter::createFlatBuffersWithXMLFileForSimulator(
    const std::string& xmlFileName) {
    mirel2d::FileUtils* files = mirel2d::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(xmlFileName);
    // A name that can't be resolved gives empty text. Parsing it yields no root element, so the
    // call ends in the early return below.
    const std::string text = fullPath.empty() ? std::string() : files->getStringFromFile(fullPath);
    tinyxml2::XMLDocument document;
    // The check runs on the raw text before the parser sees it. Refused text is logged and not
    // parsed, which leaves the document empty and again leads to the early return.
    if (const std::string refused = zubo::utils::FindXmlAttributeExcessLine(text); !refused.empty()) {
        mirel2d::logWithLevel(0, "layout file %s: %s", xmlFileName.c_str(), refused.c_str());
    } else {
        document.Parse(text.data(), text.size());
    }
    _version.clear();
    const tinyxml2::XMLElement* content = contentOf(document.RootElement(), _version);
    // The vector holds pointers to the builders, so this reference stays valid when a later
    // conversion makes the vector grow.
    _builders.push_back(std::make_unique<flatbuffers::FlatBufferBuilder>(kInitialBufferSize));
    flatbuffers::FlatBufferBuilder& builder = *_builders.back();
    // Without content the builder comes back unfinished: its size is 0 and its buffer must not be
    // read, so callers have to check before using it.
    if (content == nullptr) {
        return &builder;
    }
    // Offsets start as null, which leaves the matching field out of the root table when the
    // element is absent. If an element is repeated, the last one is kept.
    flatbuffers::Offset<csb::NodeTree> tree;
    flatbuffers::Offset<csb::NodeAction> action;
    flatbuffers::Offset<flatbuffers::Vector<flatbuffers::Offset<csb::AnimationInfoData>>> animations;
    for (const tinyxml2::XMLElement* child = content->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const std::string name = child->Name();
        if (name == "Animation") {
            action = nodeActionOf(builder, child);
        } else if (name == "ObjectData") {
            // The root element's class is fixed: "NodeObjectData" loses its ending in
            // createNodeTree and becomes "Node", read by "NodeReader".
            tree = createNodeTree(builder, child, "NodeObjectData");
        } else if (name == "AnimationList") {
            animations = animationListOf(builder, child);
        }
    }
    const auto version = builder.CreateString(_version);
    const auto textures = builder.CreateVector(_textures);
    // The root table gets this vector empty; the conversion adds nothing to it.
    const auto texturePngs = builder.CreateVector(std::vector<flatbuffers::Offset<flatbuffers::String>>());
    builder.Finish(csb::CreateLayoutRoot(builder, version, textures, texturePngs, tree, action, animations));
    // The collected offsets belong to the builder just finished and would point at unrelated bytes
    // in the next one.
    _textures.clear();
    return &builder;
}

void LayoutSourceConverter::deleteFlatBufferBuilder() {
    // Removes the newest builder and ends the life of pointers to it, so nested conversions must
    // be released in reverse order. Without builders the call does nothing.
    if (!_builders.empty()) {
        _builders.pop_back();
    }
}

// Works depth first: a node's options and all of its children are finished before its own table is
// created, so the parent can refer to them by offset.
flatbuffers::Offset<csb::NodeTree> LayoutSourceConverter::createNodeTree(flatbuffers::FlatBufferBuilder& builder,
                                                                         const tinyxml2::XMLElement* objectData,
                                                                         const std::string& classType) {
    std::string classname = classType;
    // The length is compared first so that the subtraction can't wrap for short names.
    // "ButtonObjectData" has 16 characters, the ending 10, and the 6 left are "Button"; a name
    // without the ending is kept whole.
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
    } else if (classname == "SimpleAudio") {
        options = ComAudioReader::getInstance()->createOptionsWithFlatBuffers(objectData, builder);
    } else {
        // "TextAreaObjectData" has become "TextArea" here, toGUIClassName makes it "Text", and the
        // factory is asked for "TextReader".
        mirel2d::Ref* object =
            mirel2d::ObjectFactory::getInstance()->createObject(toGUIClassName(classname) + "Reader");
        // A null object, or one that isn't a node reader, fails the cast and leaves the options
        // null; the node is still written, with its name and children.
        if (auto* reader = dynamic_cast<NodeReaderProtocol*>(object)) {
            options = reader->createOptionsWithFlatBuffers(objectData, builder);
        }
    }
    std::vector<flatbuffers::Offset<csb::NodeTree>> children;
    if (const tinyxml2::XMLElement* list = objectData->FirstChildElement("Children")) {
        for (const tinyxml2::XMLElement* child = list->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            const char* ctype = child->Attribute("ctype");
            // A child without "ctype" is treated as a plain node, as the root is.
            children.push_back(createNodeTree(builder, child, ctype != nullptr ? ctype : "NodeObjectData"));
        }
    }
    // The name stored is the one from the source, before aliases are applied: a "Panel" is written
    // as "Panel" although LayoutReader made its options.
    const auto name = builder.CreateString(classname);
    const auto childVector = builder.CreateVector(children);
    // The raw offset is relabelled as OptionsData, which converts nothing. The table keeps the
    // layout its reader gave it, and the class name beside it is what tells which layout that is.
    const auto wrapped = csb::CreateOptions(builder, flatbuffers::Offset<csb::OptionsData>(options.o));
    const auto custom = builder.CreateString(xml::attribute(objectData, "CustomClassName"));
    return csb::CreateNodeTree(builder, name, childVector, wrapped, custom);
}

}  // namespace mirelstudio
