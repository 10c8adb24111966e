// The model effects' models from the model factory (the fixtures of tests/fixtures/meshes), on a child
// node of the effect's node.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/render/i_ext_technique.h"
#include "engine/render/i_material.h"
#include "engine/render/i_material_group.h"
#include "engine/render/i_material_tex_trans.h"
#include "engine/material/material_tex_trans_controller.h"
#include "engine/material/param_table.h"
#include "engine/material/param_types.h"
#include "engine/render/i_shader_param.h"
#include "engine/utils/hashing.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/model_fx.h"
#include "engine/world/model_objects/model_ext_technique.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/model_objects/scene_sfx_models.h"
#include "engine/world/space/space_node.h"
#include "engine/render/render_context.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/skel_anims_registration.h"
#include "engine/world/model/mesh_skeletal_data.h"
#include "engine/world/sfx/effect_component.h"
#include "engine/world/sfx/model_fx_data.h"
#include "engine/world/sfx/sfx_material_params.h"
#include "engine/world/sfx/sfx_mtl_variables.h"
#include "tests/engine/world/model_material_support.h"
#include "tests/engine/world/model_test_support.h"
#include "tests/engine/world/sfx/recording_sfx_settings.h"
#include "tests/support/null_scene_context.h"

namespace zubo::world::testing {
namespace {

// Holds what the tests share: one effect node, the description that models are made from and, if a
// test asks for it, a group with one effect. Tests fill in the description before they create a
// model or initialise the effect from it.
class SceneSfxModelsTest : public ModelTest {
protected:
    // The loaded mesh is a reference held by the fixture. A test that swaps it must release the
    // old one first, and TearDown gives back whichever is there at the end.
    void SetUp() override { data.mesh = Load("body.gim"); }
    void TearDown() override {
        // A test that releases the node itself to count the surviving models sets the pointer to
        // null, which keeps this from releasing it a second time.
        if (parent != nullptr)
            parent->Release();
        // After the node, which takes its effects with it.
        if (group != nullptr)
            group->Release();
        // The description's reference goes before the mesh data manager empties.
        if (data.mesh != nullptr)
            data.mesh->Release();
        data.mesh = nullptr;
        ModelTest::TearDown();
        // The factory sits on a shared instance, so it is taken out again after each test.
        // Otherwise the one registered for the skinned model would still be in place for the tests
        // that follow.
        MeshDataMgr::Instance().SetSkeletalFactory(nullptr);
    }
    // A model effect on the effect's node, a member of the group.
    ModelFx* NewEffect() {
        // The group is kept in the fixture because TearDown releases it. Call this once per test,
        // since a second call would overwrite the pointer to the first group.
        group = FxGroup::Create();
        auto* effect = new ModelFx;
        parent->AttachObject(effect);
        effect->SetGroup(group);
        return effect;
    }
    // Gives null unless the effect's node has exactly one child and that child holds a Model. A
    // test that asserts a result has therefore also checked that no second child was made.
    Model* ChildModel() const {
        return parent->GetChildCount() == 1 ? dynamic_cast<Model*>(parent->GetChild(0)->GetObject()) : nullptr;
    }

    // The model's group files hold recording materials; the groups are the material module's own.
    PublishedMaterialRenderer published;
    RecordingSfxSettings settings;
    ModelFxData data;
    FxGroup* group = nullptr;
    SpaceNode* parent = SpaceNode::Create("effect");
    SceneSfxModels& models = SceneSfxModels::Instance();
};

TEST_F(SceneSfxModelsTest, TheFactorysModelHangsUnderTheEffectAndTakesItsSettings) {
    ModelFxData empty;
    EXPECT_EQ(models.CreateModel(empty), nullptr) << "no mesh data, no model";
    ISfxModel* model = models.CreateModel(data);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->AttachTo(*parent));
    // The handle and the model are separate objects from here on: settings go in through the
    // handle and are read back from the child node or from the model itself.
    Model* made = ChildModel();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetSegmentCount(), 1u);
    ISpaceNode& node = *parent->GetChild(0);

