/*
 * Tests Material and MaterialInstance as real objects over a renderer and a host that record. A
 * material is read from a small document into its default instance, and a free-standing instance
 * is laid over it: writes go to the instance's own table, while reads fall back to the material
 * where that table has no entry. On this rest the tests of transparency modes, which write alpha
 * parameters and a macro and remake the technique, and those of the two overrides, the state
 * blocks and the sort keys. What the fixture makes is released in TearDown, while the textures the
 * materials hold still exist.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/material/i_material_mode_observer.h"
#include "engine/material/material.h"
#include "engine/material/material_instance.h"
#include "engine/material/param_table.h"
#include "engine/material/param_texture_source.h"
#include "engine/material/technique.h"
#include "engine/material/xml_serializer.h"
#include "engine/render/shader_macro.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/texture/virtual_texture_mgr.h"
#include "tests/engine/material/instance_test_support.h"
#include "tests/engine/material/param_test_support.h"
#include "tests/engine/material/res_folder.h"
#include "tests/engine/material/test_files.h"
#include "tests/support/null_texture.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

using material_test::H;
using material_test::InstanceRenderer;
using material_test::RecordingMaterialHost;

// The document names the technique with this text and renderer.Find looks it up by the same text,
// so the two must agree. The part before the double colon is the shader file, the part after it
// the technique.
constexpr const char* kTechnique = "shaders/model.fx::TShade";

// Reads the whole file as bytes. A file that cannot be opened gives an empty string and no error,
// so a wrong path shows first in the tests that need the texture.
std::string InstanceTextureFixture(const char* name) {
    std::ifstream in(std::string(ZUBO_TEXTURE_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The params text is put between the tags as it stands, so it must be well-formed elements such as
// a DiffuseMap with a Value.
std::string InstanceDocument(const std::string& params, int mode = 1) {
    return std::string("<Material Version=\"0,0,1,3\" Name=\"Stone\"><Technique Type=\"Effect\" TechName=\"") +
           kTechnique + "\"/><ParamTable>" + params +
           "</ParamTable><RenderStates AlphaRef=\"40\" AlphaVal=\"100\" CullBack=\"True\"><TransparentMode "
           "TransparentMode=\"" +
           std::to_string(mode) + "\"/></RenderStates></Material>";
}

class SeparateAlphaTexture final : public ::zubo::testing::NullTexture {
public:
    bool HasSeparateAlpha() override { return true; }
};

class MaterialInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The files must be there before a document that names them is read.
        files.Write("maps/stone.png", InstanceTextureFixture("colour.png"), 0);
        files.Write("maps/chain.dds", InstanceTextureFixture("chain.dds"), 0);
        SetParamTextureSource(&virtuals);
    }
    void TearDown() override {
        // Materials come before the instances laid over them in this list, which does no harm: an
        // instance holds a reference to its parent, so the parent lives until that instance is
        // released too.
        for (IMaterial* made : held) {
            made->Release();
        }
        SetParamTextureSource(nullptr);
    }

    // A material read from its document, as the manager hands it out: one reference.
    Material& NewMaterial(const std::string& params = "", int mode = 1) {
        auto* material = new Material(renderer, &host);
        material->AddRef();
        held.push_back(material);
        // Kept in a named string because the reader is given its address and the text must last
        // until Read is done.
        const std::string text = InstanceDocument(params, mode);
        XmlSerializer reader;
        // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a
        // function that returns a reference.
        EXPECT_TRUE(reader.Open(text.data(), static_cast<uint32_t>(text.size())));
        EXPECT_TRUE(material->Read(reader));
        return *material;
    }
    // A free-standing instance of the material, as the manager makes it.
    MaterialInstance& NewInstance(Material& material) {
        auto* instance = new MaterialInstance(renderer, &host);
        instance->AddRef();
        held.push_back(instance);
        instance->InitFrom(&material);
        // Leaves the instance without a value of its own, so each entry found in its table later
        // was put there by the test.
        instance->GetParamTable()->Clear();
        return *instance;
    }

    material_test::ResFolder files;
    testing::RecordingDevice device;
    // The texture manager works on the device and the files, and the virtual one on the texture
    // manager, so the order of these members must stay.
    TextureMgr textures{TextureServices{&device, &files.resFiles, nullptr, false}};
    VirtualTextureMgr virtuals{textures};
    InstanceRenderer renderer;
    RecordingMaterialHost host{renderer};
    // Textures outlive the materials that hold them, which go in TearDown.
    SeparateAlphaTexture separateTexture;
    ::zubo::testing::NullTexture plainTexture;
    std::vector<IMaterial*> held;
};

TEST_F(MaterialInstanceTest, ConstructionDefaults) {
    MaterialInstance instance(renderer, &host);
    uint8_t value = 0;
    // A getter answers false before anything was set but still writes the default, so the caller's
    // 0 becomes 100 here and 255 below.
    EXPECT_FALSE(instance.GetAlphaRef(value));
    EXPECT_EQ(value, 100);
    EXPECT_FALSE(instance.GetAlphaVal(value));
    EXPECT_EQ(value, 255);
    EXPECT_EQ(instance.GetTransparentMode(), 0);
    // The sort key starts out dirty, so the first request has to compute it.
    EXPECT_EQ(instance.GetFeatures(),
              MaterialInstance::kCullBack | MaterialInstance::kBlendBufferSupported | MaterialInstance::kSortKeyDirty);
    // Sets fail without an own table.
    EXPECT_FALSE(instance.SetFloat(H("Gloss"), 1.0f, "Gloss"));
}

TEST_F(MaterialInstanceTest, CopyOnWriteFallsBackToTheMaterial) {
    Material& material = NewMaterial();
    MaterialInstance& instance = NewInstance(material);
    EXPECT_EQ(instance.GetParent(), &material);
    // One reference from the fixture and one from the instance.
    EXPECT_EQ(material.GetReferenceCount(), 2);
    EXPECT_EQ(instance.GetParamTable()->GetCount(), 0u);

    float value = 0.0f;
    ASSERT_TRUE(instance.GetFloat(H("Gloss"), value));
    EXPECT_FLOAT_EQ(value, 0.5f);
    ASSERT_TRUE(instance.SetFloat(H("Gloss"), 0.9f, "Gloss"));
    ASSERT_TRUE(instance.GetFloat(H("Gloss"), value));
    EXPECT_FLOAT_EQ(value, 0.9f);
    ASSERT_TRUE(material.GetDefaultInstance().GetFloat(H("Gloss"), value));
    // The material still has 0.5: the write made an entry in the instance's table and left the
    // parent's alone.
    EXPECT_FLOAT_EQ(value, 0.5f);

    // The material's later values still show through where the instance wrote nothing.
    const float tint[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    ASSERT_TRUE(material.GetDefaultInstance().SetVector4(H("Tint"), tint, "Tint"));
    float read[4] = {};
    ASSERT_TRUE(instance.GetVector4(H("Tint"), read));
    EXPECT_FLOAT_EQ(read[3], 0.4f);
    // Reading through to the material copies nothing; an entry appears in the own table on a
    // write.
    EXPECT_EQ(instance.GetParamTable()->FindIndex(H("Tint")), IParamTable::kNoIndex);

    // A name the root does not declare joins the own table with the setter's type.
    ASSERT_TRUE(instance.SetInt(H("Shine"), 7, "Shine"));
    const ParamItem* added = instance.GetParamTable()->GetItemByHash(H("Shine"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetType(), kParamInt);
    EXPECT_EQ(material.GetParamTable()->FindIndex(H("Shine")), IParamTable::kNoIndex);
    // A name that is not the key's would be filed where the key never finds it.
    const uint32_t count = instance.GetParamTable()->GetCount();
    EXPECT_FALSE(instance.SetInt(H("Glow"), 3, "Shade"));
    EXPECT_FALSE(instance.SetInt(H("Glow"), 3, nullptr));
    EXPECT_EQ(instance.GetParamTable()->GetCount(), count);
    // Descriptions are the root's.
    EXPECT_EQ(instance.GetParamType(H("Shine")), 0u);
    EXPECT_EQ(instance.GetParamType(H("Gloss")), static_cast<uint32_t>(kParamFloat));
    EXPECT_EQ(instance.GetParamCount(), material.GetParamTable()->GetCount());
}

TEST_F(MaterialInstanceTest, AVectorArrayNoMaterialDeclaresJoinsWithRoomForEveryVector) {
    MaterialInstance& instance = NewInstance(NewMaterial());
    const std::vector<float> bones{1, 2, 3, 4, 5, 6, 7, 8};
    // Two vectors of four floats, so the new entry needs room for eight; room for a single vector
    // would lose 5 to 8.
    ASSERT_TRUE(instance.SetVector4Array(H("Bones"), bones.data(), 2, "Bones"));
    std::vector<float> read(8);
    ASSERT_TRUE(instance.GetVector4Array(H("Bones"), read.data(), 2));
    EXPECT_EQ(read, bones);
    // 0x40000000 vectors of four floats are 0x100000000 floats, which wraps to 0 in 32 bits. The
    // call has to refuse before it makes an entry or reads from the source, which holds eight
    // floats.
    EXPECT_FALSE(instance.SetVector4Array(H("Rest"), bones.data(), 0x40000000u, "Rest"));
    EXPECT_EQ(instance.GetParamTable()->FindIndex(H("Rest")), IParamTable::kNoIndex);
}

TEST_F(MaterialInstanceTest, SetsBySlotNeedTheParentsDeclaration) {
    Material& material = NewMaterial();
    MaterialInstance& instance = NewInstance(material);
    struct Case {
        uint32_t slot;
        bool taken;
    };
    // Slots 13 and 18 are declared by the material and 7 and 36 are not. Unlike a set by name, a
    // set by slot cannot add a parameter, as it has neither key nor name to file it under.
    for (const Case& c : {Case{13, true}, Case{18, true}, Case{7, false}, Case{36, false}}) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(instance.SetFloatAt(c.slot, 0.25f), c.taken);
        float value = 0.0f;
        // A refused slot may fail to read or read some other value; it just must not answer 0.25.
        EXPECT_EQ(instance.GetFloatAt(c.slot, value) && value == 0.25f, c.taken);
        if (c.taken) {
            ASSERT_TRUE(material.GetDefaultInstance().GetFloatAt(c.slot, value));
            // A taken write stays in the instance and does not reach the material's own value.
            EXPECT_NE(value, 0.25f);
        }
    }
}

// Each row sets one mode on a material with known alpha values and checks what the mode writes to
// slots 13 and 18, which macro value it sets and into which draw groups the material falls.
TEST_F(MaterialInstanceTest, ModeTableWritesAlphaSemanticsAndTheAlphaTestMacro) {
    struct Case {
        uint8_t mode;
        float alpha;  // at semantic 13; -1 untouched
        float ref;    // at semantic 18; -1 untouched
        bool blend;
        bool depth;
        bool opaque;
    };
    // With an alpha of 102 and a reference of 51 the two slots read 0.4 and 0.2, so they cannot be
    // mistaken for each other or for 1.0.
    const float a = 102.0f / 255.0f;
    const float r = 51.0f / 255.0f;
    const Case cases[] = {
        {1, 1.0f, -1, false, true, true}, {2, a, -1, true, false, false},     {3, -1, r, false, true, true},
        {4, a, -1, true, true, false},    {5, a, -1, true, false, false},     {6, a, r, true, true, false},
        {7, 1.0f, -1, true, true, false}, {8, 1.0f, -1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The material starts in a different mode from the one under test, so that setting the
        // mode is a real change.
        Material& material = NewMaterial("", c.mode == 1 ? 2 : 1);
        MaterialInstance& own = material.GetDefaultInstance();
        own.SetAlphaVal(102);
        own.SetAlphaRef(51);
        // The marker -1 shows afterwards which slots the mode left alone. It has to follow the
        // alpha setters, because in mode 2 SetAlphaVal writes slot 13 itself.
        ASSERT_TRUE(own.SetFloatAt(13, -1.0f));
        ASSERT_TRUE(own.SetFloatAt(18, -1.0f));
        material.SetTransparentMode(c.mode);
        float value = 0.0f;
        ASSERT_TRUE(own.GetFloatAt(13, value));
        EXPECT_FLOAT_EQ(value, c.alpha);
        ASSERT_TRUE(own.GetFloatAt(18, value));
        EXPECT_FLOAT_EQ(value, c.ref);
        // The alpha test macro belongs to mode 3 alone: mode 6 writes the reference to slot 18 as
        // well and still has it at FALSE.
        EXPECT_STREQ(material.GetMacro("ALPHA_TEST_ENABLE"), c.mode == 3 ? "TRUE" : "FALSE");
        // The technique was made again with the macro.
        EXPECT_EQ(material.GetTechnique(),
                  renderer.Find(kTechnique, {{"ALPHA_TEST_ENABLE", c.mode == 3 ? "TRUE" : "FALSE"}}));
        EXPECT_EQ(own.InBlendGroup(), c.blend);
        EXPECT_EQ(own.InDepthGroup(), c.depth);
        EXPECT_EQ(material.IsOpaque(), c.opaque);
    }
}

// An opaque mode wants alpha 1.0 but does not make an entry for it, so what the instance reads
// depends on whether it already has its own: first the material's 51 / 255 = 0.2, and 1.0 once
// mode 2 has made the entry.
TEST_F(MaterialInstanceTest, AlphaValueOfOpaqueModesGoesOnlyIntoTheOwnTable) {
    Material& material = NewMaterial("", 2);
    material.GetDefaultInstance().SetAlphaVal(51);
    MaterialInstance& instance = NewInstance(material);
    // Mode 1 writes 1.0 straight into the own table, which does not hold the alpha: nothing is copied.
    instance.SetTransparentMode(1);
    EXPECT_EQ(instance.GetParamTable()->GetItemBySemantic(13), nullptr);
    float value = 0.0f;
    ASSERT_TRUE(instance.GetFloatAt(13, value));
    EXPECT_FLOAT_EQ(value, 51.0f / 255.0f);
    // Mode 2 copies the parameter on write.
    instance.SetTransparentMode(2);
    ASSERT_NE(instance.GetParamTable()->GetItemBySemantic(13), nullptr);
    instance.SetTransparentMode(1);
    ASSERT_TRUE(instance.GetFloatAt(13, value));
    EXPECT_FLOAT_EQ(value, 1.0f);
}

// Keeps the modes in the order they were reported, so a test sees which changes were announced and
// not just how many.
class CountingObserver final : public IMaterialModeObserver {
public:
    void OnTransparentModeChanged(MaterialInstance&, uint8_t mode) override { modes.push_back(mode); }
    std::vector<uint8_t> modes;
};

TEST_F(MaterialInstanceTest, BlendOverrideHoldsModeChangesUntilItEnds) {
    Material& material = NewMaterial();
    MaterialInstance& own = material.GetDefaultInstance();
    CountingObserver observer;
    own.AddModeObserver(&observer);
    own.BeginBlendOverride();
    EXPECT_EQ(own.GetTransparentMode(), 2);
    EXPECT_NE(own.GetFeatures() & MaterialInstance::kBlendOverride, 0);
    // During the override a new mode is stored instead of applied: mode and macro stay as they
    // are, and EndBlendOverride brings in the 3.
    own.SetTransparentMode(3);
    EXPECT_EQ(own.GetTransparentMode(), 2);
    EXPECT_STREQ(own.GetMacro("ALPHA_TEST_ENABLE"), "FALSE");
    // A second begin keeps the saved mode.
    own.BeginBlendOverride();
    // One end is enough after two begins; the calls are not counted.
    own.EndBlendOverride();
    EXPECT_EQ(own.GetTransparentMode(), 3);
    EXPECT_STREQ(own.GetMacro("ALPHA_TEST_ENABLE"), "TRUE");
    // An end without a begin leaves the mode.
    own.EndBlendOverride();
    EXPECT_EQ(own.GetTransparentMode(), 3);
    own.RemoveModeObserver(&observer);
    own.SetTransparentMode(1);
    // The begin reported 2 and the end 3. The 3 asked for during the override was not announced
    // when it was set, and the last change to 1 came after the observer was removed.
    EXPECT_EQ(observer.modes, (std::vector<uint8_t>{2, 3}));
}

TEST_F(MaterialInstanceTest, TransparentOverrideRestoresTheFirstSavedPair) {
    Material& material = NewMaterial();
    MaterialInstance& own = material.GetDefaultInstance();
    own.SetTransparentOverride(5, 80);
    // The first override saved mode 1 and alpha 255. This one replaces the values in force but not
    // the saved pair; otherwise the restore would bring back 5 and 80.
    own.SetTransparentOverride(2, 60);
    EXPECT_EQ(own.GetTransparentMode(), 2);
    EXPECT_EQ(own.GetAlpha(), 60);
    float value = 0.0f;
    ASSERT_TRUE(own.GetFloatAt(13, value));
    EXPECT_FLOAT_EQ(value, 60.0f / 255.0f);
    own.RestoreTransparentOverride();
    EXPECT_EQ(own.GetTransparentMode(), 1);
    EXPECT_EQ(own.GetAlpha(), 255);
    ASSERT_TRUE(own.GetFloatAt(13, value));
    // Mode 1 writes its fixed 1.0 to slot 13 again, in place of the 60 / 255 of the override.
    EXPECT_FLOAT_EQ(value, 1.0f);
    // Nothing saved any more: a second restore changes nothing.
    own.SetTransparentMode(4);
    own.RestoreTransparentOverride();
    EXPECT_EQ(own.GetTransparentMode(), 4);
}

TEST_F(MaterialInstanceTest, StateBlocksAreReusedByKeyThenByAge) {
    MaterialInstance instance(renderer, &host);
    MaterialInstance::StateBlock* first = instance.AcquireStateBlock(0x10);
    // Acquiring a block does not file it under the key; the caller has to write the key, or the
    // next request for it finds nothing.
    first->key = 0x10;
    first->list.push_back(1);
    EXPECT_EQ(instance.AcquireStateBlock(0x10), first);
    instance.AcquireStateBlock(0x20)->key = 0x20;
    EXPECT_EQ(instance.GetStateBlockCount(), 2u);

    // The two blocks made so far carry stamp 0. At frame 1000 they lie exactly 1000 behind, which
    // is not enough, so a third is made. At 1001 the distance passes the limit and the oldest is
    // taken over, with its list emptied and the new frame as its stamp.
    struct Case {
        int32_t frame;
        size_t blocks;
        bool reused;
    };
    // Every record in use: a new one unless the oldest stamp lies more than 1000 frames behind.
    for (const Case& c : {Case{1000, 3, false}, Case{1001, 3, true}}) {
        SCOPED_TRACE(c.frame);
        renderer.frame = c.frame;
        MaterialInstance::StateBlock* block = instance.AcquireStateBlock(0x30 + c.frame);
        EXPECT_EQ(instance.GetStateBlockCount(), c.blocks);
        EXPECT_EQ(block->stamp, c.reused ? static_cast<uint32_t>(c.frame) : 0u);
        EXPECT_TRUE(block->list.empty());
        block->key = 0x30 + c.frame;
    }
    // Invalidating clears the keys but keeps the records and their stamps, so asking for 0x10
    // gives an old record with key 0 instead of finding the former one or making a fourth.
    instance.InvalidateStateBlocks();
    MaterialInstance::StateBlock* again = instance.AcquireStateBlock(0x10);
    EXPECT_EQ(again->key, 0u);
    EXPECT_EQ(again->stamp, 1001u);
    EXPECT_EQ(instance.GetStateBlockCount(), 3u);
}

// The sort keys against the reference computation of tests/engine/material/sort_key_reference.py.
TEST_F(MaterialInstanceTest, SortKeysEqualThePythonComputation) {
    struct Case {
        const char* params;
        int mode;
        bool cull;
        bool instance;
    };
    // The rows vary what goes into a key: no texture, one or both, the two files exchanged between
    // the slots, the mode, the culling, and a material against an instance laid over one.
    const Case cases[] = {
        {"", 1, true, false},
        {"<DiffuseMap Value=\"maps\\stone.png\"/>", 3, true, false},
        {"<DiffuseMap Value=\"maps\\stone.png\"/><DetailMap Value=\"maps\\chain.dds\"/>", 1, false, false},
        {"<DiffuseMap Value=\"maps\\chain.dds\"/><DetailMap Value=\"maps\\stone.png\"/>", 3, false, true},
        {"<DetailMap Value=\"maps\\chain.dds\"/>", 6, true, true},
    };
    std::ostringstream input;
    std::vector<std::vector<uint64_t>> ours;
    for (const Case& c : cases) {
        Material& material = NewMaterial(c.params, c.mode);
        MaterialInstance& target = c.instance ? NewInstance(material) : material.GetDefaultInstance();
        target.SetCullBack(c.cull);
        target.SetAlphaRef(77);
        if (c.instance) {
            ASSERT_TRUE(target.SetFloat(H("Gloss"), 0.75f, "Gloss"));
        }
        // Both start at 0 and keep it when the slot has no texture, since the answer of
        // GetTextureAt is not looked at. Slot 1 belongs to DiffuseMap and slot 5 to DetailMap.
        uint32_t i1 = 0;
        uint32_t i5 = 0;
        target.GetTextureAt(1, i1);
        target.GetTextureAt(5, i5);
        EXPECT_EQ(i1 != 0, std::strstr(c.params, "DiffuseMap") != nullptr);
        EXPECT_EQ(i5 != 0, std::strstr(c.params, "DetailMap") != nullptr);
        // The technique enters the key through the low 32 bits of its address, so the numbers
        // differ from run to run. The reference script is therefore given the value instead of a
        // stored result.
        const auto t = Technique::SortKeyOf(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(target.GetTechnique())));
        // An instance's table holds just its own writes, so its hash takes in the material's table
        // as well; a default instance has no table beneath it.
        ParamTable* source = c.instance ? material.GetParamTable() : nullptr;
        const uint64_t tableHash = target.GetParamTable()->GetHash(source);
        // The script reads its fields by position: technique, slot 5, slot 1, alpha reference,
        // mode, culling as 0 or 1, table hash. Slot 5 comes before slot 1. The conversion to
        // unsigned makes the technique part print as a number.
        input << unsigned{t} << " " << i5 << " " << i1 << " 77 " << c.mode << " " << c.cull << " " << tableHash << "\n";
        uint64_t wide[2] = {};
        const uint32_t key = target.GetSortKey();
        target.GetSortKey128(wide);
        ours.push_back({key, wide[0], wide[1]});
        // Computing the keys clears the dirty bit, so a later request can use the stored ones
        // until the state changes.
        EXPECT_EQ(target.GetFeatures() & MaterialInstance::kSortKeyDirty, 0);
    }
    material_test::TempFolder folder;
    folder.Write("cases.txt", input.str());
    const material_test::CommandResult result = material_test::RunCommand(
        std::string(ZUBO_PYTHON3) + " " + ZUBO_MATERIAL_TESTS "/sort_key_reference.py < " + folder.File("cases.txt"));
    // Without this a script that failed to run would show up as mismatched keys further down.
    ASSERT_EQ(result.status, 0);
    std::istringstream lines(result.output);
    for (const std::vector<uint64_t>& expected : ours) {
        uint64_t key = 0;
        uint64_t first = 0;
        uint64_t second = 0;
        // The output has one line per case in input order; if it is short, the read fails here
        // instead of comparing zeros.
        ASSERT_TRUE(lines >> key >> first >> second);
        EXPECT_EQ(expected, (std::vector<uint64_t>{key, first, second}));
    }
}

TEST_F(MaterialInstanceTest, MaterialIsASharedObjectOverItsDefaultInstance) {
    Material& material = NewMaterial();
    material.SetResFlags(0x80);
    EXPECT_TRUE(material.IsMaterial());
    EXPECT_EQ(material.GetType(), 0x80u);
    MaterialInstance& instance = NewInstance(material);
    EXPECT_FALSE(instance.IsMaterial());
    EXPECT_EQ(instance.GetType(), 0x80u);
    EXPECT_STREQ(instance.GetName(), "Stone");
    // Deferred work counts on the owner.
    material.GetDefaultInstance().AddRef();
    // One reference each from the fixture and the free-standing instance, and one taken through
    // the default instance, which has no count of its own to raise.
    EXPECT_EQ(material.GetReferenceCount(), 3);
    material.GetDefaultInstance().Release();
    const uint32_t bytes = material.GetMemSize();
    EXPECT_EQ(bytes, sizeof(Material) + material.GetDefaultInstance().GetMemSize());
    EXPECT_EQ(material.GetMemSizeWord(), bytes);

    // The last release goes to the manager; a count of 0 refuses new references.
    auto* loose = new Material(renderer, &host);
    loose->AddRef();
    loose->Release();
    EXPECT_EQ(host.destroyedMaterials, 1);
    // This material was never referenced, so its count is 0, the same state as after a last
    // release.
    Material spare(renderer, &host);
    EXPECT_FALSE(spare.TryAddRef());
    testing::RecordingLog log;
    common::SetEngineLog(&log);
    MaterialInstance copy(renderer, &host);
    // The copy has to take a reference to its source first. As that is refused here, it logs the
    // error and leaves the instance without a technique.
    copy.CopyFrom(&spare);
    // Unset before the local log goes out of scope, as the engine would otherwise keep a pointer
    // to it.
    common::SetEngineLog(nullptr);
    EXPECT_EQ(copy.GetTechnique(), nullptr);
    EXPECT_TRUE(log.Contains("access a released Material object, please report this error"));
}

// Source and target are the same object here. A copy that let go of the old technique, table and
// macros before taking the new ones would have nothing left to take, so the pointers must come
// through unchanged.
TEST_F(MaterialInstanceTest, ADefaultInstanceCopyingItsOwnMaterialKeepsItsState) {
    Material& material = NewMaterial();
    ITechnique* technique = material.GetTechnique();
    ParamTable* table = material.GetParamTable();
    material.GetDefaultInstance().CopyFrom(&material);
    EXPECT_EQ(material.GetTechnique(), technique);
    EXPECT_EQ(material.GetParamTable(), table);
    ASSERT_NE(material.GetMacros(), nullptr);
    EXPECT_STREQ(material.GetMacro("ALPHA_TEST_ENABLE"), "FALSE");
}

TEST_F(MaterialInstanceTest, FeatureBitsFollowTheTechnique) {
    // Set before the material is made, because the feature bits are taken from the technique the
    // material gets when it is read.
    renderer.sas = {{"INSTANCE_SUPPORTED", "TRUE"}, {"BLEND_BUFFER_SUPPORTED", "FALSE"}};
    Material& material = NewMaterial();
    EXPECT_TRUE(material.GetDefaultInstance().IsInstancingSupported());
    EXPECT_FALSE(material.IsBlendBufferSupported());
    EXPECT_TRUE(material.GetDefaultInstance().GetStateChanged());
    material.SetMacro("DYNAMIC_GI_ENABLE", "TRUE");
    // The feature is checked after a rebuild, in which the technique is made with the new macro.
    // The cube light macro was not set, so its bit must stay clear.
    material.RebuildTechniques();
    EXPECT_TRUE(material.GetDefaultInstance().HasDynamicGi());
    EXPECT_FALSE(material.GetDefaultInstance().HasCubeLight());
}

TEST_F(MaterialInstanceTest, MainTextureWithSeparateAlphaRemakesTheTechnique) {
    Material& material = NewMaterial();
    // Slot 1 is the main texture. Its answer about separate alpha decides the macro, and a changed
    // macro needs another technique, in both directions: the plain texture below has to bring the
    // first one back.
    ASSERT_TRUE(material.GetDefaultInstance().SetTextureAt(1, &separateTexture));
    EXPECT_STREQ(material.GetMacro("SEPARATE_ALPHA_TEX"), "TRUE");
    EXPECT_EQ(material.GetTechnique(), renderer.Find(kTechnique, {{"SEPARATE_ALPHA_TEX", "TRUE"}}));
    ASSERT_TRUE(material.GetDefaultInstance().SetTextureAt(1, &plainTexture));
    EXPECT_STREQ(material.GetMacro("SEPARATE_ALPHA_TEX"), "FALSE");
    EXPECT_EQ(material.GetTechnique(), renderer.Find(kTechnique, {}));
}

TEST_F(MaterialInstanceTest, ANewTechniqueKeepsTheValuesOfTheOldTable) {
    Material& material = NewMaterial();
    MaterialInstance& own = material.GetDefaultInstance();
    ASSERT_TRUE(own.SetFloat(H("Gloss"), 0.8f, "Gloss"));
    // Set before the technique changes, to see that the material's own macro value outlasts the
    // technique it was set under.
    ASSERT_TRUE(material.SetMacro("FOG", "FALSE"));
    // Refused for its type, as the same name is taken with type 1 below. The next call is refused
    // for a name without the double colon. Neither may disturb the current technique.
    EXPECT_FALSE(material.SetTechniqueByName(0, "shaders/other.fx::TOther"));
    EXPECT_FALSE(own.SetTechniqueByType(1, "no separator"));
    ASSERT_TRUE(material.SetTechniqueByName(1, "shaders/other.fx::TOther"));
    EXPECT_STREQ(material.GetTechnique()->GetName(), "shaders/other.fx::TOther");
    // The own macro values lie over the new technique's.
    EXPECT_STREQ(material.GetMacro("FOG"), "FALSE");
    float value = 0.0f;
    ASSERT_TRUE(own.GetFloat(H("Gloss"), value));
    // Gloss was written under the old technique and must be carried into the table made for the
    // new one; falling back to that technique's default would lose the 0.8.
    EXPECT_FLOAT_EQ(value, 0.8f);
    // The technique already current is not applied again.
    EXPECT_FALSE(material.SetTechniqueByName(1, "shaders/other.fx::TOther"));
}

}  // namespace
}  // namespace zubo::render
