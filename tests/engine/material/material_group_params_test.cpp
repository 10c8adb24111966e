// Material groups over real material instances: the values their controllers hand the instances and
// take back, and a group's life through the renderer.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/material/material.h"
#include "engine/material/material_group_data.h"
#include "engine/material/material_instance.h"
#include "engine/material/material_services.h"
#include "engine/material/param_table.h"
#include "engine/material/param_texture_source.h"
#include "engine/material/xml_serializer.h"
#include "engine/render/i_material_group.h"
#include "engine/render/texture/texture_base.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/texture/virtual_texture.h"
#include "engine/render/texture/virtual_texture_mgr.h"
#include "tests/engine/material/instance_test_support.h"
#include "tests/engine/material/recording_materials.h"
#include "tests/engine/material/res_folder.h"
#include "tests/support/recording_device/recording_device.h"

namespace zubo::render {
namespace {

using material_test::H;
using material_test::InstanceRenderer;
using material_test::RecordingMaterialHost;
using material_test::RecordingTexture;

// The parameter table is empty, so the 0.5 the tests read for Gloss does not come from this text;
// SetUp adds Tint and DiffuseMap afterwards.
constexpr char kDocument[] =
    "<Material Version=\"0,0,1,3\" Name=\"Stone\"><Technique Type=\"Effect\" "
    "TechName=\"shaders/model.fx::TShade\"/><ParamTable/><RenderStates AlphaRef=\"40\" AlphaVal=\"100\" "
    "CullBack=\"True\"><TransparentMode TransparentMode=\"1\"/></RenderStates></Material>";

// The renderer the groups draw through: its material operations go to the material services, its
// instances are made as the material manager makes them.
class GroupRenderer final : public testing::NullRenderer {
public:
    // Both references are kept without ownership, so the technique renderer and the host must
    // outlive this object; the fixture declares them ahead of it, which destroys them after it.
    GroupRenderer(IRenderer& techniques, IMaterialHost& host) : techniques(techniques), host(host) {
        SetMaterialServices(&MaterialServices::Instance());
    }
    // The caller gets the instance with one reference and has to release it. The cast below is
    // unchecked, so the argument must be a Material itself and not another instance.
    IMaterial* CreateMaterialInstance(IMaterial* material) override {
        auto* instance = new MaterialInstance(techniques, &host);
        instance->AddRef();
        instance->InitFrom(static_cast<Material*>(material));
        // With its own table emptied, the instance reads each parameter from the material until
        // something writes that parameter here.
        instance->GetParamTable()->Clear();
        return instance;
    }
    void DestroyMaterialGroupData(IMaterialGroupData* data) override { delete data; }

private:
    IRenderer& techniques;
    IMaterialHost& host;
};

// Each test starts from one material that holds Tint and a DiffuseMap, and builds its groups over
// it. Members are destroyed in reverse order, so the renderer goes first and the host, the
// textures and the device after it.
class MaterialGroupParamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetParamTextureSource(&virtuals);
        material = new Material(techniques, &host);
        material->AddRef();
        XmlSerializer reader;
        ASSERT_TRUE(reader.Open(kDocument, sizeof(kDocument) - 1));
        ASSERT_TRUE(material->Read(reader));
        ASSERT_TRUE(Source().SetVector4(H("Tint"), kTint.data(), "Tint"));
        ASSERT_TRUE(Source().SetTextureByKey(H("DiffuseMap"), &stone, "DiffuseMap"));
    }
    void TearDown() override {
        // The fixture's reference goes while the textures, the host and the virtual texture
        // manager are still alive; the global source is unset because virtuals dies with the
        // fixture.
        material->Release();
        SetParamTextureSource(nullptr);
    }

    MaterialInstance& Source() { return material->GetDefaultInstance(); }
    // A group over one data object holding the material.
    IMaterialGroup* NewGroup() {
        // AddData takes the group's own hold on the data, so the creation reference can be dropped
        // at once. The caller owns one reference to the group; if it were not released, the
        // group's instance would keep the material alive past TearDown.
        IMaterialGroup* group = renderer.CreateMaterialGroup();
        auto* data = new MaterialGroupData("g.mtg", renderer);
        data->AddMaterial(material);
        group->AddData(data);
        data->Release();
        return group;
    }
    static MaterialInstance& InstanceOf(IMaterialGroup* group) {
        return *static_cast<MaterialInstance*>(group->GetMaterial(0));
    }
    static ITexture* TextureAt(MaterialInstance& instance, uint32_t slot) {
        IVirtualTexture* binding = nullptr;
        return instance.GetTextureBindingAt(slot, binding) ? binding->GetTexture() : nullptr;
    }

    const std::vector<float> kTint{0.1f, 0.2f, 0.3f, 0.4f};
    material_test::ResFolder files;
    testing::RecordingDevice device;
    TextureMgr textures{TextureServices{&device, &files.resFiles, nullptr, false}};
    VirtualTextureMgr virtuals{textures};
    // A recording texture counts 1 while nobody has taken it, so a count of 2 means a single
    // holder.
    RecordingTexture stone{"stone"};
    RecordingTexture chain{"chain"};
    InstanceRenderer techniques;
    RecordingMaterialHost host{techniques};
    GroupRenderer renderer{techniques, host};
    Material* material = nullptr;
};

