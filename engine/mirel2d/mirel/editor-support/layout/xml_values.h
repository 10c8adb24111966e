#pragma once

#include <string>

#include <flatbuffers/flatbuffers.h>

#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"

namespace tinyxml2 {
class XMLElement;
}

namespace mirelstudio::xml {

// The editor source's texts: a truth value is true exactly for "True"; numbers are C parses (text
// that does not parse counts as 0); a missing attribute reads as "".
bool isTrue(const char* text);
int toInt(const char* text);
float toFloat(const char* text);
const char* attribute(const tinyxml2::XMLElement* element, const char* name);
// A number attribute, or the fallback when the element lacks it.
float floatAttribute(const tinyxml2::XMLElement* element, const char* name, float fallback);

// A resource child ("Path", "Type", "Plist"), the type mapped by the converter.
struct Resource {
    std::string path;
    std::string plist;
    int type = 0;
};
Resource readResource(const tinyxml2::XMLElement* child);
// A text widget's font or char map: "Path" and "Plist" only, always a local file.
Resource readFileResource(const tinyxml2::XMLElement* child);

// An element's "FileData" child and its "BlendFunc" child ("Src", "Dst", as written; premultiplied
// alpha, 1 and 771, without it). With `localFile` the file is always a local one.
struct FileAndBlend {
    Resource file;
    csb::BlendFunc blend{1, 771};
};
FileAndBlend readFileAndBlend(const tinyxml2::XMLElement* objectData, bool localFile);
// The resource as a table; a sprite-frame list's name joins the converter's texture list when
// `listsSheet`.
flatbuffers::Offset<csb::ResourceData> writeResource(flatbuffers::FlatBufferBuilder& builder, const Resource& resource,
                                                     bool listsSheet = true);

// The slicing insets of an element: "Scale9OriginX", "Scale9OriginY", "Scale9Width", "Scale9Height".
csb::CapInsets readCapInsets(const tinyxml2::XMLElement* element);

// A kind's options table as the protocol hands it on.
template <typename T>
flatbuffers::Offset<flatbuffers::Table> asTable(flatbuffers::Offset<T> offset) {
    return flatbuffers::Offset<flatbuffers::Table>(offset.o);
}

// Colour children: "R", "G", "B" and, with `withAlpha`, "A" (each modulo 256) over the given start.
csb::Color readColor(const tinyxml2::XMLElement* child, csb::Color start, bool withAlpha);

}  // namespace mirelstudio::xml