    model->SetBillboardType(BILLBOARD_TYPE_UP);
    EXPECT_EQ(node.GetBillboardType(), BILLBOARD_TYPE_UP);
    model->SetScale({2.0f, 2.0f, 2.0f});
    EXPECT_EQ(node.GetScale(), (Vector3{2.0f, 2.0f, 2.0f}));
    model->SetVisible(false);
    EXPECT_FALSE(model->IsVisible());
    EXPECT_FALSE(made->IsVisible());
    model->SetRenderBias(3);
    EXPECT_EQ(made->GetRenderLevel(), 3);
    // Passing false does not take the effect mark off the model, as the next line checks.
    model->MarkSfxModel(false);
    EXPECT_TRUE(made->IsEffectModel()) << "effect models stay out of merging";
    EXPECT_FALSE(model->HasAnimation(1)) << "a plain model has no animation";
    EXPECT_EQ(model->FindAnimation(1, "walk"), -1);
    // The scale was changed above, so the node is refreshed before its world box is copied and
    // compared.
    model->RefreshNode();
    SpaceNode* target = SpaceNode::Create("target");
    model->CopyWorldBoundsTo(*target);
    const math3d::BoundingBox& copied = target->GetBoundingBox(kWorldSpace);
    const math3d::BoundingBox& own = node.GetBoundingBox(kWorldSpace);
    EXPECT_EQ(copied.min, own.min);
    EXPECT_EQ(copied.max, own.max);
    target->Release();

    // The handle does not own the model once it is attached. Releasing the handle leaves the model
    // on the child node, and only releasing the parent takes both away, which brings the live
    // count to 0.
    model->Release();
    EXPECT_EQ(ChildModel(), made) << "the model stays with its node";
    parent->Release();
    // Cleared so that TearDown does not release the node again.
    parent = nullptr;
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), 0);
}

TEST_F(SceneSfxModelsTest, ANodeTornDownFirstLeavesTheHandleHarmless) {
    ISfxModel* model = models.CreateModel(data);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->AttachTo(*parent));
    // Releasing the parent destroys the child node and its model while the handle is still held;
    // the live count confirms that the model is really gone.
    parent->Release();
    parent = nullptr;
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), 0);
    // From here the handle has nothing behind it. It must report an invisible model, and the two
    // setters, one meant for the node and one for the materials, must return without reaching for
    // either.
    EXPECT_FALSE(model->IsVisible());
    model->SetScale({1.0f, 1.0f, 1.0f});
    model->SetChannelAlpha(2, 1.0f);
    model->Release();
}

// Channel n of the model's material set is controller n of its material group: its transparent mode,
// alpha and 4-float parameters reach every sub-mesh material, and a mode of 0 gives the materials
// their own modes back.
TEST_F(SceneSfxModelsTest, TheChannelsOfTheMaterialSetReachEverySubMeshMaterial) {
    ISfxModel* model = models.CreateModel(data);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->AttachTo(*parent));
    Model* made = ChildModel();
    ASSERT_NE(made, nullptr);
    ASSERT_GT(made->GetSubMeshCount(), 0u);
    // The materials' own modes and alphas are noted before any channel is touched, because the end
    // of the test expects exactly these values back.
    std::vector<uint8_t> ownModes;
    std::vector<uint8_t> ownAlphas;
    for (uint32_t i = 0; i < made->GetSubMeshCount(); ++i) {
        render::IMaterial* material = made->GetMeshRenderer().GetSubMeshMaterial(i);
        ASSERT_NE(material, nullptr);
        ownModes.push_back(material->GetTransparentMode());
        ownAlphas.push_back(material->GetAlpha());
    }
    model->SetChannelTransparentMode(2, 2);
    model->SetChannelAlpha(2, 0.5f);
    const float colour[4] = {0.25f, 0.5f, 0.75f, 0.4f};
    // This parameter merely shares its name with the channel's alpha. Its fourth component, 0.4,
    // must not replace the 0.5 set above: an own alpha of 255 has to come out near 127.5 and not
    // near 102.
    model->SetChannelVector(2, "Alpha", colour);
    for (uint32_t i = 0; i < made->GetSubMeshCount(); ++i) {
        SCOPED_TRACE(i);
        render::IMaterial& material = *made->GetMeshRenderer().GetSubMeshMaterial(i);
        EXPECT_EQ(material.GetTransparentMode(), 2);
        // Alpha is a byte, so half of an odd value cannot be met exactly: 255 gives 127.5, and the
        // tolerance of 1 accepts 127 as well as 128.
        EXPECT_NEAR(material.GetAlpha(), ownAlphas[i] * 0.5, 1.0);
        EXPECT_FALSE(published.renderer.journal.Of(std::string(material.GetName()) + " SetParam Alpha").empty());
    }
    // Besides reaching the materials, the vector is kept on the controller under the hash of its
    // name, and all four floats must read back exactly as they were given.
    render::IShaderParam* handed =
        made->GetMeshRenderer().GetMaterialGroup()->GetController(2)->GetParam(common::HashString("Alpha"));
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(std::vector<float>(handed->GetVector4(), handed->GetVector4() + 4),
              std::vector<float>(colour, colour + 4));
    // Mode and alpha are undone separately. A mode of 0 stops the override, and a factor of 1
    // leaves each own alpha unscaled, so both can be compared exactly this time.
    model->SetChannelTransparentMode(2, 0);
    model->SetChannelAlpha(2, 1.0f);
    for (uint32_t i = 0; i < made->GetSubMeshCount(); ++i) {
        render::IMaterial& material = *made->GetMeshRenderer().GetSubMeshMaterial(i);
        EXPECT_EQ(material.GetTransparentMode(), ownModes[i]);
        EXPECT_EQ(material.GetAlpha(), ownAlphas[i]);
    }
    model->Release();
}

