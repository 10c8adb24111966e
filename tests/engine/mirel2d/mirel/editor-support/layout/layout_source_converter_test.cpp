/*
 * Checks that an editor source in XML converts to a layout buffer, and that the loader and the
 * timeline cache can build a playable screen straight from such a source. Some tests call the
 * converter and read the buffer it returns, through the generated accessors or through flatc's
 * JSON dump. Others go through CSLoader's simulator entry and look at the finished nodes and
 * actions. The converter is a shared singleton that owns the returned builders, so a test reads a
 * buffer first and gives it back with deleteFlatBufferBuilder afterwards. Sources come from the
 * fixture directory or are written to the test's own disk.
 */
#include "engine/mirel2d/mirel/editor-support/layout/layout_source_converter.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/editor-support/layout/action_timeline_cache.h"
#include "engine/mirel2d/mirel/editor-support/layout/cs_loader.h"
#include "engine/mirel2d/mirel/editor-support/scene/com_audio.h"
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline.h"
#include "engine/mirel2d/mirel/editor-support/layout/layout_verifier.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/ui/button.h"
#include "engine/mirel2d/mirel/ui/list_view.h"
#include "engine/mirel2d/mirel/ui/text.h"
#include "tests/engine/mirel2d/mirel/editor-support/layout/layout_disk.h"
#include "tests/engine/mirel2d/mirel/ui/widget_stage.h"
#include "tests/support/command_run.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace mirelstudio {
namespace {

std::string fixture(const std::string& name) { return std::string(ZUBO_WIDGET_XML_DIR) + "/" + name; }

// Gtest makes a new object of this class for each test, so each test starts with a new stage and a
// new disk, while the converter and the loader are process-wide and have to be reset by hand.
class LayoutSourceConverterTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the stage still exists while the loader goes away.
    void TearDown() override {
        // A preview leaves the simulator switch on, as ThePreviewBuildsTheScreen asserts. Without
        // this reset the next test in the process would start in preview mode.
        converter->setSimulator(false);
        mirel2d::CSLoader::destroyInstance();
        mirel2d::FileUtils::setInstance(nullptr);
    }

    mirel2d::ui::widgettest::WidgetStage stage;
    // The fixture holds a plain pointer and does not delete it; the end of a test is marked by
    // setting the FileUtils instance to null.
    zubo::testing::LayoutDisk* disk = new zubo::testing::LayoutDisk();
    LayoutSourceConverter* converter = LayoutSourceConverter::getInstance();
};

// The generated accessors return null for a string field that was not written. The marker text
// keeps a null from being dereferenced and makes an absent string differ from an empty one in a
// failure message.
std::string text(const flatbuffers::String* s) { return s != nullptr ? s->str() : "<absent>"; }

