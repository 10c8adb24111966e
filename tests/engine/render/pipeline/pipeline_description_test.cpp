// The description reader on text fixtures (checked by xmllint), on their binary form written from
// Python's parse of the same files, and on a corpus of truncated and corrupted documents.
#include "engine/render/pipeline/pipeline_description_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "engine/utils/bxml_writer.h"
#include "tests/engine/material/res_folder.h"
#include "tests/engine/material/test_files.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

using image::PixelFormat;
using material_test::RunCommand;

// A name added here is picked up by the well-formedness, binary and corruption tests alike, so it
// also has to keep within the stage limit checked in the last one.
const char* const kFixtures[] = {"edge_cases.xml", "chain.xml", "empty_levels.xml"};

std::string FixturePath(const std::string& name) { return std::string(ZUBO_PIPELINE_FIXTURES) + "/" + name; }

// Binary mode hands the reader the bytes as stored, with no change of line endings. A file that
// cannot be opened gives an empty string.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(FixturePath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A helper that returns a value cannot use ASSERT_TRUE, so a failed read is reported here and the
// caller goes on with whatever the list holds. The default caps offer no float targets.
PipelineListSer ReadText(const std::string& text, const PipelineFormatCaps& caps = {}) {
    PipelineListSer list;
    EXPECT_TRUE(ReadPipelineBytes(list, text.data(), static_cast<uint32_t>(text.size()), caps));
    return list;
}

// The binary engine XML of a fixture, built from ElementTree's parse of the text.
std::vector<uint8_t> BinaryForm(const std::string& name) {
    // The script prints one element per line, a parent before its children: the depth, the name,
    // then each attribute as name=value, all separated by tabs.
    const auto result =
        RunCommand(std::string(ZUBO_PYTHON3) + " " + FixturePath("xml_tree.py") + " " + FixturePath(name));
    EXPECT_EQ(result.status, 0);
    // The chain of elements from the root to the latest one, where the index is the depth.
    std::vector<bxml::WriterElement*> open;
    bxml::WriterElement root;
    std::istringstream lines(result.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) {
            fields.push_back(field);
        }
        const size_t depth = std::stoul(fields[0]);
        // Cutting the chain to the new depth closes the finished elements and leaves the parent
        // last. After an element of depth 3 the chain has 4 entries; a line of depth 2 cuts it to
        // 2, and back() is the parent at depth 1. A line may go at most one level deeper than the
        // one before, or the chain would be padded with null pointers.
        open.resize(depth);
        // Adding a child may move its earlier siblings in memory, but none of them is in the chain
        // any more, so no stored pointer is left dangling.
        bxml::WriterElement& element = depth == 0 ? root : open.back()->children.emplace_back();
        element.name = fields[1];
        for (size_t i = 2; i < fields.size(); ++i) {
            // Only the first equals sign separates, so a value may contain more of them: "a=b=c"
            // gives the name "a" and the value "b=c".
            const size_t equals = fields[i].find('=');
            element.attributes.emplace_back(fields[i].substr(0, equals),
                                            bxml::WriterValue::Text(fields[i].substr(equals + 1)));
        }
        open.push_back(&element);
    }
    return bxml::WriteDocument(root);
}

TEST(PipelineDescriptionTest, FixturesAreWellFormedXml) {
    // The other tests take the fixtures as valid input. Checking them with an independent tool
    // keeps a typing error in a fixture from looking like a fault of the reader.
    for (const char* name : kFixtures) {
        EXPECT_EQ(RunCommand(std::string(ZUBO_XMLLINT) + " --noout " + FixturePath(name)).status, 0) << name;
    }
}

