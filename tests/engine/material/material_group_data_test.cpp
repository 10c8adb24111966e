/*
 * Exercises loading, saving, editing, reference counting and reloading of one material group's
 * data. Most tests parse a document through an XmlSerializer into a data object whose materials
 * come from a recording renderer, then compare diffuse texts, identifiers and slots; LoadText
 * repeats its load from a binary form of the same text. The reload tests add a resource folder, an
 * async loader and a game whose events the test runs by hand, so a background reload reaches the
 * group only while events are processed. Objects from Make hold one reference, which TearDown
 * gives back while the renderer still exists.
 */
#include "engine/material/material_group_data.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/game/async_loader.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/event_queue.h"
#include "engine/game/game.h"
#include "engine/game/i_res_loader.h"
#include "engine/game/interface_mgr.h"
#include "engine/material/material_group_data_mgr.h"
#include "engine/material/material_id_text.h"
#include "engine/material/xml_serializer.h"
#include "engine/utils/bxml_writer.h"
#include "tests/engine/material/recording_materials.h"
#include "tests/engine/material/res_folder.h"
#include "tests/engine/material/test_files.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

using material_test::RecordingMaterial;
using material_test::RecordingRenderer;
using material_test::RunCommand;
using material_test::RunPython;
using material_test::TempFolder;

// Words left out are zero, so Id(5) equals the text 00000005-00000000-00000000-00000000.
MaterialId Id(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0) { return {{a, b, c, d}}; }

std::string Diffuse(IMaterial* material) { return static_cast<RecordingMaterial*>(material)->diffuse; }

class MaterialGroupDataTest : public ::testing::Test {
protected:
    // The data under a resource name, held by the test.
    MaterialGroupData* Make(const char* name = "g.mtg") {
        // The vector stores pointers, so a reference handed out earlier stays valid when a later
        // call makes it grow.
        made.push_back(new MaterialGroupData(name, renderer));
        return made.back();
    }
    // Loads the text, and checks that its binary form loads alike into a second data object.
    bool LoadText(MaterialGroupData& data, const std::string& text) {
        // The text form is loaded first, so its materials get the renderer's lower numbers; tests
        // that look up names such as "m1" depend on that order.
        const bool loaded = Load(data, text.data(), text.size());
        const std::vector<uint8_t> binary = BinaryOf(text);
        MaterialGroupData& twin = *Make();
        // The results are compared even when the load fails: both forms must stop at the same
        // element and keep the same materials.
        EXPECT_EQ(Load(twin, binary.data(), binary.size()), loaded);
        EXPECT_STREQ(twin.GetName(), data.GetName());
        EXPECT_EQ(Diffuses(twin), Diffuses(data));
        // Four slots are compared whatever the document has, since a slot without an entry answers
        // its own number. Identifiers are compared only below the material count, because reading
        // one out of range logs an error.
        for (uint32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(twin.GetSlotMaterial(i), data.GetSlotMaterial(i));
            if (i < data.GetMaterialCount()) {
                EXPECT_EQ(twin.GetId(i), data.GetId(i));
            }
        }
        return loaded;
    }
    bool Load(MaterialGroupData& data, const void* bytes, size_t size) {
        XmlSerializer serializer;
        // Opening must succeed even for documents the group refuses, so that a false result comes
        // from Load and not from the parser.
        EXPECT_TRUE(serializer.Open(bytes, static_cast<uint32_t>(size)));
        return data.Load(serializer);
    }
    // Python's ElementTree lists the elements with their depth and attributes; the engine's
    // writer lays them out as a binary document with text values.
    static std::vector<uint8_t> BinaryOf(const std::string& text) {
        material_test::TempFolder folder;
        folder.Write("doc.xml", text);
        // One line is printed per element: depth, tag, then the attributes, parted by 0x1e, with
        // 0x1f between a key and its value. XML 1.0 admits neither character in a document, so
        // nothing needs escaping.
        const auto listed = RunPython(R"(
import sys, xml.etree.ElementTree as ET
def walk(node, depth):
    print('\x1e'.join([str(depth), node.tag] + [k + '\x1f' + v for k, v in node.attrib.items()]))
    for child in node:
        walk(child, depth + 1)
walk(ET.parse(sys.argv[1]).getroot(), 0)
)",
                                      folder.File("doc.xml"));
        EXPECT_EQ(listed.status, 0) << listed.output;
        std::vector<bxml::WriterElement*> path;
        bxml::WriterElement root;
        std::istringstream lines(listed.output);
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> fields;
            std::istringstream parts(line);
            for (std::string part; std::getline(parts, part, '\x1e');) {
                fields.push_back(part);
            }
            const size_t depth = std::stoul(fields[0]);
            // The path keeps the open ancestors, so cutting it to the depth leaves the parent at
            // its end. After root, Slot and L it has three entries; a following Slot2 of depth 1
            // cuts it to the root alone.
            path.resize(depth);
            // Growing the children may move earlier siblings, but their pointers were just cut
            // from the path; the ancestors still on it do not move.
            bxml::WriterElement* element = depth == 0 ? &root : &path.back()->children.emplace_back();
            element->name = fields[1];
            element->value = bxml::WriterValue::Typeless();
            for (size_t i = 2; i < fields.size(); ++i) {
                const size_t split = fields[i].find('\x1f');
                // Every value goes in as text, numbers too, so this conversion does not cover
                // integer attributes.
                element->attributes.emplace_back(fields[i].substr(0, split),
                                                 bxml::WriterValue::Text(fields[i].substr(split + 1)));
            }
            path.push_back(element);
        }
        return bxml::WriteDocument(root);
    }
    std::vector<std::string> Diffuses(MaterialGroupData& data) {
        std::vector<std::string> found;
        for (uint32_t i = 0; i < data.GetMaterialCount(); ++i) {
            found.push_back(Diffuse(data.GetMaterial(i)));
        }
        return found;
    }
    void TearDown() override {
        for (MaterialGroupData* data : made) {
            data->Release();
        }
    }

    testing::EngineWideLog log;
    RecordingRenderer renderer;
    std::vector<MaterialGroupData*> made;
};