// The editor's source becomes a buffer the loader's verifier takes, whose entries its readers build.
TEST_F(LayoutSourceConverterTest, ASourceBecomesAVerifiedLayoutTheLoaderBuilds) {
    // The builder belongs to the converter. Everything read below, from root and tree to the
    // nested options, points into its buffer, which is why the delete call is the last step of the
    // test.
    flatbuffers::FlatBufferBuilder* builder =
        converter->createFlatBuffersWithXMLFileForSimulator(fixture("screen.csd"));
    ASSERT_NE(builder, nullptr);
    // The verifier gives null for a buffer it refuses, so a non-null root shows that the offsets
    // were checked before the accessors follow them.
    const csb::LayoutRoot* root = csb::verifiedLayoutRoot(builder->GetBufferPointer(), builder->GetSize());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(text(root->version()), "3.10.0.0");
    ASSERT_NE(root->textures(), nullptr);
    ASSERT_EQ(root->textures()->size(), 1u);
    EXPECT_EQ(root->textures()->Get(0)->str(), "ui/sheet.plist");
    EXPECT_EQ(root->texturePngs()->size(), 0u);
    const csb::NodeTree* tree = root->nodeTree();
    EXPECT_EQ(text(tree->classname()), "Node");
    std::vector<std::string> kinds;
    for (const csb::NodeTree* child : *tree->children()) {
        kinds.push_back(text(child->classname()));
    }
    // Comparing whole vectors checks the number, the kinds and the order of the entries at once.
    // The lookups by index below depend on that order: 3 is the Panel with the custom class and 4
    // is the ProjectNode.
    EXPECT_EQ(kinds, (std::vector<std::string>{"Button", "Text", "ListView", "Panel", "ProjectNode", "Node"}));
    EXPECT_EQ(text(tree->children()->Get(3)->customClassName()), "Custom");
    // An options table carries no type of its own, so the cast is right only for an entry whose
    // class name is ProjectNode. Moving entries in the source would make it read another kind's
    // table.
    const auto* nested = reinterpret_cast<const csb::ProjectNodeOptions*>(tree->children()->Get(4)->options()->data());
    EXPECT_EQ(text(nested->fileName()), "ui/part.csd");  // as written: previews convert nested sources too

    // Takes the verified tree itself, so this part tests the readers against the converter's
    // output without a file in between.
    mirel2d::Node* node = mirel2d::CSLoader::getInstance()->nodeWithFlatBuffers(tree);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getContentSize(), mirel2d::Size(480, 320));
    auto* go = dynamic_cast<mirel2d::ui::Button*>(node->getChildByName("go"));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->getTitleText(), "Go");
    EXPECT_EQ(go->getTextureFilenameNormal(), "normal");
    ASSERT_NE(dynamic_cast<mirel2d::ui::Text*>(node->getChildByName("title")), nullptr);
    auto* items = dynamic_cast<mirel2d::ui::ListView*>(node->getChildByName("items"));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->getItems().size(), 2u);
    converter->deleteFlatBufferBuilder();
}

// A missing file and a source without its content give a buffer without a root.
TEST_F(LayoutSourceConverterTest, NoContentGivesNoRoot) {
    // This is well-formed XML, so it passes the parser and fails later, for want of content. The
    // other name, ui/none.csd, is not on the disk at all.
    disk->write("ui/empty.csd", {'<', 'G', '/', '>'});
    for (const char* name : {"ui/none.csd", "ui/empty.csd"}) {
        flatbuffers::FlatBufferBuilder* builder = converter->createFlatBuffersWithXMLFileForSimulator(name);
        // A failed conversion still returns a builder. Failure shows in the size, not in the
        // pointer, and the builder has to be given back like any other.
        ASSERT_NE(builder, nullptr);
        EXPECT_EQ(builder->GetSize(), 0u) << name;  // nothing finished: no root to read
        converter->deleteFlatBufferBuilder();
    }
}

// A conversion made while an earlier buffer is still read leaves that buffer alone.
TEST_F(LayoutSourceConverterTest, ANestedConversionKeepsTheOuterBuffer) {
    flatbuffers::FlatBufferBuilder* outer = converter->createFlatBuffersWithXMLFileForSimulator(fixture("screen.csd"));
    // A copy of the bytes, because the second conversion could otherwise change both sides of the
    // comparison.
    const std::vector<uint8_t> before(outer->GetBufferPointer(), outer->GetBufferPointer() + outer->GetSize());
    flatbuffers::FlatBufferBuilder* inner = converter->createFlatBuffersWithXMLFileForSimulator(fixture("screen.csd"));
    EXPECT_NE(inner, outer);
    // Builders are given back last in, first out: this call has to release the inner one, since
    // the outer buffer is read on the next line. The second call then releases the outer one.
    converter->deleteFlatBufferBuilder();
    EXPECT_EQ(std::vector<uint8_t>(outer->GetBufferPointer(), outer->GetBufferPointer() + outer->GetSize()), before);
    converter->deleteFlatBufferBuilder();
}

// Copies the characters without a terminating zero, so the file on the disk is exactly as long as
// the text.
std::vector<unsigned char> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// A source whose entry nests a source: its file's root, or the empty node for a missing file.
std::string sourceNesting(const std::string& file) {
    // The path goes into the attribute unescaped, so callers must pass names without quotes,
    // ampersands or angle brackets. The source holds one entry, named "nested", under the root.
    return "<GameFile><Content ctype=\"GameProjectContent\"><Content><ObjectData Name=\"root\"><Children>"
           "<AbstractNodeData Name=\"nested\" ctype=\"ProjectNodeObjectData\"><FileData Path=\"" +
           file + "\" /></AbstractNodeData></Children></ObjectData></Content></Content></GameFile>";
}