// A model effect of an effect file's description draws the factory's model, scaled over its life.
TEST_F(SceneSfxModelsTest, AModelEffectShowsTheFactorysModel) {
    ModelFx* effect = NewEffect();
    data.fxLifeSpan = 2.0f;
    // The curve runs over the life as a fraction. With a life span of 2 and the group's time at 1,
    // the fraction is 0.5 and the scale is 1 + (3 - 1) * 0.5 = 2 on every axis.
    data.scale.AddKey(0.0f, 1.0f);
    data.scale.AddKey(1.0f, 3.0f);
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    Model* made = ChildModel();
    ASSERT_NE(made, nullptr);
    effect->SetActive(true);
    // Setting the group's time alone does not show on the model; the frame update that follows is
    // what carries the new time through to the node's scale.
    group->SetCurTimeDirectly(1.0f);
    effect->UpdateFrame();
    EXPECT_EQ(made->GetSpaceNode()->GetScale(), (Vector3{2.0f, 2.0f, 2.0f}));
    EXPECT_TRUE(made->IsEffectModel());
    EXPECT_EQ(effect->GetSubModel(), made);
    parent->Release();
    parent = nullptr;
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), 0);
}

// A technique extension of the renderer, by kind; it keeps nothing.
class FiledExtTechnique final : public render::IExtTechnique {
public:
    // The table is borrowed and never released here, so whoever creates it must keep it alive for
    // as long as the technique is in use. Without a table the kind offers no variables.
    explicit FiledExtTechnique(uint32_t type, render::IParamTable* table = nullptr) : type(type), table(table) {}
    uint32_t GetType() override { return type; }
    const char* GetName() override { return "<Filed>"; }
    const char* GetDescription() override { return ""; }
    bool CheckCaps() override { return true; }
    render::IParamTable* GetParamTable() override { return table; }
    void OnExtContext(render::ExtContext&) override {}
    render::IMaterial* GetMaterial() override { return nullptr; }
    void ResetShaderTech(const char*, const char*) override {}

private:
    uint32_t type;
    render::IParamTable* table;
};

// The items a model hands the extensions, with the kind that owned them, the view layer and the
// parameter table they carry.
class ExtItemQueue final : public zubo::testing::NullSceneContext {
public:
    // The owner and the table are states of the queue: they are set first, and every item added
    // afterwards records whatever is current at that moment.
    void SetOwnerTechnique(render::IExtTechnique* technique) override { owner = technique; }
    void ClearOwnerTechnique() override { owner = nullptr; }
    // Clearing the owner leaves the table alone, so the table only goes back to null when null is
    // passed here.
    void SetNotifyOwner(render::IParamTable* value) override { table = value; }
    // The bypass takes no view layer, so 0 is recorded in its place.
    void AddForegroundBypass(render::RenderContext* item) override { bypassed.push_back({owner, item, 0, table}); }
    void AddExtContext(render::RenderContext* item, render::IMaterial*, const std::vector<uint32_t>*,
                       uint32_t layer) override {
        items.push_back({owner, item, layer, table});
    }
    struct Item {
        render::IExtTechnique* owner;
        render::RenderContext* item;
        uint32_t layer;
        render::IParamTable* table;
    };
    std::vector<Item> items;
    std::vector<Item> bypassed;
    // Public so that a test can check what is left in it once the passes are over.
    render::IParamTable* table = nullptr;

private:
    render::IExtTechnique* owner = nullptr;
};

