#include "engine/mirel2d/mirel/editor-support/layout/panel_options.h"

#include <tinyxml2.h>

#include "engine/mirel2d/mirel/editor-support/layout/xml_values.h"

namespace mirelstudio {

PanelXml readPanelXml(const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) {
    using xml::isTrue;
    using xml::toFloat;
    using xml::toInt;
    PanelXml v;
    v.common = NodeReader::writeCommonOptions(objectData, builder, true);
    std::string directionType;
    std::string horizontalType;
    std::string verticalType;
    for (const tinyxml2::XMLAttribute* a = objectData->FirstAttribute(); a != nullptr; a = a->Next()) {
        const std::string name = a->Name();
        const char* value = a->Value();
        if (name == "ClipAble") {
            v.clipEnabled = isTrue(value);
        } else if (name == "ComboBoxIndex") {
            v.colorType = toInt(value);
        } else if (name == "BackColorAlpha") {
            v.bgColorOpacity = static_cast<uint8_t>(toInt(value) % 256);
        } else if (name == "Scale9Enable") {
            v.backGroundScale9Enabled = v.backGroundScale9Enabled || isTrue(value);
        } else if (name == "ScrollDirectionType") {
            const std::string type = value;
            v.direction = type == "Vertical" ? 1 : type == "Horizontal" ? 2 : type == "Vertical_Horizontal" ? 3 : 0;
        } else if (name == "IsBounceEnabled") {
            v.bounceEnabled = isTrue(value);
        } else if (name == "ItemMargin") {
            v.itemMargin = toInt(value);
        } else if (name == "DirectionType") {
            directionType = value;
        } else if (name == "HorizontalType") {
            horizontalType = value;
        } else if (name == "VerticalType") {
            verticalType = value;
        }
    }
    v.capInsets = xml::readCapInsets(objectData);
    xml::Resource image;
    for (const tinyxml2::XMLElement* child = objectData->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const std::string name = child->Name();
        if (name == "Size" && v.backGroundScale9Enabled) {
            v.scale9Size = csb::FlatSize(toFloat(xml::attribute(child, "X")), toFloat(xml::attribute(child, "Y")));
        } else if (name == "SingleColor") {
            v.bgColor = xml::readColor(child, v.bgColor, false);
        } else if (name == "EndColor") {
            v.bgEndColor = xml::readColor(child, v.bgEndColor, false);
        } else if (name == "FirstColor") {
            v.bgStartColor = xml::readColor(child, v.bgStartColor, false);
        } else if (name == "ColorVector") {
            v.colorVector = csb::FlatSize(xml::floatAttribute(child, "ScaleX", v.colorVector.width()),
                                          xml::floatAttribute(child, "ScaleY", v.colorVector.height()));
        } else if (name == "FileData") {
            image = xml::readResource(child);
        } else if (name == "InnerNodeSize") {
            v.innerSize = csb::FlatSize(xml::floatAttribute(child, "Width", v.innerSize.width()),
                                        xml::floatAttribute(child, "Height", v.innerSize.height()));
        }
    }
    v.backGroundImage = xml::writeResource(builder, image);
    v.directionType = builder.CreateString(directionType);
    v.horizontalType = builder.CreateString(horizontalType);
    v.verticalType = builder.CreateString(verticalType);
    return v;
}

}  // namespace mirelstudio
