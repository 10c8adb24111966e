/*
 * Pins down what goes into the hashes of a ParamTable: one over its values, one over its textures,
 * and GetHash, which is the XOR of the two. Expected results come either from a Python script run
 * during the test or from a second table built to hold the same content. Changing a value sets a
 * dirty flag in its table, and a hash is computed anew only when that flag is set. Bound values
 * and a source table can stand in for the table's own values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/material/param_table.h"
#include "engine/material/param_texture_source.h"
#include "engine/material/param_types.h"
#include "engine/render/texture/virtual_texture.h"
#include "engine/render/texture/virtual_texture_mgr.h"
#include "engine/utils/hashing.h"
#include "tests/engine/material/param_test_support.h"
#include "tests/engine/material/test_files.h"

namespace zubo::render {
namespace {

using material_test::H;
using material_test::NewTable;
using material_test::TablePtr;

// The Python reference of the hashes (written from their description) over the given arguments.
std::string ReferenceHash(const std::string& arguments) {
    const auto result = material_test::RunCommand(std::string(ZUBO_PYTHON3) + " " + ZUBO_MATERIAL_FIXTURES +
                                                  "/params/param_hash.py " + arguments);
    // EXPECT is used because ASSERT cannot stand in a function that returns a string. After a
    // failure the first line of the output is still returned, so the caller's comparison will most
    // likely fail too.
    EXPECT_EQ(result.status, 0) << result.output;
    return result.output.substr(0, result.output.find('\n'));
}

// Hashes are compared as text, so this must match the script's format digit for digit: lower case
// and padded with zeros to 16 places, as in 0000000000001505 for 5381.
std::string Hex(uint64_t hash) {
    char text[32];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Gives the bytes in memory order, not the number's usual hex form. On a little-endian machine the
// float -0.75 (0xBF400000) becomes 000040bf and the integer -5 becomes fbffffff.
std::string HexBytes(const ParamValue& value) {
    std::string text;
    char digits[3];
    for (uint32_t i = 0; i < value.GetSize(); ++i) {
        std::snprintf(digits, sizeof(digits), "%02x", value.GetData()[i]);
        text += digits;
    }
    return text;
}

// An empty floats list leaves the value as AddParam created it.
struct Param {
    const char* name;
    uint32_t semantic;
    uint32_t type;
    uint32_t count;
    std::vector<float> floats;
};

TablePtr Table(const std::vector<Param>& params) {
    TablePtr table(ParamTable::Create());
    for (const Param& param : params) {
        const uint16_t index = table->AddParam(param.name, param.semantic, param.type, param.count);
        if (!param.floats.empty()) {
            // The size comes from the value, not from the list, so the list must hold at least
            // that many bytes: four floats for the 16 bytes of a kParamFloat4.
            table->GetValue(index)->SetBytes(param.floats.data(), table->GetValue(index)->GetSize());
        }
    }
    return table;
}

// Negative floats give bytes above 127, which the hashes take as signed.
const std::vector<Param> kParams = {
    {"Tint", 0, kParamFloat4, 4, {-1.5f, 0.25f, -3.0f, 1.0f}},
    {"Gloss", 17, kParamFloat, 1, {-0.75f}},
    {"Bones", 60, kParamFloat4Array, 8, {-2, 1, 3, -4, 5, 6, -7, 8}},
    {"Tex0", 1, kParamTexture, 1, {}},
    {"Blob", 0, kParamOpaque, 1, {}},
    {"LightMapTransform", 9, kParamFloat4, 4, {1, 2, 3, 4}},
    {"LightMapScale", 10, kParamFloat4, 4, {1, 2, 3, 4}},
    {"atlasSubTex", 0, kParamFloat4, 4, {1, 2, 3, 4}},
    {"fake_lightmap", 0, kParamFloat, 1, {1}},
    {"Count", 0, kParamInt, 1, {}},
};

TEST(ParamTableHash, ValuesHashEqualsThePythonReference) {
    TablePtr table = Table(kParams);
    table->SetInt(H("Count"), -5);
    std::string arguments = "values";
    // Only these four of the ten parameters are passed to the script. The texture, the opaque
    // value, the two light map parameters, atlasSubTex and fake_lightmap must therefore add
    // nothing to the values hash.
    for (const char* name : {"Tint", "Gloss", "Bones", "Count"}) {
        arguments += std::string(" ") + name + "=" + HexBytes(*table->FindValue(H(name)));
    }
    EXPECT_EQ(Hex(table->GetValuesHash(nullptr)), ReferenceHash(arguments));
    TablePtr empty(ParamTable::Create());
    EXPECT_EQ(Hex(empty->GetValuesHash(nullptr)), ReferenceHash("values"));
    // An empty table has the same hash for values and textures, so the XOR cancels them and the
    // expected result is 0.
    EXPECT_EQ(empty->GetHash(nullptr), (uint64_t{5381} << 32) ^ (uint64_t{5381} << 32));
}

TEST(ParamTableHash, LeftOutParametersDoNotChangeTheValuesHash) {
    TablePtr a = Table(kParams);
    TablePtr b = Table(kParams);
    const float other[4] = {9, 9, 9, 9};
    for (const char* name : {"atlasSubTex", "LightMapTransform", "LightMapScale"}) {
        // Asserted because a setter that failed would leave both tables alike, and the comparison
        // below would then prove nothing.
        ASSERT_TRUE(b->SetVector4(H(name), other));
    }
    b->SetFloat(H("fake_lightmap"), 5.0f);
    b->GetValue(b->FindIndex(H("Blob")))->SetBytes("\x01\x02\x03\x04", 4);
    EXPECT_EQ(a->GetValuesHash(nullptr), b->GetValuesHash(nullptr));
    // The counter-check: Gloss does take part, so moving it from -0.75 to 0.5 has to change the
    // hash.
    b->SetFloat(H("Gloss"), 0.5f);
    EXPECT_NE(a->GetValuesHash(nullptr), b->GetValuesHash(nullptr));
    // The hash is kept until a change marks it dirty.
    const uint64_t kept = b->GetValuesHash(nullptr);
    // Cuts the value off from the table's dirty flag. The next SetFloat then changes Gloss without
    // the table noticing, and the old hash comes back although the value is now 0.125.
    b->GetValue(b->FindIndex(H("Gloss")))->SetDirtyFlag(nullptr);
    b->SetFloat(H("Gloss"), 0.125f);
    EXPECT_EQ(b->GetValuesHash(nullptr), kept);
}

TEST(ParamTableHash, BoundValuesAndTheSourceTableTakePart) {
    TablePtr master = Table(kParams);
    TablePtr copy(master->Clone());
    TablePtr other(master->Clone());
    RuntimeParamValue bound("Gloss", kParamFloat, 1);
    bound.SetFloat(0.5f);
    other->SetFloat(H("Gloss"), 0.5f);
    // The copy's own Gloss stays at -0.75. The hashes can match only if the bound 0.5 is used in
    // its place.
    copy->BindValue(&bound);
    EXPECT_EQ(copy->GetValuesHash(nullptr), other->GetValuesHash(nullptr));
    // A source table's parameters are walked, this table's values first.
    TablePtr sparse(ParamTable::Create());
    sparse->AddParam("Gloss", 17, kParamFloat, 1);
    sparse->SetFloat(H("Gloss"), 0.5f);
    TablePtr onlyGloss(ParamTable::Create());
    onlyGloss->AddParam("Gloss", 17, kParamFloat, 1);
    onlyGloss->AddParam("Tint", 0, kParamFloat4, 4);
    const float tint[4] = {-1.5f, 0.25f, -3.0f, 1.0f};
    onlyGloss->SetVector4(H("Tint"), tint);
    onlyGloss->SetFloat(H("Gloss"), 0.5f);
    // This Gloss has no floats set, so a match shows that 0.5 was taken from sparse and only Tint
    // from the source. The source adds Tint before Gloss and onlyGloss adds them the other way
    // round, yet the hashes must be equal.
    TablePtr tintSource = Table({kParams[0], {"Gloss", 17, kParamFloat, 1, {}}});
    EXPECT_EQ(sparse->GetValuesHash(tintSource.get()), onlyGloss->GetValuesHash(nullptr));
    // The table was given the address of bound, which is declared later and so destroyed first;
    // unbinding here keeps the table from holding a dead pointer.
    copy->UnbindValue(&bound);
}

TEST(ParamTableHash, TexturesHashTakesIdentitiesInParameterOrder) {
    VirtualTextureMgr& textures = GetParamTextureSource();
    TablePtr table(ParamTable::Create());
    table->AddParam("First", 1, kParamTexture, 1);
    table->AddParam("Gap", 2, kParamTexture, 1);
    table->AddParam("Second", 3, kParamTexture, 1);
    table->AddParam("Gloss", 17, kParamFloat, 1);
    IVirtualTexture* a = textures.CreateVirtualTexture("param_hash_test\\a.dds", false, false, false);
    IVirtualTexture* b = textures.CreateVirtualTexture("param_hash_test\\b.dds", false, false, false);
    const uint32_t idA = a->GetTextureId();
    const uint32_t idB = b->GetTextureId();
    // With equal ids, a hash that took the textures in the wrong order would go unnoticed.
    ASSERT_NE(idA, idB);
    table->GetValue(0)->SetTextureReference(a);
    table->GetValue(2)->SetTextureReference(b);
    // Gap has no texture and is passed to the script as 0, so the empty place counts. Gloss is not
    // a texture and is not passed.
    EXPECT_EQ(Hex(table->GetTexturesHash(nullptr)),
              ReferenceHash("textures " + std::to_string(idA) + " 0 " + std::to_string(idB)));
    EXPECT_EQ(table->GetHash(nullptr), table->GetValuesHash(nullptr) ^ table->GetTexturesHash(nullptr));
    // A bound texture value stands before the table's.
    RuntimeParamValue bound("First", kParamTexture, 1);
    // Asks for a name that was already created above and relies on getting the same id, idB,
    // again.
    bound.SetTextureReference(textures.CreateVirtualTexture("param_hash_test\\b.dds", false, false, false));
    table->BindValue(&bound);
    EXPECT_EQ(Hex(table->GetTexturesHash(nullptr)),
              ReferenceHash("textures " + std::to_string(idB) + " " + std::to_string(idB)));
    // As in the test before, bound goes out of scope before the table does, so it has to be
    // unbound first.
    table->UnbindValue(&bound);
}

}  // namespace
}  // namespace zubo::render
