/*
 * Runs the widget readers over three forms of layout data, FlatBuffers tables, JSON dictionaries
 * and binary trees, and inspects the widgets that come out. A table test builds its strings and
 * resources, then the table, passes it through finish() and hands the resulting root to a reader.
 * Where images or fonts may be missing, labelTexts() shows which labels the reader left on the
 * widget. The builder and its byte copy are shared within a test, so a finished table is usable
 * only until the next finish(). Tests also turn global switches, which TearDown() puts back.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/editor-support/binary_tree_loader.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/editor-support/layout/sprite_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_readers.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_resources.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/ui/button.h"
#include "engine/mirel2d/mirel/ui/check_box.h"
#include "engine/mirel2d/mirel/ui/image_view.h"
#include "engine/mirel2d/mirel/ui/list_view.h"
#include "engine/mirel2d/mirel/ui/page_view.h"
#include "engine/mirel2d/mirel/ui/loading_bar.h"
#include "engine/mirel2d/mirel/ui/slider.h"
#include "engine/mirel2d/mirel/ui/text.h"
#include "engine/mirel2d/mirel/ui/text_atlas.h"
#include "engine/mirel2d/mirel/ui/text_bmfont.h"
#include "engine/mirel2d/mirel/ui/text_field.h"
#include "tests/engine/mirel2d/mirel/editor-support/layout/layout_disk.h"
#include "tests/engine/mirel2d/mirel/ui/widget_stage.h"
#include "widget_tree_fixtures.inc"

namespace mirelstudio {
namespace {

using mirel2d::Size;
using mirel2d::Vec2;
using mirel2d::ui::Widget;

// Widgets read on a stage with named frames ("normal", "box", "bar"...) over a fresh folder.
class WidgetReadersTest : public ::testing::Test {
protected:
    // The two switches and the file-utilities instance are global, so a value left behind here
    // would change how the next test resolves its images.
    void TearDown() override {
        mirel2d::ui::setIsLoadTexture(true);
        mirel2d::uiSwitches().preferUnpackOverPlist = false;
        mirel2d::FileUtils::setInstance(nullptr);
    }

    // The table a builder finished, kept in bytes of its own.
    template <typename Options>
    const flatbuffers::Table* finish(flatbuffers::Offset<Options> options) {
        // Copying before Clear() lets one builder serve several tables in a test. The returned
        // pointer looks into bytes, so the next call invalidates it, and Clear() also voids
        // offsets made earlier: strings and resources for a second table must be created anew
        // after the first is finished.
        builder.Finish(options);
        bytes.assign(builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize());
        builder.Clear();
        return flatbuffers::GetRoot<flatbuffers::Table>(bytes.data());
    }

    // The tests pass type 1 for the name of a packed frame and 0 for a file path. The sheet name
    // is left empty here; a case that needs one calls CreateResourceData itself.
    flatbuffers::Offset<csb::ResourceData> resource(const std::string& path, int type) {
        return csb::CreateResourceData(builder, builder.CreateString(path), builder.CreateString(""), type);
    }

    // Looks at direct children only and keeps their order, so expectations can also pin the
    // sequence in which a reader added its marks. Children that are not labels, such as image
    // renderers, are passed over by the cast.
    std::vector<std::string> labelTexts(mirel2d::Node* node) {
        std::vector<std::string> texts;
        for (mirel2d::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<mirel2d::Label*>(child)) {
                texts.push_back(label->getString());
            }
        }
        return texts;
    }

    mirel2d::ui::widgettest::WidgetStage stage;
    zubo::testing::LayoutDisk* disk = new zubo::testing::LayoutDisk();
    flatbuffers::FlatBufferBuilder builder{1024};
    // Backing store of the table finish() returned last; overwriting it corrupts that table, which
    // one test does on purpose.
    std::vector<uint8_t> bytes;
};

// Every value of the common table is applied, defaults included; the custom text outlives the file.
TEST_F(WidgetReadersTest, TheCommonTableAppliesEveryValueAndKeepsTheCustomText) {
    const csb::Scale one(1, 1);
    const csb::AnchorPoint centre(0.5f, 0.5f);
    const csb::FlatSize size(60, 30);
    // One flag of each pair is set and the other is not. Both the position and the size are
    // expected to stay absolute, so a percentage takes effect only when both of its axes are
    // enabled.
    const auto onePercentFlag = csb::CreateLayoutComponentTable(builder, true, false, 0.5f, 0.5f, true, false);
    const auto options =
        csb::CreateWidgetOptions(builder, builder.CreateString("w"), 5, nullptr, 2, false, 0, 3, nullptr, &one, &centre,
                                 nullptr, &size, true, false, false, true, 0, builder.CreateString("custom text"),
                                 builder.CreateString("Click"), builder.CreateString("onTap"), onePercentFlag);
    Widget* widget = Widget::create();
    // Starts away from 1 so that the later check proves the table's scale was written, even though
    // it equals the usual default.
    widget->setScale(2.0f);
    WidgetReader::getInstance()->setPropsWithFlatBuffers(widget, finish(options));
    bytes.assign(bytes.size(), 0xee);  // the file's bytes are gone once the load ends
    EXPECT_EQ(widget->getName(), "w");
    EXPECT_EQ(widget->getScaleX(), 1.0f);
    EXPECT_EQ(widget->getScaleY(), 1.0f);
    EXPECT_EQ(widget->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(widget->isVisible());
    EXPECT_EQ(widget->getOpacity(), 0);
    EXPECT_EQ(widget->getLocalZOrder(), 2);
    EXPECT_EQ(widget->getTag(), 3);
    EXPECT_EQ(widget->getActionTag(), 5);
    EXPECT_TRUE(widget->isTouchEnabled());
    EXPECT_TRUE(widget->isFlippedX());
    EXPECT_EQ(widget->getContentSize(), Size(60, 30));
    EXPECT_EQ(widget->getCallbackType(), "Click");
    EXPECT_EQ(widget->getCallbackName(), "onTap");
    EXPECT_EQ(widget->getSizeType(), Widget::SizeType::ABSOLUTE);
    EXPECT_EQ(widget->getPositionType(), Widget::PositionType::ABSOLUTE);
    ASSERT_NE(widget->getUserData(), nullptr);
    // User data is an untyped pointer read here as a C string, so the reader has to leave a
    // NUL-terminated copy, not a pointer into the buffer just overwritten.
    EXPECT_STREQ(static_cast<const char*>(widget->getUserData()), "custom text");

    const auto bothFlags = csb::CreateLayoutComponentTable(builder, true, true, 0.5f, 0.25f, true, true, 0.75f, 0.5f);
    // Only the layout component is stored in this second table, applied to the same widget. What
    // the first table set therefore shows whether absent fields are skipped or applied as
    // defaults.
    csb::WidgetOptionsBuilder percent(builder);
    percent.add_layoutComponent(bothFlags);
    WidgetReader::getInstance()->setPropsWithFlatBuffers(widget, finish(percent.Finish()));
    EXPECT_EQ(widget->getSizeType(), Widget::SizeType::PERCENT);
    EXPECT_EQ(widget->getPositionType(), Widget::PositionType::PERCENT);
    EXPECT_EQ(widget->getPositionPercent(), Vec2(0.5f, 0.25f));
    EXPECT_EQ(widget->getScaleX(), 1.0f);  // an absent scale reads as 1
    // The first table hid the widget; the absent field is applied as its default of true, so a
    // table resets what it does not mention.
    EXPECT_TRUE(widget->isVisible());
}

// A sliced button takes its slicing size and insets; its frames load, a missing font is marked.
TEST_F(WidgetReadersTest, AButtonFromItsTable) {
    // The colour struct takes alpha first: 255 is the alpha and 10, 20, 30 are the red, green and
    // blue expected from the title.
    const csb::Color textColor(255, 10, 20, 30);
    const csb::CapInsets caps(2, 3, 4, 5);
    // The two sizes differ so the content size tells which one won: with slicing on, 120 by 48
    // must replace the common 10 by 10.
    const csb::FlatSize slicing(120, 48);
    const csb::FlatSize common(10, 10);
    const auto widgetOptions = csb::CreateWidgetOptions(builder, builder.CreateString("b"), 0, nullptr, 0, true, 255, 0,
                                                        nullptr, nullptr, nullptr, nullptr, &common);
    // The last two arguments turn slicing on and the display state off. The second shows up twice
    // below, as a button that is neither enabled nor bright.
    const auto options =
        csb::CreateButtonOptions(builder, widgetOptions, resource("normal", 1), resource("pressed", 1), resource("", 0),
                                 resource("fonts/title.ttf", 0), builder.CreateString("Go"), builder.CreateString(""),
                                 18, &textColor, &caps, &slicing, true, false);
    auto* button =
        static_cast<mirel2d::ui::Button*>(ButtonReader::getInstance()->createNodeWithFlatBuffers(finish(options)));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTextureFilenameNormal(), "normal");
    EXPECT_EQ(button->getTextureFilenamePressed(), "pressed");
    EXPECT_EQ(button->getTextureFilenameDisabled(), "");
    EXPECT_EQ(button->getTitleText(), "Go");
    EXPECT_EQ(button->getTitleFontSize(), 18.0f);
    EXPECT_EQ(button->getTitleColor(), mirel2d::Color3B(10, 20, 30));
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->isBright());
    EXPECT_TRUE(button->isScale9Enabled());
    EXPECT_EQ(button->getContentSize(), Size(120, 48));
    EXPECT_EQ(button->getCapInsetsNormalRenderer(), mirel2d::Rect(2, 3, 4, 5));
    // The font is the only mark. The disabled image has an empty name too, but a button leaves
    // that unmarked, unlike the check box in the next test.
    EXPECT_EQ(labelTexts(button), std::vector<std::string>{"fonts/title.ttf missed"});

    // A table without its structs reads them as zeros.
    csb::ButtonOptionsBuilder bare(builder);
    // With slicing on and no slicing size stored, the content size comes from the missing struct
    // and collapses to 0 by 0. The widget options are absent as well, and the reader must still
    // return a button.
    bare.add_scale9Enabled(true);
    auto* empty = static_cast<mirel2d::ui::Button*>(
        ButtonReader::getInstance()->createNodeWithFlatBuffers(finish(bare.Finish())));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
    EXPECT_EQ(empty->getTitleColor(), mirel2d::Color3B(0, 0, 0));
}

// Check boxes and sliders mark each image they cannot find, an empty file name included.
TEST_F(WidgetReadersTest, MissingCheckBoxAndSliderImagesAreMarked) {
    // Every resource is complete before the table builder opens, because FlatBuffers cannot build
    // a string or table while another table is under construction. The other tests keep the same
    // order.
    const auto back = resource("box", 1);
    const auto selected = resource("box pressed", 1);
    const auto cross = resource("cross", 1);
    const auto disabled = resource("", 0);
    const auto crossDisabled = resource("", 0);
    csb::CheckBoxOptionsBuilder boxOptions(builder);
    boxOptions.add_backGroundBoxData(back);
    boxOptions.add_backGroundBoxSelectedData(selected);
    boxOptions.add_frontCrossData(cross);
    boxOptions.add_backGroundBoxDisabledData(disabled);
    boxOptions.add_frontCrossDisabledData(crossDisabled);
    auto* checkBox = static_cast<mirel2d::ui::CheckBox*>(
        CheckBoxReader::getInstance()->createNodeWithFlatBuffers(finish(boxOptions.Finish())));
    ASSERT_NE(checkBox, nullptr);
    EXPECT_TRUE(checkBox->isSelected());  // the table's default
    // The three named frames are found and leave nothing. Each of the two disabled images has an
    // empty path, and the mark is the name followed by " missed", which leaves just the leading
    // space.
    EXPECT_EQ(labelTexts(checkBox), (std::vector<std::string>{" missed", " missed"}));

    disk->write("ui/sheet.plist", {});
    // Here the frame and its sheet are both absent. The mark expected for it names the sheet,
    // "ui/nosheet.plist", and not the frame "gone".
    const auto missingFrame =
        csb::CreateResourceData(builder, builder.CreateString("gone"), builder.CreateString("ui/nosheet.plist"), 1);
    const auto bar = resource("bar", 1);
    const auto missingFile = resource("ui/ball.png", 0);
    csb::SliderOptionsBuilder sliderOptions(builder);
    sliderOptions.add_barFileNameData(bar);
    sliderOptions.add_ballNormalData(missingFile);
    sliderOptions.add_progressBarData(missingFrame);
    auto* slider = static_cast<mirel2d::ui::Slider*>(
        SliderReader::getInstance()->createNodeWithFlatBuffers(finish(sliderOptions.Finish())));
    ASSERT_NE(slider, nullptr);
    // No percent was stored, so this is the table form's default; a JSON dictionary without one
    // gives 0 instead.
    EXPECT_EQ(slider->getPercent(), 50.0f);
    // The order is part of the check: the missing ball file first, two blank marks for images the
    // table leaves out, and the progress bar last. The bar frame exists and adds no label.
    EXPECT_EQ(labelTexts(slider),
              (std::vector<std::string>{"ui/ball.png missed", " missed", " missed", "ui/nosheet.plist missed"}));
}

// A "res_gui/" file is the packed frame of its last component unless unpacked files are preferred
// or no such frame exists.
TEST_F(WidgetReadersTest, TheGuiFolderShortcut) {
    // Each row asks for a file, type 0. "res_gui/a/normal" becomes the frame "normal"; preferring
    // unpacked files sends the same path to the disk, where nothing is found. "none" matches no
    // frame, and "ui/res_gui/normal" shows that the folder counts only at the start of the path.
    const struct {
        const char* path;
        bool preferUnpack;
        const char* loaded;
    } cases[] = {{"res_gui/a/normal", false, "normal"},
                 {"res_gui/a/normal", true, ""},
                 {"res_gui/a/none", false, ""},
                 {"ui/res_gui/normal", false, ""}};
    for (const auto& c : cases) {
        // Set on each pass, since the second row turns it on and the rows after it rely on it
        // being off again.
        mirel2d::uiSwitches().preferUnpackOverPlist = c.preferUnpack;
        const auto file = resource(c.path, 0);
        csb::ImageViewOptionsBuilder options(builder);
        options.add_fileNameData(file);
        auto* image = static_cast<mirel2d::ui::ImageView*>(
            ImageViewReader::getInstance()->createNodeWithFlatBuffers(finish(options.Finish())));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getTextureFilename(), c.loaded) << c.path << " " << c.preferUnpack;
    }
}

// With the texture switch off, an image the files do not know waits in the deferred loader under
// the resource root (a relative root, as the game's: an absolute name counts as known at once).
TEST_F(WidgetReadersTest, UnknownTexturesWaitUnderTheResourceRootWhileTheSwitchIsOff) {
    mirel2d::ui::setIsLoadTexture(false);
    disk->setDefaultResourceRootPath("res/");
    // The loader is shared by the whole process and may already hold entries, so the test compares
    // against this count instead of expecting an absolute number.
    const size_t queued = mirel2d::ui::DeferredTextureLoader::getInstance()->getQueuedCount();
    const auto normal = resource("ui/later.png", 0);
    csb::ButtonOptionsBuilder buttonOptions(builder);
    buttonOptions.add_normalData(normal);
    auto* button = static_cast<mirel2d::ui::Button*>(
        ButtonReader::getInstance()->createNodeWithFlatBuffers(finish(buttonOptions.Finish())));
    // The waiting texture is already recorded under its full name, the root "res/" joined to the
    // path in the table.
    EXPECT_EQ(button->getTextureFilenameNormal(), "res/ui/later.png");
    const auto texture = resource("ui/meter.png", 0);
    csb::LoadingBarOptionsBuilder barOptions(builder);
    barOptions.add_textureData(texture);
    auto* bar = static_cast<mirel2d::ui::LoadingBar*>(
        LoadingBarReader::getInstance()->createNodeWithFlatBuffers(finish(barOptions.Finish())));
    EXPECT_EQ(bar->getTextureFile(), "res/ui/meter.png");
    EXPECT_EQ(bar->getPercent(), 80.0f);
    // One entry for the button's normal image and one for the bar's texture. The button images its
    // table leaves out must not be queued.
    EXPECT_EQ(mirel2d::ui::DeferredTextureLoader::getInstance()->getQueuedCount(), queued + 2);

    // With the switch on a missing file is skipped.
    mirel2d::ui::setIsLoadTexture(true);
    // The lambda builds the resource and then the table, and returns the closed offset before
    // finish() runs, so the whole sequence fits in the argument.
    auto* skipped =
        static_cast<mirel2d::ui::LoadingBar*>(LoadingBarReader::getInstance()->createNodeWithFlatBuffers(finish([&] {
            const auto again = resource("ui/meter.png", 0);
            csb::LoadingBarOptionsBuilder o(builder);
            o.add_textureData(again);
            o.add_percent(33);
            o.add_direction(1);
            return o.Finish();
        }())));
    // Only the texture is skipped. The percent and direction from the same table are still
    // applied, with direction 1 read as RIGHT.
    EXPECT_EQ(skipped->getTextureFile(), "");
    EXPECT_EQ(skipped->getPercent(), 33.0f);
    EXPECT_EQ(skipped->getDirection(), mirel2d::ui::LoadingBar::Direction::RIGHT);
}

// The character map's resource type decides whether the atlas is set up at all. With type 0 the
// text "42" arrives; with type 1 the text is dropped along with the map and the string stays
// empty.
TEST_F(WidgetReadersTest, TextAtlasTablesTakeOnlyFiles) {
    const auto file = resource("digits.png", 0);
    const auto digits = builder.CreateString("42");
    csb::TextAtlasOptionsBuilder options(builder);
    options.add_charMapFileData(file);
    options.add_stringValue(digits);
    auto* atlas = static_cast<mirel2d::ui::TextAtlas*>(
        TextAtlasReader::getInstance()->createNodeWithFlatBuffers(finish(options.Finish())));
    EXPECT_EQ(atlas->getString(), "42");
    EXPECT_TRUE(atlas->isIgnoreContentAdaptWithSize());
    // Both the resource and the text are created again because finish() cleared the builder and
    // the earlier offsets with it.
    const auto sheet = resource("digits", 1);
    const auto again = builder.CreateString("42");
    csb::TextAtlasOptionsBuilder wrong(builder);
    wrong.add_charMapFileData(sheet);
    wrong.add_stringValue(again);
    auto* empty = static_cast<mirel2d::ui::TextAtlas*>(
        TextAtlasReader::getInstance()->createNodeWithFlatBuffers(finish(wrong.Finish())));
    EXPECT_EQ(empty->getString(), "");
}

// Uses EXPECT because a fatal assertion cannot return from a function that yields a value; a bad
// text fails the test but execution continues with the document as it is. rapidjson documents
// cannot be copied, so the result is moved or built in place.
rapidjson::Document parsed(const std::string& text) {
    rapidjson::Document document;
    EXPECT_TRUE(JsonValueHelper::parse(document, text));
    return document;
}

// A list's direction and gravity come from the editor's texts; other texts leave them.
TEST_F(WidgetReadersTest, ListDirectionsAndGravitiesFromTheirTexts) {
    using mirel2d::ui::ListView;
    using mirel2d::ui::ScrollView;
    // An empty direction selects HORIZONTAL and then reads only the vertical alignment, with TOP
    // for an empty text. "Vertical" reads only the horizontal one, with LEFT for an empty text.
    // "Horizontal" is not a recognised text, so the last row keeps both preset values even though
    // its alignments are valid.
    const struct {
        const char* direction;
        const char* horizontal;
        const char* vertical;
        ScrollView::Direction expectedDirection;
        ListView::Gravity expectedGravity;
    } cases[] = {
        {"", "", "", ScrollView::Direction::HORIZONTAL, ListView::Gravity::TOP},
        {"", "", "Align_Bottom", ScrollView::Direction::HORIZONTAL, ListView::Gravity::BOTTOM},
        {"", "", "Align_VerticalCenter", ScrollView::Direction::HORIZONTAL, ListView::Gravity::CENTER_VERTICAL},
        {"", "", "Align_Other", ScrollView::Direction::HORIZONTAL, ListView::Gravity::CENTER_HORIZONTAL},
        {"Vertical", "", "", ScrollView::Direction::VERTICAL, ListView::Gravity::LEFT},
        {"Vertical", "Align_Right", "", ScrollView::Direction::VERTICAL, ListView::Gravity::RIGHT},
        {"Vertical", "Align_HorizontalCenter", "", ScrollView::Direction::VERTICAL,
         ListView::Gravity::CENTER_HORIZONTAL},
        {"Horizontal", "Align_Right", "Align_Bottom", ScrollView::Direction::VERTICAL,
         ListView::Gravity::CENTER_HORIZONTAL},
    };
    for (const auto& c : cases) {
        const auto direction = builder.CreateString(c.direction);
        const auto horizontal = builder.CreateString(c.horizontal);
        const auto vertical = builder.CreateString(c.vertical);
        csb::ListViewOptionsBuilder options(builder);
        options.add_directionType(direction);
        options.add_horizontalType(horizontal);
        options.add_verticalType(vertical);
        options.add_direction(1);  // never read
        auto* list = ListView::create();
        // The presets differ from what empty texts produce, HORIZONTAL and TOP, so a value the
        // reader left alone can be told from one it set. "Align_Other" shows this: the direction
        // changes while the gravity stays at CENTER_HORIZONTAL.
        list->setDirection(ScrollView::Direction::VERTICAL);
        list->setGravity(ListView::Gravity::CENTER_HORIZONTAL);
        ListViewReader::getInstance()->setPropsWithFlatBuffers(list, finish(options.Finish()));
        EXPECT_EQ(list->getDirection(), c.expectedDirection) << c.direction << "/" << c.horizontal << "/" << c.vertical;
        EXPECT_EQ(list->getGravity(), c.expectedGravity) << c.direction << "/" << c.horizontal << "/" << c.vertical;
    }
}

// JSON containers start from their class's background colours and a solid type; tables start from
// no colour; a page view marks a missing background image.
TEST_F(WidgetReadersTest, ContainerBackgroundsAcrossTheForms) {
    using mirel2d::Color3B;
    using mirel2d::ui::Layout;
    auto* plain = Layout::create();
    // Adapting to the screen outranks the stored width: the content size is expected to be the
    // window's, not 5 wide.
    LayoutReader::getInstance()->setPropsFromJsonDictionary(plain, parsed(R"({"adaptScreen": true, "width": 5})"));
    EXPECT_EQ(plain->getBackGroundColorType(), Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(plain->getBackGroundColor(), Color3B(150, 200, 255));
    EXPECT_EQ(plain->getBackGroundColorOpacity(), 100);
    EXPECT_EQ(plain->getContentSize(), mirel2d::Director::getInstance()->getWinSize());
    auto* pages = mirel2d::ui::PageView::create();
    // An empty dictionary still sets both ends of the page view's gradient, and these colours
    // differ from those of the plain layout and the list.
    PageViewReader::getInstance()->setPropsFromJsonDictionary(pages, parsed("{}"));
    EXPECT_EQ(pages->getBackGroundColor(), Color3B(150, 150, 100));
    EXPECT_EQ(pages->getBackGroundEndColor(), Color3B(255, 150, 100));
    auto* list = mirel2d::ui::ListView::create();
    ListViewReader::getInstance()->setPropsFromJsonDictionary(list, parsed("{}"));
    EXPECT_EQ(list->getBackGroundColor(), Color3B(150, 150, 255));
    EXPECT_EQ(list->getDirection(), mirel2d::ui::ScrollView::Direction::HORIZONTAL);
    EXPECT_EQ(list->getGravity(), mirel2d::ui::ListView::Gravity::TOP);

    const auto image = resource("ui/gone.png", 0);
    // Page views and layouts are both read from a panel table, which lets the same missing image
    // be tried on each.
    csb::PanelOptionsBuilder options(builder);
    options.add_backGroundImageData(image);
    auto* page = static_cast<mirel2d::ui::PageView*>(
        PageViewReader::getInstance()->createNodeWithFlatBuffers(finish(options.Finish())));
    ASSERT_NE(page, nullptr);
    // The table form gives no colour type and full opacity, 255, where the JSON form above gave a
    // solid type at 100.
    EXPECT_EQ(page->getBackGroundColorType(), Layout::BackGroundColorType::NONE);
    EXPECT_EQ(page->getBackGroundColorOpacity(), 255);
    EXPECT_EQ(labelTexts(page), std::vector<std::string>{"ui/gone.png missed"});
    const auto same = resource("ui/gone.png", 0);
    csb::PanelOptionsBuilder layoutOptions(builder);
    layoutOptions.add_backGroundImageData(same);
    auto* layout =
        static_cast<Layout*>(LayoutReader::getInstance()->createNodeWithFlatBuffers(finish(layoutOptions.Finish())));
    // The same missing file leaves no mark on a plain layout, so marking belongs to the page
    // view's reader and is not shared by all containers.
    EXPECT_EQ(labelTexts(layout), std::vector<std::string>{});
}

// Sprites: a sheet's frame, the "res_gui/" shortcut, missing files marked unless "Default" names
// them, blend factors converted to the device's codes, colour and flips.
TEST_F(WidgetReadersTest, SpritesFromTheirTables) {
    // A null frame means no texture rectangle is expected. The two "ui/" rows differ only in the
    // "Default" folder, which is enough to suppress the mark. The last row has type 1 and an empty
    // sheet name, hence a mark with nothing before the space.
    const struct {
        const char* path;
        int type;
        const char* frame;
        std::vector<std::string> labels;
    } cases[] = {
        {"normal", 1, "normal", {}},
        {"res_gui/any/normal", 0, "normal", {}},
        {"ui/gone.png", 0, nullptr, {"ui/gone.png missed"}},
        {"ui/Default/gone.png", 0, nullptr, {}},
        {"gone", 1, nullptr, {" missed"}},  // a frame of no sheet: the sheet's (empty) name
    };
    for (const auto& c : cases) {
        const auto file = resource(c.path, c.type);
        const csb::BlendFunc blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);  // the numbers GL/gl.h gives
        // Alpha leads again, so the expected colour is 255, 128, 255. The alpha of 255 and the
        // common opacity of 100 differ on purpose: the sprite must end with 100, which shows that
        // the tint's alpha is not used as opacity.
        const csb::Color tint(255, 255, 128, 255);
        const auto common = csb::CreateWidgetOptions(builder, builder.CreateString("s"), 0, nullptr, 0, true, 100, 0,
                                                     nullptr, nullptr, nullptr, &tint, nullptr, true);
        auto* sprite = static_cast<mirel2d::Sprite*>(SpriteReader::getInstance()->createNodeWithFlatBuffers(
            finish(csb::CreateSpriteOptions(builder, common, file, &blend))));
        ASSERT_NE(sprite, nullptr);
        const mirel2d::SpriteFrame* expected =
            c.frame != nullptr ? mirel2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(c.frame) : nullptr;
        // Rows without a frame have no rectangle to compare; their labels, blending and common
        // values are still checked below.
        if (expected != nullptr) {
            EXPECT_EQ(sprite->getTextureRect(), expected->getRect()) << c.path;
        }
        EXPECT_EQ(labelTexts(sprite), c.labels) << c.path;
        EXPECT_EQ(sprite->getBlendFunc(), mirel2d::BlendFunc::ALPHA_NON_PREMULTIPLIED) << c.path;
        EXPECT_EQ(sprite->getOpacity(), 100);
        EXPECT_EQ(sprite->getColor(), mirel2d::Color3B(255, 128, 255));
        EXPECT_TRUE(sprite->isFlippedX());
    }
}

// The text's common colour colours its letters, not the node; zero areas leave the area alone; a
// text without a custom size keeps its own.
TEST_F(WidgetReadersTest, TextsFromTheirTables) {
    // An alpha of 200 placed first must come out last in the four-part text colour: 10, 20, 30,
    // 200. The node's own colour stays white, or the letters would be tinted twice.
    const csb::Color tint(200, 10, 20, 30);
    const csb::FlatSize size(300, 100);
    const auto common = csb::CreateWidgetOptions(builder, builder.CreateString("t"), 0, nullptr, 0, true, 255, 0,
                                                 nullptr, nullptr, nullptr, &tint, &size);
    const auto font = resource("", 0);
    const auto words = builder.CreateString("Hi");
    csb::TextOptionsBuilder options(builder);
    options.add_widgetOptions(common);
    options.add_fontResource(font);
    options.add_text(words);
    options.add_fontSize(30);
    // Only the width is stored. One non-zero side is enough for the area to be applied, giving 80
    // by 0.
    options.add_areaWidth(80);
    auto* text =
        static_cast<mirel2d::ui::Text*>(TextReader::getInstance()->createNodeWithFlatBuffers(finish(options.Finish())));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Hi");
    EXPECT_EQ(text->getFontSize(), 30);
    EXPECT_EQ(text->getFontName(), "");
    EXPECT_EQ(text->getTextAreaSize(), Size(80, 0));
    EXPECT_EQ(text->getColor(), mirel2d::Color3B(255, 255, 255));
    EXPECT_EQ(text->getTextColor(), mirel2d::Color4B(10, 20, 30, 200));
    EXPECT_TRUE(text->isIgnoreContentAdaptWithSize());
    // The common size is in the table, but without the custom-size flag it must not reach the
    // text, which goes on measuring itself.
    EXPECT_NE(text->getContentSize(), Size(300, 100));

    // A zero offset stands for an absent string, so this table carries little beyond the size.
    const auto customSize =
        csb::CreateWidgetOptions(builder, 0, 0, nullptr, 0, true, 255, 0, nullptr, nullptr, nullptr, nullptr, &size);
    csb::TextOptionsBuilder custom(builder);
    // The flag reverses the outcome above: the text stops sizing itself and takes 300 by 100 from
    // the same kind of common table.
    custom.add_isCustomSize(true);
    custom.add_widgetOptions(customSize);
    auto* sized =
        static_cast<mirel2d::ui::Text*>(TextReader::getInstance()->createNodeWithFlatBuffers(finish(custom.Finish())));
    EXPECT_FALSE(sized->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(sized->getContentSize(), Size(300, 100));
    EXPECT_EQ(sized->getTextAreaSize(), Size(0, 0));
}

// A missing bitmap font and a missing field font each leave an empty label; a maximum length is
// applied only when enabled.
TEST_F(WidgetReadersTest, BitmapFontTextsAndTextFieldsFromTheirTables) {
    const auto fnt = resource("fonts/none.fnt", 0);
    const auto words = builder.CreateString("123");
    csb::TextBMFontOptionsBuilder bitmap(builder);
    bitmap.add_fileNameData(fnt);
    bitmap.add_text(words);
    auto* digits = static_cast<mirel2d::ui::TextBMFont*>(
        TextBMFontReader::getInstance()->createNodeWithFlatBuffers(finish(bitmap.Finish())));
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getString(), "123");
    // The widget keeps "123" as its string while its one label child is empty. A missing font
    // leaves no " missed" text here, unlike a button's title font.
    EXPECT_EQ(labelTexts(digits), std::vector<std::string>{""});
    EXPECT_TRUE(digits->isIgnoreContentAdaptWithSize());

    const auto font = resource("fonts/none.ttf", 0);
    const auto placeHolder = builder.CreateString("name");
    csb::TextFieldOptionsBuilder options(builder);
    options.add_fontResource(font);
    options.add_placeHolder(placeHolder);
    // Stored without the enabling flag, so the limit must stay off; the four-letter placeholder
    // also comes through whole.
    options.add_maxLength(3);
    auto* field = static_cast<mirel2d::ui::TextField*>(
        TextFieldReader::getInstance()->createNodeWithFlatBuffers(finish(options.Finish())));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getPlaceHolder(), "name");
    EXPECT_FALSE(field->isMaxLengthEnabled());
    EXPECT_EQ(labelTexts(field), std::vector<std::string>{""});

    auto* fromJson = mirel2d::ui::TextField::create();
    // Placeholder and text behave differently when the dictionary lacks them: the placeholder
    // keeps what the widget had, while the text is replaced by the reader's default, which has to
    // match letter for letter.
    fromJson->setPlaceHolder("own");
    TextFieldReader::getInstance()->setPropsFromJsonDictionary(fromJson, parsed("{}"));
    EXPECT_EQ(fromJson->getString(), "Text Tield");
    EXPECT_EQ(fromJson->getPlaceHolder(), "own");
}

TEST_F(WidgetReadersTest, JsonDictionariesAndTheirDefaults) {
    Widget* plain = Widget::create();
    // Both values are set before reading so the checks can tell keys that are left alone when
    // absent, visibility and the ignore-size flag, from the name, which is replaced by "default".
    plain->setVisible(false);
    plain->ignoreContentAdaptWithSize(true);
    WidgetReader::getInstance()->setPropsFromJsonDictionary(plain, parsed(R"({"width": 10, "height": 20})"));
    EXPECT_EQ(plain->getName(), "default");
    EXPECT_FALSE(plain->isVisible());
    EXPECT_TRUE(plain->isIgnoreContentAdaptWithSize());
    // Now the keys are present, so both flags change. The stored 10 by 20 gives way to the window
    // size, and the nested layout parameter brings its left margin of 3.
    WidgetReader::getInstance()->setPropsFromJsonDictionary(
        plain, parsed(R"({"adaptScreen": true, "width": 10, "height": 20, "visible": true, "ignoreSize": false,
                          "layoutParameter": {"type": 1, "gravity": 2, "marginLeft": 3}})"));
    EXPECT_EQ(plain->getContentSize(), mirel2d::Director::getInstance()->getWinSize());
    EXPECT_TRUE(plain->isVisible());
    EXPECT_FALSE(plain->isIgnoreContentAdaptWithSize());
    ASSERT_NE(plain->getLayoutParameter(), nullptr);
    EXPECT_EQ(plain->getLayoutParameter()->getMargin().left, 3.0f);

    auto* slider = mirel2d::ui::Slider::create();
    SliderReader::getInstance()->setPropsFromJsonDictionary(slider, parsed("{}"));
    // Defaults belong to the form as well as the widget: with nothing stored, a slider reads 0
    // from JSON but 50 from a table, and the loading bar below reads 100 instead of 80.
    EXPECT_EQ(slider->getPercent(), 0.0f);
    auto* bar = mirel2d::ui::LoadingBar::create();
    LoadingBarReader::getInstance()->setPropsFromJsonDictionary(bar, parsed("{}"));
    EXPECT_EQ(bar->getPercent(), 100.0f);
    auto* atlas = mirel2d::ui::TextAtlas::create();
    TextAtlasReader::getInstance()->setPropsFromJsonDictionary(atlas, parsed("{}"));
    EXPECT_EQ(atlas->getString(), "12345678");
    // Absent colours count as white in this form, where a table without its colour struct gave a
    // black title. Channels default one by one, so "colorR": 5 alone yields 5, 255, 255.
    auto* button = mirel2d::ui::Button::create();
    ButtonReader::getInstance()->setPropsFromJsonDictionary(
        button, parsed(R"({"text": "Go", "fontSize": 22, "normalData": {"resourceType": 1, "path": "normal"},
                           "scale9Enable": true, "scale9Width": 90, "scale9Height": 40, "colorR": 5})"));
    EXPECT_EQ(button->getTitleText(), "Go");
    EXPECT_EQ(button->getTitleFontSize(), 22.0f);
    EXPECT_EQ(button->getTitleColor(), mirel2d::Color3B(255, 255, 255));
    EXPECT_EQ(button->getTextureFilenameNormal(), "normal");
    EXPECT_EQ(button->getContentSize(), Size(90, 40));
    EXPECT_EQ(button->getColor(), mirel2d::Color3B(5, 255, 255));
}

// Binary trees written by the Python writer; each widget starts from the defaults.
TEST_F(WidgetReadersTest, BinaryTreesStartEachWidgetFromTheDefaults) {
    // The loaders are handed raw pointers into these buffers. All files are read before the first
    // loader starts, so the outer vector no longer grows, and being declared first the buffers are
    // destroyed after the loaders.
    std::vector<std::vector<unsigned char>> files;
    std::vector<BinaryTreeLoader> loaders;
    for (const char* name : {"first", "second", "slider", "bar", "atlas"}) {
        // Binary mode keeps the bytes free of newline translation. The position of a name in this
        // list is the index its loader is used under below.
        std::ifstream in(std::string(kWidgetTreeFixtures) + name + ".bin", std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    loaders.resize(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        // A fatal assertion, because the root nodes used from here on exist only if every buffer
        // was read.
        ASSERT_TRUE(loaders[i].readBuffer(files[i].data(), files[i].size())) << i;
    }
    auto* first = mirel2d::ui::CheckBox::create();
    CheckBoxReader::getInstance()->setPropsFromBinary(first, &loaders[0], loaders[0].getRootNode());
    EXPECT_EQ(first->getName(), "first");
    EXPECT_EQ(first->getContentSize(), Size(120, 40));
    EXPECT_EQ(first->getSizePercent(), Vec2(0.5f, 0.25f));
    EXPECT_EQ(first->getPositionPercent(), Vec2(0.75f, 0.125f));
    EXPECT_TRUE(first->isTouchEnabled());  // "1"
    EXPECT_FALSE(first->isVisible());      // "0"
    EXPECT_FALSE(first->isFlippedX());     // "true" is no 1
    EXPECT_EQ(first->getPosition(), Vec2(7, 9));
    EXPECT_EQ(first->getColor(), mirel2d::Color3B(10, 255, 255));
    EXPECT_EQ(first->getOpacity(), 128);

    // The same check box reader has just handled the first tree. Anything it carried over, such as
    // the size of 120 by 40 or the red of 10, would show up in this widget.
    auto* second = mirel2d::ui::CheckBox::create();
    CheckBoxReader::getInstance()->setPropsFromBinary(second, &loaders[1], loaders[1].getRootNode());
    EXPECT_EQ(second->getName(), "default");
    EXPECT_EQ(second->getTag(), 4);
    EXPECT_EQ(second->getContentSize(), Size(0, 0));
    EXPECT_EQ(second->getSizePercent(), Vec2(0, 0));
    EXPECT_EQ(second->getColor(), mirel2d::Color3B(255, 255, 255));

    auto* slider = mirel2d::ui::Slider::create();
    SliderReader::getInstance()->setPropsFromBinary(slider, &loaders[2], loaders[2].getRootNode());
    EXPECT_TRUE(slider->isScale9Enabled());
    EXPECT_EQ(slider->getPercent(), 30.0f);
    EXPECT_EQ(labelTexts(slider), std::vector<std::string>{});  // a binary-tree name under 3 characters is none

    auto* bar = mirel2d::ui::LoadingBar::create();
    LoadingBarReader::getInstance()->setPropsFromBinary(bar, &loaders[3], loaders[3].getRootNode());
    EXPECT_EQ(bar->getPercent(), 40.0f);
    EXPECT_EQ(bar->getDirection(), mirel2d::ui::LoadingBar::Direction::RIGHT);

    auto* atlas = mirel2d::ui::TextAtlas::create();
    TextAtlasReader::getInstance()->setPropsFromBinary(atlas, &loaders[4], loaders[4].getRootNode());
    // The tree's own text must win over "12345678", which the JSON form supplies when no text is
    // stored.
    EXPECT_EQ(atlas->getString(), "987");
}

}  // namespace
}  // namespace mirelstudio