// The preview builds the screen through the readers; a missing nested source is the empty node.
TEST_F(LayoutSourceConverterTest, ThePreviewBuildsTheScreen) {
    mirel2d::Node* node =
        mirel2d::CSLoader::getInstance()->createNodeWithFlatBuffersForSimulator(fixture("screen.csd"));
    ASSERT_NE(node, nullptr);
    auto* items = dynamic_cast<mirel2d::ui::ListView*>(node->getChildByName("items"));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->getItems().size(), 2u);
    // The source names ui/part.csd, which this test does not put on its disk. The entry therefore
    // still exists under its own name but has no children.
    mirel2d::Node* nested = node->getChildByName("nested");
    ASSERT_NE(nested, nullptr);
    EXPECT_TRUE(nested->getChildren().empty());
    EXPECT_TRUE(converter->isSimulator());

    zubo::testing::CapturedMirelLog log;
    // A missing source at the top gives null and a log line, unlike a missing nested one, which
    // leaves the rest of the screen standing.
    EXPECT_EQ(mirel2d::CSLoader::getInstance()->createNodeWithFlatBuffersForSimulator("ui/none.csd"), nullptr);
    EXPECT_TRUE(log.Contains("ui/none.csd is no layout source"));
}

// A source nesting itself, directly or through another, stops with the empty node and a line.
TEST_F(LayoutSourceConverterTest, SelfNestingSourcesStop) {
    // One file covers the direct cycle. The pair covers the longer one: a.csd nests b.csd, which
    // nests a.csd again, so comparing a file only with its immediate parent would not stop it.
    disk->write("ui/self.csd", bytesOf(sourceNesting("ui/self.csd")));
    disk->write("ui/a.csd", bytesOf(sourceNesting("ui/b.csd")));
    disk->write("ui/b.csd", bytesOf(sourceNesting("ui/a.csd")));
    for (const char* name : {"ui/self.csd", "ui/a.csd"}) {
        // A new log for each name, so the line written for the first source cannot satisfy the
        // check for the second.
        zubo::testing::CapturedMirelLog log;
        mirel2d::Node* node = mirel2d::CSLoader::getInstance()->createNodeWithFlatBuffersForSimulator(name);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_TRUE(log.Contains("nests itself or too deep")) << name;
    }
}

// A source nested levels deep: each entry's only child is the next.
std::string sourceOfDepth(int levels) {
    // Each level adds two XML elements, Children and AbstractNodeData, inside the four fixed ones
    // (GameFile, two Content and ObjectData). For 40 levels that makes 84 open elements at the
    // deepest point.
    std::string text = "<GameFile><Content ctype=\"GameProjectContent\"><Content><ObjectData Name=\"root\">";
    for (int i = 0; i < levels; ++i) {
        text += "<Children><AbstractNodeData Name=\"n\" ctype=\"SingleNodeObjectData\">";
    }
    // The closing tags are the same on every level, so repeating them as often as the opening ones
    // is enough to balance the text.
    for (int i = 0; i < levels; ++i) {
        text += "</AbstractNodeData></Children>";
    }
    return text + "</ObjectData></Content></Content></GameFile>";
}