TEST(PipelineDescriptionTest, EdgeCasesOfTheGrammar) {
    const PipelineListSer list = ReadText(ReadFixture("edge_cases.xml"));
    EXPECT_TRUE(list.useBackZBuffer);
    EXPECT_FALSE(list.allowDepthTexture) << "only the exact text true switches a bool on";
    EXPECT_FALSE(list.restoreSceneDepth);

    // The second "PipeTarget0" is dropped; element names inside Setup do not matter.
    ASSERT_EQ(list.targets.size(), 4u);
    EXPECT_EQ(list.targets[0]->id, "PipeTarget0");
    EXPECT_EQ(list.targets[0]->scale, 1.0f);
    const PipelineTargetSer& small = *list.targets[1];
    EXPECT_EQ(small.id, "Small");
    EXPECT_EQ(small.colorFormat, PixelFormat::A8R8G8B8) << "ARGB16 without the capability";
    EXPECT_EQ(small.depthFormat, PixelFormat::D24S8);
    EXPECT_EQ(small.scale, 0.0f);
    EXPECT_EQ(small.width, 64.0f);
    // Sizes are kept as floats, so the half pixel is not rounded away while reading.
    EXPECT_EQ(small.height, 64.5f);
    EXPECT_EQ(small.backgroundColor, 0xFF0A141Eu);
    const PipelineTargetSer& scene = *list.targets[2];
    EXPECT_EQ(scene.depthFormat, PixelFormat()) << "an unknown depth name means none";
    EXPECT_TRUE(scene.container);
    EXPECT_TRUE(scene.shareSceneDepth);
    EXPECT_FALSE(scene.shareSceneInfo);
    EXPECT_TRUE(scene.multisample);
    const PipelineTargetSer& packed = *list.targets[3];
    EXPECT_EQ(packed.depthFormat, PixelFormat::D16);
    EXPECT_EQ(packed.scale, 1.0f) << "a scale that is no number keeps the default";

    // The second "bloom" is dropped; stage positions follow the kept stages.
    ASSERT_EQ(list.stages.size(), 3u);
    // The stored index has to agree with the position in the list: "plain" is entry 2, the stage
    // whose class is checked at the end.
    EXPECT_EQ(list.stageIndex.at("plain"), 2u);
    const PipelineStageSer& bloom = *list.stages[0];
    EXPECT_EQ(bloom.className, "Bloom");
    // The bound target is kept both as text and as a number. The text "3" gives 3, while
    // "PipeTarget1" further down gives 0: digits at the end of a name are not picked out.
    EXPECT_EQ(bloom.boundTargetName, "3");
    EXPECT_EQ(bloom.boundTargetNumber, 3u);
    ASSERT_EQ(bloom.commands.size(), 2u) << "the Note between the commands is skipped";
    EXPECT_EQ(bloom.commands[0].index, 0u);
    EXPECT_EQ(bloom.commands[1].index, 1u);
    EXPECT_TRUE(bloom.commands[0].needClear) << "FALSE keeps the clear";
    EXPECT_FALSE(bloom.commands[1].needClear);
    // 263 is 256 + 7, so its low 8 bits are 7.
    EXPECT_EQ(bloom.commands[0].clearType, 7u) << "263 kept in 8 bits";
    EXPECT_EQ(bloom.commands[1].clearType, 5u);
    EXPECT_EQ(bloom.commands[0].technique, "common\\pipeline\\bloom.fx::Down");
    EXPECT_EQ(bloom.commands[1].material, "common\\pipeline\\bloom.mtl");
    EXPECT_EQ(bloom.commands[1].kind, PipelineCommandKind::DrawQuadVP);
    // The map goes from source name to sampler number, so a source can appear only once in a
    // command.
    const std::map<std::string, uint32_t> textures{{"[StageInput]", 0}, {"Small", 2}};
    EXPECT_EQ(bloom.commands[0].textures, textures) << "a source named twice keeps its first sampler";

    const PipelineStageSer& glow = *list.stages[1];
    EXPECT_EQ(glow.boundTargetName, "PipeTarget1");
    EXPECT_EQ(glow.boundTargetNumber, 0u);
    EXPECT_EQ(glow.commands[0].kind, PipelineCommandKind::DrawGeometry);
    EXPECT_EQ(glow.commands[1].kind, PipelineCommandKind::DrawQuad) << "an unknown command text";
    EXPECT_EQ(list.stages[2]->className, "Base");
}

