// TrueType text drawn on the device: a rich text of text runs (plain, outlined, shadowed, Chinese),
// an image and a custom colour layer wrapped into rows, and three labels (plain, outline 2,
// shadow), each equal to numpy's composition of python3-freetype's glyphs at the pens the
// transcription of the layout gives (tests/fixtures/mirel2d/ttf_text.py); and glowing labels,
// their distance-field glyphs filtered and shaded as numpy transcribes the glow shader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/fonts/shared_font_texture.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/nodes/layer_color.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/ui/rich_element.h"
#include "engine/mirel2d/mirel/ui/rich_text.h"
#include "tests/engine/mirelui/ui_scene_device.h"
#include "tests/support/temp_path.h"

namespace zubo::mirelui {
namespace {

using mirel2d::Color3B;
using mirel2d::Color4B;
using mirel2d::Label;

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kWenQuanYi = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

std::string Hex(const std::string& text) {
    std::string hex;
    for (unsigned char byte : text) {
        char pair[3];
        std::snprintf(pair, sizeof(pair), "%02x", byte);
        hex += pair;
    }
    return hex;
}

std::string Rgba(const Color4B& colour) {
    char text[9];
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X", colour.r, colour.g, colour.b, colour.a);
    return text;
}

// A label of DejaVu Sans at 20 with its bottom left at (x, y), in its text colour.
Label* PlacedLabel(mirel2d::Scene* scene, const std::string& text, const Color4B& colour, float x, float y) {
    Label* label = Label::createWithTTF(text, kDejaVu, 20);
    EXPECT_NE(label, nullptr) << text;
    label->setAnchorPoint(mirel2d::Vec2(0, 0));
    label->setPosition(x, y);
    label->setTextColor(colour);
    scene->addChild(label);
    return label;
}

std::string LabelStep(const std::string& text, const Color4B& colour, int x, int y) {
    return "ttf," + kDejaVu + ",20," + Hex(text) + "," + std::to_string(x) + "," + std::to_string(y) + "," +
           Rgba(colour) + ",FFFFFFFF";
}

class UiTextPixels : public UiSceneDevice {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_GL();
        Start(false);
    }