// The tree is converted one call a level: the XML parser's own depth limit (100 elements) bounds
// it. A source within it converts whole; a far deeper one is no document, and no root.
TEST_F(LayoutSourceConverterTest, TheParsersDepthLimitBoundsTheTree) {
    // 40 levels are 84 elements deep and stay under the parser's 100. Raising the count to 48
    // would reach 100, so a larger number here tests the limit and not the conversion.
    disk->write("ui/deep.csd", bytesOf(sourceOfDepth(40)));
    // 200,004 elements deep, far past the limit. Converting such a tree with one call a level
    // would need 100,000 nested calls.
    disk->write("ui/deeper.csd", bytesOf(sourceOfDepth(100000)));
    flatbuffers::FlatBufferBuilder* builder = converter->createFlatBuffersWithXMLFileForSimulator("ui/deep.csd");
    const csb::LayoutRoot* root = csb::verifiedLayoutRoot(builder->GetBufferPointer(), builder->GetSize());
    ASSERT_NE(root, nullptr);
    int levels = 0;
    // Follows the only child downwards and stops at the first entry without exactly one. The
    // innermost entry has no Children element, so the loop needs the converter to write an empty
    // list there and not leave the field out.
    for (const csb::NodeTree* tree = root->nodeTree(); tree->children()->size() == 1; tree = tree->children()->Get(0)) {
        ++levels;
    }
    EXPECT_EQ(levels, 40);
    converter->deleteFlatBufferBuilder();
    // The first builder is already released, so the pointer can be used again. An over-deep source
    // ends like a missing one: a builder of size 0.
    builder = converter->createFlatBuffersWithXMLFileForSimulator("ui/deeper.csd");
    EXPECT_EQ(builder->GetSize(), 0u);
    converter->deleteFlatBufferBuilder();
}

// A source of an element with 40,000 attributes is refused, with its name, before the parser compares
// each with all before it: no root.
TEST_F(LayoutSourceConverterTest, ACrowdedElementGivesNoRoot) {
    // The line break matters: it puts the crowded element at row 2, column 1, the position the log
    // line is expected to name.
    std::string source = "<GameFile>\n<Content";
    for (int i = 0; i < 40000; ++i) {
        // The names run from a0 to a39999 and are all different, so the element is refused for its
        // number of attributes and not for a repeated name.
        source += " a" + std::to_string(i) + "=\"1\"";
    }
    source += "/></GameFile>";
    disk->write("ui/crowded.csd", bytesOf(source));
    zubo::testing::CapturedMirelLog log;
    flatbuffers::FlatBufferBuilder* builder = converter->createFlatBuffersWithXMLFileForSimulator("ui/crowded.csd");
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->GetSize(), 0u);
    EXPECT_TRUE(log.Contains(
        "layout file ui/crowded.csd: An element holds more attributes than the documents may row 2 col 1"));
    converter->deleteFlatBufferBuilder();
}

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// which shows up later as a JSON parse error and not as a crash.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What flatc's own decoder reads from the converted buffer, against the schema: the timeline
// tracks in order, each frame in its kind's slot with its index and tween flag, frames of other
// properties skipped; then the named ranges.
constexpr const char* kFlatcAnimation = R"({
  "action": {"duration": 30, "speed": 0.5, "timelines": [
    {"property": "Position", "actionTag": 11, "frames": [
      {"pointFrame": {"frameIndex": 0, "tween": true, "position": {"x": 10.0, "y": 20.0}}},
      {"pointFrame": {"frameIndex": 30, "tween": false, "position": {"x": 70.0, "y": -20.0}}}]},
    {"property": "Scale", "actionTag": 11, "frames": [
      {"scaleFrame": {"frameIndex": 0, "tween": true, "scale": {"scaleX": 1.0, "scaleY": 1.0}}},
      {"scaleFrame": {"frameIndex": 15, "tween": true, "scale": {"scaleX": 2.5, "scaleY": 0.5}}}]},
    {"property": "CColor", "actionTag": 11, "frames": [
      {"colorFrame": {"frameIndex": 0, "tween": true, "color": {"a": 255, "r": 255, "g": 128, "b": 0}}},
      {"colorFrame": {"frameIndex": 30, "tween": true, "color": {"a": 255, "r": 0, "g": 64, "b": 255}}}]},
    {"property": "FrameEvent", "actionTag": 11, "frames": [
      {"eventFrame": {"frameIndex": 10, "tween": false, "value": "step"}}]},
    {"property": "BlendFunc", "actionTag": 11, "frames": []}]},
  "animationList": [{"name": "walk", "startIndex": 0, "endIndex": 15},
                    {"name": "stop", "startIndex": 16, "endIndex": 30}]})";

