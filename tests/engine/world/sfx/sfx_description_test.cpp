/*
 * Reads effect descriptions through SfxFileData and checks the node tree that comes out, once from
 * the text documents and once from their binary form. The test parameter picks the folder from
 * FixtureFolder, the fixture publishes that folder as the resource files, and Load names a
 * document and hands back its root. From there the tests reach nodes by index or by name, cast
 * them to their concrete kind and compare fields. The expected values are the same for both forms,
 * so a difference between the two readers shows up as one failing variant. Nodes are borrowed from
 * the SfxFileData that loaded them and must not outlive it.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/utils/hashing.h"
#include "engine/world/sfx/i_sfx_settings.h"
#include "engine/world/sfx/sfx_base_data.h"
#include "engine/world/sfx/sfx_camera_sound_data.h"
#include "engine/world/sfx/sfx_control_data.h"
#include "engine/world/sfx/sfx_file_data.h"
#include "engine/world/sfx/sfx_kind_table.h"
#include "engine/world/sfx/sfx_track_data.h"
#include "tests/engine/world/scene_description_fixture.h"
#include "tests/engine/world/sfx/recording_sfx_settings.h"
#include "tests/support/command_output.h"
#include "tests/support/res_folder_files.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

// Paths relative to the fixture folder, and the whole content of the binary folder: a document not
// listed here does not exist for the Binary variant, so a new fixture that a TEST_P loads has to
// be added. Documents that do not parse belong here too.
const char* const kDocuments[] = {
    "fx/kinds.sfx",       "fx/common.sfx",   "fx/tracks.sfx",     "fx/side.sfx",       "fx/side.sfxmusic",
    "fx/broken_side.sfx", "fx/fallback.sfx", "fx/kinds_data.sfx", "fx/unparsable.sfx", "fx/broken_side.sfxmusic",
};

// An unopened file gives an empty string, not an error, so callers that depend on the content
// check its size or parse it. Binary mode keeps the bytes unchanged, which the binary form needs.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fixtures written by make_sfx_fixtures.py, once as ElementTree wrote them and once in the binary
// form the engine's binary writer makes of the same trees; documents that do not parse stay as they are.
const std::string& FixtureFolder(bool binary) {
    // A local static runs its lambda on the first call only, so the conversion is done once per
    // process and later tests share the folder. That first call converts even when it asks for the
    // text folder.
    static const std::string binaryFolder = [] {
        const std::string folder = zubo::testing::TempPath("sfx_binary");
        for (const char* name : kDocuments) {
            const std::string text = ReadFile(std::string(ZUBO_SFX_FILES) + "/" + name);
            testing::DescriptionDoc doc;
            const std::filesystem::path out = folder + "/" + name;
            // An output stream does not create directories, so the "fx" folder has to exist before
            // the file is opened. The stream closes at the end of each turn, so the content is on
            // disk before a test reads it.
            std::filesystem::create_directories(out.parent_path());
            std::ofstream file(out, std::ios::binary);
            // The parse result decides what goes into the already opened file: the converted
            // bytes, or the source text unchanged. The second case keeps a document such as
            // fx/unparsable.sfx present and still unparsable in the Binary variant.
            if (doc.Load(text, true))
                file.write(reinterpret_cast<const char*>(doc.bytes.data()),
                           static_cast<std::streamsize>(doc.bytes.size()));
            else
                file << text;
        }
        return folder;
    }();
    static const std::string textFolder = ZUBO_SFX_FILES;
    return binary ? binaryFolder : textFolder;
}

// The parameter is false for text and true for binary. GoogleTest builds a new fixture object for
// each case, so a loaded tree, a fallback path or a logged line does not carry over to the next
// one.
class SfxDescriptionTest : public ::testing::TestWithParam<bool> {
protected:
    // The name goes in before the load, as text and as hash. A result of 0 means success. The
    // returned root is the one data holds, so a second Load in the same test should not be mixed
    // with nodes from the first.
    const FxGroupData& Load(const char* name) {
        data.SetName(common::SharedString(name), common::HashString(name));
        EXPECT_EQ(data.Load(), 0) << name;
        return *data.GetRoot();
    }
    static const SfxBaseData& Child(const SfxBaseData& parent, uint32_t index) {
        const SfxBaseData* child = parent.GetChild(index);
        EXPECT_NE(child, nullptr) << index;
        return *child;
    }
    template <typename T>
    static const T& As(const SfxBaseData& node) {
        // A cast to a reference throws std::bad_cast when the node is of another class, so a wrong
        // kind ends the test instead of reading foreign memory.
        return dynamic_cast<const T&>(node);
    }
    // The node of that name among the root's children.
    static const SfxBaseData& Named(const SfxBaseData& root, const std::string& name) {
        // Looks at direct children only and stops at the first match in document order, so fixture
        // nodes fetched this way need names that are unique under the root. The comparison is by
        // content and case-sensitive.
        for (uint32_t i = 0; i < root.GetChildCount(); ++i) {
            if (name == root.GetChild(i)->name)
                return *root.GetChild(i);
        }
        // The failure is recorded and the root stands in for the missing node, which keeps the
        // returned reference valid. Further failures after this message are likely to be its
        // consequence.
        ADD_FAILURE() << "no node " << name;
        return root;
    }

    // Members are built in this order and destroyed in reverse: the folder is published before
    // data exists, and data goes away while the files and the settings are still in place. Keep
    // data last.
    zubo::testing::ResFolderFiles files{FixtureFolder(GetParam()).c_str()};
    testing::RecordingSfxSettings settings;
    SfxFileData data;
};

INSTANTIATE_TEST_SUITE_P(BothForms, SfxDescriptionTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Binary" : "Text"; });

TEST_P(SfxDescriptionTest, KindElementsBecomeChildrenInDocumentOrder) {
    // Makes sure that each variant really reads its own form: the file starts with these four
    // bytes exactly when the parameter is true. The size is asserted first, so a missing or empty
    // file stops the test here.
    const std::string bytes = ReadFile(FixtureFolder(GetParam()) + "/fx/kinds.sfx");
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.compare(0, 4, "\xC1\x59\x41\x0D") == 0, GetParam());
    const FxGroupData& root = Load("fx/kinds.sfx");
    EXPECT_STREQ(root.name, "root");
    EXPECT_EQ(root.GetKind(), SfxBaseData::kGroup);
    // Expected kinds in document order. The child at index 2, of kind 15, also holds a child of
    // its own, which shows that nested elements land under their parent and not in the root.
    const int32_t kinds[] = {14, 0, 15, 9, 10, 16, 17, 18, 19, 20, 22, 23};
    ASSERT_EQ(root.GetChildCount(), std::size(kinds));
    for (uint32_t i = 0; i < std::size(kinds); ++i)
        EXPECT_EQ(Child(root, i).GetKind(), kinds[i]) << i;
    EXPECT_STREQ(Child(Child(root, 2), 0).name, "inner");
    // xmllint counts the elements the reader passed over.
    const std::string count = zubo::testing::CommandOutput(std::string(ZUBO_XMLLINT) + " --xpath 'count(/Effect/*)' " +
                                                           ZUBO_SFX_FILES + "/fx/kinds.sfx");
    // Sixteen elements stand under the document's root and twelve became children, so four were
    // passed over without failing the load. xmllint reads the text folder in both variants. The
    // newline is part of its output.
    EXPECT_EQ(count, "16\n");
}

TEST(SfxFixtures, TheWrittenDocumentsAreWellFormed) {
    for (const char* name : {"fx/kinds.sfx", "fx/common.sfx", "fx/tracks.sfx", "fx/side.sfx", "fx/side.sfxmusic",
                             "fx/kinds_data.sfx", "tracks/spline.trk", "tracks/bad_mask.trk"}) {
        // With --noout a well-formed document prints nothing, so the verdict is just "ok".
        // Otherwise the redirected error text becomes the verdict and shows up in the failure
        // message. The fixtures that are broken on purpose are not in the list.
        const std::string verdict = zubo::testing::CommandOutput(std::string(ZUBO_XMLLINT) + " --noout " +
                                                                 ZUBO_SFX_FILES + "/" + name + " 2>&1 && echo ok");
        EXPECT_EQ(verdict, "ok\n") << name;
    }
}

TEST_P(SfxDescriptionTest, KindsJoinTheTableByTheirElementHash) {
    // One lookup uses a literal hash and the next hashes the element name, so both the table's key
    // and the hash function are held to fixed results.
    const SfxDataCreator fmod = FindSfxDataKind(0x8CAED9F5);
    ASSERT_NE(fmod, nullptr);
    // A creator returns a new object that the caller has to delete, hence the unique_ptr around
    // each product.
    std::unique_ptr<SfxBaseData> sound(fmod());
    EXPECT_EQ(sound->GetKind(), SfxBaseData::kSoundFmod);
    const SfxDataCreator model = FindSfxDataKind(common::HashString("Model"));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(std::unique_ptr<SfxBaseData>(model())->GetKind(), SfxBaseData::kModel);
    EXPECT_EQ(FindSfxDataKind(common::HashString("Mystery")), nullptr);
    // The lambda captures nothing, so it converts to the plain function pointer the table stores.
    // It is registered before the load because the reader looks kinds up while it builds the tree.
    RegisterSfxDataKind(common::HashString("Mystery"), [] { return static_cast<SfxBaseData*>(new DummyFxData); });
    const FxGroupData& root = Load("fx/kinds.sfx");
    // Registering null takes the kind out again. The table outlives the test, so leaving the entry
    // would break the null lookup above in the second variant and the count of twelve children in
    // the kinds test. The nodes already built stay.
    RegisterSfxDataKind(common::HashString("Mystery"), nullptr);
    // The twelve known kinds plus the one added. It appears at index 3, its place in the document,
    // and not at the end.
    ASSERT_EQ(root.GetChildCount(), 13u);
    EXPECT_STREQ(Child(root, 3).name, "unknown");
}

TEST_P(SfxDescriptionTest, CommonAttributesAndTheirDefaults) {
    const FxGroupData& root = Load("fx/common.sfx");
    ASSERT_EQ(root.GetChildCount(), 4u);
    // The first child sets the common attributes, the second shows what a node has without them,
    // and the last two cover the cull distances and the name lengths.
    const SfxBaseData& full = Child(root, 0);
    EXPECT_TRUE(full.mode2d && full.loop && full.endLessPlay && full.onlyShowFirstPerson && full.fxIgnore &&
                full.inheritPrsOnce && full.particleControl && full.farCullEnable && full.nearCullEnable &&
                full.fakeDecal);
    // These three are true on the plain node below, so the fixture turns them off here. A reader
    // that ignored the attributes would pass the list above but fail this line.
    EXPECT_FALSE(full.canMergeRender || full.inheritEndLessPlay || full.defActive);
    EXPECT_EQ(full.fxFrameRate, 2.5f);
    EXPECT_EQ(full.fxStartTime, 0.5f);
    EXPECT_EQ(full.fxStartDelayMin, 0.25f);
    EXPECT_EQ(full.fxStartDelayMax, 0.75f);
    EXPECT_EQ(full.fxLifeSpan, 3.5f);
    EXPECT_EQ(full.posOffset, (Vector3{1.5f, -2, 3}));
    EXPECT_EQ(full.renderOrder, 7u);
    // 0.6 has no exact float form, so this comparison allows for rounding. The neighbouring
    // values, such as 0.125 or 2.5, are exact and are compared exactly.
    EXPECT_FLOAT_EQ(full.particlePercentM, 0.6f);
    EXPECT_EQ(full.worldBias, 0.125f);
    EXPECT_EQ(full.renderLevel, 3u);
    EXPECT_EQ(full.renderBias, 2u);
    EXPECT_EQ(full.preRunTime, 1.5f);
    EXPECT_EQ(full.socketType, 4u);
    EXPECT_STREQ(full.socketName, "hand_r");
    EXPECT_EQ(full.trackType, 9u);
    EXPECT_EQ(full.farCull, 500.5f);
    EXPECT_EQ(full.farFade, 400.5f);
    EXPECT_EQ(full.nearFade, 20.5f);
    EXPECT_EQ(full.nearCull, 10.5f);
    // A track type of 9 by itself does not give the node a track.
    EXPECT_EQ(full.GetTrack(), nullptr);

    const SfxBaseData& plain = Child(root, 1);
    EXPECT_STREQ(plain.name, "Unknown");
    EXPECT_STREQ(plain.socketName, "");
    EXPECT_TRUE(plain.canMergeRender && plain.inheritEndLessPlay && plain.defActive);
    EXPECT_FALSE(plain.loop || plain.fxIgnore);
    EXPECT_EQ(plain.fxFrameRate, 1.0f);
    EXPECT_EQ(plain.particlePercentL, 1.0f);
    // The far distances default to the largest float, so no finite distance lies beyond them, and
    // the near distance defaults to zero.
    EXPECT_EQ(plain.farCull, FLT_MAX);
    EXPECT_EQ(plain.farFade, FLT_MAX);
    EXPECT_EQ(plain.nearCull, 0.0f);

    // The distances keep the order near cull, near fade, far fade, far cull: 10.5, 20.5, 400.5 and
    // 500.5 on the first node. Here all four meet at 100, which still satisfies it.
    const SfxBaseData& culls = Child(root, 2);
    EXPECT_EQ(culls.farCull, 100.0f);
    EXPECT_EQ(culls.farFade, 100.0f);
    EXPECT_EQ(culls.nearFade, 100.0f);
    EXPECT_EQ(culls.nearCull, 100.0f);

    const SfxBaseData& cut = Child(root, 3);
    // The longest text a field can hold is its size less one, because the last byte is the
    // terminating zero. The name and the socket name have separate limits.
    EXPECT_EQ(std::string(cut.name), std::string(SfxBaseData::kNameField - 1, 'N'));
    EXPECT_EQ(std::string(cut.socketName), std::string(SfxBaseData::kSocketNameField - 1, 'S'));
}

TEST_P(SfxDescriptionTest, TrackElementsAndBillboards) {
    const FxGroupData& root = Load("fx/tracks.sfx");
    // Each track check below casts the pointer from GetTrack. The cast gives null both for a
    // missing track and for one of another class, so a single assertion covers presence and type
    // before the fields are read.
    const SfxBaseData& lineOnly = Named(root, "LineOnly");
    // The track element becomes the node's track and is not counted among its children.
    EXPECT_EQ(lineOnly.GetChildCount(), 0u);
    const auto* line = dynamic_cast<const SfxTrackLineData*>(lineOnly.GetTrack());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->startPos, (Vector3{1, 2, 3}));
    EXPECT_EQ(line->endPos, (Vector3{4, 6, 3}));
    EXPECT_EQ(line->timeLen, 2.5f);
    EXPECT_EQ(line->cycleType, 2u);
    EXPECT_TRUE(line->rotByTan);
    EXPECT_EQ(Named(root, "LineUnderType0").GetTrack(), nullptr);
    EXPECT_EQ(Named(root, "NoChildren").billboardType, 0u);
    EXPECT_EQ(Named(root, "WithChild").billboardType, 2u);

    struct Direction {
        const char* node;
        Vector3 forward;
        float roll;
    };
    // 1.5707964 is half of pi, so the roll is a quarter turn in radians. The circle and rotate
    // angles further down, such as 90 and 360, are in degrees.
    for (const Direction& d : {Direction{"FixPoint3", {1, 0, 0}, 0}, Direction{"FixPoint4", {1, 0, 0}, 1.5707964f},
                               Direction{"FixPointDefault", {0, 0, 1}, 0}}) {
        const auto* fixed = dynamic_cast<const SfxTrackDirectionData*>(Named(root, d.node).GetTrack());
        ASSERT_NE(fixed, nullptr) << d.node;
        EXPECT_EQ(fixed->forward, d.forward) << d.node;
        EXPECT_FLOAT_EQ(fixed->roll, d.roll) << d.node;
    }

    const auto* circle = dynamic_cast<const SfxTrackCircleData*>(Named(root, "Circle").GetTrack());
    ASSERT_NE(circle, nullptr);
    // The axis keeps its length of 2: the reader does not normalise it, so code that uses it
    // cannot assume a unit vector.
    EXPECT_EQ(circle->axesDir, (Vector3{0, 0, 2}));
    EXPECT_EQ(circle->startAngle, 90.0f);
    // An end angle below the start angle is kept as written, neither swapped nor wrapped into 0 to
    // 360.
    EXPECT_EQ(circle->endAngle, -90.0f);
    EXPECT_EQ(circle->cycleType, 1u);
    // A constant is stored as a curve with one key, which gives the same value at whatever time it
    // is asked for, here 2.5 at 0.3.
    ASSERT_EQ(circle->radius.GetKeyCount(), 1u);
    EXPECT_EQ(circle->radius.Evaluate(0.3f), 2.5f);
    const auto* curved = dynamic_cast<const SfxTrackCircleData*>(Named(root, "CircleCurve").GetTrack());
    ASSERT_NE(curved, nullptr);
    EXPECT_EQ(curved->radius.GetKeyCount(), 2u);
    EXPECT_EQ(curved->radius.cycleMode, 1u);
    const auto* ellipse = dynamic_cast<const SfxTrackEllipseData*>(Named(root, "Ellipse").GetTrack());
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(ellipse->radius.Evaluate(0), 1.5f);
    EXPECT_EQ(ellipse->secondRadius.Evaluate(0.25f), 6.0f);

    const auto* still = dynamic_cast<const SfxTrackRotateData*>(Named(root, "RotateStill").GetTrack());
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->axesDir, (Vector3{0, 1, 0}));
    EXPECT_EQ(still->startAngle, 0.0f);
    EXPECT_EQ(still->endAngle, 360.0f);
    EXPECT_EQ(still->cycleType, 1u);
    const auto* rotate = dynamic_cast<const SfxTrackRotateData*>(Named(root, "Rotate").GetTrack());
    ASSERT_NE(rotate, nullptr);
    EXPECT_EQ(rotate->axesDir, (Vector3{1, 0, 0}));
    EXPECT_EQ(rotate->endAngle, 60.0f);

    const auto* copied = dynamic_cast<const SfxTrackScaleData*>(Named(root, "ScaleCopied").GetTrack());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->cycleType, 1);
    EXPECT_EQ(copied->yScale.GetKeyCount(), 2u);
    EXPECT_EQ(copied->zScale.Evaluate(0.5f), 1.5f);
    const auto* own = dynamic_cast<const SfxTrackScaleData*>(Named(root, "ScaleOwn").GetTrack());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->yScale.Evaluate(0.5f), 5.0f);
    // An axis may stay without keys: z is left empty here and is not filled from another axis,
    // while the node before it has curves on both y and z.
    EXPECT_EQ(own->zScale.GetKeyCount(), 0u);

    const auto* once = dynamic_cast<const SfxTrackSampleData*>(Named(root, "SampledOnce").GetTrack());
    ASSERT_NE(once, nullptr);
    EXPECT_STREQ(once->trackSampledName, "tracks/walk.ztrk");
    EXPECT_EQ(once->cycleType, 2u);
    EXPECT_EQ(once->scale, (Vector3{2, 2, 2}));
    const auto* sampled = dynamic_cast<const SfxTrackSampleData*>(Named(root, "SampledDefault").GetTrack());
    ASSERT_NE(sampled, nullptr);
    EXPECT_EQ(sampled->cycleType, 0u);
    EXPECT_EQ(sampled->timeLen, 1.0f);
    const auto* wins = dynamic_cast<const SfxTrackSampleData*>(Named(root, "SampledCycleWins").GetTrack());
    ASSERT_NE(wins, nullptr);
    EXPECT_EQ(wins->cycleType, 1u) << "an explicit CycleType wins over trkLoop";
    // A name too long for its field is refused, not cut to another file's name.
    const auto* tooLong = dynamic_cast<const SfxTrackSampleData*>(Named(root, "SampledTooLong").GetTrack());
    ASSERT_NE(tooLong, nullptr);
    EXPECT_STREQ(tooLong->trackSampledName, "");
    const auto* longest = dynamic_cast<const SfxTrackSampleData*>(Named(root, "SampledLongest").GetTrack());
    ASSERT_NE(longest, nullptr);
    // 259 characters are read whole; with the terminating zero that makes 260 bytes.
    EXPECT_EQ(std::string(longest->trackSampledName), std::string(259, 't'));

    // A radius curve without keys, or none, falls back to "Radius" (1 by default) as the key at time 0.
    struct Radius {
        const char* node;
        float radius;
    };
    for (const Radius& r : {Radius{"CircleEmptyCurve", 4.0f}, Radius{"CircleDefault", 1.0f}}) {
        const auto* fallback = dynamic_cast<const SfxTrackCircleData*>(Named(root, r.node).GetTrack());
        ASSERT_NE(fallback, nullptr) << r.node;
        // The key count is checked before the value, so that the number is known to come from a
        // stored key and not from whatever an empty curve evaluates to.
        ASSERT_EQ(fallback->radius.GetKeyCount(), 1u) << r.node;
        EXPECT_EQ(fallback->radius.Evaluate(0.0f), r.radius) << r.node;
    }
    const auto* both = dynamic_cast<const SfxTrackEllipseData*>(Named(root, "EllipseRadius").GetTrack());
    ASSERT_NE(both, nullptr);
    // One radius of 3 serves both axes, which makes the ellipse a circle.
    EXPECT_EQ(both->radius.Evaluate(0.0f), 3.0f);
    EXPECT_EQ(both->secondRadius.Evaluate(0.0f), 3.0f);

    // A track type the reader makes nothing of costs the node its track but not its place in the
    // tree: Named would report it if it were gone.
    EXPECT_EQ(Named(root, "FlyInBox").GetTrack(), nullptr);
    EXPECT_EQ(Named(root, "UnknownType").GetTrack(), nullptr);
    const auto* first = dynamic_cast<const SfxTrackLineData*>(Named(root, "TwoLines").GetTrack());
    ASSERT_NE(first, nullptr);
    // A node holds one track, and the line with the length of 1 is the one that stays.
    EXPECT_EQ(first->timeLen, 1.0f);
}

TEST_P(SfxDescriptionTest, TheSideDocumentAddsItsMembers) {
    // Only the .sfx file is named. The loader finds the .sfxmusic document of the same name by
    // itself and appends its members after the main ones, so "main" keeps index 0.
    const FxGroupData& root = Load("fx/side.sfx");
    ASSERT_EQ(root.GetChildCount(), 3u);
    EXPECT_STREQ(Child(root, 0).name, "main");
    EXPECT_STREQ(Child(root, 1).name, "music1");
    EXPECT_STREQ(Child(root, 2).name, "music2");
    EXPECT_EQ(As<SoundWavFxData>(Child(root, 1)).volume, 0.25f);
    EXPECT_FALSE(As<SoundWavFxData>(Child(root, 2)).isStream);
    EXPECT_EQ(root.billboardType, 2u);

    SfxFileData broken;
    // The hash is passed as 0 and the load still succeeds, so the file is found by its path. A
    // side document that cannot be read does not fail the load: the main document's one child
    // remains.
    broken.SetName(common::SharedString("fx/broken_side.sfx"), 0);
    ASSERT_EQ(broken.Load(), 0);
    EXPECT_EQ(broken.GetRoot()->GetChildCount(), 1u);
}

TEST_P(SfxDescriptionTest, MissingFilesFallBackAndBrokenOnesFail) {
    data.SetName(common::SharedString("fx/missing.sfx"), 0);
    EXPECT_EQ(data.Load(), -1);
    EXPECT_TRUE(files.log.Contains("Sfx file fx/missing.sfx is not found!"));
    EXPECT_EQ(data.GetRoot(), nullptr);
    // The same object is loaded again after its failure, which shows that a failed load leaves
    // nothing behind that blocks the next. The name is still the missing one; only the fallback
    // path changed.
    settings.fallbackPath = "fx/fallback.sfx";
    ASSERT_EQ(data.Load(), 0);
    EXPECT_STREQ(data.GetRoot()->GetChild(0)->name, "fallback member");
    SfxFileData broken;
    broken.SetName(common::SharedString("fx/unparsable.sfx"), 0);
    // The fallback path is still set at this point, and the load fails all the same: the fallback
    // replaces a missing file, not one that does not parse.
    EXPECT_EQ(broken.Load(), -1);
}

TEST_P(SfxDescriptionTest, CameraSoundAndSpeedKinds) {
    // Children are addressed by position, 0 to 4 here and 5 to 14 in the next test, so a new
    // element in this fixture belongs at the end.
    const FxGroupData& root = Load("fx/kinds_data.sfx");
    const auto& camera = As<CameraShakeSfxData>(Child(root, 0));
    EXPECT_EQ(camera.moveDirection, (Vector3{0, 1, 0}));
    EXPECT_EQ(camera.moveSpace, 1u);
    EXPECT_FLOAT_EQ(camera.moveDuration, 0.2f);
    EXPECT_EQ(camera.frequency, 3.0f);
    EXPECT_EQ(camera.shakeType, 2u);
    EXPECT_TRUE(camera.isAttenuated);
    EXPECT_EQ(camera.attenuation, (Vector3{1, 2, 3}));
    EXPECT_EQ(camera.atteType, 2u);
    EXPECT_STREQ(camera.trackName, "tracks/shake.trk");
    // A bool curve steps from key to key, so it is on at 0.2 and off at 0.7 with nothing in
    // between.
    EXPECT_TRUE(camera.activate.Evaluate(0.2f));
    EXPECT_FALSE(camera.activate.Evaluate(0.7f));
    EXPECT_EQ(camera.dist.interpolator, 1u);
    EXPECT_EQ(camera.dist.Evaluate(0.25f), 2.25f);
    const auto& still = As<CameraShakeSfxData>(Child(root, 1));
    EXPECT_FLOAT_EQ(still.moveDuration, 0.1f);
    EXPECT_EQ(still.shakeType, 1u);
    EXPECT_EQ(still.attenuation, (Vector3{0.5f, 0.001f, 0.0005f}));
    // No distance curve means no keys at all, unlike the circle's radius, which gets a key from
    // its fallback.
    EXPECT_EQ(still.dist.GetKeyCount(), 0u);

    const auto& sound = As<SoundWavFxData>(Child(root, 2));
    EXPECT_EQ(sound.velocity, (Vector3{1, 2, 3}));
    EXPECT_EQ(sound.fileName, "sound/boom.wav");
    EXPECT_EQ(sound.volume, 0.75f);
    EXPECT_FALSE(sound.isStream || sound.isHDAccelerate);
    const auto& quiet = As<SoundWavFxData>(Child(root, 3));
    EXPECT_EQ(quiet.volume, 0.5f);
    EXPECT_TRUE(quiet.isStream && quiet.isHDAccelerate);

    const auto& speed = As<SpeedFxData>(Child(root, 4));
    EXPECT_FALSE(speed.globalCtrl);
    EXPECT_EQ(speed.speedRate.Evaluate(0.5f), 0.75f);
}

TEST_P(SfxDescriptionTest, MaterialShaderLightingAndForceKinds) {
    const FxGroupData& root = Load("fx/kinds_data.sfx");
    const auto& material = As<MtlCtrlFxData>(Child(root, 5));
    EXPECT_FALSE(material.enableModelCtrl || material.affectChildSfx);
    EXPECT_TRUE(material.enableGlowCtrl && material.enableHaloCtrl && material.switchEffect && material.useSrcColor);
    EXPECT_EQ(std::string(material.decalTech), std::string(80, 'D')) << "read whole, not cut to another name";
    // The mode is kept in eight bits, so 300 wraps to 300 - 256 = 44.
    EXPECT_EQ(material.transparentMode, 300 & 0xFF);
    // Colours are packed as alpha, red, green, blue from the top byte down, so this is opaque red.
    EXPECT_EQ(material.color.Evaluate(0), 0xFFFF0000u);
    // The glow control is on although its curve has no keys, so the flag does not promise a curve.
    EXPECT_EQ(material.glowness.GetKeyCount(), 0u);

    const auto& shader = As<ShaderCtrlFxData>(Child(root, 6));
    EXPECT_EQ(shader.transparentMode, 2);
    EXPECT_FALSE(shader.isParamRestore);
    EXPECT_EQ(shader.postProcessKind, 3u);
    EXPECT_EQ(shader.postProcessEnable, 1u);
    EXPECT_STREQ(shader.decalTech, "decal");
    // The size is asserted because the next line indexes the list. Uniforms keep their order, with
    // "tint" second.
    ASSERT_EQ(shader.shader.uniforms.size(), 2u);
    EXPECT_EQ(shader.shader.uniforms[1]->GetName(), "tint");
    EXPECT_EQ(shader.shader.macros.size(), 1u);
    EXPECT_TRUE(shader.shaderSmooth.IsEmpty());
    const auto& smooth = As<ShaderCtrlFxData>(Child(root, 7));
    EXPECT_EQ(smooth.shaderSmooth.uniforms.size(), 1u);
    EXPECT_EQ(smooth.postProcessSmooth.macros.size(), 1u);
    // The plain and the smooth parts are filled independently: the node before has only the plain
    // shader, this one only the smooth variant.
    EXPECT_TRUE(smooth.shader.IsEmpty());
    const auto& old = As<ShaderCtrlFxData>(Child(root, 8));
    // A description in the old form still yields its node, only with an empty shader. The log
    // count covers the load of the whole document, so another old element in the fixture would
    // raise it.
    EXPECT_TRUE(old.shader.IsEmpty());
    EXPECT_EQ(files.log.Count("sfx version too old!"), 2u);

    const auto& light = As<LightingFxData>(Child(root, 9));
    EXPECT_EQ(light.attenuation, (Vector3{1, 0, 0.5f}));
    EXPECT_EQ(light.cutoffPower, 2.0f);
    EXPECT_FLOAT_EQ(light.shadowDepthBias, 0.2f);
    EXPECT_EQ(light.priority, 3u);
    const auto& plain = As<LightingFxData>(Child(root, 10));
    // An absent light curve evaluates to a constant, here an opaque grey, with ambient and
    // specular at 0 and the range at 200. Intensity is different: it stays without keys.
    EXPECT_EQ(plain.lightColor.Evaluate(3), 0xFF888888u);
    EXPECT_EQ(plain.lightAmbient.Evaluate(3), 0u);
    EXPECT_EQ(plain.lightSpecular.Evaluate(3), 0u);
    EXPECT_EQ(plain.lightRange.Evaluate(3), 200.0f);
    EXPECT_EQ(plain.attenuation, (Vector3{1, 0.02f, 0}));
    EXPECT_EQ(plain.intensity.GetKeyCount(), 0u);
    const auto& curves = As<LightingFxData>(Child(root, 11));
    // The bytes 0A, 14 and 1E are 10, 20 and 30 for red, green and blue, under a full alpha.
    EXPECT_EQ(curves.lightColor.Evaluate(0), 0xFF0A141Eu);
    EXPECT_EQ(curves.lightRange.Evaluate(0.5f), 27.5f);
    EXPECT_EQ(curves.attenuation, (Vector3{1, 0.5f, 0}));

    const auto& post = As<PostProcessFxData>(Child(root, 12));
    EXPECT_STREQ(post.postProcessName, "blur");
    EXPECT_EQ(post.shader.uniforms.size(), 1u);
    const auto& magnet = As<ParticleForceMagnetData>(Child(root, 13));
    // The emitter names stay one string with their separator; the reader does not split them.
    EXPECT_EQ(magnet.affectEmitters, "a;b");
    EXPECT_EQ(magnet.affectRangeType, 1u);
    EXPECT_EQ(magnet.affectRange, 50.0f);
    EXPECT_EQ(magnet.strength.Evaluate(0), 3.0f);
    const auto& vortex = As<ParticleForceVortexData>(Child(root, 14));
    // The list is held to the limit, and here it fills it exactly.
    EXPECT_EQ(vortex.affectEmitters.size(), ParticleForceBaseData::kAffectEmittersLimit);
    EXPECT_EQ(vortex.affectRange, 1000.0f);
    EXPECT_EQ(vortex.radialForce.Evaluate(0), -1.0f);
    // The root's size takes in its members. This is a lower bound only, because the other children
    // add to it as well.
    EXPECT_GT(root.GetMemSize(), vortex.GetMemSize() + magnet.GetMemSize() + 8 * 3);
}

}  // namespace
}  // namespace zubo::world