// The model effect's foreground switch shows the renderer's kind 15 on its model, which hands every drawn
// sub-mesh to the foreground bypass as it draws; the x-ray kind orders the sub-meshes at 0x50 while it
// shows; a kind the renderer has not shows nothing, and a hidden model hands nothing over.
TEST_F(SceneSfxModelsTest, TheModelsExtraPassesGiveTheExtensionsTheirItems) {
    // Kind 15 feeds the foreground bypass and kind 5 the ordinary extension items, so one queue
    // can tell the two paths apart by the list that fills up.
    FiledExtTechnique foreground(15), xray(5);
    published.renderer.extTechniques = {{15, &foreground}, {5, &xray}};
    ModelFx* effect = NewEffect();
    data.fxLifeSpan = 2.0f;
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    Model* made = ChildModel();
    ASSERT_NE(made, nullptr);
    ASSERT_GT(made->GetSubMeshCount(), 0u);
    // The address is kept to show that the queue is handed the sub-mesh's own render context and
    // not a copy of it.
    render::RenderContext* first = &made->GetSubMesh(0)->GetRenderContext();
    effect->SetActive(true);
    group->SetCurTimeDirectly(1.0f);
    effect->UpdateFrame();
    ASSERT_TRUE(made->IsVisible());
    effect->SetForegroundBypass(true);
    EXPECT_TRUE(made->IsExtTechniqueShown(15));
    ExtItemQueue queue;
    // The model is submitted before its extra passes are drawn, and the number of items is then
    // compared with the renderer's drawables, one for each.
    made->SubmitToQueue(queue);
    made->DrawExtraPasses(queue);
    ASSERT_EQ(queue.bypassed.size(), made->GetMeshRenderer().GetDrawables().size());
    EXPECT_EQ(queue.bypassed[0].owner, &foreground);
    EXPECT_EQ(queue.bypassed[0].item, first);
    EXPECT_TRUE(queue.items.empty());

    // Saved because showing kind 5 replaces the order with 0x50, and hiding that kind has to bring
    // back this value and not some default.
    const uint8_t ownOrder = made->GetSubMesh(0)->GetRenderOrder();
    made->ShowExtTechnique(5, true);
    EXPECT_EQ(made->GetSubMesh(0)->GetRenderOrder(), 0x50);
    made->ShowExtTechnique(7, true);
    EXPECT_FALSE(made->IsExtTechniqueShown(7)) << "the renderer has no kind 7";
    // Only the bypass list needs emptying, since the first draw put nothing in the other. Kind 15
    // is still shown, so the next draw fills both lists, with one entry per drawable in each.
    queue.bypassed.clear();
    made->DrawExtraPasses(queue);
    ASSERT_EQ(queue.items.size(), made->GetMeshRenderer().GetDrawables().size());
    EXPECT_EQ(queue.items[0].owner, &xray);
    EXPECT_EQ(queue.items[0].layer, 0xFFu) << "the main view's layer";
    EXPECT_EQ(queue.bypassed.size(), queue.items.size());
    made->ShowExtTechnique(5, false);
    EXPECT_EQ(made->GetSubMesh(0)->GetRenderOrder(), ownOrder);
    // The pass word stays what the kind's technique reported; a kind never shown has none.
    EXPECT_EQ(made->GetMeshRenderer().GetPassWord(5), 5u);
    EXPECT_EQ(made->GetMeshRenderer().GetPassWord(7), 0u);

    // Kind 15 is still switched on here, so the empty lists come from the model being hidden and
    // not from a kind that was turned off.
    made->SetVisible(false, false, false);
    queue.items.clear();
    queue.bypassed.clear();
    made->DrawExtraPasses(queue);
    EXPECT_TRUE(queue.items.empty() && queue.bypassed.empty());
    effect->SetForegroundBypass(false);
    EXPECT_FALSE(made->IsExtTechniqueShown(15));
    // The techniques are locals of this test, while the renderer belongs to the fixture and
    // outlives them. The entries are removed before their pointers go stale.
    published.renderer.extTechniques.clear();
    parent->Release();
    parent = nullptr;
}

// A model's variables of a pass are its own copy of the kind's table, and its items of that pass carry
// it; the kind's own table and the model's other passes are left as they were.
TEST_F(SceneSfxModelsTest, AModelsTechniqueVariablesRideWithItsItemsOfThatPass) {
    render::ParamTable* base = render::ParamTable::Create();
    base->AddParam("Color", 0, render::kParamFloat4, 1);
    // One kind has a table and the other has none, so the same draw yields items that must carry
    // variables and items that must not.
    FiledExtTechnique outline(3, base), xray(5);
    published.renderer.extTechniques = {{3, &outline}, {5, &xray}};
    ModelFx* effect = NewEffect();
    data.fxLifeSpan = 2.0f;
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    Model* made = ChildModel();
    ASSERT_NE(made, nullptr);
    effect->SetActive(true);
    group->SetCurTimeDirectly(1.0f);
    effect->UpdateFrame();
    EXPECT_EQ(made->GetExtTechnique(3), nullptr) << "a pass the model was never shown with";
    made->ShowExtTechnique(3, true);
    made->ShowExtTechnique(5, true);
    // The variables exist only after the model has been shown with the kind, and only if that kind
    // has a table; hence the null answers before showing kind 3 and for kind 5.
    ModelExtTechnique* variables = made->GetExtTechnique(3);
    ASSERT_NE(variables, nullptr);
    EXPECT_EQ(made->GetExtTechnique(5), nullptr) << "the kind has no table";
    const uint32_t color = common::HashString("Color");
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_TRUE(variables->SetFloatArray(color, red, 4));
    // Setting a variable that is not in the table fails and reports false; it does not add one.
    EXPECT_FALSE(variables->SetFloat(common::HashString("Width"), 2.0f)) << "a variable the table lacks";
    ExtItemQueue queue;
    made->SubmitToQueue(queue);
    made->DrawExtraPasses(queue);
    ASSERT_FALSE(queue.items.empty());
    // Items of both kinds go through the same queue, so the table has to be set and cleared pass
    // by pass. An item of kind 5 that still carried the outline's table would fail here.
    for (const ExtItemQueue::Item& item : queue.items)
        EXPECT_EQ(item.table, item.owner == &outline ? &variables->GetTable() : nullptr);
    EXPECT_EQ(queue.table, nullptr) << "the queue's table is cleared after the passes";
    float got[4] = {};
    // The same variable is read from both tables: the model's copy holds the red just written,
    // while the kind's own table still gives 0. Another model using this kind would therefore not
    // turn red.
    ASSERT_TRUE(variables->GetTable().GetVector4(color, got));
    EXPECT_EQ(got[0], 1.0f);
    ASSERT_TRUE(base->GetVector4(color, got));
    EXPECT_EQ(got[0], 0.0f);
    published.renderer.extTechniques.clear();
    parent->Release();
    parent = nullptr;
    // This is the reference taken by Create at the top, given back once the effect and its model
    // are gone.
    base->Release();
}