// flatc's JSON dump of a converted buffer (its own decoder against the schema, not our accessors).
rapidjson::Document flatcDump(const zubo::testing::LayoutDisk& disk, flatbuffers::FlatBufferBuilder& builder) {
    // flatc is a separate program and reads from the file system, so the buffer is first written
    // out under the disk's root.
    disk.write("converted.bin", {builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize()});
    // The binary has no file identifier to rely on, hence --raw-binary. --strict-json quotes the
    // keys so that rapidjson can parse them, and --defaults-json prints fields that hold their
    // default, such as a frameIndex of 0, which the expected texts spell out. The "--" separates
    // the schema from the data file.
    const zubo::testing::CommandRun dump = zubo::testing::RunCommand(
        {ZUBO_FLATC, "--json", "--raw-binary", "--strict-json", "--defaults-json", "--no-warnings", "-o", disk.root,
         ZUBO_LAYOUT_SCHEMA, "--", disk.root + "converted.bin"});
    // Gtest's ASSERT macros return without a value and cannot be used in a function that returns a
    // document. A failure is recorded here, and callers test IsObject before they look up a
    // member.
    EXPECT_EQ(dump.status, 0) << dump.err;
    rapidjson::Document read;
    // flatc names its output after the input, so converted.bin becomes converted.json. Parse
    // copies the strings, so the document does not depend on the temporary text.
    read.Parse(fileText(disk.root + "converted.json").c_str());
    EXPECT_FALSE(read.HasParseError());
    return read;
}

// The converted timeline tables read back by flatc as written.
TEST_F(LayoutSourceConverterTest, TimelinesConvertAsFlatcReadsThem) {
    flatbuffers::FlatBufferBuilder* builder =
        converter->createFlatBuffersWithXMLFileForSimulator(fixture("animated.csd"));
    ASSERT_NE(csb::verifiedLayoutRoot(builder->GetBufferPointer(), builder->GetSize()), nullptr);
    const rapidjson::Document read = flatcDump(*disk, *builder);
    // The builder can go now, because the parsed document holds its own copy of what flatc
    // printed.
    converter->deleteFlatBufferBuilder();
    rapidjson::Document want;
    want.Parse(kFlatcAnimation);
    ASSERT_FALSE(want.HasParseError());
    for (const char* part : {"action", "animationList"}) {
        SCOPED_TRACE(part);
        // HasMember may be called only on an object, so the type is tested first; a failed dump
        // would otherwise stop the whole program.
        ASSERT_TRUE(read.IsObject() && read.HasMember(part));
        // rapidjson compares members by name in any order, arrays in order and numbers by value. A
        // missing, extra or reordered frame fails, and so does an extra field. The fractions used,
        // such as 0.5 and 2.5, are exact in float32, so printing does not change them.
        EXPECT_TRUE(read[part] == want[part]);
    }
}

