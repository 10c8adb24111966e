/*
 * Runs the widget readers over named elements of XML fixture files and checks the FlatBuffers
 * tables they build, field by field. The fixture's write() loads a file, finds the element by its
 * Name, lets the reader build the table, verifies the bytes and returns a typed view into them.
 * The document, the builder and the bytes are shared by successive writes, so a returned table is
 * readable only until the next write. The converter singleton gathers texture sheets across the
 * writes of a test and also holds the simulator flag, so both are reset around each test.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/editor-support/layout/layout_source_converter.h"
#include "engine/mirel2d/mirel/editor-support/layout/project_node_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/sprite_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_readers.h"

namespace mirelstudio {
namespace {

// The editor's elements (tests/fixtures/mirel2d/widget_readers, checked by xmllint) written into
// tables by their readers, each table finished as a buffer of its own.
class WidgetReaderXmlTest : public ::testing::Test {
protected:
    // The converter is one instance for the whole process, so sheets left by an earlier test would
    // spoil the getTextures() counts.
    void SetUp() override { LayoutSourceConverter::getInstance()->clearTextures(); }
    // A simulator flag left on would change how later tests see marked images, so it goes back to
    // false here even when an assertion ended the test early.
    void TearDown() override {
        LayoutSourceConverter::getInstance()->setSimulator(false);
        LayoutSourceConverter::getInstance()->clearTextures();
    }

    // Options has to be the table type that the reader builds, as nothing ties the two together at
    // compile time. The pointer returned leads into bytes, which the next call overwrites, so a
    // test finishes with one table before it writes another.
    template <typename Options>
    const Options* write(NodeReaderProtocol& reader, const std::string& file, const std::string& name) {
        const std::string path = std::string(ZUBO_WIDGET_XML_DIR) + "/" + file;
        EXPECT_EQ(document.LoadFile(path.c_str()), tinyxml2::XML_SUCCESS) << path;
        const tinyxml2::XMLElement* element = document.RootElement()->FirstChildElement("AbstractNodeData");
        // The comparison is by content, since name is a std::string, and each element passed on
        // the way has to carry a Name. If two elements share a name, the first in document order
        // is used.
        while (element != nullptr && name != element->Attribute("Name")) {
            element = element->NextSiblingElement("AbstractNodeData");
        }
        EXPECT_NE(element, nullptr) << name;
        // The builder is reused, and a finished one cannot take another table until it is cleared.
        // Clear() drops the old contents but keeps the memory.
        builder.Clear();
        // The reader returns the offset of its table, and Finish() makes that table the root which
        // GetRoot() finds below.
        builder.Finish(reader.createOptionsWithFlatBuffers(element, builder));
        // A FlatBufferBuilder fills its memory from the back, so the data begins at
        // GetBufferPointer() and not at the start of the allocation.
        bytes.assign(builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize());
        flatbuffers::Verifier verifier(bytes.data(), bytes.size());
        // The null argument means that no file identifier is expected. Verification checks that
        // offsets and sizes stay within the bytes; it says nothing about the values, which the
        // tests compare themselves.
        EXPECT_TRUE(verifier.VerifyBuffer<Options>(nullptr));
        return flatbuffers::GetRoot<Options>(bytes.data());
    }

    // Owns the elements handed to the readers; loading another file frees them.
    tinyxml2::XMLDocument document;
    // 1024 is only the starting size in bytes; the builder grows when a table needs more.
    flatbuffers::FlatBufferBuilder builder{1024};
    std::vector<uint8_t> bytes;
};

// Whether the table holds the field (a value equal to the default is not stored).
template <typename Options>
bool stored(const Options* options, flatbuffers::voffset_t field) {
    // Generated tables inherit from flatbuffers::Table privately, hence the cast. The field is one
    // of the VT_ constants, an offset into the vtable, and CheckField() is true when the vtable
    // has an entry for it. A getter alone cannot tell, since it returns the default for an absent
    // field.
    return reinterpret_cast<const flatbuffers::Table*>(options)->CheckField(field);
}

// An absent string is a null pointer and not an empty one, so a check against "" also proves that
// the string was written.
std::string str(const flatbuffers::String* s) { return s != nullptr ? s->str() : "<absent>"; }

// The sliced button carries its 120 x 48 size in scale9Size. The plain one has 0 x 0 there, though
// its widget options still say 120 wide.
TEST_F(WidgetReaderXmlTest, ASlicedButtonKeepsItsSizeAndAPlainOneDropsIt) {
    const auto* sliced = write<csb::ButtonOptions>(*ButtonReader::getInstance(), "button.xml", "sliced");
    const csb::WidgetOptions* common = sliced->widgetOptions();
    EXPECT_EQ(str(common->name()), "sliced");
    EXPECT_EQ(common->actionTag(), 12);
    EXPECT_TRUE(common->touchEnabled());
    EXPECT_FALSE(common->ignoreSize());
    EXPECT_EQ(str(common->customProperty()), "");
    EXPECT_EQ(str(common->callBackType()), "Click");
    EXPECT_EQ(str(common->callBackName()), "onGo");
    ASSERT_NE(common->layoutComponent(), nullptr);
    EXPECT_TRUE(sliced->scale9Enabled());
    EXPECT_EQ(sliced->scale9Size()->width(), 120.0f);
    EXPECT_EQ(sliced->scale9Size()->height(), 48.0f);
    EXPECT_EQ(sliced->capInsets()->x(), 4.0f);
    EXPECT_EQ(sliced->capInsets()->height(), 7.0f);
    EXPECT_FALSE(sliced->displayState());
    EXPECT_EQ(str(sliced->text()), "Go");
    EXPECT_EQ(str(sliced->fontName()), "Arial");
    EXPECT_EQ(sliced->fontSize(), 20);
    // The text colour's alpha is always 255, its components taken modulo 256.
    EXPECT_EQ(sliced->textColor()->a(), 255);
    // 300 does not fit the colour's eight bits: 300 - 256 leaves 44.
    EXPECT_EQ(sliced->textColor()->r(), 300 % 256);
    // The outline keeps the alpha it was given, 128, where the text colour's alpha is forced to
    // 255.
    EXPECT_EQ(sliced->outlineColor()->a(), 128);
    EXPECT_EQ(sliced->outlineSize(), 2);
    EXPECT_EQ(sliced->shadowColor()->b(), 6);
    EXPECT_EQ(sliced->shadowOffsetY(), -4.0f);
    EXPECT_EQ(sliced->shadowBlurRadius(), 1);
    EXPECT_EQ(sliced->normalData()->resourceType(), 1);
    EXPECT_EQ(sliced->pressedData()->resourceType(), 1);
    EXPECT_EQ(str(sliced->disabledData()->path()), "ui/disabled.png");
    EXPECT_EQ(sliced->disabledData()->resourceType(), 0);
    // The font's sheet path is written to the table even though it does not join the converter's
    // texture list.
    EXPECT_EQ(str(sliced->fontResource()->plistFile()), "fonts/ignored.plist");

    const auto* plain = write<csb::ButtonOptions>(*ButtonReader::getInstance(), "button.xml", "plain");
    EXPECT_FALSE(plain->scale9Enabled());
    EXPECT_EQ(plain->scale9Size()->width(), 0.0f);
    EXPECT_EQ(plain->scale9Size()->height(), 0.0f);
    EXPECT_EQ(plain->widgetOptions()->size()->width(), 120.0f);
    EXPECT_EQ(plain->fontSize(), 14);
    EXPECT_TRUE(plain->displayState());
    EXPECT_EQ(plain->outlineColor()->a(), 255);
    EXPECT_EQ(plain->outlineSize(), 1);
    EXPECT_EQ(plain->shadowOffsetX(), 2.0f);
}

// Type-1 resources name the sheets the layout needs, the font's sheet never; "MarkedSubImage" is a
// sheet's frame unless the converter previews.
TEST_F(WidgetReaderXmlTest, SheetsJoinTheTextureListAndMarkedImagesFollowTheSimulatorFlag) {
    // Only the effect on the converter matters here, so the returned table is not kept.
    write<csb::ButtonOptions>(*ButtonReader::getInstance(), "button.xml", "sliced");
    EXPECT_EQ(LayoutSourceConverter::getInstance()->getTextures().size(), 2u);
    // Without this the two sheets of the first write would still be listed, and the count after
    // the second write could not fall to 1.
    LayoutSourceConverter::getInstance()->clearTextures();
    LayoutSourceConverter::getInstance()->setSimulator(true);
    const auto* sliced = write<csb::ButtonOptions>(*ButtonReader::getInstance(), "button.xml", "sliced");
    EXPECT_EQ(sliced->normalData()->resourceType(), 1);
    // In simulator mode the pressed image turns from a sheet's frame into a plain file, so its
    // sheet is no longer needed and the count drops from 2 to 1.
    EXPECT_EQ(sliced->pressedData()->resourceType(), 0);
    EXPECT_EQ(LayoutSourceConverter::getInstance()->getTextures().size(), 1u);
    // Expected resource type for each key, with the flag off and on: 0 is a file, 1 a frame in a
    // sheet. An empty key counts as a frame in both modes.
    const struct {
        const char* key;
        int plain;
        int simulator;
    } types[] = {{"Normal", 0, 0}, {"Default", 0, 0}, {"MarkedSubImage", 1, 0}, {"PlistSubImage", 1, 1}, {"", 1, 1}};
    for (const auto& type : types) {
        // The flag is consulted on each getResourceType() call, so it is set anew before both
        // checks. The last pass leaves it on, and TearDown() turns it off.
        LayoutSourceConverter::getInstance()->setSimulator(false);
        EXPECT_EQ(CheckBoxReader::getInstance()->getResourceType(type.key), type.plain) << type.key;
        LayoutSourceConverter::getInstance()->setSimulator(true);
        EXPECT_EQ(CheckBoxReader::getInstance()->getResourceType(type.key), type.simulator) << type.key;
    }
}

// Where the editor's starting value differs from the table's default, the value is stored.
TEST_F(WidgetReaderXmlTest, EditorDefaultsThatDifferFromTheTablesAreStored) {
    const auto* unchecked = write<csb::CheckBoxOptions>(*CheckBoxReader::getInstance(), "controls.xml", "unchecked");
    // A false that is stored shows that the runtime reads the editor's value and does not fall
    // back on the table's own default.
    EXPECT_TRUE(stored(unchecked, csb::CheckBoxOptions::VT_SELECTEDSTATE));
    EXPECT_FALSE(unchecked->selectedState());
    EXPECT_TRUE(unchecked->displayState());
    EXPECT_EQ(str(unchecked->backGroundBoxData()->path()), "box");
    EXPECT_EQ(str(unchecked->frontCrossData()->plistFile()), "ui/boxes.plist");
    // An empty path and not "<absent>": the resource table is built even when the element names no
    // image for this state.
    EXPECT_EQ(str(unchecked->frontCrossDisabledData()->path()), "");
    const auto* checked = write<csb::CheckBoxOptions>(*CheckBoxReader::getInstance(), "controls.xml", "checked");
    EXPECT_TRUE(checked->selectedState());
    EXPECT_FALSE(checked->displayState());

    const auto* slider = write<csb::SliderOptions>(*SliderReader::getInstance(), "controls.xml", "slider");
    EXPECT_EQ(slider->percent(), 35);
    EXPECT_EQ(str(slider->barFileNameData()->path()), "ui/bar.png");
    const auto* zero = write<csb::SliderOptions>(*SliderReader::getInstance(), "controls.xml", "slider at 0");
    // Zero percent is written out too; were it left out, the slider would start at the table's
    // default.
    EXPECT_TRUE(stored(zero, csb::SliderOptions::VT_PERCENT));
    EXPECT_EQ(zero->percent(), 0);

    // Direction 0 is left and 1 is right. The element without a side in its name reads as left at
    // 80 percent.
    const struct {
        const char* name;
        int direction;
        int percent;
    } bars[] = {{"bar left", 0, 25}, {"bar right", 1, 80}, {"bar default", 0, 80}};
    for (const auto& bar : bars) {
        const auto* options = write<csb::LoadingBarOptions>(*LoadingBarReader::getInstance(), "controls.xml", bar.name);
        EXPECT_EQ(options->direction(), bar.direction) << bar.name;
        EXPECT_EQ(options->percent(), bar.percent) << bar.name;
    }

    const auto* atlas = write<csb::TextAtlasOptions>(*TextAtlasReader::getInstance(), "controls.xml", "atlas");
    EXPECT_EQ(str(atlas->stringValue()), "42");
    EXPECT_EQ(str(atlas->startCharMap()), "0");
    EXPECT_EQ(atlas->itemWidth(), 14);
    EXPECT_EQ(atlas->itemHeight(), 18);
    // The char map is a file whatever its element says, and names no sheet.
    EXPECT_EQ(atlas->charMapFileData()->resourceType(), 0);
    // Sheets add up over the writes in this test, none of which clears the list. A sheet taken
    // from the atlas would make the count 2.
    EXPECT_TRUE(LayoutSourceConverter::getInstance()->getTextures().size() == 1u);  // the check box's cross
    const auto* fallback =
        write<csb::TextAtlasOptions>(*TextAtlasReader::getInstance(), "controls.xml", "atlas default");
    // The stand-alone digits string is the text of an atlas that gives none, while its start
    // character stays empty.
    EXPECT_EQ(str(fallback->stringValue()), "0123456789");
    EXPECT_EQ(str(fallback->startCharMap()), "");

    const auto* sliced = write<csb::ImageViewOptions>(*ImageViewReader::getInstance(), "controls.xml", "image sliced");
    EXPECT_TRUE(sliced->scale9Enabled());
    EXPECT_EQ(sliced->scale9Size()->width(), 90.0f);
    EXPECT_EQ(sliced->capInsets()->width(), 3.0f);
    EXPECT_EQ(str(sliced->fileNameData()->path()), "ui/frame.png");
    const auto* plain = write<csb::ImageViewOptions>(*ImageViewReader::getInstance(), "controls.xml", "image plain");
    // As with buttons, an image that is not sliced gets no nine-slice size.
    EXPECT_EQ(plain->scale9Size()->width(), 0.0f);
}

TEST_F(WidgetReaderXmlTest, TextsBitmapFontTextsAndTextFields) {
    const auto* text = write<csb::TextOptions>(*TextReader::getInstance(), "texts.xml", "text");
    EXPECT_EQ(str(text->text()), "Hello");
    EXPECT_EQ(text->fontSize(), 24);
    EXPECT_EQ(text->areaWidth(), 120);
    EXPECT_EQ(text->hAlignment(), 2);
    EXPECT_EQ(text->vAlignment(), 0);  // an unknown alignment text leaves the start value
    EXPECT_TRUE(text->isCustomSize());
    EXPECT_EQ(text->outlineColor()->a(), 200);
    EXPECT_EQ(text->outlineSize(), 3);
    // A font is a file whatever its element says, and names no sheet.
    EXPECT_EQ(text->fontResource()->resourceType(), 0);
    EXPECT_EQ(str(text->fontResource()->plistFile()), "fonts/a.plist");
    EXPECT_TRUE(LayoutSourceConverter::getInstance()->getTextures().empty());
    const auto* fallback = write<csb::TextOptions>(*TextReader::getInstance(), "texts.xml", "text default");
    EXPECT_EQ(str(fallback->text()), "Text Label");
    EXPECT_EQ(fallback->fontSize(), 20);
    // The font name is stored as an empty string, so it is present in the table and not null.
    EXPECT_EQ(str(fallback->fontName()), "");
    EXPECT_EQ(fallback->shadowColor()->a(), 255);
    const auto* fnt = write<csb::TextBMFontOptions>(*TextBMFontReader::getInstance(), "texts.xml", "fnt");
    EXPECT_EQ(str(fnt->text()), "Fnt Text Label");
    EXPECT_EQ(fnt->fileNameData()->resourceType(), 0);
    const auto* field = write<csb::TextFieldOptions>(*TextFieldReader::getInstance(), "texts.xml", "field");
    EXPECT_EQ(str(field->placeHolder()), "Text Field");
    // The field's text stays empty although the placeholder has wording of its own; the two are
    // separate strings.
    EXPECT_EQ(str(field->text()), "");
    EXPECT_EQ(str(field->passwordStyleText()), "*");
    EXPECT_TRUE(field->passwordEnabled());
    EXPECT_FALSE(field->maxLengthEnabled());
    EXPECT_EQ(field->maxLength(), 6);  // stored though not enabled
    EXPECT_EQ(field->areaWidth(), 0);
    EXPECT_EQ(field->areaHeight(), 0);
    EXPECT_EQ(field->fontSize(), 20);
}

TEST_F(WidgetReaderXmlTest, ContainersAndTheirEditorDefaults) {
    const auto* panel = write<csb::PanelOptions>(*LayoutReader::getInstance(), "containers.xml", "panel");
    EXPECT_TRUE(panel->clipEnabled());
    EXPECT_EQ(panel->colorType(), 2);
    // 255 equals the table's default, so the builder leaves the field out and the getter below
    // supplies the value.
    EXPECT_FALSE(stored(panel, csb::PanelOptions::VT_BGCOLOROPACITY));
    EXPECT_EQ(panel->bgColorOpacity(), 255);
    EXPECT_EQ(panel->bgColor()->a(), 255);  // background colours always opaque
    EXPECT_EQ(panel->bgColor()->g(), 20);
    EXPECT_EQ(panel->bgStartColor()->b(), 3);
    EXPECT_EQ(panel->bgEndColor()->r(), 4);
    // The gradient's direction travels in a size table, x as width and y as height, which is why a
    // height can be negative.
    EXPECT_EQ(panel->colorVector()->width(), 1.0f);
    EXPECT_EQ(panel->colorVector()->height(), -0.5f);
    EXPECT_EQ(panel->scale9Size()->width(), 0.0f);
    // The page view's reader fills the same table type as the panel's, so both are read as
    // PanelOptions.
    const auto* sliced = write<csb::PanelOptions>(*PageViewReader::getInstance(), "containers.xml", "sliced");
    EXPECT_TRUE(sliced->backGroundScale9Enabled());
    EXPECT_EQ(sliced->scale9Size()->height(), 60.0f);
    EXPECT_EQ(sliced->capInsets()->x(), 2.0f);
    EXPECT_EQ(sliced->capInsets()->width(), 5.0f);
    // The opacity is one byte as well, so 300 is stored as 44 and not capped at 255.
    EXPECT_EQ(sliced->bgColorOpacity(), 300 % 256);
    EXPECT_EQ(sliced->backGroundImageData()->resourceType(), 1);
    EXPECT_EQ(LayoutSourceConverter::getInstance()->getTextures().size(), 1u);
    const auto* scroll = write<csb::ScrollViewOptions>(*ScrollViewReader::getInstance(), "containers.xml", "scroll");
    EXPECT_EQ(scroll->direction(), 3);
    EXPECT_TRUE(scroll->bounceEnabled());
    EXPECT_EQ(scroll->innerSize()->width(), 400.0f);
    const auto* list = write<csb::ListViewOptions>(*ListViewReader::getInstance(), "containers.xml", "list");
    EXPECT_EQ(list->direction(), 0);
    // The list view gives its direction as text and leaves the number at 0. Only one alignment
    // string is filled, the other being empty but present.
    EXPECT_EQ(str(list->directionType()), "Vertical");
    EXPECT_EQ(str(list->horizontalType()), "Align_Right");
    EXPECT_EQ(str(list->verticalType()), "");
    EXPECT_EQ(list->itemMargin(), 7);
    EXPECT_EQ(list->innerSize()->height(), 300.0f);
}

TEST_F(WidgetReaderXmlTest, SpritesAndNestedLayouts) {
    const auto* framed = write<csb::SpriteOptions>(*SpriteReader::getInstance(), "nodes.xml", "framed");
    EXPECT_EQ(framed->fileNameData()->resourceType(), 1);
    EXPECT_EQ(framed->blendFunc()->src(), 770);
    EXPECT_EQ(framed->blendFunc()->dst(), 771);
    EXPECT_EQ(LayoutSourceConverter::getInstance()->getTextures().size(), 1u);
    // Plain nodes carry no callbacks.
    EXPECT_EQ(framed->nodeOptions()->callBackType(), nullptr);
    const auto* plain = write<csb::SpriteOptions>(*SpriteReader::getInstance(), "nodes.xml", "plain");
    EXPECT_EQ(plain->blendFunc()->src(), 1);
    EXPECT_EQ(plain->blendFunc()->dst(), 771);
    const auto* nested = write<csb::ProjectNodeOptions>(*ProjectNodeReader::getInstance(), "nodes.xml", "nested");
    // The dot inside the file's name survives; only the ending matters to the layout's format.
    EXPECT_EQ(str(nested->fileName()), "ui/panel.v2.csb");
    // No speed is in the buffer, so whoever loads the nested layout gets the field's default.
    EXPECT_FALSE(stored(nested, csb::ProjectNodeOptions::VT_INNERACTIONSPEED));
    EXPECT_EQ(str(nested->nodeOptions()->name()), "nested");
}

}  // namespace
}  // namespace mirelstudio
