/*
 * Maps a number to a freshly allocated serializer; nothing is shared between calls, and an unknown
 * number gives null without a log line.
 */
#include "engine/material/serializer_factory.h"

#include "engine/material/xml_serializer.h"
#include "engine/material/xml_zlib_serializer.h"

namespace zubo::render {

ISerializer* CreateSerializer(int32_t kind) {
    switch (kind) {
        case 1:
            return new XmlSerializer();
        case 2:
            return new XmlZLibSerializer();
        default:
            return nullptr;
    }
}

}  // namespace zubo::render