TEST(PipelineDescriptionTest, ColourFormatsFollowTheDeviceCapabilityAndAdapterKind) {
    // The default differs from A8R8G8B8 on purpose: a row that falls back to the device default
    // can be told from one that ends in the fixed A8R8G8B8.
    const PixelFormat deviceDefault = PixelFormat::X8R8G8B8;
    struct Case {
        const char* name;
        bool floatTargets;
        uint32_t adapterKind;
        PixelFormat expected;
    };
    // Without float targets ARGB16 and ARGB32 fall back to the device default, while R32F,
    // R11G11B10F and G32R32F are given regardless. Adapter kind 1 turns both packed formats,
    // A1RGB5 and A2RGB10, into A8R8G8B8. The lower-case and the empty name end there too.
    const Case cases[] = {
        {"ARGB8", false, 0, deviceDefault},
        {"ARGB16", false, 0, deviceDefault},
        {"ARGB16", true, 0, PixelFormat::A16fB16fG16fR16f},
        {"ARGB32", false, 0, deviceDefault},
        {"ARGB32", true, 0, PixelFormat::A32fB32fG32fR32f},
        {"R32F", false, 0, PixelFormat::R32f},
        {"R11G11B10F", false, 0, PixelFormat::B10fG11fR11f},
        {"G32R32F", false, 0, PixelFormat::G32fR32f},
        {"A1RGB5", false, 0, PixelFormat::A1R5G5B5},
        {"A1RGB5", false, 1, PixelFormat::A8R8G8B8},
        {"A2RGB10", false, 8, PixelFormat::A2R10G10B10},
        {"A2RGB10", false, 1, PixelFormat::A8R8G8B8},
        {"argb8", true, 0, PixelFormat::A8R8G8B8},
        {"", true, 0, PixelFormat::A8R8G8B8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorFormatFromName(c.name, {deviceDefault, c.floatTargets, c.adapterKind}), c.expected)
            << c.name << " float " << c.floatTargets << " adapter " << c.adapterKind;
    }
}

TEST(PipelineDescriptionTest, MissingLevelsGiveEmptyLists) {
    const PipelineListSer list = ReadText(ReadFixture("empty_levels.xml"));
    // Attributes of the root are still read when there is nothing below it to fill the lists.
    EXPECT_TRUE(list.restoreSceneDepth);
    EXPECT_TRUE(list.targets.empty());
    EXPECT_TRUE(list.stages.empty());
}

TEST(PipelineDescriptionTest, BinaryFormReadsLikeTheText) {
    // Both forms are read with the same caps, so a difference in a format can only come from the
    // form of the document. Float targets are on so that the float formats are not all folded into
    // the default.
    const PipelineFormatCaps caps{PixelFormat::A8R8G8B8, true, 8};
    for (const char* name : kFixtures) {
        const PipelineListSer text = ReadText(ReadFixture(name), caps);
        const std::vector<uint8_t> bytes = BinaryForm(name);
        ASSERT_FALSE(bytes.empty()) << name;
        PipelineListSer binary;
        ASSERT_TRUE(ReadPipelineBytes(binary, bytes.data(), static_cast<uint32_t>(bytes.size()), caps)) << name;
        // The loops below index both lists by the sizes of the text form, so unequal sizes have to
        // end the test here.
        ASSERT_EQ(binary.targets.size(), text.targets.size()) << name;
        ASSERT_EQ(binary.stages.size(), text.stages.size()) << name;
        EXPECT_EQ(binary.useBackZBuffer, text.useBackZBuffer);
        EXPECT_EQ(binary.restoreSceneDepth, text.restoreSceneDepth);
        for (size_t i = 0; i < text.targets.size(); ++i) {
            const PipelineTargetSer& a = *text.targets[i];
            const PipelineTargetSer& b = *binary.targets[i];
            // A field added to the target description has to be added to both sides here, or a
            // difference between the two forms would pass unnoticed.
            EXPECT_EQ(std::tie(a.id, a.colorFormat, a.depthFormat, a.backgroundColor, a.width, a.height, a.scale,
                               a.multisample, a.shareSceneDepth, a.shareSceneInfo, a.container),
                      std::tie(b.id, b.colorFormat, b.depthFormat, b.backgroundColor, b.width, b.height, b.scale,
                               b.multisample, b.shareSceneDepth, b.shareSceneInfo, b.container))
                << name << " target " << i;
        }
        for (size_t i = 0; i < text.stages.size(); ++i) {
            const PipelineStageSer& a = *text.stages[i];
            const PipelineStageSer& b = *binary.stages[i];
            EXPECT_EQ(std::tie(a.id, a.className, a.boundTargetName, a.boundTargetNumber),
                      std::tie(b.id, b.className, b.boundTargetName, b.boundTargetNumber));
            // The same guard as for the lists above: the commands of both stages are indexed
            // together.
            ASSERT_EQ(a.commands.size(), b.commands.size());
            for (size_t c = 0; c < a.commands.size(); ++c) {
                const PipelineCmdSer& x = a.commands[c];
                const PipelineCmdSer& y = b.commands[c];
                EXPECT_EQ(
                    std::tie(x.kind, x.target, x.technique, x.material, x.textures, x.needClear, x.clearType, x.index),
                    std::tie(y.kind, y.target, y.technique, y.material, y.textures, y.needClear, y.clearType, y.index))
                    << name << " stage " << i << " command " << c;
            }
        }
    }
}

