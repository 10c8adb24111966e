#pragma once

#include <tinyxml2.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/editor-support/binary_tree_loader.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_resources.h"
#include "engine/mirel2d/mirel/editor-support/layout/xml_values.h"

namespace mirelstudio {

// The widgets whose images each have a table field, an XML child, a JSON and binary key and a
// loader (the check box and the slider) read them the same way in every form.
template <typename Kind, typename Options>
struct ImageSlot {
    const char* xmlChild;
    const char* key;
    const csb::ResourceData* (Options::*field)() const;
    void (Kind::*load)(const std::string&, mirel2d::ui::Widget::TextureResType);
};

// The slots' textures from the table, in slot order; a missing one gets a "%s missed" label.
template <typename Kind, typename Options, size_t N>
void loadSlotsWithFlatBuffers(Kind* widget, const Options& options, const ImageSlot<Kind, Options> (&slots)[N]) {
    for (const auto& slot : slots) {
        loadOrMarkMissing(widget, ResourceRef((options.*slot.field)()),
                          [&](const std::string& path, mirel2d::ui::Widget::TextureResType type) {
                              (widget->*slot.load)(path, type);
                          });
    }
}

// The slots' resource children of an XML element, as tables in slot order (an absent child gives
// an empty resource).
template <typename Kind, typename Options, size_t N>
std::vector<flatbuffers::Offset<csb::ResourceData>> writeSlots(const tinyxml2::XMLElement* objectData,
                                                               flatbuffers::FlatBufferBuilder& builder,
                                                               const ImageSlot<Kind, Options> (&slots)[N]) {
    std::vector<xml::Resource> resources(N);
    for (const tinyxml2::XMLElement* child = objectData->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        for (size_t i = 0; i < N; ++i) {
            if (std::strcmp(child->Name(), slots[i].xmlChild) == 0) {
                resources[i] = xml::readResource(child);
            }
        }
    }
    std::vector<flatbuffers::Offset<csb::ResourceData>> tables;
    for (const xml::Resource& resource : resources) {
        tables.push_back(xml::writeResource(builder, resource));
    }
    return tables;
}

// The JSON dictionary's slots, in slot order.
template <typename Kind, typename Options, size_t N>
void loadSlotsFromJson(const WidgetReader& reader, Kind* widget, const rapidjson::Value& options,
                       const ImageSlot<Kind, Options> (&slots)[N]) {
    JsonValueHelper* h = JsonValueHelper::getInstance();
    for (const auto& slot : slots) {
        const rapidjson::Value& data = h->getSubDictionary_json(options, slot.key);
        const int type = h->getIntValue_json(data, "resourceType");
        (widget->*slot.load)(reader.getResourcePath(data, "path", type),
                             static_cast<mirel2d::ui::Widget::TextureResType>(type));
    }
}

// One binary-tree child applied when it is one of the slots; false otherwise.
template <typename Kind, typename Options, size_t N>
bool loadSlotFromBinary(const WidgetReader& reader, Kind* widget, BinaryTreeLoader* loader, const BinaryTreeNode* child,
                        const ImageSlot<Kind, Options> (&slots)[N]) {
    for (const auto& slot : slots) {
        if (std::strcmp(loader->getName(child), slot.key) == 0) {
            int type = 0;
            const std::string path = reader.getResourcePathOfNode(loader, child, &type);
            (widget->*slot.load)(path, static_cast<mirel2d::ui::Widget::TextureResType>(type));
            return true;
        }
    }
    return false;
}

}  // namespace mirelstudio