// The description's shader component runs on the model's controller 2 over the effect's life: its
// "AlphaMtl" curve is the controller's alpha, another float curve a parameter.
TEST_F(SceneSfxModelsTest, AModelEffectsShaderComponentDrivesItsMaterialController) {
    constexpr const char* kComponent = R"(<Model><ShaderComponent><Uniforms>
  <Variables><Var Type="FloatKeyFrame" Name="AlphaMtl" Value="Fade"/><Var Type="FloatKeyFrame" Name="Glow" Value="Ramp"/>
  </Variables>
  <Fade><Key Time="0" Value="1"/><Key Time="1" Value="0"/></Fade>
  <Ramp><Key Time="0" Value="0"/><Key Time="1" Value="10"/></Ramp>
</Uniforms></ShaderComponent></Model>)";
    utils::XmlDocHandle document;
    ASSERT_TRUE(document.LoadBuffer(kComponent, std::strlen(kComponent)));
    // The component is read into the description before the effect is initialised, because
    // InitFromData is where the effect gets its description.
    ASSERT_TRUE(ReadEffectComponent(*document.Get(), "ShaderComponent", data.shader));
    ModelFx* effect = NewEffect();
    data.fxLifeSpan = 2.0f;
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    Model* made = ChildModel();
    ASSERT_NE(made, nullptr);
    render::IMaterialController* controller = made->GetMeshRenderer().GetMaterialGroup()->GetController(2);
    ASSERT_NE(controller, nullptr);
    effect->SetActive(true);
    // The curves are read at the time divided by the life span of 2. At 0.5 that is 0.25, giving
    // an alpha of 0.75 and a glow of 2.5; at 1.5 it is 0.75, giving 0.25 and 7.5.
    for (const float time : {0.5f, 1.5f}) {
        SCOPED_TRACE(time);
        group->SetCurTimeDirectly(time);
        effect->UpdateFrame();
        const float u = time / 2.0f;
        EXPECT_NEAR(controller->GetAlpha(), 1.0f - u, 1e-5f);
        render::IShaderParam* glow = controller->GetParam(common::HashString("Glow"));
        ASSERT_NE(glow, nullptr);
        EXPECT_NEAR(glow->GetFloat(), 10.0f * u, 1e-4f);
    }
    parent->Release();
    parent = nullptr;
}

