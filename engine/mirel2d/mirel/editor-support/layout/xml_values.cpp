#include "engine/mirel2d/mirel/editor-support/layout/xml_values.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>

#include "engine/mirel2d/mirel/editor-support/layout/layout_source_converter.h"

namespace mirelstudio::xml {

bool isTrue(const char* text) { return text != nullptr && std::strcmp(text, "True") == 0; }

int toInt(const char* text) { return text != nullptr ? std::atoi(text) : 0; }

float toFloat(const char* text) { return text != nullptr ? static_cast<float>(std::atof(text)) : 0.0f; }

const char* attribute(const tinyxml2::XMLElement* element, const char* name) {
    const char* value = element != nullptr ? element->Attribute(name) : nullptr;
    return value != nullptr ? value : "";
}

float floatAttribute(const tinyxml2::XMLElement* element, const char* name, float fallback) {
    const char* value = element != nullptr ? element->Attribute(name) : nullptr;
    return value != nullptr ? toFloat(value) : fallback;
}

csb::CapInsets readCapInsets(const tinyxml2::XMLElement* element) {
    return csb::CapInsets(toFloat(element->Attribute("Scale9OriginX")), toFloat(element->Attribute("Scale9OriginY")),
                          toFloat(element->Attribute("Scale9Width")), toFloat(element->Attribute("Scale9Height")));
}

Resource readResource(const tinyxml2::XMLElement* child) {
    Resource resource;
    for (const tinyxml2::XMLAttribute* a = child->FirstAttribute(); a != nullptr; a = a->Next()) {
        const std::string name = a->Name();
        if (name == "Path") {
            resource.path = a->Value();
        } else if (name == "Type") {
            resource.type = LayoutSourceConverter::getInstance()->getResourceType(a->Value());
        } else if (name == "Plist") {
            resource.plist = a->Value();
        }
    }
    return resource;
}

Resource readFileResource(const tinyxml2::XMLElement* child) {
    Resource resource;
    resource.path = attribute(child, "Path");
    resource.plist = attribute(child, "Plist");
    return resource;
}

FileAndBlend readFileAndBlend(const tinyxml2::XMLElement* objectData, bool localFile) {
    FileAndBlend read;
    for (const tinyxml2::XMLElement* child = objectData->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const std::string name = child->Name();
        if (name == "FileData") {
            read.file = localFile ? readFileResource(child) : readResource(child);
        } else if (name == "BlendFunc") {
            read.blend = csb::BlendFunc(toInt(child->Attribute("Src")), toInt(child->Attribute("Dst")));
        }
    }
    return read;
}

flatbuffers::Offset<csb::ResourceData> writeResource(flatbuffers::FlatBufferBuilder& builder, const Resource& resource,
                                                     bool listsSheet) {
    if (listsSheet && resource.type == 1) {
        LayoutSourceConverter::getInstance()->addTexture(builder, resource.plist);
    }
    return csb::CreateResourceData(builder, builder.CreateString(resource.path), builder.CreateString(resource.plist),
                                   resource.type);
}

csb::Color readColor(const tinyxml2::XMLElement* child, csb::Color start, bool withAlpha) {
    uint8_t a = start.a();
    uint8_t r = start.r();
    uint8_t g = start.g();
    uint8_t b = start.b();
    for (const tinyxml2::XMLAttribute* at = child->FirstAttribute(); at != nullptr; at = at->Next()) {
        const std::string name = at->Name();
        const auto value = static_cast<uint8_t>(toInt(at->Value()) % 256);
        if (name == "A" && withAlpha) {
            a = value;
        } else if (name == "R") {
            r = value;
        } else if (name == "G") {
            g = value;
        } else if (name == "B") {
            b = value;
        }
    }
    return csb::Color(a, r, g, b);
}

}  // namespace mirelstudio::xml