// The other frame kinds: skews and anchors as scale frames, a texture frame's resource (its sheet
// joining the texture list), integer and inner-action frames; an unknown inner-action type is 0.
TEST_F(LayoutSourceConverterTest, EveryFrameKindConvertsAsFlatcReadsIt) {
    // Only the texture frame states Tween. The others leave it out and are expected with tween
    // true, so the source also checks that default.
    const std::string source = R"(<GameFile><Content ctype="GameProjectContent"><Content>
      <Animation Duration="4" Speed="1.0">
        <Timeline ActionTag="3" Property="RotationSkew"><ScaleFrame FrameIndex="1" X="30" Y="-15" /></Timeline>
        <Timeline ActionTag="3" Property="AnchorPoint"><ScaleFrame FrameIndex="2" X="0.25" Y="1" /></Timeline>
        <Timeline ActionTag="3" Property="FileData">
          <TextureFrame FrameIndex="3" Tween="False"><TextureFile Type="PlistSubImage" Path="a.png" Plist="s.plist" /></TextureFrame>
        </Timeline>
        <Timeline ActionTag="3" Property="ZOrder"><IntFrame FrameIndex="4" Value="-2" /></Timeline>
        <Timeline ActionTag="3" Property="ActionValue">
          <InnerActionFrame FrameIndex="0" InnerActionType="SingleFrame" CurrentAniamtionName="run" SingleFrameIndex="5" />
          <InnerActionFrame FrameIndex="1" InnerActionType="NoLoopAction" />
          <InnerActionFrame FrameIndex="2" InnerActionType="Other" />
        </Timeline>
      </Animation>
      <ObjectData Name="root" /></Content></Content></GameFile>)";
    disk->write("ui/frames.csd", {source.begin(), source.end()});
    flatbuffers::FlatBufferBuilder* builder = converter->createFlatBuffersWithXMLFileForSimulator("ui/frames.csd");
    ASSERT_NE(csb::verifiedLayoutRoot(builder->GetBufferPointer(), builder->GetSize()), nullptr);
    const rapidjson::Document read = flatcDump(*disk, *builder);
    converter->deleteFlatBufferBuilder();
    rapidjson::Document want;
    // The expected numbers show how names are turned into values: PlistSubImage becomes resource
    // type 1, NoLoopAction 1, SingleFrame 2 and the unknown "Other" 0. The last two inner-action
    // frames give neither a name nor a frame index and come out as an empty string and 0.
    want.Parse(R"({"duration": 4, "speed": 1.0, "timelines": [
      {"property": "RotationSkew", "actionTag": 3, "frames": [
        {"scaleFrame": {"frameIndex": 1, "tween": true, "scale": {"scaleX": 30.0, "scaleY": -15.0}}}]},
      {"property": "AnchorPoint", "actionTag": 3, "frames": [
        {"scaleFrame": {"frameIndex": 2, "tween": true, "scale": {"scaleX": 0.25, "scaleY": 1.0}}}]},
      {"property": "FileData", "actionTag": 3, "frames": [
        {"textureFrame": {"frameIndex": 3, "tween": false,
                          "textureFile": {"path": "a.png", "plistFile": "s.plist", "resourceType": 1}}}]},
      {"property": "ZOrder", "actionTag": 3, "frames": [{"intFrame": {"frameIndex": 4, "tween": true, "value": -2}}]},
      {"property": "ActionValue", "actionTag": 3, "frames": [
        {"innerActionFrame": {"frameIndex": 0, "tween": true, "innerActionType": 2, "currentAniamtionName": "run",
                              "singleFrameIndex": 5}},
        {"innerActionFrame": {"frameIndex": 1, "tween": true, "innerActionType": 1, "currentAniamtionName": "",
                              "singleFrameIndex": 0}},
        {"innerActionFrame": {"frameIndex": 2, "tween": true, "innerActionType": 0, "currentAniamtionName": "",
                              "singleFrameIndex": 0}}]}]})");
    ASSERT_FALSE(want.HasParseError());
    ASSERT_TRUE(read.IsObject() && read.HasMember("action"));
    EXPECT_TRUE(read["action"] == want);
    ASSERT_TRUE(read.HasMember("textures"));
    // No entry of the source uses a sheet, so this name can come only from the texture frame.
    EXPECT_EQ(std::string(read["textures"][0].GetString()), "s.plist");
}

// The audio entry's table: the loop flag, the volume's whole part, never enabled.
TEST_F(LayoutSourceConverterTest, AnAudioEntryIsWrittenByItsReader) {
    flatbuffers::FlatBufferBuilder* builder =
        converter->createFlatBuffersWithXMLFileForSimulator(fixture("animated.csd"));
    const csb::LayoutRoot* root = csb::verifiedLayoutRoot(builder->GetBufferPointer(), builder->GetSize());
    ASSERT_NE(root, nullptr);
    // The audio entry is the third child in the source; the class name checked next is what makes
    // the cast below valid.
    const csb::NodeTree* entry = root->nodeTree()->children()->Get(2);
    EXPECT_EQ(text(entry->classname()), "SimpleAudio");
    const auto* audio = reinterpret_cast<const csb::ComAudioOptions*>(entry->options()->data());
    EXPECT_EQ(text(audio->name()), "sound");
    EXPECT_TRUE(audio->loop());
    EXPECT_FALSE(audio->enabled());
    EXPECT_EQ(audio->volume(), 40);
    EXPECT_EQ(text(audio->fileNameData()->path()), "audio/theme.ogg");
    // The common options are a table of their own inside the audio table, and the entry's name is
    // written in both.
    EXPECT_EQ(text(audio->nodeOptions()->name()), "sound");
    converter->deleteFlatBufferBuilder();
}