// The animated texture comes from the effect's running variables before the model's own "Tex0": a
// description that names another sheet is the one stepped; without one, or without a technique bound,
// the model's answer.
TEST_F(SceneSfxModelsTest, TheAnimatedTextureIsTheRunningVariablesSheetFirst) {
    constexpr const char* kComponent = R"(<Model><ShaderComponent><Uniforms><Variables>
  <Var Type="String" Name="Tex0" Value="fx/tex/switched.dds"/></Variables></Uniforms></ShaderComponent></Model>)";
    utils::XmlDocHandle document;
    ASSERT_TRUE(document.LoadBuffer(kComponent, std::strlen(kComponent)));
    EffectComponent switched;
    ASSERT_TRUE(ReadEffectComponent(*document.Get(), "ShaderComponent", switched));
    ISfxModel* model = models.CreateModel(data);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->AttachTo(*parent));
    Model* made = ChildModel();
    ASSERT_NE(made, nullptr);
    // The cast holds because the fixture's renderer fills the model's material group with
    // recording materials.
    auto* first = static_cast<render::material_test::RecordingMaterial*>(made->GetFirstMaterial());
    first->SetTextureFile(common::HashString("Tex0"), "fx/tex/own.dds", "Tex0");
    // Two sets of variables are put to the same model: one names a sheet of its own for "Tex0",
    // the other comes from an empty component and names none.
    SfxMtlVariables running;
    running.Assign(switched);
    SfxMtlVariables plain;
    plain.Assign(EffectComponent{});

    // Both the variables and the material name a sheet by now, yet without a technique on the
    // first material the answer is still null.
    EXPECT_EQ(model->GetAnimatedTexture(running), nullptr) << "no technique bound";
    render::material_test::RecordingTechnique technique("fx");
    first->SetTechnique(&technique, 0);
    render::ITexture* texture = model->GetAnimatedTexture(running);
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture->GetName(), "fx/tex/switched.dds");
    // With nothing in the variables to prefer, the lookup falls back to the sheet set on the
    // model's first material.
    texture = model->GetAnimatedTexture(plain);
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture->GetName(), "fx/tex/own.dds");
    // The technique is a local, so it is unbound before it goes out of scope.
    first->SetTechnique(nullptr, 0);
    model->Release();
}

