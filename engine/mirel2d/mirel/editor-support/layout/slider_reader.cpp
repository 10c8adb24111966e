/*
 * Converts an XML slider description into a flatbuffer table, and fills a live Slider from such a
 * table, from a JSON dictionary or from a binary tree. A single array of image slots serves every
 * format, pairing each image's XML child, key, table field and load method, so images are handled
 * alike whatever the source. The slider's own values are applied around the common widget step,
 * and the order of those calls differs between formats, so a step can't be moved without checking
 * what it overrides or depends on.
 */
#include <tinyxml2.h>

#include <string>

#include "engine/mirel2d/mirel/editor-support/layout/labelled_textures.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_readers.h"
#include "engine/mirel2d/mirel/ui/slider.h"

namespace mirelstudio {
namespace {

using mirel2d::ui::Slider;
using SliderSlot = ImageSlot<Slider, csb::SliderOptions>;

// The order of the entries is part of the contract. CreateSliderOptions takes data[0] to data[4]
// by position, and the JSON path loads entry 0 as the bar and entries 1 to 4 afterwards, so a
// moved or inserted entry means changing both places.
constexpr SliderSlot kSliderSlots[] = {
    {"BackGroundData", "barFileNameData", &csb::SliderOptions::barFileNameData, &Slider::loadBarTexture},
    {"BallNormalData", "ballNormalData", &csb::SliderOptions::ballNormalData, &Slider::loadSlidBallTextureNormal},
    {"BallPressedData", "ballPressedData", &csb::SliderOptions::ballPressedData, &Slider::loadSlidBallTexturePressed},
    {"BallDisabledData", "ballDisabledData", &csb::SliderOptions::ballDisabledData,
     &Slider::loadSlidBallTextureDisabled},
    {"ProgressBarData", "progressBarData", &csb::SliderOptions::progressBarData, &Slider::loadProgressBarTexture},
};

}  // namespace

flatbuffers::Offset<flatbuffers::Table> SliderReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) {
    // Finished before the slider table is begun, as FlatBuffers doesn't allow one table to be
    // built while another is open. The same holds for the image data from writeSlots.
    const auto common = NodeReader::writeCommonOptions(objectData, builder, true);
    // The editor's default is 0 percent, which the table stores (its own default is 50).
    const int percent = xml::toInt(objectData->Attribute("PercentInfo"));
    const char* display = objectData->Attribute("DisplayState");
    // A missing DisplayState counts as true; only an attribute that is present and not true turns
    // the slider off.
    const bool displayState = display == nullptr || xml::isTrue(display);
    const auto data = writeSlots(objectData, builder, kSliderSlots);
    return xml::asTable(
        csb::CreateSliderOptions(builder, common, data[0], data[1], data[2], data[3], data[4], percent, displayState));
}

void SliderReader::setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* table) {
    auto* slider = static_cast<Slider*>(node);
    const auto* options = reinterpret_cast<const csb::SliderOptions*>(table);
    // Without a table there are no slider fields to read, so just the common step runs, and it is
    // given null too.
    if (options == nullptr) {
        WidgetReader::setPropsWithFlatBuffers(slider, nullptr);
        return;
    }
    slider->setPercent(static_cast<float>(options->percent()));
    loadSlotsWithFlatBuffers(slider, *options, kSliderSlots);
    // One stored flag drives both the bright and the enabled state. Both are set ahead of the
    // common step, so a value set there for the same state would win.
    slider->setBright(options->displayState());
    slider->setEnabled(options->displayState());
    WidgetReader::setPropsWithFlatBuffers(slider,
                                          reinterpret_cast<const flatbuffers::Table*>(options->widgetOptions()));
}

mirel2d::Node* SliderReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    return createWidgetWithFlatBuffers<Slider>(*this, options);
}

void SliderReader::setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* slider = static_cast<Slider*>(widget);
    JsonValueHelper* h = JsonValueHelper::getInstance();
    const bool scale9 = h->getBooleanValue_json(options, "scale9Enable");
    slider->setScale9Enabled(scale9);
    slider->setPercent(static_cast<float>(h->getIntValue_json(options, "percent")));
    const float length = h->getFloatValue_json(options, "length", 290.0f);
    // The bar comes first: a sliced bar is stretched to the length before the ball is placed.
    loadSlotsFromJson(*this, slider, options, {kSliderSlots[0]});
    // Only the width comes from the length; the height is read back after the bar is loaded. With
    // scale9Enable on, no "length" key and a slider height of 20, the size becomes 290 x 20.
    if (scale9) {
        slider->setContentSize(mirel2d::Size(length, slider->getContentSize().height));
    }
    loadSlotsFromJson(*this, slider, options, {kSliderSlots[1], kSliderSlots[2], kSliderSlots[3], kSliderSlots[4]});
    setColorPropsFromJsonDictionary(widget, options);
}

void SliderReader::setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader,
                                      const BinaryTreeNode* node) {
    auto* slider = static_cast<Slider*>(widget);
    beginSetBasicProperties(widget);
    // Children may come in any order, so length and percent wait until the loop ends, when the
    // scale9 flag and the bar's height are settled. Length starts from 0 here, not from the 290 of
    // the JSON path.
    float length = 0.0f;
    int percent = 0;
    for (const BinaryTreeNode& child : BinaryChildren(loader, node)) {
        // The || stops at the first taker: a child used as a basic property is not offered to the
        // image slots, and neither kind reaches the key comparisons below.
        if (setBasicPropertyFromBinary(widget, loader, &child) ||
            loadSlotFromBinary(*this, slider, loader, &child, kSliderSlots)) {
            continue;
        }
        const std::string key = loader->getName(&child);
        if (key == "scale9Enable") {
            slider->setScale9Enabled(valueToBool(loader->getValue(&child)));
        } else if (key == "length") {
            length = valueToFloat(loader->getValue(&child));
        } else if (key == "percent") {
            percent = valueToInt(loader->getValue(&child));
        }
    }
    if (slider->isScale9Enabled()) {
        slider->setContentSize(mirel2d::Size(length, slider->getContentSize().height));
    }
    slider->setPercent(static_cast<float>(percent));
    endSetBasicProperties(widget);
}

}  // namespace mirelstudio
