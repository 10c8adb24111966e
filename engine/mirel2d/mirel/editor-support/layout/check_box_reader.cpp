/*
 * Converts a check box's editor XML into a CheckBoxOptions table and applies table, JSON or binary
 * tree data to a live CheckBox. The five images are described once, in a slot table that the
 * writer and the three loaders all walk through shared helpers. The readers add to this only the
 * selected and display states and the calls for the properties common to widgets.
 */
#include <tinyxml2.h>

#include <string>

#include "engine/mirel2d/mirel/editor-support/layout/labelled_textures.h"
#include "engine/mirel2d/mirel/editor-support/layout/layout_source_converter.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_readers.h"
#include "engine/mirel2d/mirel/ui/check_box.h"

namespace mirelstudio {
namespace {

using mirel2d::ui::CheckBox;
using CheckBoxSlot = ImageSlot<CheckBox, csb::CheckBoxOptions>;

// A row joins the names one image has in the sources, its getter in the table and the setter on
// the widget. The order of rows is fixed: the writer passes the results to CreateCheckBoxOptions
// by position, so data[2] must be frontCrossData. Swapping two rows would store images in each
// other's fields.
constexpr CheckBoxSlot kCheckBoxSlots[] = {
    {"NormalBackFileData", "backGroundBoxData", &csb::CheckBoxOptions::backGroundBoxData,
     &CheckBox::loadTextureBackGround},
    {"PressedBackFileData", "backGroundBoxSelectedData", &csb::CheckBoxOptions::backGroundBoxSelectedData,
     &CheckBox::loadTextureBackGroundSelected},
    {"NodeNormalFileData", "frontCrossData", &csb::CheckBoxOptions::frontCrossData, &CheckBox::loadTextureFrontCross},
    {"DisableBackFileData", "backGroundBoxDisabledData", &csb::CheckBoxOptions::backGroundBoxDisabledData,
     &CheckBox::loadTextureBackGroundDisabled},
    {"NodeDisableFileData", "frontCrossDisabledData", &csb::CheckBoxOptions::frontCrossDisabledData,
     &CheckBox::loadTextureFrontCrossDisabled},
};

}  // namespace

int CheckBoxReader::getResourceType(const std::string& key) {
    return LayoutSourceConverter::getInstance()->getResourceType(key);
}

flatbuffers::Offset<flatbuffers::Table> CheckBoxReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) {
    const auto common = NodeReader::writeCommonOptions(objectData, builder, true);
    // The editor's default is unchecked, which the table stores (its own default is checked).
    const bool selectedState = xml::isTrue(objectData->Attribute("CheckedState"));
    // A missing DisplayState counts as true, hence the separate null test; a missing CheckedState
    // above counts as false.
    const char* display = objectData->Attribute("DisplayState");
    const bool displayState = display == nullptr || xml::isTrue(display);
    // Writes the images in row order, and before the options table is begun, since FlatBuffers
    // does not allow nested building.
    const auto data = writeSlots(objectData, builder, kCheckBoxSlots);
    return xml::asTable(csb::CreateCheckBoxOptions(builder, common, data[0], data[1], data[2], data[3], data[4],
                                                   selectedState, displayState));
}

// Images and states go first and the shared properties last. No size is set here, unlike for a
// button. With a null table only the shared reader runs.
void CheckBoxReader::setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* table) {
    auto* box = static_cast<CheckBox*>(node);
    const auto* options = reinterpret_cast<const csb::CheckBoxOptions*>(table);
    if (options == nullptr) {
        WidgetReader::setPropsWithFlatBuffers(box, nullptr);
        return;
    }
    loadSlotsWithFlatBuffers(box, *options, kCheckBoxSlots);
    box->setSelected(options->selectedState());
    box->setBright(options->displayState());
    // One stored flag drives both the look and the response to input, so a box shown as disabled
    // is also not enabled.
    box->setEnabled(options->displayState());
    WidgetReader::setPropsWithFlatBuffers(box, reinterpret_cast<const flatbuffers::Table*>(options->widgetOptions()));
}

mirel2d::Node* CheckBoxReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    return createWidgetWithFlatBuffers<CheckBox>(*this, options);
}

void CheckBoxReader::setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    // The images are loaded between the shared properties and the colour properties. Selected and
    // display state are not read from JSON here.
    loadSlotsFromJson(*this, static_cast<CheckBox*>(widget), options, kCheckBoxSlots);
    setColorPropsFromJsonDictionary(widget, options);
}

void CheckBoxReader::setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader,
                                        const BinaryTreeNode* node) {
    beginSetBasicProperties(widget);
    for (const BinaryTreeNode& child : BinaryChildren(loader, node)) {
        // The shared properties are tried first, and only a child they refuse is offered to the
        // image slots.
        if (!setBasicPropertyFromBinary(widget, loader, &child)) {
            loadSlotFromBinary(*this, static_cast<CheckBox*>(widget), loader, &child, kCheckBoxSlots);
        }
    }
    endSetBasicProperties(widget);
}

}  // namespace mirelstudio