// The three elements cover a material written inline, one taken from a file by Type 128, and an
// inline one whose identifier has only its first word.
constexpr char kCurrentDocument[] = R"(<MaterialGroup Version="0,0,1,3" Name="rock" MaterialCount="3">
  <Material_0 Type="0" Id="00000001-00000002-0000000A-FFFFFFFF" Diffuse="a.dds"/>
  <Material_1 Type="128" FileName="common\m.mtl" Id="00000005-00000000-00000000-00000000"/>
  <Material_2 Type="0" Id="0000000C" Diffuse="c.dds"/>
</MaterialGroup>)";

TEST_F(MaterialGroupDataTest, TheCurrentVersionReadsMaterialsFilesAndIds) {
    MaterialGroupData& data = *Make();
    ASSERT_TRUE(LoadText(data, kCurrentDocument));
    EXPECT_STREQ(data.GetName(), "rock");
    ASSERT_EQ(data.GetMaterialCount(), 3u);
    // The material from a file reads no Diffuse from this element, so its text stays empty.
    EXPECT_EQ(Diffuses(data), (std::vector<std::string>{"a.dds", "", "c.dds"}));
    EXPECT_STREQ(data.GetMaterial(1)->GetName(), "file:common\\m.mtl");
    // The words are hexadecimal: 0000000A reads as 10.
    EXPECT_EQ(data.GetId(0), Id(1, 2, 10, 0xFFFFFFFF));
    EXPECT_EQ(data.GetId(1), Id(5));
    // The text "0000000C" has one word, and the three missing ones read as zero.
    EXPECT_EQ(data.GetId(2), Id(12));
    // Addresses are compared, not contents: the material is handed the group's own parameters and
    // no copy of them.
    EXPECT_EQ(static_cast<RecordingMaterial*>(data.GetMaterial(0))->queryParameters, &data.GetQueryParameters());
    // The renderer numbers only the inline materials here, so "m1" is the second of them and sits
    // at index 2, behind the one from the file.
    EXPECT_EQ(data.IndexOfMaterialName("m1"), 2);
    EXPECT_EQ(data.IndexOfMaterialName("nothing"), -1);
    EXPECT_EQ(data.IndexOfMaterial(data.GetMaterial(2)), 2);
    EXPECT_EQ(data.GetMaterialByName("file:common\\m.mtl"), data.GetMaterial(1));
}

