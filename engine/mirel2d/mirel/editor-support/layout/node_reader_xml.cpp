// Writing the options common to every node and widget from the editor's XML element.
#include <tinyxml2.h>

#include <string>

#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/xml_values.h"

namespace mirelstudio {
namespace {

// Collects an element's settings before anything is written, since attributes and children may
// come in any order while the tables are built in one go. The initial values are what an absent
// attribute or child produces.
struct CommonValues {
    std::string name;
    int actionTag = 0;
    float skewX = 0.0f;
    float skewY = 0.0f;
    int zOrder = 0;
    bool visible = true;
    uint8_t alpha = 255;
    int tag = 0;
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // An element without "AnchorPoint" is written with (0, 0), not the centre, and
    // setPropsWithFlatBuffers then sets that anchor explicitly.
    float anchorX = 0.0f;
    float anchorY = 0.0f;
    // The same opaque white that CommonStructs uses when a table has no colour.
    csb::Color color = csb::Color(255, 255, 255, 255);
    float width = 0.0f;
    float height = 0.0f;
    bool flipX = false;
    bool flipY = false;
    bool touchEnabled = false;
    std::string frameEvent;
    std::string callBackType;
    std::string callBackName;
    // The layout component's settings.
    bool positionXPercentEnabled = false;
    bool positionYPercentEnabled = false;
    float positionXPercent = 0.0f;
    float positionYPercent = 0.0f;
    bool sizeXPercentEnabled = false;
    bool sizeYPercentEnabled = false;
    float sizeXPercent = 0.0f;
    float sizeYPercent = 0.0f;
    bool stretchHorizontal = false;
    bool stretchVertical = false;
    std::string horizontalEdge;
    std::string verticalEdge;
    float leftMargin = 0.0f;
    float rightMargin = 0.0f;
    float topMargin = 0.0f;
    float bottomMargin = 0.0f;
};

// Unknown names are ignored, because the same element also carries attributes of its own kind,
// such as the loading bar's "ProgressType". A new common attribute needs a field in CommonValues,
// a branch here and an argument in writeCommonOptions.
void readAttribute(CommonValues& v, const std::string& name, const char* value) {
    using xml::isTrue;
    using xml::toFloat;
    using xml::toInt;
    if (name == "Name") {
        v.name = value;
    } else if (name == "ActionTag") {
        v.actionTag = toInt(value);
    } else if (name == "RotationSkewX") {
        v.skewX = toFloat(value);
    } else if (name == "RotationSkewY") {
        v.skewY = toFloat(value);
    } else if (name == "ZOrder") {
        v.zOrder = toInt(value);
    } else if (name == "VisibleForFrame") {
        v.visible = isTrue(value);
    } else if (name == "Alpha") {
        // Only the low eight bits survive: 255 stays 255, 256 becomes 0 and 300 becomes 44.
        v.alpha = static_cast<uint8_t>(toInt(value) % 256);
    } else if (name == "Tag") {
        v.tag = toInt(value);
    } else if (name == "FlipX") {
        v.flipX = isTrue(value);
    } else if (name == "FlipY") {
        v.flipY = isTrue(value);
    } else if (name == "TouchEnable") {
        v.touchEnabled = isTrue(value);
    } else if (name == "FrameEvent") {
        v.frameEvent = value;
    } else if (name == "CallBackType") {
        v.callBackType = value;
    } else if (name == "CallBackName") {
        v.callBackName = value;
    } else if (name == "PositionPercentXEnable") {
        // The attributes only switch percentage mode on; the amounts come from the "PrePosition"
        // and "PreSize" children.
        v.positionXPercentEnabled = isTrue(value);
    } else if (name == "PositionPercentYEnable") {
        v.positionYPercentEnabled = isTrue(value);
    } else if (name == "PercentWidthEnable") {
        v.sizeXPercentEnabled = isTrue(value);
    } else if (name == "PercentHeightEnable") {
        v.sizeYPercentEnabled = isTrue(value);
    } else if (name == "StretchWidthEnable") {
        v.stretchHorizontal = isTrue(value);
    } else if (name == "StretchHeightEnable") {
        v.stretchVertical = isTrue(value);
    } else if (name == "HorizontalEdge") {
        // The edge names are stored as text and turned into enum values only when the table is
        // applied to a node, so a misspelt name is not noticed here.
        v.horizontalEdge = value;
    } else if (name == "VerticalEdge") {
        v.verticalEdge = value;
    } else if (name == "LeftMargin") {
        v.leftMargin = toFloat(value);
    } else if (name == "RightMargin") {
        v.rightMargin = toFloat(value);
    } else if (name == "TopMargin") {
        v.topMargin = toFloat(value);
    } else if (name == "BottomMargin") {
        v.bottomMargin = toFloat(value);
    }
}

// The two numbers of a child such as "Position" ("X", "Y") or "Scale" ("ScaleX", "ScaleY").
void readPair(const tinyxml2::XMLElement* child, const char* first, const char* second, float& a, float& b) {
    // An absent attribute leaves its number as it was: "Scale" with only ScaleX="2" gives (2, 1),
    // and "Position" with only X="10" gives (10, 0).
    if (const char* text = child->Attribute(first)) {
        a = xml::toFloat(text);
    }
    if (const char* text = child->Attribute(second)) {
        b = xml::toFloat(text);
    }
}

// Handles one direct child. Names outside this list, such as "ImageFileData", are left to the
// reader of the element's kind. If a child is repeated, the later one overwrites the numbers it
// carries.
void readChild(CommonValues& v, const tinyxml2::XMLElement* child) {
    const std::string name = child->Name();
    if (name == "Position") {
        readPair(child, "X", "Y", v.x, v.y);
    } else if (name == "Scale") {
        readPair(child, "ScaleX", "ScaleY", v.scaleX, v.scaleY);
    } else if (name == "AnchorPoint") {
        // The anchor's attributes are called "ScaleX" and "ScaleY", like those of "Scale", while
        // "Size" below uses "X" and "Y".
        readPair(child, "ScaleX", "ScaleY", v.anchorX, v.anchorY);
    } else if (name == "CColor") {
        v.color = xml::readColor(child, v.color, true);
    } else if (name == "Size") {
        readPair(child, "X", "Y", v.width, v.height);
    } else if (name == "PrePosition") {
        // These amounts go to the layout component and leave the plain position and size
        // untouched.
        readPair(child, "X", "Y", v.positionXPercent, v.positionYPercent);
    } else if (name == "PreSize") {
        readPair(child, "X", "Y", v.sizeXPercent, v.sizeYPercent);
    }
}

}  // namespace

// Reads the whole element first, then writes from the inside out: strings and the layout table,
// then the widget table that refers to them. FlatBuffers does not allow a string or table to be
// started while another table is open.
flatbuffers::Offset<csb::WidgetOptions> NodeReader::writeCommonOptions(const tinyxml2::XMLElement* objectData,
                                                                       flatbuffers::FlatBufferBuilder& builder,
                                                                       bool withCallbacks) {
    CommonValues v;
    for (const tinyxml2::XMLAttribute* a = objectData->FirstAttribute(); a != nullptr; a = a->Next()) {
        readAttribute(v, a->Name(), a->Value());
    }
    for (const tinyxml2::XMLElement* child = objectData->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        // The scan ends at the nested nodes, so property elements have to stand before "Children";
        // one placed after it is not read.
        if (std::string(child->Name()) == "Children") {
            break;
        }
        readChild(v, child);
    }
    // Written for every element, even one with no layout attributes, so tables made here lead
    // setPropsWithFlatBuffers to bind a layout component. The two strings are arguments, so they
    // are finished before the table begins.
    const auto layout = csb::CreateLayoutComponentTable(
        builder, v.positionXPercentEnabled, v.positionYPercentEnabled, v.positionXPercent, v.positionYPercent,
        v.sizeXPercentEnabled, v.sizeYPercentEnabled, v.sizeXPercent, v.sizeYPercent, v.stretchHorizontal,
        v.stretchVertical, builder.CreateString(v.horizontalEdge), builder.CreateString(v.verticalEdge), v.leftMargin,
        v.rightMargin, v.topMargin, v.bottomMargin);
    // Structs are stored inside the table itself and passed by address, so these locals only have
    // to live until CreateWidgetOptions returns.
    const csb::RotationSkew skew(v.skewX, v.skewY);
    const csb::Position position(v.x, v.y);
    const csb::Scale scale(v.scaleX, v.scaleY);
    const csb::AnchorPoint anchor(v.anchorX, v.anchorY);
    const csb::FlatSize size(v.width, v.height);
    const auto name = builder.CreateString(v.name);
    const auto frameEvent = builder.CreateString(v.frameEvent);
    const auto customProperty = builder.CreateString("");
    // Left at zero, an offset makes FlatBuffers omit the field, and a reader gets null. With
    // callbacks on, both strings are written even if the element has neither attribute.
    flatbuffers::Offset<flatbuffers::String> callBackType;
    flatbuffers::Offset<flatbuffers::String> callBackName;
    if (withCallbacks) {
        callBackType = builder.CreateString(v.callBackType);
        callBackName = builder.CreateString(v.callBackName);
    }
    // The arguments are matched by position with the schema's fields. Many are numbers or flags
    // that convert to each other silently, so two swapped ones could still compile.
    return csb::CreateWidgetOptions(builder, name, v.actionTag, &skew, v.zOrder, v.visible, v.alpha, v.tag, &position,
                                    &scale, &anchor, &v.color, &size, v.flipX, v.flipY, false, v.touchEnabled,
                                    frameEvent, customProperty, callBackType, callBackName, layout);
}

flatbuffers::Offset<flatbuffers::Table> NodeReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) {
    // Plain nodes are written without callback fields, even if the element has those attributes.
    return xml::asTable(writeCommonOptions(objectData, builder, false));
}

}  // namespace mirelstudio
