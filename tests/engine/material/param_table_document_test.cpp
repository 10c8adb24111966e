/*
 * Checks how a ParamTable is saved to and restored from the ParamTable element of a material
 * document. Each test clones a master table, whose values serve as the defaults, and then either
 * writes the clone out or reads a document into it. Written and ReadInto wrap the serializer calls
 * in the order they need: open or create, enter Material, transfer, leave. Besides the round trip,
 * the tests cover a remapped old value, the placeholder for empty textures and textures named by
 * file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "engine/material/param_table.h"
#include "engine/material/param_texture_source.h"
#include "engine/material/param_types.h"
#include "engine/material/xml_serializer.h"
#include "engine/render/i_texture.h"
#include "engine/render/texture/texture_kinds.h"
#include "engine/render/texture/virtual_texture.h"
#include "engine/render/texture/virtual_texture_mgr.h"
#include "engine/utils/hashing.h"
#include "tests/engine/material/param_test_support.h"
#include "tests/engine/material/test_files.h"

namespace zubo::render {
namespace {

using material_test::RunCommand;
using material_test::RunPython;
using material_test::TempFolder;

using material_test::H;
using material_test::NewTable;
using material_test::TablePtr;

ParamEditorHints Hints(const char* control) {
    ParamEditorHints hints;
    // The copy stops only at the terminator, so control must not be null and must fit the field;
    // DocumentMaster tests for null before it calls this.
    std::strcpy(hints.control, control);
    return hints;
}

// An effect's master table: every parameter but Hidden and Plain is user-editable.
TablePtr DocumentMaster() {
    TablePtr table(ParamTable::Create());
    struct Param {
        const char* name;
        uint32_t semantic;
        uint32_t type;
        uint32_t count;
        const char* control;
    };
    const Param params[] = {
        {"Tint", 0, kParamFloat4, 4, "Color"},
        {"Gloss", 17, kParamFloat, 1, "Slider"},
        {"Uv", 0, kParamFloat2, 2, "Slider"},
        {"Normal", 0, kParamFloat3, 3, "Slider"},
        {"Warp", 0, kParamMatrix, 16, "Slider"},
        {"Lit", 0, kParamBool, 1, "CheckBox"},
        {"DiffuseColorOp", 0, kParamInt, 1, "List"},
        {"Layer", 0, kParamInt2, 1, "List"},
        {"Mode", 0, kParamInt3, 1, "List"},
        {"Blob", 0, kParamOpaque, 1, "List"},
        {"Weights", 0, kParamFloatArray, 3, "Slider"},
        {"Tex0", 1, kParamTexture, 1, "FilePicker"},
        {"NormalMap", 4, kParamTexture, 1, "FilePicker"},
        {"Hidden", 0, kParamFloat, 1, "None"},
        {"Plain", 0, kParamFloat, 1, nullptr},
        {"EngineMap", 5, kParamTexture, 1, nullptr},
    };
    for (const Param& param : params) {
        const uint16_t index = table->AddParam(param.name, param.semantic, param.type, param.count);
        // A null control leaves the item's hints as AddParam made them. Such a parameter is not
        // written, like one whose control is "None", and an empty texture of this kind gets no
        // placeholder on reading.
        if (param.control != nullptr) {
            table->GetItem(index)->SetEditorHints(Hints(param.control));
        }
    }
    table->GetItem(table->FindIndex(H("Tex0")))->SetTextureFlags({true, true, true});
    return table;
}

// Passing null for defaults turns off the comparison, so unchanged values are written too. The
// text is copied by size while the writer still exists.
std::string Written(ParamTable& table, const ParamTable* defaults) {
    XmlSerializer writer;
    EXPECT_TRUE(writer.NewDocument("Material"));
    EXPECT_TRUE(writer.EnterOrAddChild("Material"));
    table.Write(writer, defaults);
    writer.LeaveChild();
    return std::string(static_cast<const char*>(writer.GetData()), writer.GetDataSize());
}

// The ASSERT macros need a function that returns void, and a failure leaves only this helper: the
// calling test goes on with whatever the table holds by then.
void ReadInto(ParamTable& table, const std::string& text) {
    XmlSerializer reader;
    ASSERT_TRUE(reader.Open(text.data(), static_cast<uint32_t>(text.size())));
    ASSERT_TRUE(reader.EnterOrAddChild("Material"));
    table.Read(reader);
    reader.LeaveChild();
}

TEST(ParamTableDocument, OnlyChangedEditableValuesAreWrittenAndTheyReadBackEqual) {
    TablePtr master = DocumentMaster();
    TablePtr material(master->Clone());
    const float tint[4] = {0.5f, -0.25f, 1.0f, 0.125f};
    // Set explicitly, but to the value the master already has. It must still be left out, which
    // shows that Write compares values and does not ask whether one was set.
    const float uv[2] = {0.0f, 0.0f};
    const float normal[3] = {0.0f, 0.0f, 1.0f};
    float warp[16] = {};
    warp[0] = warp[5] = warp[10] = warp[15] = 2.0f;
    const float weights[3] = {0.75f, 0.5f, 0.25f};
    material->SetVector4(H("Tint"), tint);
    material->SetFloat(H("Gloss"), 0.6f);
    material->SetFloats(H("Uv"), uv, 2);
    material->SetVector3(H("Normal"), normal);
    material->SetMatrix(H("Warp"), warp);
    material->SetBool(H("Lit"), true);
    material->SetInt(H("DiffuseColorOp"), 2);
    material->SetInt(H("Layer"), 7);
    // This type is written as four bytes, highest first: -3 is 0xFFFFFFFD, which gives
    // 255,255,255,253 in the document.
    material->SetInt(H("Mode"), -3);
    // The raw bytes are the number 9 with its lowest byte first, and the document shows them as
    // the integer 9.
    material->GetValue(material->FindIndex(H("Blob")))->SetBytes("\x09\x00\x00\x00", 4);
    material->SetFloats(H("Weights"), weights, 3);
    // Hidden and Plain are both moved off their defaults, so only their missing editor control can
    // keep them out of the document.
    material->SetFloat(H("Hidden"), 1.0f);
    material->SetFloat(H("Plain"), 1.0f);
    material->GetValue(material->FindIndex(H("Tex0")))
        ->SetTextureReference(
            GetParamTextureSource().CreateVirtualTexture("param_doc\\stone.dds", false, false, false));
    const std::string text = Written(*material, master.get());

    TempFolder folder;
    folder.Write("m.mtl", text);
    // The text is first checked for being well-formed XML, then its values are listed by a second
    // parser, so a mistake shared by the engine's own reader and writer would still show.
    // Redirecting stderr puts the parser's message into the failure output.
    const auto lint = RunCommand(std::string(ZUBO_XMLLINT) + " --noout " + folder.File("m.mtl") + " 2>&1");
    EXPECT_EQ(lint.status, 0) << lint.output;
    // Uv equals the default, Hidden and Plain are not user-editable, NormalMap is empty like its default.
    const auto tree = RunPython(R"(
import sys, xml.etree.ElementTree as ET
table = ET.parse(sys.argv[1]).getroot().find('ParamTable')
print(' '.join('%s=%s' % (child.tag, child.get('Value')) for child in table))
)",
                                folder.File("m.mtl"));
    ASSERT_EQ(tree.status, 0) << tree.output;
    // The children stand in the order in which DocumentMaster adds the parameters, and floats have
    // six decimals.
    EXPECT_EQ(tree.output,
              "Tint=0.500000,-0.250000,1.000000,0.125000 Gloss=0.600000 "
              "Normal=0.000000,0.000000,1.000000 "
              "Warp=2.000000,0.000000,0.000000,0.000000,0.000000,2.000000,0.000000,0.000000,0.000000,0.000000,"
              "2.000000,0.000000,0.000000,0.000000,0.000000,2.000000 Lit=True DiffuseColorOp=2 Layer=7 "
              "Mode=255,255,255,253 Blob=9 Weights=0.750000 Tex0=param_doc\\stone.dds\n");

    TablePtr readBack(master->Clone());
    ReadInto(*readBack, text);
    for (uint16_t index = 0; index < readBack->GetCount(); ++index) {
        const char* name = readBack->GetItem(index)->GetName();
        // Hidden and Plain were never in the document, so the clone keeps the master's values for
        // them. Weights is in it only in part and is checked on its own below.
        const bool unwritten =
            std::strcmp(name, "Hidden") == 0 || std::strcmp(name, "Plain") == 0 || std::strcmp(name, "Weights") == 0;
        const ParamValue& got = *readBack->GetValue(index);
        const ParamValue& wanted = *material->GetValue(index);
        // A matrix is compared as raw memory, 16 floats of 4 bytes making 64. Textures are left
        // out here because reading fills the empty NormalMap with a placeholder, while the
        // material's own stays empty; Tex0 is compared by id instead.
        if (got.GetType() == kParamMatrix) {
            EXPECT_EQ(std::memcmp(got.GetData(), wanted.GetData(), 64), 0) << name;
        } else if (!unwritten && got.GetType() != kParamTexture) {
            EXPECT_TRUE(got.Equals(wanted)) << name;
        }
    }
    // An array keeps only its first float in the document.
    float readWeights[3] = {};
    readBack->GetFloats(H("Weights"), readWeights, 3);
    EXPECT_EQ(readWeights[0], 0.75f);
    EXPECT_EQ(readWeights[1], 0.0f);
    uint32_t wantedId = 0;
    uint32_t gotId = 0;
    // Equal ids mean that the name read from the document led to the same virtual texture that was
    // set on the material.
    material->GetTextureId(H("Tex0"), wantedId);
    ASSERT_TRUE(readBack->GetTextureId(H("Tex0"), gotId));
    EXPECT_EQ(gotId, wantedId);
    // Reading must mark both the values and the textures as changed, because a hash that was
    // already computed is kept until its flag is set.
    EXPECT_TRUE(readBack->IsValuesDirty());
    EXPECT_TRUE(readBack->IsTexturesDirty());
    // Written without defaults, every user-editable value is there.
    EXPECT_NE(Written(*master, nullptr).find("<Uv Value="), std::string::npos);
}

TEST(ParamTableDocument, RetiredDiffuseColorOpReadsAsThree) {
    struct Case {
        const char* name;
        const char* text;
        int32_t value;
    };
    // The first case is the remapping itself. The other two mark its limits: another number for
    // the same parameter stays as it is, and so does a 4 in another integer parameter.
    const Case cases[] = {{"DiffuseColorOp", "4", 3}, {"DiffuseColorOp", "5", 5}, {"Layer", "4", 4}};
    for (const Case& c : cases) {
        TablePtr master = DocumentMaster();
        TablePtr table(master->Clone());
        ReadInto(*table, std::string("<Material><ParamTable><") + c.name + " Value=\"" + c.text +
                             "\"/></ParamTable></Material>");
        int32_t value = 0;
        ASSERT_TRUE(table->GetInt(H(c.name), value));
        EXPECT_EQ(value, c.value) << c.name << " " << c.text;
    }
}

TEST(ParamTableDocument, EmptyEditableTexturesGetThePlaceholder) {
    TablePtr master = DocumentMaster();
    TablePtr table(master->Clone());
    // One child of each awkward kind: a name the table does not have, a parameter without Value
    // and a texture with an empty Value. NormalMap is not mentioned at all and must get the
    // placeholder all the same.
    ReadInto(*table, "<Material><ParamTable><Unknown Value=\"1\"/><Gloss/><Tex0 Value=\"\"/></ParamTable></Material>");
    for (const char* name : {"Tex0", "NormalMap"}) {
        IVirtualTexture* reference = nullptr;
        ASSERT_TRUE(table->GetTexture(H(name), reference)) << name;
        EXPECT_EQ(reference->GetTexture()->GetTextureType(), kTextureTypeNull) << name;
    }
    // Engine-supplied textures stay empty; a child without Value changes nothing.
    IVirtualTexture* engine = nullptr;
    EXPECT_FALSE(table->GetTexture(H("EngineMap"), engine));
    // Starts at a value the table does not hold, so the 0 expected below must have been stored by
    // GetFloat.
    float gloss = -1;
    table->GetFloat(H("Gloss"), gloss);
    EXPECT_EQ(gloss, 0.0f);
    // A document without the table still gets them.
    TablePtr bare(master->Clone());
    ReadInto(*bare, "<Material/>");
    IVirtualTexture* placeholder = nullptr;
    EXPECT_TRUE(bare->GetTexture(H("NormalMap"), placeholder));
}

TEST(ParamTableDocument, TextureFilesLoadWithTheItemsFlags) {
    TablePtr master = DocumentMaster();
    TablePtr table(master->Clone());
    ReadInto(*table,
             "<Material><ParamTable><Tex0 Value=\"param_doc\\rock.dds\"/>"
             "<NormalMap Value=\"param_doc\\rock_n.dds\"/></ParamTable></Material>");
    uint32_t rock = 0;
    uint32_t normal = 0;
    ASSERT_TRUE(table->GetTextureId(H("Tex0"), rock));
    ASSERT_TRUE(table->GetTextureId(H("NormalMap"), normal));
    // Different ids show that the two parameters did not end up sharing one texture, as they could
    // if both had fallen back to the placeholder.
    EXPECT_NE(rock, normal);
    IVirtualTexture* reference = nullptr;
    table->GetTexture(H("Tex0"), reference);
    // The texture keeps the path as the document spells it, with a single backslash once the C++
    // escape is resolved.
    EXPECT_STREQ(reference->GetTexture()->GetName(), "param_doc\\rock.dds");
}

}  // namespace
}  // namespace zubo::render