TEST_F(MaterialGroupDataTest, BinaryDocumentsReadAsTextOnesDo) {
    using bxml::WriterElement;
    using bxml::WriterValue;
    // Type and MaterialCount are stored as integers here, which the conversion in BinaryOf never
    // does, so this covers reading typed values where a text document has digits.
    WriterElement first{"Material_0",
                        {{"Type", WriterValue::Int(0)},
                         {"Id", WriterValue::Text("00000007-00000000-00000000-00000000")},
                         {"Diffuse", WriterValue::Text("b.dds")}},
                        {},
                        {}};
    WriterElement root{"MaterialGroup",
                       {{"Version", WriterValue::Text("0,0,1,3")},
                        {"Name", WriterValue::Text("bin")},
                        {"MaterialCount", WriterValue::Int(1)}},
                       {},
                       {first}};
    const std::vector<uint8_t> bytes = bxml::WriteDocument(root);
    XmlSerializer serializer;
    ASSERT_TRUE(serializer.Open(bytes.data(), static_cast<uint32_t>(bytes.size())));
    MaterialGroupData& data = *Make();
    ASSERT_TRUE(data.Load(serializer));
    EXPECT_STREQ(data.GetName(), "bin");
    EXPECT_EQ(Diffuses(data), (std::vector<std::string>{"b.dds"}));
    EXPECT_EQ(data.GetId(0), Id(7));
}

