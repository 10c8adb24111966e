// A model's lightmaps on its sub-mesh materials against what the lightmap rules give in Python
// (tests/fixtures/world/make_lightmap_expectations.py) over a table of kinds and material states.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/utils/hashing.h"
#include "engine/world/model/sub_mesh.h"
#include "tests/engine/material/recording_materials.h"
#include "tests/engine/world/model_test_support.h"
#include "tests/support/null_texture.h"

namespace zubo::world::testing {
namespace {

// How one sub-mesh's material starts a case. With present false the sub-mesh gets no recording
// material; macros are those the material declares, with their starting values; takesTexture gives
// it a LightMap variable of texture type.
struct LightmapMaterial {
    bool present;
    std::vector<std::pair<const char*, const char*>> macros;
    bool takesTexture;
};

// One row: the arguments for SetLightmapTexture and what must follow. A width of 0 stands for a
// null lightmap, second asks for a second texture, and kind travels as the first of the four
// floats with parameters behind it.
struct LightmapCase {
    const char* label;
    int32_t kind;
    uint32_t width;
    uint32_t height;
    bool second;
    float uv[4];
    float parameters[3];
    LightmapMaterial materials[3];
    // Entry i belongs to the material of sub-mesh i and has to match in full and in order.
    // Materials past the end of the list are not compared.
    std::vector<std::vector<std::string>> calls;
    bool stored;
    // Kept apart from stored, which is the call's return value: this one says whether the model
    // holds the lightmap afterwards.
    bool kept;
};

#include "lightmap_expectations.inc"

using MaterialJournal = render::material_test::Journal;
using render::material_test::RecordingMaterial;

// Counts references without deleting anything, because the tests keep these textures on the stack.
// The count starts at 1 for the test itself, so 1 after the model's release means its AddRef and
// Release calls balanced.
class SizedTexture final : public zubo::testing::NullTexture {
public:
    SizedTexture(std::string name, uint32_t width, uint32_t height) : name(std::move(name)), size{width, height} {}
    void AddRef() override { ++references; }
    void Release() override { --references; }
    const char* GetName() override { return name.c_str(); }
    void GetSize(uint32_t* width, uint32_t* height) override {
        *width = size[0];
        *height = size[1];
    }
    std::string name;
    std::array<uint32_t, 2> size;
    int32_t references = 1;
};

// A material's calls with the semantics' hashes spelled as their names.
std::vector<std::string> CallsOf(const MaterialJournal& journal, const std::string& material) {
    // The journal has semantics as decimal hashes, so the table is keyed by the hash's decimal
    // text. A hash outside this list leaves the name blank in the resulting line.
    std::map<std::string, std::string> names;
    for (const char* name : {"LightMap", "LightMapA", "LightMapB", "IndirectLightMap", "LightMapTransform",
                             "LightMapScale", "LightMapInfo"})
        names[std::to_string(common::HashString(name))] = name;
    std::vector<std::string> calls;
    for (std::string line : journal.Of(material + " ")) {
        line = line.substr(material.size() + 1);
        // "SetFloatArray ID VALUES COUNT NAME" and "SetTexture ID TEXTURE NAME": the id goes.
        for (const char* call : {"SetFloatArray ", "SetTexture "}) {
            if (line.rfind(call, 0) != 0)
                continue;
            // "SetTexture 123 lightmap LightMap" has its id between the call and idEnd and its
            // name after the last space. With 123 as the hash of LightMap it becomes "SetTexture
            // LightMap lightmap". Searching for the name from the back leaves spaces between float
            // values alone.
            const size_t idEnd = line.find(' ', std::strlen(call));
            const std::string id = line.substr(std::strlen(call), idEnd - std::strlen(call));
            const size_t nameStart = line.rfind(' ');
            line = call + names[id] + line.substr(idEnd, nameStart - idEnd);
        }
        calls.push_back(line);
    }
    return calls;
}

using ModelLightmapsTest = ModelTest;

TEST_F(ModelLightmapsTest, MaterialsTakeWhatTheRulesGive) {
    for (const LightmapCase& c : kLightmapCases) {
        Model* model = Create("body.gim");
        ASSERT_TRUE(model->AddMeshFile("head.gim"));
        // body.gim brings two sub-meshes and head.gim the third; the loop below indexes all three,
        // hence the ASSERT.
        ASSERT_EQ(model->GetSubMeshCount(), 3u);
        MaterialJournal journal;
        std::vector<std::unique_ptr<RecordingMaterial>> materials;
        for (uint32_t i = 0; i < 3; ++i) {
            const LightmapMaterial& spec = c.materials[i];
            if (!spec.present)
                continue;
            // The model gets raw pointers, so each material sits in its own allocation and keeps
            // its address while the vector grows. The vector also outlives the model, which is
            // released at the end of the loop body.
            auto& material =
                materials.emplace_back(std::make_unique<RecordingMaterial>(journal, "m" + std::to_string(i)));
            for (const auto& [name, value] : spec.macros)
                material->macros[name] = value;
            if (spec.takesTexture)
                material->vars[common::HashString("LightMap")].type = render::IMaterial::kVarTexture;
            model->GetSubMesh(i)->SetMaterial(material.get());
        }
        SizedTexture lightmap("lightmap", c.width, c.height);
        SizedTexture second("second", 1, 1);
        const std::array<float, 4> uv = {c.uv[0], c.uv[1], c.uv[2], c.uv[3]};
        // Kind shares the array with the three parameters: kind 2 with 0.5, 1, 1 is passed as {2,
        // 0.5, 1, 1} and read back below as an integer and three floats.
        const std::array<float, 4> parameters = {static_cast<float>(c.kind), c.parameters[0], c.parameters[1],
                                                 c.parameters[2]};
        EXPECT_EQ(
            model->SetLightmapTexture(c.width != 0 ? &lightmap : nullptr, uv, parameters, c.second ? &second : nullptr),
            c.stored)
            << c.label;
        for (uint32_t i = 0; i < c.calls.size(); ++i)
            EXPECT_EQ(CallsOf(journal, "m" + std::to_string(i)), c.calls[i]) << c.label << " material " << i;
        EXPECT_EQ(model->GetLightmapTexture(), c.kept ? &lightmap : nullptr) << c.label;
        if (c.stored) {
            int32_t kind = -1;
            std::array<float, 3> stored{};
            model->GetLightmapParams(kind, stored);
            EXPECT_EQ(kind, c.kind) << c.label;
            EXPECT_EQ(stored, (std::array<float, 3>{c.parameters[0], c.parameters[1], c.parameters[2]})) << c.label;
            std::array<float, 4> storedUv{};
            EXPECT_TRUE(model->GetLightmapUVTransform(storedUv));
            EXPECT_EQ(storedUv, uv) << c.label;
        }
        // The model's hold on the texture goes with the model.
        model->Release();
        EXPECT_EQ(lightmap.references, 1) << c.label;
    }
}

// Radiosity-normal-mapped lightmaps need all three macros; clearing takes every lightmap texture and
// macro off again.
TEST_F(ModelLightmapsTest, RadiosityNormalMapsAndClearing) {
    Model* model = Create("head.gim");
    MaterialJournal journal;
    RecordingMaterial material(journal, "m");
    model->GetSubMesh(0)->SetMaterial(&material);
    SizedTexture a("a", 8, 8);
    SizedTexture b("b", 8, 8);
    SizedTexture c("c", 8, 8);
    render::ITexture* const textures[3] = {&a, &b, &c};
    const std::array<float, 4> uv = {1.0f, 1.0f, 0.0f, 0.0f};
    // Two of the three macros are declared. What counts is that a macro exists, not its value: the
    // call below is refused here and accepted as soon as NORMAL_MAP_ENABLE is there, even as
    // FALSE.
    material.macros = {{"LIGHT_MAP_ENABLE", "FALSE"}, {"RNM_ENABLE", "TRUE"}};
    EXPECT_FALSE(model->SetRNMLightmaps(textures, uv)) << "NORMAL_MAP_ENABLE is not declared";
    EXPECT_EQ(model->GetLightmapTexture(), nullptr);
    material.macros["NORMAL_MAP_ENABLE"] = "FALSE";
    EXPECT_TRUE(model->SetRNMLightmaps(textures, uv));
    // The first of the three textures doubles as the model's lightmap; the other two go to
    // LightMapA and LightMapB.
    EXPECT_EQ(model->GetLightmapTexture(), &a);
    for (const char* macro : {"LIGHT_MAP_ENABLE", "RNM_ENABLE", "NORMAL_MAP_ENABLE"})
        EXPECT_EQ(material.macros[macro], "TRUE") << macro;
    const std::vector<std::string> calls = CallsOf(journal, "m");
    for (const char* wanted : {"SetTexture LightMap a", "SetTexture LightMapA b", "SetTexture LightMapB c"})
        EXPECT_NE(std::find(calls.begin(), calls.end(), wanted), calls.end()) << wanted;

    journal.Lines();
    model->ClearLightmap();
    EXPECT_EQ(model->GetLightmapTexture(), nullptr);
    for (const char* macro : {"LIGHT_MAP_ENABLE", "RNM_ENABLE", "NORMAL_MAP_ENABLE"})
        EXPECT_EQ(material.macros[macro], "FALSE") << macro;
    const std::vector<std::string> cleared = CallsOf(journal, "m");
    // IndirectLightMap is nulled as well, although this test gave no texture for it, so clearing
    // does not go by what was set.
    for (const char* wanted : {"SetTexture LightMap null", "SetTexture IndirectLightMap null",
                               "SetTexture LightMapA null", "SetTexture LightMapB null"})
        EXPECT_NE(std::find(cleared.begin(), cleared.end(), wanted), cleared.end()) << wanted;
    model->Release();
    EXPECT_EQ(a.references, 1);
    EXPECT_EQ(b.references, 1);
}

// A lightmap by path is loaded through the renderer; the loader's reference goes once the materials
// have it.
TEST_F(ModelLightmapsTest, ALightmapFileIsLoadedThroughTheRenderer) {
    render::material_test::RecordingRenderer renderer;
    SetEngineInterface(EngineInterface::kRenderer, static_cast<render::IRenderer*>(&renderer));
    Model* model = Create("head.gim");
    MaterialJournal journal;
    RecordingMaterial material(journal, "m");
    material.vars[common::HashString("LightMap")].type = render::IMaterial::kVarTexture;
    model->GetSubMesh(0)->SetMaterial(&material);
    EXPECT_TRUE(model->SetLightmap("maps/lm.dds", {1.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 1.0f, 1.0f}));
    // Comparing the whole list also shows that the file was asked for once.
    EXPECT_EQ(renderer.journal.Of("renderer LoadTexture"),
              std::vector<std::string>{"renderer LoadTexture maps/lm.dds -3 0 0 0 0"});
    ASSERT_NE(model->GetLightmapTexture(), nullptr);
    EXPECT_STREQ(model->GetLightmapTexture()->GetName(), "maps/lm.dds");
    model->Release();
    // The renderer is a local of this test: the slot has to be empty before it goes out of scope,
    // or later tests would find a dangling pointer.
    SetEngineInterface(EngineInterface::kRenderer, nullptr);
}

}  // namespace
}  // namespace zubo::world::testing