// Reset has three kinds of write to undo here: values the material has itself (Gloss, Tint,
// DiffuseMap), a slot it leaves without a texture (5), and a name it does not declare (Shine).
TEST_F(MaterialGroupParamsTest, ControllerValuesReachTheInstanceCopyOnWriteAndGoBackOnReset) {
    IMaterialGroup* group = NewGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetMaterialCount(), 1u);
    IMaterialController* controller = group->GetController(1);
    const std::vector<float> glow{1.0f, 0.5f, 0.25f, 1.0f};
    controller->SetFloat(H("Gloss"), 0.9f, "Gloss");
    controller->SetVector4(H("Tint"), glow.data(), "Tint");
    controller->SetTexture(H("DiffuseMap"), &chain, "DiffuseMap");
    controller->SetTextureById(5, &chain);
    controller->SetFloat(H("Shine"), 2.0f, "Shine");
    // Every rebuild of the instances hands them the controller's values again.
    group->ResetToData();

    // Fetched after the rebuild, so that the checks look at the instance the group holds from then
    // on.
    MaterialInstance& instance = InstanceOf(group);
    float value = 0.0f;
    std::vector<float> vector(4);
    EXPECT_TRUE(instance.GetFloat(H("Gloss"), value));
    EXPECT_FLOAT_EQ(value, 0.9f);
    EXPECT_TRUE(instance.GetVector4(H("Tint"), vector.data()));
    EXPECT_EQ(vector, glow);
    EXPECT_EQ(instance.GetTexture(H("DiffuseMap")), &chain);
    EXPECT_EQ(TextureAt(instance, 5), &chain);
    EXPECT_TRUE(instance.GetFloat(H("Shine"), value));
    EXPECT_FLOAT_EQ(value, 2.0f);
    // The material keeps its own.
    EXPECT_TRUE(Source().GetFloat(H("Gloss"), value));
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_TRUE(Source().GetVector4(H("Tint"), vector.data()));
    EXPECT_EQ(vector, kTint);
    EXPECT_EQ(Source().GetTexture(H("DiffuseMap")), &stone);

    // A quiet reset hands the instance its material's values back and nothing more.
    controller->Reset(true);
    EXPECT_TRUE(instance.GetFloat(H("Gloss"), value));
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_TRUE(instance.GetVector4(H("Tint"), vector.data()));
    EXPECT_EQ(vector, kTint);
    EXPECT_EQ(instance.GetTexture(H("DiffuseMap")), &stone);
    EXPECT_EQ(TextureAt(instance, 5), nullptr);
    // The material has no Shine to give back, so the parameter still answers after the reset, with
    // 0.0 instead of the controller's 2.0.
    EXPECT_TRUE(instance.GetFloat(H("Shine"), value));
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_EQ(chain.references, 1) << "neither controller nor instance holds the texture";
    group->Release();
    // 1 for the texture itself and 1 for the material; a group instance that still held the
    // DiffuseMap it got back at the reset would make it 3.
    EXPECT_EQ(stone.references, 2) << "only the material holds the texture";
}

// The texture parameters of a material in its table's order, each with the identity value of its texture
// (0 without one); an instance answers its material's.
TEST_F(MaterialGroupParamsTest, TextureParametersAnswerTheirNamesAndTextureIdentities) {
    // A texture of the texture manager, whose identity is its key's hash.
    ITexture* made = textures.CreateColorTexture(2, 2, 0xFF102030u, image::PixelFormat::A8R8G8B8, false);
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(Source().SetTextureByKey(H("DiffuseMap"), made, "DiffuseMap"));
    uint32_t identity = 0;
    ASSERT_TRUE(Source().GetTextureId(H("DiffuseMap"), identity));
    EXPECT_EQ(identity, dynamic_cast<TextureBase*>(made)->GetKey().hash);
    EXPECT_NE(identity, 0u);
    // A failed ASSERT leaves just this lambda, which is enough to keep params[1] from being read
    // in a list that is too short.
    const auto expect = [&](const std::vector<TextureParamInfo>& params) {
        ASSERT_EQ(params.size(), 2u) << "the floats are left out";
        EXPECT_EQ(params[0].name, "DiffuseMap");
        EXPECT_EQ(params[0].key, H("DiffuseMap"));
        EXPECT_EQ(params[0].identity, identity);
        EXPECT_EQ(params[1].name, "DetailMap");
        EXPECT_EQ(params[1].identity, 0u);
    };
    expect(material->GetTextureParams());
    // This instance has an empty table of its own, so both entries it lists, identity included,
    // have to come from the material.
    IMaterial* instance = renderer.CreateMaterialInstance(material);
    ASSERT_NE(instance, nullptr);
    expect(instance->GetTextureParams());
    instance->Release();
    // Putting stone back ends the material's hold on the made texture before the test drops the
    // reference it got from CreateColorTexture.
    ASSERT_TRUE(Source().SetTextureByKey(H("DiffuseMap"), &stone, "DiffuseMap"));
    made->Release();
}

TEST_F(MaterialGroupParamsTest, OnlyTheLastReleaseDeletesTheGroupAndItsInstances) {
    IMaterialGroup* group = NewGroup();
    // Setting the texture on the controller reaches the instance too, yet chain rises just from 1
    // to 2, because both use the same parameter.
    group->GetController(0)->SetTexture(H("DiffuseMap"), &chain, "DiffuseMap");
    group->AddRef();
    group->Release();
    EXPECT_EQ(host.destroyedInstances, 0);
    EXPECT_EQ(chain.references, 2) << "held by the one reference the controller and the instance share";
    group->Release();
    EXPECT_EQ(host.destroyedInstances, 1);
    EXPECT_EQ(chain.references, 1);
    // The deleted instance gave back its hold on the material, which leaves the fixture's own
    // reference.
    EXPECT_EQ(material->GetReferenceCount(), 1);
}

}  // namespace
}  // namespace zubo::render