TEST(PipelineDescriptionTest, FilesComeThroughTheResourceFileSystem) {
    testing::EngineWideLog log;
    material_test::ResFolder res;
    // The file is written with forward slashes and asked for with backslashes, so the lookup has
    // to treat the two as the same path.
    res.Write("common/pipeline/pipeline.xml", ReadFixture("chain.xml"), 0);
    PipelineListSer list;
    ASSERT_TRUE(LoadPipelineFile(list, "common\\pipeline\\pipeline.xml", {}));
    EXPECT_EQ(list.stages.size(), 3u);

    PipelineListSer missing;
    EXPECT_FALSE(LoadPipelineFile(missing, "common\\pipeline\\none.xml", {}));
    EXPECT_TRUE(log.Has(common::kLogLevelError, "[ERROR] Pipeline file not found: common\\pipeline\\none.xml"));
    // This file is found but its elements are never closed, so the load must fail on the contents
    // and not on the path.
    res.Write("broken.xml", "<Pipeline><Setup>", 0);
    EXPECT_FALSE(LoadPipelineFile(missing, "broken.xml", {}));
}

// Every truncation and a few thousand seeded byte changes of each fixture, text and binary, must be
// read or refused without a fault.
TEST(PipelineDescriptionTest, CorruptedDocumentsReadCleanly) {
    testing::EngineWideLog log;
    // The fixed seed gives the same byte changes on every run, so a failure can be repeated.
    std::mt19937 random(49);
    for (const char* name : kFixtures) {
        const std::string text = ReadFixture(name);
        const std::vector<uint8_t> binary = BinaryForm(name);
        for (const std::vector<uint8_t>& sample : {std::vector<uint8_t>(text.begin(), text.end()), binary}) {
            // The lengths run from 0, the empty document, to one byte short of the whole. The
            // result is ignored because reading and refusing are both acceptable here.
            for (size_t length = 0; length < sample.size(); ++length) {
                PipelineListSer list;
                ReadPipelineBytes(list, sample.data(), static_cast<uint32_t>(length), {});
            }
            for (int flip = 0; flip < 2000; ++flip) {
                std::vector<uint8_t> changed = sample;
                // Between 1 and 4 bytes are changed: flip 0 changes one, flip 7 changes 1 + 3 = 4.
                // A position may be drawn twice, and a new value may equal the old one.
                for (int n = 0; n < 1 + flip % 4; ++n) {
                    // The right side of an assignment is evaluated first since C++17, so the value
                    // is drawn before the position. Swapping the draws would change the whole
                    // corpus for the same seed.
                    changed[random() % changed.size()] = static_cast<uint8_t>(random());
                }
                PipelineListSer list;
                ReadPipelineBytes(list, changed.data(), static_cast<uint32_t>(changed.size()), {});
                // A few changed bytes must not make the list grow out of proportion. The limit
                // also holds for a refused document, whose list may be partly filled.
                EXPECT_LE(list.stages.size(), 8u);
            }
        }
    }
}

}  // namespace
}  // namespace zubo::render