// One description over the three targets of the uniform rules, read back from what each target holds:
// the model's material set (controller 2 of its group, material rules: no vectors), a post-process
// stage's material (every uniform) and a model's pass variables (by id, only what its table has).
TEST_F(SceneSfxModelsTest, OneDescriptionOverEveryTargetOfTheUniformRules) {
    // Colour keys are written alpha first, so "255,255,0,0" is opaque red and "255,0,0,255" opaque
    // blue. The blink curve is a step that turns true at 0.5 and is therefore on at the time
    // sampled below.
    constexpr const char* kComponent = R"(<Model><ShaderComponent><Uniforms><Variables>
  <Var Type="ColorKeyFrame" Name="Tint" Value="RedToBlue"/><Var Type="FloatKeyFrame" Name="Glow" Value="Ramp"/>
  <Var Type="BoolKeyFrame" Name="Blink" Value="Blink"/><Var Type="Vector" Name="Offset" Value="1,2,3"/>
  <Var Type="String" Name="Tex0" Value="fx/tex/sheet.dds"/></Variables>
  <RedToBlue><Key Time="0" Value="255,255,0,0"/><Key Time="1" Value="255,0,0,255"/></RedToBlue>
  <Ramp><Key Time="0" Value="0"/><Key Time="1" Value="10"/></Ramp>
  <Blink><Key Time="0" Value="false"/><Key Time="0.5" Value="true"/></Blink>
</Uniforms></ShaderComponent></Model>)";
    utils::XmlDocHandle document;
    ASSERT_TRUE(document.LoadBuffer(kComponent, std::strlen(kComponent)));
    EffectComponent component;
    ASSERT_TRUE(ReadEffectComponent(*document.Get(), "ShaderComponent", component));
    SfxMtlVariables variables;
    variables.Assign(component);
    // A fraction of the life, like the key times, and not seconds: the ramp from 0 to 10 gives 7.5
    // here.
    constexpr float kTime = 0.75f;
    // Puts a space before every value, so callers pass an empty tag and drop the first character.
    // That needs at least one value: with none the text is empty and substr(1) throws. Three
    // decimals make the results of all targets comparable as text.
    const auto floats = [](const char* tag, const float* values, size_t count) {
        std::string text = tag;
        for (size_t i = 0; i < count; ++i) {
            char value[16];
            std::snprintf(value, sizeof value, " %.3f", values[i]);
            text += value;
        }
        return text;
    };

    // The model's material set.
    ISfxModel* model = models.CreateModel(data);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->AttachTo(*parent));
    Model* made = ChildModel();
    ASSERT_NE(made, nullptr);
    render::IMaterialGroup* materials = made->GetMeshRenderer().GetMaterialGroup();
    ASSERT_NE(materials, nullptr);
    // "Tint" is declared as a four-float variable on every material of the group before the
    // description is bound to it; the stage's material below is prepared in the same way.
    for (uint32_t i = 0; i < materials->GetMaterialCount(); ++i)
        static_cast<render::material_test::RecordingMaterial*>(materials->GetMaterial(i))
            ->vars[common::HashString("Tint")]
            .type = render::IMaterial::kVarVector4;
    // Binding comes before applying, and the release at the end of the test, made while the handle
    // is still held, closes the pair.
    model->BindShaderComponent(variables);
    model->ApplyShaderComponent(variables, kTime, 1.0f);
    render::IMaterialController* controller = materials->GetController(2);
    ASSERT_NE(controller, nullptr);
    // A dash stands for a parameter the controller does not have. The texture is looked at before
    // the values, and "t" before its name keeps it apart from numbers.
    const auto readSet = [&](const char* name) -> std::string {
        auto* param =
            static_cast<render::material_test::RecordingShaderParam*>(controller->GetParam(common::HashString(name)));
        if (param == nullptr)
            return "-";
        if (param->texture != nullptr)
            return std::string("t ") + param->texture->GetName();
        return floats("", param->values.data(), param->values.size()).substr(1);
    };

    // A post-process stage's material.
    render::material_test::RecordingMaterial& stageMaterial = published.renderer.NewMaterial("stage");
    stageMaterial.vars[common::HashString("Tint")].type = render::IMaterial::kVarVector4;
    SfxMaterialParams stage(stageMaterial);
    variables.BindTextures(stage);
    variables.ApplyTo(kTime, stage);
    // Works on the recorded calls, which end in the variable's name. For a call such as
    // "SetVarFloat 12 7.5 Glow" the name is cut off, the first word is the verb, the second the
    // id, and the rest the value.
    const auto readStage = [&](const char* name) -> std::string {
        std::string last = "-";
        // The leading space makes the whole last word match, so "Tint" is not found at the end of
        // a longer name.
        const std::string suffix = std::string(" ") + name;
        // There is no early exit: a later call overwrites an earlier one, so the value read is the
        // last one the stage was given.
        for (const std::string& call : published.CallsOf("stage")) {
            if (call.size() > suffix.size() && call.compare(call.size() - suffix.size(), suffix.size(), suffix) == 0)
                last = call.substr(0, call.size() - suffix.size());
        }
        const size_t space = last.find(' ');
        if (space == std::string::npos)
            return last;
        const std::string verb = last.substr(0, space);
        std::string rest = last.substr(last.find(' ', space + 1) + 1);  // past the id
        if (verb == "SetTexture")
            return "t " + rest;
        if (verb == "SetVarBool" || verb == "SetVarFloat")
            return floats("", std::vector<float>{std::stof(rest)}.data(), 1).substr(1);
        std::vector<float> values;
        // Only numbers followed by a comma are collected, so the recorded list has to end in one:
        // "1,2,3," gives three values, while "1,2,3" would lose the last.
        for (size_t at = 0, comma; (comma = rest.find(',', at)) != std::string::npos; at = comma + 1)
            values.push_back(std::stof(rest.substr(at, comma - at)));
        return floats("", values.data(), values.size()).substr(1);
    };

    // A model's pass variables, whose table lacks the bool.
    render::ParamTable* table = render::ParamTable::Create();
    table->AddParam("Tint", 0, render::kParamFloat4, 1);
    table->AddParam("Glow", 0, render::kParamFloat, 1);
    table->AddParam("Offset", 0, render::kParamFloat3, 1);
    // The variables write straight into the table given here, which is why the reader below asks
    // that table and not the pass.
    ModelExtTechnique pass(*table);
    variables.BindTextures(pass);
    variables.ApplyTo(kTime, pass);
    // The getters are tried from the widest type down, and each is expected to fail for an id that
    // is missing or of another type. A name unknown to the table falls through them all to the
    // dash.
    const auto readPass = [&](const char* name) -> std::string {
        const uint32_t id = common::HashString(name);
        float values[4] = {};
        bool on = false;
        if (table->GetVector4(id, values))
            return floats("", values, 4).substr(1);
        if (table->GetVector3(id, values))
            return floats("", values, 3).substr(1);
        if (table->GetFloat(id, values[0]))
            return floats("", values, 1).substr(1);
        if (table->GetBool(id, on))
            return on ? "1.000" : "0.000";
        return "-";
    };

    // The colour at 0.75 is 0.25 red, 0.75 blue on the 0..255 scale of its keys, each channel cut to a byte.
    const std::string tint = floats("", std::vector<float>{63.0f / 255.0f, 0.0f, 191.0f / 255.0f, 1.0f}.data(), 4);
    struct Row {
        const char* name;
        std::string set, stage, pass;
    };
    // The dashes mark where the targets differ: the material set takes no plain vector, and the
    // pass's table was given neither "Blink" nor "Tex0".
    const Row rows[] = {
        {"Tint", tint.substr(1), tint.substr(1), tint.substr(1)},
        {"Glow", "7.500", "7.500", "7.500"},
        {"Blink", "1.000", "1.000", "-"},
        {"Offset", "-", "1.000 2.000 3.000", "1.000 2.000 3.000"},
        {"Tex0", "t fx/tex/sheet.dds", "t fx/tex/sheet.dds", "-"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(readSet(row.name), row.set) << "the model's material set";
        EXPECT_EQ(readStage(row.name), row.stage) << "the post-process stage";
        EXPECT_EQ(readPass(row.name), row.pass) << "the model's pass variables";
    }
    model->ReleaseShaderComponent(variables);
    model->Release();
}