TEST_F(MaterialGroupDataTest, AVersionlessDocumentTakesEveryChildWithItsPlaceAsId) {
    MaterialGroupData& data = *Make();
    // Without a version the element names carry no meaning and no count is needed; the child at
    // place 2 gets the identifier 2-0-0-0.
    ASSERT_TRUE(LoadText(data, "<MaterialGroup><A Diffuse='0'/><B Diffuse='1'/><C Diffuse='2'/></MaterialGroup>"));
    EXPECT_EQ(Diffuses(data), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(data.GetId(0), Id(0));
    EXPECT_EQ(data.GetId(1), Id(1));
    EXPECT_EQ(data.GetId(2), Id(2));
    EXPECT_EQ(data.GetSlotMaterial(2), 2u);
}

TEST_F(MaterialGroupDataTest, SlotIdsOfVersion0x102GoToTheMaterialsTheirFirstLevelUses) {
    MaterialGroupData& data = *Make();
    // Materials and slots are children of the same root and are told apart by order: the first
    // MaterialCount children are materials, the next SlotCount are slots.
    ASSERT_TRUE(LoadText(data, R"(<MaterialGroup Version="0,0,1,2" MaterialCount="2" SlotCount="2" LevelCount="2">
  <M Diffuse="m0"/><N Diffuse="m1"/>
  <Slot Id="0000000A-00000000-00000000-00000000"><L Material="1"/><L Material="0"/></Slot>
  <Slot2 Id="0000000B-00000000-00000000-00000001"><L Material="0"/></Slot2>
</MaterialGroup>)"));
    // The first slot's first level names material 1, so that material takes 0000000A; the second
    // level, which names material 0, has no say. Material 0 gets its identifier from the second
    // slot.
    EXPECT_EQ(data.GetId(1), Id(10));
    EXPECT_EQ(data.GetId(0), Id(11, 0, 0, 1));
    EXPECT_EQ(data.GetSlotMaterial(0), 1u);
    EXPECT_EQ(data.GetSlotMaterial(1), 0u);
    // A number past the slot table comes back unchanged.
    EXPECT_EQ(data.GetSlotMaterial(7), 7u);
}

TEST_F(MaterialGroupDataTest, Version0x101NumbersSlotsAndSkipsMaterialsOutOfRange) {
    MaterialGroupData& data = *Make();
    ASSERT_TRUE(LoadText(data, R"(<MaterialGroup Version="0,0,1,1" MaterialCount="2" SlotCount="3" LevelCount="1">
  <M/><N/>
  <S><L Material="1"/></S><S2><L Material="9"/></S2><S3/>
</MaterialGroup>)"));
    // Slots have no Id in this version, so the number of slot 0 becomes the identifier of the
    // material its level names.
    EXPECT_EQ(data.GetId(1), Id(0));
    // Nothing takes the second slot's identifier, so material 0 keeps the unset one.
    EXPECT_EQ(data.GetId(0), kUnsetMaterialId);
    // A slot without levels answers its own number.
    EXPECT_EQ(data.GetSlotMaterial(2), 2u);
    // The slot table keeps the 9 as written although only two materials exist; just the handing
    // out of identifiers skips it. A slot's answer is therefore not always a valid material index.
    EXPECT_EQ(data.GetSlotMaterial(1), 9u);
}

TEST_F(MaterialGroupDataTest, CountsAreBoundedByTheChildrenPresent) {
    MaterialGroupData& data = *Make();
    // The document claims two billion of everything and has two children, so loading has to end
    // when the children run out and must not reserve memory by the claimed counts.
    ASSERT_TRUE(LoadText(data, R"(<MaterialGroup Version="0,0,1,2" MaterialCount="2000000000" SlotCount="2000000000"
  LevelCount="2000000000"><M Diffuse="x"/><N Diffuse="y"/></MaterialGroup>)"));
    EXPECT_EQ(data.GetMaterialCount(), 2u);
    // Both children were used up as materials, no slot is left, and slot 0 answers its own number.
    EXPECT_EQ(data.GetSlotMaterial(0), 0u);

    MaterialGroupData& slots = *Make();
    ASSERT_TRUE(LoadText(slots, R"(<MaterialGroup Version="0,0,1,2" MaterialCount="1" SlotCount="900000000"
  LevelCount="900000000"><M/><S><L Material="0"/></S></MaterialGroup>)"));
    EXPECT_EQ(slots.GetSlotMaterial(0), 0u);
    // The one slot present has no Id, and the material it names ends up with the zero identifier.
    EXPECT_EQ(slots.GetId(0), Id(0));
}

TEST_F(MaterialGroupDataTest, ATypeThreeElementIsSkippedAndTheFollowingMaterialsMoveUp) {
    MaterialGroupData& data = *Make();
    ASSERT_TRUE(LoadText(data, R"(<MaterialGroup Version="0,0,1,3" MaterialCount="3">
  <Material_0 Type="0" Diffuse="first"/><Material_1 Type="3" Diffuse="skipped"/><Material_2 Type="0" Diffuse="third"/>
</MaterialGroup>)"));
    // The count says 3 but two materials are stored, so "third" has index 1: an index in the group
    // need not match the element's number.
    EXPECT_EQ(Diffuses(data), (std::vector<std::string>{"first", "third"}));
}

TEST_F(MaterialGroupDataTest, LongChildNamesAreEnteredWholeAndNeverAdded) {
    MaterialGroupData& data = *Make();
    // The two names differ only in their last character, so a name cut short would find the wrong
    // child or add a new one.
    ASSERT_TRUE(LoadText(data, R"(<MaterialGroup Version="0,0,1,3" MaterialCount="2">
  <Material_0000000000A Type="0" Diffuse="one"/><Material_0000000000B Type="0" Diffuse="two"/>
</MaterialGroup>)"));
    EXPECT_EQ(Diffuses(data), (std::vector<std::string>{"one", "two"}));
}

// Counts the lookups of a child by its name, each of which walks the children before it.
class NameLookupCounter : public XmlSerializer {
public:
    bool HasChild(const char* name) override {
        ++lookups;
        return XmlSerializer::HasChild(name);
    }
    bool EnterOrAddChild(const char* name) override {
        ++lookups;
        return XmlSerializer::EnterOrAddChild(name);
    }
    int lookups = 0;
};

TEST_F(MaterialGroupDataTest, ManyMaterialsAreEnteredWithoutALookupByNameEach) {
    constexpr int kMaterials = 2000;
    // The count is one above the loop's, to take in the repeated element appended at the end.
    std::string text = R"(<MaterialGroup Version="0,0,1,3" MaterialCount=")" + std::to_string(kMaterials + 1) + "\">";
    for (int i = 0; i < kMaterials; ++i) {
        text += "<Material_" + std::to_string(i) + " Type=\"0\" Diffuse=\"d" + std::to_string(i) + "\"/>";
    }
    // A repeated name still reads the first child of that name.
    text += R"(<Material_5 Type="0" Diffuse="repeated"/></MaterialGroup>)";
    // The counting serializer is opened directly, because LoadText makes its own serializer and
    // would count nothing.
    NameLookupCounter serializer;
    ASSERT_TRUE(serializer.Open(text.data(), static_cast<uint32_t>(text.size())));
    MaterialGroupData& data = *Make();
    ASSERT_TRUE(data.Load(serializer));
    const std::vector<std::string> diffuses = Diffuses(data);
    ASSERT_EQ(diffuses.size(), size_t{kMaterials + 1});
    EXPECT_EQ(diffuses[1234], "d1234");
    // The last element is a second Material_5, and entering it must give what a lookup by name
    // would find: the first one, with "d5".
    EXPECT_EQ(diffuses[kMaterials], "d5");
    // The root alone is entered by its name.
    EXPECT_LE(serializer.lookups, 1);
}

TEST_F(MaterialGroupDataTest, AFailingMaterialEndsAFirstLoadWithWhatCameBefore) {
    MaterialGroupData& data = *Make();
    // The recording material refuses the element marked Broken. The load ends there: "kept" stays,
    // and the sound third element is not read.
    EXPECT_FALSE(LoadText(data, R"(<MaterialGroup Version="0,0,1,3" MaterialCount="3">
  <Material_0 Type="0" Diffuse="kept"/><Material_1 Type="0" Broken="1"/><Material_2 Type="0"/>
</MaterialGroup>)"));
    EXPECT_EQ(Diffuses(data), (std::vector<std::string>{"kept"}));

    // A file the renderer cannot provide fails the load just as a broken inline material does.
    renderer.missingFiles.insert("gone.mtl");
    MaterialGroupData& files = *Make();
    EXPECT_FALSE(LoadText(files, R"(<MaterialGroup Version="0,0,1,3" MaterialCount="1">
  <Material_0 Type="128" FileName="gone.mtl"/></MaterialGroup>)"));
    EXPECT_EQ(files.GetMaterialCount(), 0u);

    MaterialGroupData& wrongRoot = *Make();
    // This document is well-formed, but its root has another name, so it is refused with no
    // material taken.
    EXPECT_FALSE(LoadText(wrongRoot, "<Material Diffuse='x'/>"));
    EXPECT_EQ(wrongRoot.GetMaterialCount(), 0u);
}

TEST_F(MaterialGroupDataTest, TheResourceNameGivesThePathAndTheQueryParameters) {
    MaterialGroupData& data = *Make("a/b.mtg?X=1&Y=2&X=3&Z");
    data.ParseQueryParameters();
    data.SetFilePathFromName();
    EXPECT_STREQ(data.GetFilePath(), "a/b.mtg");
    // The part after the question mark is split at each ampersand. The later X=3 replaces X=1, and
    // Z without an equals sign gets an empty value. The file name keeps the whole text, the path
    // only what precedes the question mark.
    EXPECT_EQ(data.GetQueryParameters(), (QueryParameters{{"X", "3"}, {"Y", "2"}, {"Z", ""}}));
    EXPECT_STREQ(data.GetFileName(), "a/b.mtg?X=1&Y=2&X=3&Z");

    MaterialGroupData& longName = *Make(std::string(300, 'p').c_str());
    longName.SetFilePathFromName();
    // Texts that are too long are cut without an error: a path keeps 127 characters and a name 63.
    EXPECT_EQ(std::string(longName.GetFilePath()), std::string(127, 'p'));
    longName.SetName(std::string(100, 'n').c_str());
    EXPECT_EQ(std::string(longName.GetName()), std::string(63, 'n'));
}

TEST_F(MaterialGroupDataTest, MaterialsAndIdsChangeByIndexWithinRange) {
    MaterialGroupData& data = *Make();
    RecordingMaterial& a = renderer.NewMaterial("a");
    RecordingMaterial& b = renderer.NewMaterial("b");
    EXPECT_EQ(data.AddMaterial(&a), 0u);
    // The renderer holds the first reference and the group adds its own, which makes 2.
    EXPECT_EQ(a.references, 2);
    EXPECT_EQ(data.AddMaterial(nullptr), MaterialGroupData::kNoIndex);
    // Replacing releases the old material and takes a reference to the new one, so a falls back to
    // 1 and b rises to 2.
    data.SetMaterialByName("a", &b);
    EXPECT_EQ(data.GetMaterial(0), &b);
    EXPECT_EQ(a.references, 1);
    // Neither an index out of range nor a null material changes the group.
    data.SetMaterial(5, &a);
    data.SetMaterial(0, nullptr);
    EXPECT_EQ(data.GetMaterial(0), &b);
    EXPECT_EQ(data.GetMaterial(1), nullptr);

    // Adding a material adds no identifier. The list is still empty, so index 0 is out of range,
    // which logs and answers the unset value.
    EXPECT_EQ(data.GetId(0), kUnsetMaterialId);
    EXPECT_TRUE(log.Contains("mtl_id out of range!"));
    // The identifier list is sized on its own: it takes two entries here while the group has one
    // material.
    data.ResetIds(2);
    data.SetId(1, Id(4));
    data.SetId(9, Id(5));
    EXPECT_EQ(data.GetId(1), Id(4));
    EXPECT_EQ(data.GetId(9), kUnsetMaterialId);

    data.RemoveMaterial(3);
    // Removal gives back the group's reference, so b is left with the renderer's alone; index 3
    // before it is out of range and ignored.
    data.RemoveMaterial(0);
    EXPECT_EQ(b.references, 1);
    EXPECT_EQ(data.GetMaterialCount(), 0u);
}

TEST_F(MaterialGroupDataTest, ReferencesCountAcrossThreadsAndTheLastReleaseHandsItToTheRenderer) {
    // This object does not come from Make, because the test itself gives up the last reference and
    // TearDown would release it once more.
    MaterialGroupData* data = new MaterialGroupData("t.mtg", renderer);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([data] {
            for (int i = 0; i < 1000; ++i) {
                // The test's own reference keeps the count at 1 or above through the 4000 balanced
                // pairs, so no thread can make the last release.
                data->AddRef();
                data->Release();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(renderer.destroyedData, 0);
    data->Release();
    EXPECT_EQ(renderer.destroyedData, 1);
}

TEST_F(MaterialGroupDataTest, SavedDocumentsReadBackAndPassOutsideReaders) {
    MaterialGroupData& data = *Make();
    ASSERT_TRUE(LoadText(data, kCurrentDocument));
    // The last entry goes, so indices 0 and 1 keep their materials and identifiers in step.
    data.RemoveMaterial(2);
    data.SetName("saved");
    // 0x80 is the 128 that marks a file reference in a document. Save still writes this material
    // inline, as the Type 0 of the second line expected below shows.
    static_cast<RecordingMaterial*>(data.GetMaterial(1))->type = 0x80;
    TempFolder folder;
    XmlSerializer writer;
    ASSERT_TRUE(writer.NewDocument("MaterialGroup"));
    data.Save(writer);
    ASSERT_EQ(writer.Save(folder.File("g.mtg").c_str()), 0);

    // The error stream is joined to the output, so a failed check shows the tool's message.
    const auto lint = RunCommand(std::string(ZUBO_XMLLINT) + " --noout " + folder.File("g.mtg") + " 2>&1");
    EXPECT_EQ(lint.status, 0) << lint.output;
    const auto tree = RunPython(R"(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
print(root.tag, root.get('Version'), root.get('Name'), root.get('MaterialCount'))
for child in root:
    print(child.tag, child.get('Type'), child.get('Id'), child.get('Diffuse'))
)",
                                folder.File("g.mtg"));
    ASSERT_EQ(tree.status, 0) << tree.output;
    // Python prints None for an absent attribute, so the empty end of the last line means that
    // Diffuse was written with an empty value.
    EXPECT_EQ(tree.output,
              "MaterialGroup 0,0,1,3 saved 2\n"
              "Material_0 0 00000001-00000002-0000000A-FFFFFFFF a.dds\n"
              "Material_1 0 00000005-00000000-00000000-00000000 \n");

    XmlSerializer reader;
    ASSERT_TRUE(reader.OpenFile(folder.File("g.mtg").c_str()));
    MaterialGroupData& back = *Make();
    ASSERT_TRUE(back.Load(reader));
    // The object was made under the name "g.mtg", so "saved" can only have come from the document.
    EXPECT_STREQ(back.GetName(), "saved");
    EXPECT_EQ(Diffuses(back), (std::vector<std::string>{"a.dds", ""}));
    EXPECT_EQ(back.GetId(0), Id(1, 2, 10, 0xFFFFFFFF));
    EXPECT_EQ(back.GetId(1), Id(5));
}

TEST(MaterialIdTextTest, IdsPrintAsFourUpperCaseWordsAndPartialTextsLeaveZeros) {
    EXPECT_EQ(FormatMaterialId(Id(1, 0xABCDEF, 0, 0xFFFFFFFF)), "00000001-00ABCDEF-00000000-FFFFFFFF");
    EXPECT_EQ(ParseMaterialId("0000000a-0000000B"), Id(10, 11));
    // A word takes at most eight digits. The ninth stands where a dash is expected, so reading
    // ends there and the other three words stay zero, although the text has values for them.
    EXPECT_EQ(ParseMaterialId("123456789-1-2-3"), Id(0x12345678, 0, 0, 0));
    EXPECT_EQ(ParseMaterialId(""), Id(0));
}

// The data served by a real resource file system over a folder, with the loader and the game
// whose events run on the test's thread.
class MaterialGroupReloadTest : public MaterialGroupDataTest, public game::IResLoader {
protected:
    void SetUp() override {
        SetEngineInterface(EngineInterface::kAsyncLoader, static_cast<game::IAsyncLoader*>(&loader));
        MaterialGroupDataMgr::Instance().SetEventSink(&game);
        // The name only yields the resource type to register; no file x.mtg is needed.
        loader.RegisterResLoader(loader.GetResType("x.mtg"), this);
        // The loader starts last, when the sink for events and the factory for this type are
        // already in place.
        loader.Start(nullptr);
    }
    void TearDown() override {
        // Loading stops before the event queue shuts down, so no late load posts to a closed
        // queue. The data is released last, when neither can reach it any more.
        loader.Stop();
        game.GetEventQueue().Shutdown();
        SetEngineInterface(EngineInterface::kAsyncLoader, nullptr);
        MaterialGroupDataMgr::Instance().SetEventSink(nullptr);
        MaterialGroupDataTest::TearDown();
    }

    // The renderer's factory: every request makes a second data object.
    common::AsyncData* Create(const char* name, uint32_t) override {
        // The new object is not added to the made list: its single reference belongs to the reload
        // that asked for it, and a release in TearDown would be one too many.
        return &(new MaterialGroupData(name, renderer))->AsResource();
    }
    void Notify(void*) override {}

    // The offset moves the file's time forward, so a rewrite counts as a change even when the test
    // writes twice within one tick of the clock.
    void WriteGroup(const std::string& diffuses, int secondsLater) {
        res.Write("m/g.mtg", material_test::GroupDocument(diffuses), secondsLater);
    }
    // Runs the game's events until the condition holds.
    template <typename Done>
    void RunEventsUntil(Done done) {
        // The wait is bounded at 500 rounds of 10 ms, about five seconds; after that the caller's
        // own expectations fail and the test does not hang.
        for (int i = 0; i < 500 && !done(); ++i) {
            game.GetEventQueue().ProcessEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    material_test::ResFolder res;
    game::InterfaceMgr registry;
    // The game refers to the registry, so the registry is declared before it and outlives it.
    game::Game game{registry};
    game::AsyncLoader loader;
};

TEST_F(MaterialGroupReloadTest, AChangedFileReloadsAndAFailedReloadKeepsTheGroup) {
    WriteGroup("ab", 0);
    // The name has a backslash where the file was written with a slash, so the lookup has to treat
    // both as separators.
    MaterialGroupData& data = *Make("m\\g.mtg");
    ASSERT_TRUE(data.AsResource().SyncLoad());
    EXPECT_EQ(Diffuses(data), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(data.ReloadIfChanged());

    WriteGroup("xyz", 10);
    EXPECT_TRUE(data.ReloadIfChanged());
    EXPECT_EQ(Diffuses(data), (std::vector<std::string>{"x", "y", "z"}));
    const uint64_t loadedTime = data.GetFileTime();

    // The exclamation mark makes an element that fails to load.
    WriteGroup("q!", 20);
    // True means that a changed file was noticed and tried, not that the new content was taken.
    EXPECT_TRUE(data.ReloadIfChanged());
    EXPECT_EQ(Diffuses(data), (std::vector<std::string>{"x", "y", "z"}));
    // The time of the failed file is remembered too, so the next call does not load the same
    // broken file again.
    EXPECT_GT(data.GetFileTime(), loadedTime);
    EXPECT_FALSE(data.ReloadIfChanged());

    std::filesystem::remove(res.folder.File("m/g.mtg"));
    // A vanished file also counts as a change: it is logged, and the materials loaded before stay.
    EXPECT_TRUE(data.ReloadIfChanged());
    EXPECT_TRUE(log.Contains("MaterialGroup file m\\g.mtg is not found!"));
    EXPECT_EQ(Diffuses(data), (std::vector<std::string>{"x", "y", "z"}));
}

TEST_F(MaterialGroupReloadTest, AMissingFileFailsItsFirstLoad) {
    MaterialGroupData& data = *Make("m/none.mtg?A=1");
    EXPECT_FALSE(data.AsResource().SyncLoad());
    EXPECT_TRUE(log.Contains("MaterialGroup file m/none.mtg?A=1 is not found!"));
    // The parameters come from the resource name, so they are there even though no file was found.
    EXPECT_EQ(data.GetQueryParameters(), (QueryParameters{{"A", "1"}}));
}

TEST_F(MaterialGroupReloadTest, TheQualityReloadLoadsInTheBackgroundAndTakesCopiesOnTheMainThread) {
    WriteGroup("ab", 0);
    MaterialGroupData& data = *Make("m/g.mtg");
    ASSERT_TRUE(data.AsResource().SyncLoad());
    // The words are set on this object only; the reload has to hand them to the second object it
    // loads into.
    data.SetExtraWords({7, 8});
    WriteGroup("cde", 10);
    data.OnRenderQualityChanged(2);
    // The old group has two materials and the new file three, so the count shows when the swap has
    // happened.
    RunEventsUntil([&] { return data.GetMaterialCount() == 3; });
    EXPECT_EQ(Diffuses(data), (std::vector<std::string>{"c", "d", "e"}));
    // The first load made m0 and m1, so the background load starts at m2. The group holds a copy
    // of that one, not the loaded material itself.
    EXPECT_STREQ(data.GetMaterial(0)->GetName(), "copy:m2");
    EXPECT_EQ(renderer.copyThread, std::this_thread::get_id());
    RecordingMaterial* loaded = nullptr;
    for (RecordingMaterial& material : renderer.materials) {
        // Copies carry the prefix "copy:", so the plain name finds the material that was read from
        // the file.
        if (material.name == "m2") {
            loaded = &material;
        }
    }
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded->readThread, std::this_thread::get_id());
    // The event is gone once it has run, and with it the second data object.
    RunEventsUntil([&] { return renderer.destroyedData == 1; });
    EXPECT_EQ(renderer.destroyedData, 1);
    // The recording renderer only lists the data handed to it for destruction, which is why the
    // second object can still be read here.
    ASSERT_EQ(renderer.dataToDelete.size(), 1u);
    EXPECT_EQ(static_cast<MaterialGroupData*>(renderer.dataToDelete[0])->GetExtraWords(),
              (std::vector<uint32_t>{7, 8}));
}

TEST_F(MaterialGroupReloadTest, AFailedQualityReloadKeepsTheGroup) {
    WriteGroup("ab", 0);
    MaterialGroupData& data = *Make("m/g.mtg");
    ASSERT_TRUE(data.AsResource().SyncLoad());
    // The "c" loads and the next element fails, so the second object is left half-filled and none
    // of it may reach the group.
    WriteGroup("c!", 10);
    data.OnRenderQualityChanged(1);
    // A failed reload changes nothing in the group, so the end of the second object is the sign
    // that the attempt is over.
    RunEventsUntil([&] { return renderer.destroyedData == 1; });
    EXPECT_EQ(renderer.destroyedData, 1);
    EXPECT_EQ(Diffuses(data), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace zubo::render