// The previewed source plays its timeline to a key frame; its nested source runs its own, paused
// at frame 0 under the entry's tag; the audio entry carries its component.
TEST_F(LayoutSourceConverterTest, ThePreviewPlaysItsTimelineAndTheNestedOne) {
    // Both sources go to the test's disk under their plain names, so the screen and the source it
    // nests are found in the same place.
    for (const char* name : {"animated.csd", "animated_part.csd"}) {
        const std::string bytes = fileText(fixture(name));
        disk->write(name, {bytes.begin(), bytes.end()});
    }
    mirel2d::Node* node = mirel2d::CSLoader::getInstance()->createNodeWithFlatBuffersForSimulator("animated.csd");
    ASSERT_NE(node, nullptr);
    // The nodes and the timeline come from two separate calls for the same source. Nothing joins
    // them until runAction below.
    timeline::ActionTimeline* action =
        timeline::ActionTimelineCache::getInstance()->createActionWithFlatBuffersForSimulator("animated.csd");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getDuration(), 30);
    EXPECT_EQ(action->getTimeSpeed(), 0.5f);
    EXPECT_EQ(action->getTimelines().size(), 5u);
    EXPECT_EQ(action->getAnimationInfo("stop").endIndex, 30);
    // The action needs a target before a jump to a frame can move anything, so this comes before
    // the first gotoFrameAndPause.
    node->runAction(action);
    mirel2d::Node* mover = node->getChildByName("mover");
    ASSERT_NE(mover, nullptr);
    action->gotoFrameAndPause(15);
    EXPECT_EQ(mover->getPosition(), mirel2d::Vec2(40, 0));  // halfway from (10, 20) to (70, -20)
    // Frame 15 is itself a key frame of the scale track, so the stored values appear without
    // interpolation, while the position at the same frame lies between two keys.
    EXPECT_EQ(mover->getScaleX(), 2.5f);
    EXPECT_EQ(mover->getScaleY(), 0.5f);
    // The last key frame of both the position and the colour track; the colour must arrive exactly
    // at its stored end value.
    action->gotoFrameAndPause(30);
    EXPECT_EQ(mover->getColor(), mirel2d::Color3B(0, 64, 255));

    mirel2d::Node* part = node->getChildByName("part");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getPosition(), mirel2d::Vec2(5, 6));
    // The nested source's action is found on the nested node by the entry's action tag, 7. It is
    // separate from the outer action, which has already been moved to frame 30.
    auto* nested = dynamic_cast<timeline::ActionTimeline*>(part->getActionByTag(7));
    ASSERT_NE(nested, nullptr);
    EXPECT_FALSE(nested->isPlaying());
    EXPECT_EQ(nested->getDuration(), 8);
    mirel2d::Node* inner = part->getChildByName("inner");
    ASSERT_NE(inner, nullptr);
    // The jumps of the outer action have not moved the nested one: its node still shows frame 0,
    // opaque and visible. Going to its own last frame, 8, then hides it.
    EXPECT_EQ(inner->getOpacity(), 255);
    EXPECT_TRUE(inner->isVisible());
    nested->gotoFrameAndPause(8);
    EXPECT_EQ(inner->getOpacity(), 0);
    EXPECT_FALSE(inner->isVisible());

    mirel2d::Node* sound = node->getChildByName("sound");
    ASSERT_NE(sound, nullptr);
    // The component is registered under the entry's name, not under its kind.
    auto* audio = dynamic_cast<ComAudio*>(sound->getComponent("sound"));
    ASSERT_NE(audio, nullptr);
    // getFile gives a C string, so the text has to be compared; EXPECT_EQ would compare addresses.
    EXPECT_STREQ(audio->getFile(), "audio/theme.ogg");
    EXPECT_TRUE(audio->isLoop());
}

}  // namespace
}  // namespace mirelstudio
