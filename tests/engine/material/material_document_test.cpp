/*
 * Checks how Material reads and writes its XML document, using a fake renderer in place of a real
 * one. Document assembles the text, ReadText passes it through an XmlSerializer to Material::Read,
 * and WrittenText takes the opposite way. While reading, the material asks
 * DocumentTechniqueRenderer for techniques, which stay recorded in made, so a test can compare the
 * material's state with the macros the technique was made with. Materials are locals of the tests
 * and die before the fixture's renderer, which owns the techniques and the default table they
 * point to.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/material/material.h"
#include "engine/material/param_table.h"
#include "engine/material/param_types.h"
#include "engine/material/xml_serializer.h"
#include "engine/render/shader_macro.h"
#include "engine/render/technique_name_map.h"
#include "tests/engine/material/instance_test_support.h"
#include "tests/engine/material/param_test_support.h"
#include "tests/engine/material/res_folder.h"
#include "tests/engine/material/test_files.h"
#include "tests/support/null_renderer.h"
#include "tests/support/null_technique.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

using material_test::H;
using material_test::RunCommand;
using material_test::TempFolder;

// A counted technique carrying its own macro set (as declared by its effect), supported-macro text
// and default table; it remembers the define pairs it was made with.
class DocumentTechnique final : public testing::NullTechnique {
public:
    // The effect's three macros are declared first and the requested pairs after them, so the set
    // ends up holding both. The default table is borrowed without taking a reference.
    DocumentTechnique(std::string fullName, const ShaderMacro* requested, ParamTable* defaults)
        : fullName(std::move(fullName)), defaults(defaults), own(ShaderMacro::Create()) {
        own->DeclareMacro("ALPHA_TEST_ENABLE", "FALSE");
        own->DeclareMacro("SHADOW", "FALSE");
        own->DeclareMacro("FOG", "TRUE");
        if (requested != nullptr) {
            ShaderMacro::Pairs pairs;
            requested->GetMacroPairs(pairs);
            // The last entry of the list is dropped before the loop, so it is neither declared nor
            // recorded. pop_back needs a non-empty list, so GetMacroPairs has to deliver at least
            // that entry even when there are no macros.
            pairs.pop_back();
            for (const auto& [key, value] : pairs) {
                own->DeclareMacro(key.c_str(), value.c_str());
                // Kept as text like "SHADOW=TRUE FOG=FALSE " so that tests can search it for a
                // pair.
                madeWith += key + "=" + value + " ";
            }
        }
    }
    void AddRef() override { ++references; }
    // Counts down without deleting; the renderer's made list owns the object, so its count can
    // still be read after the last release.
    void Release() override { --references; }
    const char* GetName() override { return fullName.c_str(); }
    const char* GetSupportedMacros() override {
        return "Supported SHADOW Lighting FALSE;Supported FOG Lighting TRUE;UnSupported ALPHA_TEST_ENABLE Misc FALSE;";
    }
    ShaderMacro* GetMacros() override { return own.get(); }
    ParamTable* GetParamTable() override { return defaults; }

    std::string fullName;
    std::string madeWith;
    // Starts at 1 because CreateTechnique hands the new technique out with that reference already
    // belonging to the caller.
    int references = 1;

private:
    ParamTable* defaults;
    ShaderMacroPtr own;
};

// Makes every technique asked for, except those of the refused names, with the effect's table.
class DocumentTechniqueRenderer final : public testing::NullRenderer {
public:
    DocumentTechniqueRenderer() : defaults(ParamTable::Create()) {
        ParamEditorHints hints;
        std::strcpy(hints.control, "Slider");
        const uint16_t gloss = defaults->AddParam("Gloss", 0, kParamFloat, 1);
        defaults->GetItem(gloss)->SetEditorHints(hints);
        // Differs from the 0.75 that the round-trip test puts in its document, so a value that was
        // not read shows up as 0.5.
        defaults->SetFloat(H("Gloss"), 0.5f);
    }
    // Gives back the reference from Create. The techniques hold a bare pointer to this table and
    // do not release it.
    ~DocumentTechniqueRenderer() override { defaults->Release(); }

    // Unlike InstanceRenderer, this makes a new technique for each accepted request, even for
    // equal names and macros, so made.back() is the latest one. A refused request returns before
    // anything is recorded.
    ITechnique* CreateTechnique(const char* file, const char* technique, ShaderMacro* macros, bool,
                                const char*) override {
        const std::string fullName = std::string(file) + "::" + technique;
        if (refused.count(fullName) != 0) {
            return nullptr;
        }
        // Held by pointer, so techniques already handed out keep their address when the vector
        // grows.
        made.push_back(std::make_unique<DocumentTechnique>(fullName, macros, defaults));
        return made.back().get();
    }
    // The renderer's own remapping, as scripts set it.
    void MapTechniqueName(char* name, size_t size) override { techniqueNames.Map(name, size); }
    // Sums outstanding references, not objects: techniques that were replaced and released stay in
    // made but add 0.
    int HeldTechniques() const {
        int held = 0;
        for (const auto& technique : made) {
            held += technique->references;
        }
        return held;
    }

    ParamTable* defaults;
    TechniqueNameMap techniqueNames;
    std::set<std::string> refused;
    std::vector<std::unique_ptr<DocumentTechnique>> made;
};

bool CullBack(Material& material) {
    bool on = false;
    material.GetCullBack(&on);
    return on;
}

// version is pasted directly after the tag name, so it must be empty or a whole attribute with a
// leading space. Nothing is escaped: a name such as <ModelAlphaTech> goes into the attribute as it
// is, and the tests rely on the reader accepting that.
std::string Document(const std::string& version, const std::string& body, const std::string& type = "Effect",
                     const std::string& techName = "shaders/model.fx::TShade") {
    return "<Material" + version + " Name=\"Stone\"><Technique Type=\"" + type + "\" TechName=\"" + techName + "\"/>" +
           body + "</Material>";
}

// Opening is expected to succeed for the given text, while the answer of Read is handed back,
// because some tests expect a refusal.
bool ReadText(Material& material, const std::string& text) {
    XmlSerializer reader;
    EXPECT_TRUE(reader.Open(text.data(), static_cast<uint32_t>(text.size())));
    return material.Read(reader);
}

std::string WrittenText(Material& material) {
    XmlSerializer writer;
    EXPECT_TRUE(writer.NewDocument("Material"));
    EXPECT_TRUE(material.Write(writer));
    // Copies the bytes out, since the writer that provides them is destroyed on return.
    return std::string(static_cast<const char*>(writer.GetData()), writer.GetDataSize());
}

class MaterialDocumentTest : public ::testing::Test {
protected:
    // Must be declared before hook, which is constructed with a reference to it and destroyed
    // first.
    DocumentTechniqueRenderer renderer;
    material_test::RecordingMaterialHost hook{renderer};
};

TEST_F(MaterialDocumentTest, VersionDecidesWhatIsRead) {
    // These values differ from what an untouched material reports (mode 1, alpha 255, back culling
    // on), so a skipped element is visible in the checks.
    const std::string states =
        "<RenderStates AlphaRef=\"40\" AlphaVal=\"100\" CullBack=\"False\"><TransparentMode "
        "TransparentMode=\"2\"/></RenderStates>";
    struct Case {
        const char* version;
        const char* name;
        uint8_t mode;
        uint8_t alphaVal;
        bool cullBack;
    };
    // The name is read from 0,0,1,1 on and the render states from 0,0,1,3 on. A version without
    // commas, or none at all, reads like the oldest: neither name nor states.
    const Case cases[] = {
        {" Version=\"0,0,1,0\"", "", 1, 255, true},      {" Version=\"0,0,1,1\"", "Stone", 1, 255, true},
        {" Version=\"259\"", "", 1, 255, true},          {"", "", 1, 255, true},
        {" Version=\"0,0,1,2\"", "Stone", 1, 255, true}, {" Version=\"0,0,1,3\"", "Stone", 2, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Material material(renderer);
        ASSERT_TRUE(ReadText(material, Document(c.version, states)));
        EXPECT_STREQ(material.GetName(), c.name);
        EXPECT_EQ(material.GetTransparentMode(), c.mode);
        uint8_t alpha = 0;
        material.GetAlphaVal(alpha);
        EXPECT_EQ(alpha, c.alphaVal);
        EXPECT_EQ(CullBack(material), c.cullBack);
    }
}

// A byte cut from a larger number would read 259 as mode 3 and 300 as reference 44.
TEST_F(MaterialDocumentTest, OutOfRangeStatesAreIgnoredWithAWarning) {
    // Created before the read so that it is there when the warnings are logged.
    testing::EngineWideLog log;
    // All three numbers are too large for a uint8_t; 256 is the smallest that no longer fits.
    const std::string states =
        "<RenderStates AlphaRef=\"300\" AlphaVal=\"256\" AlphaTestEnable=\"False\"><TransparentMode "
        "TransparentMode=\"259\"/></RenderStates>";
    Material material(renderer);
    // The warnings start with the resource name, so it has to be set before reading.
    material.SetResName("wide.mtl");
    // A value out of range is dropped on its own; it does not make the read fail.
    ASSERT_TRUE(ReadText(material, Document(" Version=\"0,0,1,3\"", states)));
    EXPECT_EQ(material.GetTransparentMode(), Material::kModeOpaque);
    uint8_t value = 0;
    // False means that no reference was ever set, which shows that 300 was not stored in a
    // shortened form either.
    EXPECT_FALSE(material.GetAlphaRef(value));
    EXPECT_TRUE(log.Contains("Material wide.mtl: TransparentMode 259 is out of range, ignored"));
    EXPECT_TRUE(log.Contains("Material wide.mtl: AlphaRef 300 is out of range, ignored"));
    EXPECT_TRUE(log.Contains("Material wide.mtl: AlphaVal 256 is out of range, ignored"));
}

TEST_F(MaterialDocumentTest, ModelTechniquesLoadWithoutShader) {
    for (const char* name : {"<ModelAlphaTech>", "<ModelNormalTech>"}) {
        Material material(renderer);
        ASSERT_TRUE(ReadText(material, Document("", "", "Effect", name)));
        // Both placeholder names end as the same technique, the alpha one being replaced by the
        // normal one, and TNoShader is supplied although the document gives no technique part.
        EXPECT_STREQ(material.GetTechnique()->GetName(), "<ModelNormalTech>::TNoShader");
    }
}

TEST_F(MaterialDocumentTest, RemappedTechniqueNamesLoadTheirReplacement) {
    renderer.techniqueNames.Set("shaders/model.fx::TShade", "shaders/model_low.fx::TShadeLow");
    // The key is the completed name, not one that appears in a document. <ModelAlphaTech> first
    // becomes <ModelNormalTech>::TNoShader, and that name is then mapped to
    // shaders/plain.fx::TPlain.
    renderer.techniqueNames.Set("<ModelNormalTech>::TNoShader", "shaders/plain.fx::TPlain");
    struct Case {
        const char* written;
        const char* loaded;
    };
    for (const Case& c : {Case{"shaders/model.fx::TShade", "shaders/model_low.fx::TShadeLow"},
                          Case{"<ModelAlphaTech>", "shaders/plain.fx::TPlain"},
                          Case{"shaders/other.fx::TShade", "shaders/other.fx::TShade"}}) {
        SCOPED_TRACE(c.written);
        Material material(renderer);
        // Macros make the reader create the technique a second time, from the same name.
        ASSERT_TRUE(ReadText(
            material, Document(" Version=\"0,0,1,3\"", "<ShaderMacro><Macro0 Key=\"FOG\" Val=\"FALSE\"/></ShaderMacro>",
                               "Effect", c.written)));
        EXPECT_STREQ(material.GetTechnique()->GetName(), c.loaded);
        // The last technique made comes from the second creation, so the mapping has to hold there
        // too and not just for the first request.
        EXPECT_EQ(renderer.made.back()->fullName, c.loaded);
    }
}

TEST_F(MaterialDocumentTest, TechniqueTypeIsMatchedWithoutCase) {
    struct Case {
        const char* type;
        bool accepted;
    };
    // The whole word has to match: "Effects" is refused although it begins with an accepted type.
    // A refusal must leave the material with neither technique nor parameter table.
    for (const Case& c :
         {Case{"Effect", true}, Case{"zUBO", true}, Case{"EFFECT", true}, Case{"Effects", false}, Case{"", false}}) {
        SCOPED_TRACE(c.type);
        Material material(renderer);
        EXPECT_EQ(ReadText(material, Document(" Version=\"0,0,1,3\"", "", c.type)), c.accepted);
        EXPECT_EQ(material.GetTechnique() != nullptr, c.accepted);
        EXPECT_EQ(material.GetParamTable() != nullptr, c.accepted);
    }
}

TEST_F(MaterialDocumentTest, RefusedTechniqueLeavesNothing) {
    // The document itself is well formed; the failure comes from CreateTechnique returning null,
    // and Read must pass it on without keeping a partial state.
    renderer.refused.insert("shaders/model.fx::TShade");
    Material material(renderer);
    EXPECT_FALSE(ReadText(material, Document("", "")));
    EXPECT_EQ(material.GetTechnique(), nullptr);
    EXPECT_EQ(material.GetParamTable(), nullptr);
}

TEST_F(MaterialDocumentTest, MacroChildrenOfAnyNameAreReadAndOnlyQrxDeclares) {
    // Three different element names are used, because only the Key and Val attributes should
    // matter. SHADOW and FOG are declared by the effect, NEW_KEY is not.
    const std::string macros =
        "<ShaderMacro><Macro0 Key=\"SHADOW\" Val=\"TRUE\"/><Whatever Key=\"FOG\" Val=\"FALSE\"/>"
        "<Macro2 Key=\"NEW_KEY\" Val=\"7\"/></ShaderMacro>";
    struct Case {
        const char* techName;
        const char* newKey;
    };
    // A null newKey means that the key must be missing afterwards: the .fx technique drops NEW_KEY
    // as undeclared, while the .qrx one takes it in.
    for (const Case& c : {Case{"shaders/model.fx::TShade", nullptr}, Case{"shaders/stone.qrx::TShade", "7"}}) {
        SCOPED_TRACE(c.techName);
        Material material(renderer);
        ASSERT_TRUE(ReadText(material, Document("", macros, "Effect", c.techName)));
        EXPECT_STREQ(material.GetMacros()->GetMacro("SHADOW"), "TRUE");
        EXPECT_STREQ(material.GetMacros()->GetMacro("FOG"), "FALSE");
        const char* newKey = material.GetMacros()->GetMacro("NEW_KEY");
        EXPECT_EQ(newKey == nullptr, c.newKey == nullptr);
        // The technique is made again with the read macros.
        EXPECT_NE(renderer.made.back()->madeWith.find("SHADOW=TRUE"), std::string::npos);
        // The material must hold the technique made with its macros, not the first one, which was
        // needed to learn what the effect declares.
        EXPECT_EQ(material.GetTechnique(), renderer.made.back().get());
    }
}

TEST_F(MaterialDocumentTest, ForcedMacrosOfAGroupComeAfterTheDocumentsOwn) {
    // Covers three situations: SHADOW contradicts the document, FOG is declared but not mentioned
    // there, and UNDECLARED is unknown to the effect and must not be added. The list is handed
    // over by address, so it is declared before the material and outlives it.
    const Material::ForcedMacros forced{{"SHADOW", "FALSE"}, {"FOG", "FORCED"}, {"UNDECLARED", "1"}};
    Material material(renderer);
    material.SetForcedMacros(&forced);
    ASSERT_TRUE(ReadText(material, Document("", "<ShaderMacro><Macro0 Key=\"SHADOW\" Val=\"TRUE\"/></ShaderMacro>")));
    // The document sets TRUE first and the forced value then replaces it, so the order of the two
    // steps decides the result.
    EXPECT_STREQ(material.GetMacros()->GetMacro("SHADOW"), "FALSE");
    EXPECT_STREQ(material.GetMacros()->GetMacro("FOG"), "FORCED");
    EXPECT_EQ(material.GetMacros()->GetMacro("UNDECLARED"), nullptr);
}

TEST_F(MaterialDocumentTest, AlphaTestModeSetsItsMacro) {
    const std::string modeThree = "<RenderStates><TransparentMode TransparentMode=\"3\"/></RenderStates>";
    const std::string testEnabled = "<RenderStates AlphaTestEnable=\"true\"/>";
    // Two ways lead to the same mode: naming mode 3, or enabling the alpha test without naming a
    // mode.
    for (const std::string& states : {modeThree, testEnabled}) {
        Material material(renderer);
        ASSERT_TRUE(ReadText(material, Document(" Version=\"0,0,1,3\"", states)));
        EXPECT_EQ(material.GetTransparentMode(), Material::kModeAlphaTest);
        EXPECT_STREQ(material.GetMacros()->GetMacro("ALPHA_TEST_ENABLE"), "TRUE");
        EXPECT_NE(renderer.made.back()->madeWith.find("ALPHA_TEST_ENABLE=TRUE"), std::string::npos);
        // Read again, the mode stays 3 and does not change: the macro still reaches the technique.
        ASSERT_TRUE(ReadText(material, Document(" Version=\"0,0,1,3\"", states)));
        // The cast holds because this renderer makes no other kind of technique.
        const auto* current = static_cast<DocumentTechnique*>(material.GetTechnique());
        EXPECT_NE(current->madeWith.find("ALPHA_TEST_ENABLE=TRUE"), std::string::npos);
    }
}

TEST_F(MaterialDocumentTest, TextureTransSlotsGiveTheStageCount) {
    struct Case {
        const char* slots;
        uint32_t stages;
    };
    for (const Case& c : {Case{"True", 1}, Case{"16", 8}, Case{"False", 8}}) {
        SCOPED_TRACE(c.slots);
        // The host is passed in because the material reports an enabled controller through
        // MarkAnimatedListStale, which hook counts in stale.
        Material material(renderer, &hook);
        const std::string stages =
            std::string("<TextureStageState TextureTrans=\"True\" TextureTransSlots=\"") + c.slots + "\"/>";
        ASSERT_TRUE(ReadText(material, Document("", stages)));
        MaterialTexTransController& controller = material.GetTexTransController();
        EXPECT_TRUE(controller.IsEnabled());
        EXPECT_TRUE(controller.IsChanged());
        uint32_t made = 0;
        for (uint32_t stage = 0; stage < MaterialTexTransController::kStageCount; ++stage) {
            // Stages that were not made are null, so the number of non-null ones is the stage
            // count.
            made += controller.GetStage(stage) != nullptr ? 1 : 0;
        }
        EXPECT_EQ(made, c.stages);
    }
    // Each fresh material switched its controller on.
    EXPECT_EQ(hook.stale, 3);
    // Without a TextureStageState element the controller stays off and the host is not told, so
    // the count remains 3.
    Material material(renderer, &hook);
    ASSERT_TRUE(ReadText(material, Document("", "")));
    EXPECT_FALSE(material.GetTexTransController().IsEnabled());
    EXPECT_EQ(hook.stale, 3);
}

TEST_F(MaterialDocumentTest, WrittenDocumentPassesXmllintAndReadsBackEqual) {
    Material original(renderer);
    // Macros, parameter and states all differ from their defaults, so anything lost in writing or
    // reading back changes one of the checks below.
    ASSERT_TRUE(ReadText(original,
                         Document(" Version=\"0,0,1,3\"",
                                  "<ShaderMacro><Macro0 Key=\"SHADOW\" Val=\"TRUE\"/><Macro1 Key=\"FOG\" "
                                  "Val=\"FALSE\"/></ShaderMacro><ParamTable><Gloss Value=\"0.75\"/></ParamTable>"
                                  "<RenderStates AlphaRef=\"40\" AlphaVal=\"100\" CullBack=\"False\"><TransparentMode "
                                  "TransparentMode=\"2\"/></RenderStates>")));
    const std::string text = WrittenText(original);
    TempFolder folder;
    // xmllint runs as a separate process, so the text has to be in a real file.
    folder.Write("m.mtl", text);
    // xmllint writes its complaints to the error stream; joining it to the output makes them
    // appear in the failure message.
    const auto lint = RunCommand(std::string(ZUBO_XMLLINT) + " --noout " + folder.File("m.mtl") + " 2>&1");
    EXPECT_EQ(lint.status, 0) << lint.output;
    EXPECT_EQ(material_test::XmllintXPath(folder.File("m.mtl"), "string(/Material/@Version)"), "0,0,1,3");

    Material copy(renderer);
    ASSERT_TRUE(ReadText(copy, text)) << text;
    EXPECT_STREQ(copy.GetName(), "Stone");
    EXPECT_STREQ(copy.GetTechnique()->GetName(), "shaders/model.fx::TShade");
    EXPECT_STREQ(copy.GetMacros()->GetMacro("SHADOW"), "TRUE");
    EXPECT_STREQ(copy.GetMacros()->GetMacro("FOG"), "FALSE");
    float gloss = 0.0f;
    ASSERT_TRUE(copy.GetParamTable()->GetFloat(H("Gloss"), gloss));
    EXPECT_FLOAT_EQ(gloss, 0.75f);
    uint8_t value = 0;
    // The true result matters as well as the number: it tells a stored reference from one that was
    // never set.
    EXPECT_TRUE(copy.GetAlphaRef(value));
    EXPECT_EQ(value, 40);
    EXPECT_TRUE(copy.GetAlphaVal(value));
    EXPECT_EQ(value, 100);
    EXPECT_FALSE(CullBack(copy));
    EXPECT_EQ(copy.GetTransparentMode(), 2);
    // Writing the copy again must give the same text, which also covers order and fields that are
    // not compared one by one above.
    EXPECT_EQ(WrittenText(copy), text);
}

TEST_F(MaterialDocumentTest, DefaultMacrosWriteAnEmptyShaderMacro) {
    Material material(renderer);
    ASSERT_TRUE(ReadText(material, Document("", "")));
    const std::string text = WrittenText(material);
    TempFolder folder;
    folder.Write("m.mtl", text);
    EXPECT_EQ(material_test::XmllintXPath(folder.File("m.mtl"), "count(/Material/ShaderMacro)"), "1");
    // The element is written even when there is nothing to put in it; macros that still have the
    // effect's values, such as FOG=TRUE, are left out.
    EXPECT_EQ(material_test::XmllintXPath(folder.File("m.mtl"), "count(/Material/ShaderMacro/*)"), "0");
}

TEST_F(MaterialDocumentTest, MergedMacrosReachTheHashAtOnce) {
    Material target(renderer);
    ASSERT_TRUE(ReadText(target, Document("", "")));
    Material source(renderer);
    // The .qrx technique is needed here: with the .fx one EXTRA would be dropped while reading and
    // there would be nothing to merge.
    ASSERT_TRUE(ReadText(source, Document("",
                                          "<ShaderMacro><M Key=\"EXTRA\" Val=\"5\"/><M Key=\"FOG\" Val=\"FALSE\"/>"
                                          "</ShaderMacro>",
                                          "Effect", "shaders/stone.qrx::TShade")));
    // Asking for the hash before merging makes sure that one has already been computed, so the
    // merge has to replace it and not merely precede the first computation.
    const uint32_t before = target.GetMacros()->GetHash();
    target.MergeMacrosFrom(source);
    EXPECT_STREQ(target.GetMacros()->GetMacro("EXTRA"), "5");
    // The source holds FALSE, so merging adds missing keys but does not overwrite a value the
    // target already has.
    EXPECT_STREQ(target.GetMacros()->GetMacro("FOG"), "TRUE");
    EXPECT_NE(target.GetMacros()->GetHash(), before);
    EXPECT_NE(target.GetMacros()->GetText().find("EXTRA"), std::string::npos);
}

TEST_F(MaterialDocumentTest, ReadingAgainReleasesTheFormerTechnique) {
    {
        Material material(renderer);
        // With macros, this read alone makes the technique twice, so a reference can be lost
        // within one read as well as between the two.
        ASSERT_TRUE(ReadText(material, Document("", "<ShaderMacro><M Key=\"SHADOW\" Val=\"TRUE\"/></ShaderMacro>")));
        ASSERT_TRUE(ReadText(material, Document("", "")));
        EXPECT_EQ(renderer.HeldTechniques(), 1);
    }
    // The inner block has destroyed the material, which must have released the last reference; the
    // renderer still owns the objects, so the sum can be taken.
    EXPECT_EQ(renderer.HeldTechniques(), 0);
}

TEST_F(MaterialDocumentTest, LoadReadsTheResourceFile) {
    testing::EngineWideLog log;
    material_test::ResFolder res;
    // Version 0,0,1,1 is needed for the name to be read at all; an older one would leave it empty
    // even after a successful load.
    res.Write("stone.mtl", Document(" Version=\"0,0,1,1\"", ""), 0);
    // Ends in the middle of a tag, so the file is found but cannot be parsed.
    res.Write("broken.mtl", "<Material><Technique", 0);
    struct Case {
        const char* path;
        int32_t result;
        const char* name;
    };
    for (const Case& c : {Case{"stone.mtl", 0, "Stone"}, Case{"broken.mtl", -1, ""}, Case{"missing.mtl", -1, ""}}) {
        SCOPED_TRACE(c.path);
        Material material(renderer);
        material.SetResName(c.path);
        EXPECT_EQ(material.Load(), c.result);
        EXPECT_STREQ(material.GetName(), c.name);
    }
    EXPECT_TRUE(log.Contains("Material file missing.mtl is not found!"));
    // Both failures return -1, so the log has to tell a missing file from a damaged one.
    EXPECT_FALSE(log.Contains("broken.mtl is not found"));
}

}  // namespace
}  // namespace zubo::render