    // The scene's frame once its labels laid out their letters.
    std::vector<uint8_t> ShownFrame(mirel2d::Scene* scene) {
        director->runWithScene(scene);
        director->updateLogic();
        // The client's caches upload the glyph pages' new letters once a frame, after the labels
        // laid theirs out; this scene has no caches.
        for (mirel2d::Node* child : scene->getChildren()) {
            child->getContentSize();
        }
        mirel2d::SharedFontTexture::flush();
        return PresentFrame();
    }
};

TEST_F(UiTextPixels, RichTextAndTrueTypeLabelsShowNumpysComposition) {
    mirel2d::Scene* scene = mirel2d::Scene::create();
    std::vector<std::string> steps;

    const Color4B plainColour(255, 230, 120, 255);
    PlacedLabel(scene, "Plain AVa Wo", plainColour, 12, 60);
    steps.push_back(LabelStep("Plain AVa Wo", plainColour, 12, 60));
    const Color4B outlinedColour(250, 250, 250, 255);
    const Color4B outlineColour(200, 30, 30, 255);
    PlacedLabel(scene, "Outlined", outlinedColour, 12, 32)->enableOutline(outlineColour, 2);
    steps.push_back(LabelStep("Outlined", outlinedColour, 12, 32) + ",outline,2," + Rgba(outlineColour));
    const Color4B shadowedColour(120, 220, 255, 255);
    const Color4B shadowColour(10, 0, 40, 200);
    PlacedLabel(scene, "Shadowed", shadowedColour, 160, 60)->enableShadow(shadowColour, mirel2d::Size(2, -2), 0);
    steps.push_back(LabelStep("Shadowed", shadowedColour, 160, 60) + ",shadow,2,-2," + Rgba(shadowColour));

    // The rich text: runs that wrap, an image, a colour layer, a line break and a Chinese run.
    mirel2d::ui::RichText* rich = mirel2d::ui::RichText::create();
    rich->ignoreContentAdaptWithSize(false);
    rich->setContentSize(mirel2d::Size(220, 100));
    rich->setAnchorPoint(mirel2d::Vec2(0, 0));
    rich->setPosition(mirel2d::Vec2(90, 110));
    auto* run =
        mirel2d::ui::RichElementText::create(1, Color3B(255, 255, 255), 255, "Rich runs wrap onto ", kDejaVu, 16);
    run->setTextColor(Color4B(240, 240, 160, 255));
    rich->pushBackElement(run);
    rich->pushBackElement(mirel2d::ui::RichElementImage::create(kPictures + "tile.png"));
    rich->pushBackElement(
        mirel2d::ui::RichElementCustomNode::create(mirel2d::LayerColor::create(Color4B(40, 200, 90, 180), 20, 12)));
    auto* outlined = mirel2d::ui::RichElementText::create(2, Color3B(255, 200, 200), 255, " outlined", kDejaVu, 16);
    outlined->setOutLine(2);
    outlined->setOutLineColor(Color4B(20, 20, 120, 255));
    rich->pushBackElement(outlined);
    rich->pushBackElement(mirel2d::ui::RichElementBr::create());
    auto* shadowed = mirel2d::ui::RichElementText::create(3, Color3B(255, 255, 255), 255, "shadowed ", kDejaVu, 16);
    shadowed->setShadow(true);
    rich->pushBackElement(shadowed);
    auto* chinese = mirel2d::ui::RichElementText::create(4, Color3B(255, 255, 255), 255,
                                                         "\xe6\x98\xa5\xe7\x9c\xa0\xe4\xb8\x8d\xe8\xa7\x89\xe6\x99\x93"
                                                         "\xe5\xa4\x84\xe5\xa4\x84\xe9\x97\xbb",
                                                         kWenQuanYi, 18);
    chinese->setTextColor(Color4B(255, 160, 60, 255));
    rich->pushBackElement(chinese);
    scene->addChild(rich);
    rich->formatText();
    const mirel2d::Vec2 origin = rich->getVirtualRenderer()->convertToWorldSpace(mirel2d::Vec2::ZERO);
    ASSERT_EQ(origin.x, std::floor(origin.x));
    ASSERT_EQ(origin.y, std::floor(origin.y));
    ASSERT_GE(rich->getLineHeights().size(), 3u) << "the runs wrap";

    const std::string spec = testing::TempPath("ui_text_rich.json");
    std::ofstream(spec) << R"({"width": 220, "h": 0, "v": 0, "space": 0, "elements": [
        {"kind": "text", "text": "Rich runs wrap onto ", "font": ")"
                        << kDejaVu << R"(", "size": 16, "text_colour": [240, 240, 160, 255]},
        {"kind": "image", "path": ")"
                        << kPictures << R"(tile.png"},
        {"kind": "custom", "width": 20, "height": 12, "colour": [40, 200, 90, 180]},
        {"kind": "text", "text": " outlined", "font": ")"
                        << kDejaVu << R"(", "size": 16, "colour": [255, 200, 200], "outline": 2,
         "outline_colour": [20, 20, 120, 255]},
        {"kind": "br"},
        {"kind": "text", "text": "shadowed ", "font": ")"
                        << kDejaVu << R"(", "size": 16, "shadow": true},
        {"kind": "text", "text": "\u6625\u7720\u4e0d\u89c9\u6653\u5904\u5904\u95fb", "font": ")"
                        << kWenQuanYi << R"(", "size": 18, "text_colour": [255, 160, 60, 255]}]})";
    steps.push_back("rich," + spec + "," + std::to_string(static_cast<int>(origin.x)) + "," +
                    std::to_string(static_cast<int>(origin.y)));

    const std::vector<uint8_t> found = ShownFrame(scene);
    const std::vector<uint8_t> expected = NumpyFrame(steps);
    // Letters land on whole pixels and show their texels unfiltered: every channel within 2 of
    // numpy's blend, which rounds once where the device rounds each draw.
    EXPECT_EQ(Differences(found, expected, 2), "");
    EXPECT_EQ(WithinAPixel(found, expected), "");
}

TEST_F(UiTextPixels, GlowingLabelsShowNumpysDistanceFieldGlow) {
    mirel2d::Scene* scene = mirel2d::Scene::create();
    std::vector<std::string> steps;
    struct Glowing {
        const char* text;
        Color4B colour;
        Color4B glow;
        int x;
        int y;
    };
    // An opaque glow and one whose alpha is below the text's.
    const Glowing labels[] = {{"Glow AVa Wo", Color4B(255, 250, 220, 255), Color4B(255, 120, 0, 255), 12, 150},
                              {"Soft glow", Color4B(60, 255, 140, 255), Color4B(40, 60, 255, 150), 150, 60}};
    for (const Glowing& glowing : labels) {
        PlacedLabel(scene, glowing.text, glowing.colour, glowing.x, glowing.y)->enableGlow(glowing.glow);
        steps.push_back(LabelStep(glowing.text, glowing.colour, glowing.x, glowing.y) + ",glow," + Rgba(glowing.glow));
    }
    const std::vector<uint8_t> found = ShownFrame(scene);
    // The device filters the page's 8-bit texels into an 8-bit distance: numpy composes the frame
    // with every filtered distance as it is and moved by one 255th either way, and each channel
    // lies within 2 of the range those pictures span (numpy's blend rounds once where the device
    // rounds each draw). The glow's steep edges make a 255th worth several channel steps.
    std::vector<std::vector<uint8_t>> pictures;
    for (const char* shift : {"-1", "0", "1"}) {
        std::vector<std::string> shifted = steps;
        for (std::string& step : shifted) {
            step += std::string(",") + shift;
        }
        pictures.push_back(NumpyFrame(shifted));
    }
    EXPECT_EQ(OutsideRange(found, pictures, 2, kWidth), "");
}

}  // namespace
}  // namespace zubo::mirelui