// The effect's audio tag, its description's transparent mode on channel 2, and its restarts and loops
// starting the first material's texture transforms again.
TEST_F(SceneSfxModelsTest, TheEffectTagsItsModelAndRestartsItsTextureTransforms) {
    ModelFx* effect = NewEffect();
    // The tag is set on the group before the effect is initialised, but the model still reads 0
    // after that; activating the effect is what passes the 41 on.
    group->SetDiffAudioTag(41);
    data.fxLifeSpan = 2.0f;
    data.transparentMode = 2;
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    Model* made = ChildModel();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetDiffAudioTag(), 0);
    effect->SetActive(true);
    EXPECT_EQ(made->GetDiffAudioTag(), 41);
    EXPECT_EQ(made->GetMeshRenderer().GetSubMeshMaterial(0)->GetTransparentMode(), 2);

    render::MaterialTexTransController owned;
    // The material is pointed at a controller owned by this test, so the test can move its clock
    // directly and see what the effect does to it.
    static_cast<render::material_test::RecordingMaterial*>(made->GetFirstMaterial())->texTrans = &owned;
    render::IMaterialTexTransController* transforms = made->GetFirstMaterial()->FindTexTransController();
    ASSERT_EQ(transforms, &owned);
    transforms->SetEnabled(true);
    ASSERT_TRUE(transforms->SetUSpeed(0, 1.0f));
    transforms->Update();
    render::IMaterialTexTrans* stage = transforms->GetStage(0);
    ASSERT_NE(stage, nullptr);
    // With looping off, the clock stays where it is sought to, which the check for 60 below relies
    // on.
    stage->SetULoop(false);
    // Both ways of starting again are tried, and each round first moves the clock off zero, so the
    // second cannot pass on what the first left behind.
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop restart" : "restart");
        ASSERT_TRUE(stage->SeekU(60.0f));
        EXPECT_DOUBLE_EQ(stage->GetUClock(), 60.0);
        if (loop)
            effect->OnLoopRestart();
        else
            effect->Restart();
        EXPECT_DOUBLE_EQ(stage->GetUClock(), 0.0);
    }
}

// A skinned model's effect plays the described animation and seeks it with the effect's clock: the
// time in milliseconds modulo the clip's 600 ms (skin_one.gis, tests/fixtures/meshes).
TEST_F(SceneSfxModelsTest, SettingTheEffectsTimeSeeksTheSkinnedModelsAnimation) {
    // Both registrations come before the skinned mesh is loaded, since loading depends on them;
    // TearDown takes the skeletal factory out again.
    RegisterSkelAnimsData();
    RegisterSkeletalMeshData();
    // Gives back the plain mesh that SetUp loaded before its pointer is overwritten; the skinned
    // one is then released by TearDown.
    data.mesh->Release();
    data.mesh = Load("skin_one.gim");
    ASSERT_NE(data.mesh, nullptr);
    ModelFx* effect = NewEffect();
    data.fxLifeSpan = 5.0f;
    // The name has to be in the description before InitFromData, and the copy is bounded by the
    // size of the array.
    std::snprintf(data.animName, sizeof data.animName, "%s", "Walk");
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    auto* skinned = dynamic_cast<ModelSkeletal*>(ChildModel());
    ASSERT_NE(skinned, nullptr);
    EXPECT_EQ(effect->GetChannelFlags(), 1u) << "only the skeletal channel animates";
    effect->SetActive(true);
    Animator& animator = skinned->GetAnimation()->GetAnimator();
    // Channel 1 carries the clip, so its length is known; channel 2 has no animation and answers
    // 0.
    EXPECT_FLOAT_EQ(effect->GetModelHandle()->GetAnimationLength(1), 600.0f);
    EXPECT_FLOAT_EQ(effect->GetModelHandle()->GetAnimationLength(2), 0.0f);
    // 0.25 s lies within the clip and stays 250 ms. 0.75 s is 750 - 600 = 150 ms, and 1.9 s is
    // 1900 - 3 * 600 = 100 ms, so the last case wraps more than once.
    for (const auto& [seconds, expected] :
         {std::pair{0.25f, 250.0f}, std::pair{0.75f, 150.0f}, std::pair{1.9f, 100.0f}}) {
        SCOPED_TRACE(seconds);
        // The time is set on the effect itself, and the animator must follow within this call,
        // with no frame update in between.
        effect->SetCurTime(seconds);
        EXPECT_NEAR(animator.GetAnimTime(AnimationComponent::kNone), expected, 0.01f);
    }
}

}  // namespace
}  // namespace zubo::world::testing
