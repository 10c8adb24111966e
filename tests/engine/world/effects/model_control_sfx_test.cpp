// The material and shader control effects on fixture models: a model whose material group's controllers,
// extra techniques and own post-process switch record what the effects set, attached models below it,
// and the effects' groups on or off the model's node.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/i_material_group.h"
#include "engine/utils/hashing.h"
#include "engine/world/effects/mtl_ctrl_sfx.h"
#include "engine/world/effects/shader_ctrl_sfx.h"
#include "engine/world/sfx/sfx_control_data.h"
#include "tests/engine/world/sfx_test_support.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

using testing::SfxStage;

// One controller's values: what the effects set last, and how often it was reset.
class RecordingController final : public render::IMaterialController {
public:
    bool SetTechniqueByName(int32_t, const char*) override { return false; }
    // Returns whether the technique differs from the one held, but counts the call either way, so
    // techniqueSets also shows repeated sets of the same technique.
    bool SetTechnique(render::ITechnique* next) override {
        const bool changed = next != technique;
        technique = next;
        ++techniqueSets;
        return changed;
    }
    bool HasMacro(const char* name) override { return macros.count(name) != 0; }
    // Looks the name up with count first, because macros[name] alone would insert an empty entry
    // and make HasMacro true from then on. The pointer returned belongs to the stored string, so
    // it is good until that macro is set again or Reset clears the map.
    const char* GetMacro(const char* name) override { return macros.count(name) != 0 ? macros[name].c_str() : nullptr; }
    void SetMacro(const char* name, const char* value) override { macros[name] = value; }
    void SetTransparentMode(uint8_t mode) override { transparentMode = mode; }
    uint8_t GetTransparentMode() override { return transparentMode; }
    void SetAlpha(float value) override { alpha = value; }
    float GetAlpha() override { return alpha; }
    // Textures, matrices and arrays are dropped without a record, so a test on this controller can
    // see scalars, four-component vectors and macros but not these.
    void SetTextureById(uint32_t, render::ITexture*) override {}
    void SetTextureFile(uint32_t, const char*, const char*) override {}
    void SetTexture(uint32_t, render::ITexture*, const char*) override {}
    void SetRenderTargetTexture(uint32_t, const char*, const char*, bool) override {}
    // Values are filed under the name and the id is ignored. The setters for bool, int and float
    // report success for whatever name they get, so the caller sees every parameter as present.
    bool SetBool(uint32_t, bool value, const char* name) override {
        bools[name] = value;
        return true;
    }
    bool SetInt(uint32_t, int32_t value, const char* name) override {
        ints[name] = value;
        return true;
    }
    bool SetFloat(uint32_t, float value, const char* name) override {
        floats[name] = value;
        return true;
    }
    void SetVector3(uint32_t, const float*, const char*) override {}
    void SetVector4ById(uint32_t, const float*) override {}
    void SetVector4(uint32_t, const float* value, const char* name) override {
        // Copies the four floats, so the caller's array may go out of scope before the test looks
        // at the record.
        vectors[name] = {value[0], value[1], value[2], value[3]};
    }
    void SetFloatArray(uint32_t, const float*, uint32_t, const char*) override {}
    void SetMatrixById(uint32_t, const float*) override {}
    void SetMatrix(uint32_t, const float*, const char*) override {}
    void SetVectorArray(uint32_t, const float*, uint32_t, const char*) override {}
    render::IShaderParam* GetParam(uint32_t) override { return nullptr; }
    render::IShaderParam* GetParamById(uint32_t) override { return nullptr; }
    void CopyTo(render::IMaterialController*) override {}
    // Puts the values back to the same defaults as the member initialisers, which is what makes
    // Touched() false again. The two counters, resets and techniqueSets, survive, so a test can
    // tell one reset from several. The flag passed in is ignored.
    void Reset(bool) override {
        ++resets;
        technique = nullptr;
        transparentMode = 0;
        alpha = 1.0f;
        floats.clear();
        ints.clear();
        bools.clear();
        vectors.clear();
        macros.clear();
    }

    // Looks at floats, vectors, alpha and transparent mode only. A controller that took nothing
    // but ints, bools, macros or a technique still counts as untouched. Reading an absent name
    // with floats[...] or vectors[...] inserts an entry and makes this true, so check with count()
    // where the name may be missing.
    bool Touched() const { return !floats.empty() || !vectors.empty() || alpha != 1.0f || transparentMode != 0; }

    render::ITechnique* technique = nullptr;
    int techniqueSets = 0;
    uint8_t transparentMode = 0;
    float alpha = 1.0f;
    int resets = 0;
    std::map<std::string, float> floats;
    std::map<std::string, int32_t> ints;
    std::map<std::string, bool> bools;
    std::map<std::string, std::vector<float>> vectors;
    std::map<std::string, std::string> macros;
};

// A group without materials of its own (colours then go as packed integers) whose controllers record.
class RecordingMaterialGroup final : public render::IMaterialGroup {
public:
    // Reference counting does nothing because the group is a plain member of ControlledModel and
    // lives exactly as long as the model does.
    void AddRef() override {}
    void Release() override {}
    void Clear() override {}
    void AddData(render::IMaterialGroupData*) override {}
    uint32_t GetDataCount() override { return 0; }
    render::IMaterialGroupData* GetData(uint32_t) override { return nullptr; }
    void Reset() override {}
    void ResetToData() override {}
    uint32_t GetMaterialCount() override { return 0; }
    render::IMaterial* GetMaterial(uint32_t) override { return nullptr; }
    void AddCallback(render::IMaterialGroupCallback*) override {}
    void RemoveCallback(render::IMaterialGroupCallback*) override {}
    void RebuildTechniques() override { ++rebuilds; }
    void RebuildTechniquesAsync() override {}
    void ForceRebuildTechniques() override {}
    render::IMaterialController* GetController(uint32_t index) override {
        // Gives null past the last controller. The pointers lead into the array below, so they are
        // good only while the group exists.
        return index < kControllerCount ? &controllers[index] : nullptr;
    }
    void SetAlphaRef(uint8_t) override {}
    void SetFlagBit2(bool) override {}
    void PushTransparentMode() override {}
    void PopTransparentMode() override {}
    bool OverrideTransparentMode(uint8_t, bool) override { return false; }
    void RestoreTransparentMode() override {}
    bool IsAllOpaque() override { return true; }
    void SetInstanceSetting(uint32_t) override {}
    void CheckReload() override {}

    RecordingController controllers[kControllerCount];
    int rebuilds = 0;
};

// An extra technique's variables by name.
class RecordingPass final : public ISfxPassTarget {
public:
    // Stores four values, while SetVector below stores three in the same map, so the length of an
    // entry tells which of the two wrote it.
    bool SetColor(uint32_t, const float* rgba, const char* name) override {
        vectors[name] = {rgba[0], rgba[1], rgba[2], rgba[3]};
        return true;
    }
    // Shares the ints map with SetInt. A packed colour with its top bit set reads back negative:
    // 0xFFFF0000 is stored as -65536.
    void SetPackedColor(uint32_t, uint32_t argb, const char* name) override { ints[name] = static_cast<int32_t>(argb); }
    void SetFloat(uint32_t, float value, const char* name) override { floats[name] = value; }
    void SetBool(uint32_t, bool value, const char* name) override { bools[name] = value; }
    void SetVector(uint32_t, const Vector3& value, const char* name) override {
        vectors[name] = {value.x, value.y, value.z};
    }
    void SetTexture(uint32_t, render::ITexture*, const char*) override {}
    void SetInt(uint32_t, int32_t value, const char* name) override { ints[name] = value; }

    std::map<std::string, float> floats;
    std::map<std::string, int32_t> ints;
    std::map<std::string, bool> bools;
    std::map<std::string, std::vector<float>> vectors;
};

// A model with a material group, extra techniques of every kind and its own post-process switch.
class ControlledModel final : public VisibleObject<IVisibleObject>, public ISfxHostModel {
public:
    int32_t GetType() const override { return kModelObject; }
    int32_t FindSocket(const char*) override { return -1; }
    int32_t FindBone(const char*) override { return -1; }
    bool GetSocketWorldMatrix(int32_t, Matrix&) override { return false; }
    bool GetBoneWorldMatrix(int32_t, Matrix&) override { return false; }
    bool IsHidden() override { return hidden; }
    bool IsScriptFlagged() override { return false; }
    bool IsFirstPerson() const override { return false; }
    int32_t GetSceneFlag() override { return 0; }
    void SetAnimRate(float, uint16_t, int32_t) override {}
    render::IMaterialGroup* GetMaterialGroup() const override { return &group; }
    // Hiding a kind is recorded as false rather than erased, so the map remembers every kind that
    // was ever switched, on or off.
    void ShowExtTechnique(uint32_t kind, bool show) override { shown[kind] = show; }
    // A kind has a target once ShowExtTechnique has named it, even if it is hidden by now; before
    // that the answer is null. The entry in passes is created the first time the target is
    // fetched, so passes.count(kind) of 0 means no target of that kind was handed out. Map entries
    // do not move, so a target already given out stays valid when other kinds are added.
    ISfxPassTarget* GetExtTechniqueTarget(uint32_t kind) override {
        return shown.count(kind) != 0 ? &passes[kind] : nullptr;
    }
    // Keeps each call in order instead of the last value, so a test can check both the sequence
    // and the number of switches.
    void EnableSelfPostProcess(bool on) override { selfPostProcess.push_back(on); }
    void RefreshMaterials() override { ++refreshes; }
    void SetDrawnAlone(bool on) override { drawnAlone = on; }

    RecordingController& Effects() { return group.controllers[ModelControlSfx::kEffectController]; }
    // Uses at() since operator[] cannot be called on a const map; a kind that was never switched
    // counts as hidden.
    bool IsShown(uint32_t kind) const { return shown.count(kind) != 0 && shown.at(kind); }

    // Mutable because GetMaterialGroup is const but has to hand out a pointer through which the
    // effects write.
    mutable RecordingMaterialGroup group;
    std::map<uint32_t, bool> shown;
    std::map<uint32_t, RecordingPass> passes;
    std::vector<bool> selfPostProcess;
    int refreshes = 0;
    bool hidden = false;
    bool drawnAlone = false;
};

// A model on its node under the stage's root with a weapon model attached below it; the effect's group
// hangs on the model's node when asked.
class ModelControlTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterSfxCreators(); }
    // Takes the group's node off its parent before the model's node is released, so the stage
    // still holds a detached node to release itself. The null checks let this run when nothing was
    // built.
    void TearDown() override {
        // The group's node is the stage's to release; the model's nodes go here.
        if (stage->groupNode != nullptr && stage->groupNode->GetParent() != nullptr)
            stage->groupNode->RemoveFromParent();
        if (modelNode != nullptr)
            modelNode->Release();
        // Rebuild calls TearDown by hand and the test framework calls it once more after the body,
        // so the pointer is cleared to keep the second pass from releasing the node again.
        modelNode = nullptr;
    }
    // A new stage and model for the next case of a table.
    void Rebuild() {
        TearDown();
        stage = std::make_unique<SfxStage>();
    }

    // A group of 4 s with the members, on the model's node when asked.
    void Build(const std::string& members, bool onModel = true) {
        // Callers pass only the XML of the members. The first one becomes member 0, which is the
        // default index of Member and StepAt.
        ASSERT_TRUE(stage->Build(("<Effect FxLifeSpan=\"4\">" + members + "</Effect>").c_str(), 0, false));
        model = new ControlledModel;
        modelNode = SpaceNode::Create("model");
        modelNode->AttachObject(model);
        weapon = new ControlledModel;
        SpaceNode* weaponNode = SpaceNode::Create("weapon");
        weaponNode->AttachObject(weapon);
        modelNode->AddChild(weaponNode, false);
        stage->root->AddChild(modelNode, false);
        // Under the model's node the effects have a model above them to find. Otherwise the group
        // enters the stage while the model stays beside it in the scene, which is the case without
        // an owner.
        if (onModel)
            modelNode->AddChild(stage->groupNode, false);
        else
            stage->Enter();
    }
    template <typename Kind>
    Kind& Member(uint32_t index = 0) {
        // Casting to a reference throws std::bad_cast if the member is of another kind, so a wrong
        // index or element ends the test instead of giving a null to follow.
        return dynamic_cast<Kind&>(stage->Member(index));
    }
    // The time is absolute, in seconds, not a step to add. Only the one member is updated, and no
    // frames are run in between: going from 1 to 3 is a single update at 3.
    void StepAt(float time, uint32_t index = 0) {
        stage->group->SetCurTimeDirectly(time);
        stage->Member(index).Update();
    }

    std::unique_ptr<SfxStage> stage = std::make_unique<SfxStage>();
    ControlledModel* model = nullptr;
    ControlledModel* weapon = nullptr;
    SpaceNode* modelNode = nullptr;
};

// Red at the start, transparent blue at the end, over the member's life; a glow of strength 0 to 2.
std::string MtlCtrl(const std::string& attributes) {
    // Colours are written alpha first, so "255,255,0,0" is opaque red and "0,0,0,255" is blue with
    // alpha 0. Key times are fractions of the 4 s life: at 1 s the ramp is a quarter through,
    // giving red 0.75, blue 0.25, alpha 0.75 and a glow strength of 0.5.
    return "<MtlCtrl Name=\"tint\" FxLifeSpan=\"4\" " + attributes +
           "><ColorFrame><Key Time=\"0\" Value=\"255,255,0,0\"/><Key Time=\"1\" Value=\"0,0,0,255\"/></ColorFrame>"
           "<GlowColorFrame><Key Time=\"0\" Value=\"255,0,255,0\"/></GlowColorFrame>"
           "<GlownessFrame><Key Time=\"0\" Value=\"0\"/><Key Time=\"1\" Value=\"2\"/></GlownessFrame>"
           "<HaloColorFrame><Key Time=\"0\" Value=\"255,0,0,255\"/></HaloColorFrame></MtlCtrl>";
}

TEST_F(ModelControlTest, AMaterialControlColoursTheModelOverItsLifeAndRestoresItAfter) {
    Build(MtlCtrl("TransparentMode=\"3\" EnableGlowCtrl=\"true\" EnableHaloCtrl=\"true\""));
    auto& effect = Member<MtlCtrlSfx>();
    EXPECT_EQ(effect.GetSfxType(), 17);
    RecordingController& controller = model->Effects();
    struct Case {
        float time;
        float red, blue, alpha, glowness;
    };
    for (const Case& c : {Case{1.0f, 0.75f, 0.25f, 0.75f, 0.5f}, Case{2.0f, 0.5f, 0.5f, 0.5f, 1.0f},
                          Case{3.0f, 0.25f, 0.75f, 0.25f, 1.5f}}) {
        SCOPED_TRACE(c.time);
        StepAt(c.time);
        // Reading a missing name inserts an empty vector, so the size has to be asserted before
        // the elements are indexed.
        ASSERT_EQ(controller.vectors["Alpha"].size(), 4u);
        // The tolerance of 0.01 is wider than one step of an 8-bit channel, 1/255 or about 0.004.
        // The glow strength below is a plain float and is held to 1e-4.
        EXPECT_NEAR(controller.vectors["Alpha"][0], c.red, 0.01f);
        EXPECT_NEAR(controller.vectors["Alpha"][2], c.blue, 0.01f);
        EXPECT_NEAR(controller.vectors["Alpha"][3], c.alpha, 0.01f);
        // The alpha of the colour ramp arrives twice, as the fourth component of the vector and
        // through SetAlpha.
        EXPECT_NEAR(controller.alpha, c.alpha, 0.01f);
        EXPECT_EQ(controller.transparentMode, 3);
        EXPECT_TRUE(model->IsShown(MtlCtrlSfx::kGlowPass));
        EXPECT_NEAR(model->passes[MtlCtrlSfx::kGlowPass].floats["Glowness"], c.glowness, 1e-4f);
        // The single key "255,0,255,0" holds for the whole life: opaque green, here in red, green,
        // blue, alpha order.
        EXPECT_EQ(model->passes[MtlCtrlSfx::kGlowPass].vectors["GlowCol"], (std::vector<float>{0, 1, 0, 1}));
        EXPECT_EQ(model->passes[MtlCtrlSfx::kGlowPass].ints["UseSrcColorI"], 0);
        EXPECT_TRUE(model->IsShown(MtlCtrlSfx::kHaloPass));
        EXPECT_EQ(model->passes[MtlCtrlSfx::kHaloPass].vectors["HaloCol"], (std::vector<float>{0, 0, 1, 1}));
        // A shared instanced draw would take another copy's values.
        EXPECT_TRUE(model->drawnAlone && weapon->drawnAlone);
    }
    EXPECT_EQ(model->group.controllers[0].resets + model->group.controllers[1].resets, 0) << "only controller 2";
    EXPECT_EQ(weapon->Effects().vectors["Alpha"], controller.vectors["Alpha"]) << "AffectChildSfx by default";

    // Past its life the effect leaves the model as it was, once.
    StepAt(4.5f);
    EXPECT_EQ(controller.resets, 1);
    EXPECT_FALSE(controller.Touched());
    EXPECT_EQ(weapon->Effects().resets, 1);
    EXPECT_FALSE(model->drawnAlone || weapon->drawnAlone) << "back in shared draws";
    EXPECT_FALSE(model->IsShown(MtlCtrlSfx::kGlowPass));
    EXPECT_FALSE(model->IsShown(MtlCtrlSfx::kHaloPass));
    StepAt(4.6f);
    EXPECT_EQ(controller.resets, 1) << "not reset again every frame";
}

TEST_F(ModelControlTest, WithoutAnOwnerModelNothingChangesAndTheEffectKeepsLooking) {
    Build(MtlCtrl(""), false);
    auto& effect = Member<MtlCtrlSfx>();
    for (float time : {0.5f, 1.0f}) {
        StepAt(time);
        EXPECT_EQ(effect.GetTarget(), nullptr);
    }
    EXPECT_FALSE(model->Effects().Touched());
    // Put on the model, it finds it at its next active frame.
    stage->groupNode->RemoveFromParent();
    modelNode->AddChild(stage->groupNode, false);
    StepAt(1.5f);
    EXPECT_EQ(effect.GetTarget(), model);
    EXPECT_TRUE(model->Effects().Touched());
}

TEST_F(ModelControlTest, GlowSwitchedOffDuringPlayGoesOffAtTheNextFrame) {
    Build(MtlCtrl("EnableGlowCtrl=\"true\""));
    auto& effect = Member<MtlCtrlSfx>();
    StepAt(1.0f);
    ASSERT_TRUE(model->IsShown(MtlCtrlSfx::kGlowPass));
    effect.EnableGlow(false);
    EXPECT_TRUE(model->IsShown(MtlCtrlSfx::kGlowPass)) << "read by the frame, not at the call";
    // The switch is read afresh by each update, so it works in both directions: the pass is hidden
    // at 1.1 and shown again at 1.2.
    StepAt(1.1f);
    EXPECT_FALSE(model->IsShown(MtlCtrlSfx::kGlowPass));
    effect.EnableGlow(true);
    StepAt(1.2f);
    EXPECT_TRUE(model->IsShown(MtlCtrlSfx::kGlowPass));
}

TEST_F(ModelControlTest, AttachedModelsFollowTheColourOnlyWhenAsked) {
    for (bool affect : {true, false}) {
        SCOPED_TRACE(affect);
        // The empty attribute string covers the default, where attached models follow; the other
        // case names the attribute.
        Build(MtlCtrl(affect ? "" : "AffectChildSfx=\"false\""));
        StepAt(2.0f);
        EXPECT_TRUE(model->Effects().Touched());
        EXPECT_EQ(weapon->Effects().Touched(), affect);
        // Asks with count, because vectors["Alpha"] would add the very entry whose absence is
        // being checked.
        EXPECT_EQ(weapon->Effects().vectors.count("Alpha"), affect ? 1u : 0u);
        Rebuild();
    }
}

TEST_F(ModelControlTest, DetachingTheGroupFromTheModelRestoresItAtOnce) {
    Build(MtlCtrl("EnableGlowCtrl=\"true\""));
    auto& effect = Member<MtlCtrlSfx>();
    StepAt(1.0f);
    ASSERT_TRUE(model->Effects().Touched());
    // No update follows before the checks, so the restoring has to happen inside the removal
    // itself.
    modelNode->RemoveChild(stage->groupNode);
    EXPECT_EQ(model->Effects().resets, 1);
    EXPECT_FALSE(model->Effects().Touched());
    EXPECT_FALSE(model->IsShown(MtlCtrlSfx::kGlowPass));
    EXPECT_EQ(effect.GetTarget(), nullptr);
}

// The model leaves its node (it may be going away) while the effect runs: the effect forgets it and never
// touches it again (the sanitizer sees any touch of the freed model).
TEST_F(ModelControlTest, AModelDestroyedWhileTheEffectRunsIsNotTouchedAgain) {
    Build(MtlCtrl("EnableGlowCtrl=\"true\""));
    auto& effect = Member<MtlCtrlSfx>();
    StepAt(1.0f);
    ASSERT_EQ(effect.GetTarget(), model);
    ISpaceObject* detached = modelNode->DetachObject();
    ASSERT_EQ(detached, model);
    // Detaching hands the object back to the test, and this release destroys it. From here on, a
    // pointer kept by the effect would dangle.
    detached->Release();
    model = nullptr;
    // Checked before the next update: the effect must have let go when the object left the node,
    // not at its following frame.
    EXPECT_EQ(effect.GetTarget(), nullptr);
    StepAt(2.0f);
    EXPECT_EQ(effect.GetTarget(), nullptr) << "no model above any more";
    // Ending the effect is where it would restore its model, so deactivating and shutting down are
    // run too, with no model left to restore.
    effect.SetActive(false);
    effect.Shutdown(true);
}

TEST(MtlCtrlFxDataTest, ATechniqueNameThatDoesNotFitIsRefusedNeverCut) {
    zubo::testing::EngineWideLog log;
    for (size_t length : {255u, 256u, 300u}) {
        SCOPED_TRACE(length);
        const std::string name(length, 't');
        for (const char* element : {"MtlCtrl", "ShaderCtrl"}) {
            const std::string text = std::string("<") + element + " Name=\"glowing\" DecalTech=\"" + name + "\"/>";
            utils::XmlDocHandle doc;
            ASSERT_TRUE(doc.LoadBuffer(text.c_str(), text.size()));
            std::unique_ptr<SfxBaseData> data;
            if (std::string(element) == "MtlCtrl")
                data = std::make_unique<MtlCtrlFxData>();
            else
                data = std::make_unique<ShaderCtrlFxData>();
            data->Read(*doc.Get());
            const char* read = std::string(element) == "MtlCtrl" ? static_cast<MtlCtrlFxData&>(*data).decalTech
                                                                 : static_cast<ShaderCtrlFxData&>(*data).decalTech;
            // A name of 255 characters is kept whole. At 256 and 300 the field stays empty rather
            // than holding the first 255, since a cut name could match another technique.
            EXPECT_EQ(std::string(read), length < 256 ? name : "");
        }
    }
    // Two lengths are too long, 256 and 300, and each is read by both elements, which makes 4
    // messages.
    EXPECT_EQ(log.Count("sfx glowing: the DecalTech name is longer than 255 characters"), 4);
}

// A shader control of 4 s driving "Tint" from 0 to 1 on the materials and "Width" from 0 to 4 on the
// post-process pass of kind 5; the smooth sets run "Tint" from 10 to 20 and "Width" from 40 to 80.
std::string ShaderCtrl(const std::string& attributes) {
    // The Value of the Var names the sibling element that holds its keys, here Ramp, whose times
    // again run from 0 to 1 over the playing time.
    const auto component = [](const char* element, const char* name, int from, int to) {
        return std::string("<") + element + "><Uniforms><Variables><Var Type=\"FloatKeyFrame\" Name=\"" + name +
               "\" Value=\"Ramp\"/></Variables><Ramp><Key Time=\"0\" Value=\"" + std::to_string(from) +
               "\"/><Key Time=\"1\" Value=\"" + std::to_string(to) + "\"/></Ramp></Uniforms></" + element + ">";
    };
    return "<ShaderCtrl Name=\"shade\" FxLifeSpan=\"4\" PostProcessKind=\"5\" " + attributes + ">" +
           component("ShaderComponent", "Tint", 0, 1) + component("ModelPostProcessComponent", "Width", 0, 4) +
           component("ShaderSmoothComponent", "Tint", 10, 20) +
           component("PostProcessSmoothComponent", "Width", 40, 80) + "</ShaderCtrl>";
}

TEST_F(ModelControlTest, AShaderControlDrivesTheMaterialsAndThePassEveryFrame) {
    Build(ShaderCtrl("TransparentMode=\"2\""));
    auto& effect = Member<ShaderCtrlSfx>();
    EXPECT_EQ(effect.GetSfxType(), 18);
    RecordingController& controller = model->Effects();
    for (float time : {1.0f, 3.0f}) {
        StepAt(time);
        // Tint runs from 0 to 1 over 4 s, so it is 0.25 at 1 s and 0.75 at 3 s. Width runs from 0
        // to 4 over the same time and therefore equals the time in seconds.
        EXPECT_FLOAT_EQ(controller.floats["Tint"], time / 4.0f);
        EXPECT_FLOAT_EQ(model->passes[5].floats["Width"], time);
        EXPECT_EQ(controller.transparentMode, 2);
        EXPECT_TRUE(model->drawnAlone);
    }
    EXPECT_TRUE(model->IsShown(5));
    EXPECT_EQ(model->refreshes, 1) << "bound once";
    EXPECT_EQ(weapon->Effects().floats["Tint"], 0.75f) << "attached models take the materials' values";
    // Uses count so that looking does not create the pass.
    EXPECT_EQ(weapon->passes.count(5), 0u) << "but not the pass without PostProcessAffectChild";
    EXPECT_TRUE(model->selfPostProcess.empty()) << "PostProcessEnable 0 leaves it";
    StepAt(4.5f);
    EXPECT_EQ(controller.resets, 1);
    EXPECT_FALSE(model->IsShown(5));
    EXPECT_FALSE(model->drawnAlone);
}

TEST_F(ModelControlTest, ShaderControlEdgeCases) {
    struct Case {
        const char* name;
        std::string attributes;
        bool restored;
        std::vector<bool> selfPostProcess;
    };
    const Case cases[] = {
        {"without a smooth shutdown it ends at its life span", "", true, {}},
        {"IsParamRestore false leaves the last values", "IsParamRestore=\"false\"", false, {}},
        {"PostProcessEnable 2 switches the model's own post-processing off, then on",
         "PostProcessEnable=\"2\"",
         true,
         {false, false, true}},
        {"PostProcessEnable 1 switches it on and leaves it on", "PostProcessEnable=\"1\"", true, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(ShaderCtrl(c.attributes));
        auto& effect = Member<ShaderCtrlSfx>();
        // Without a smooth-shutdown time there is no shutting-down phase, so the step at 4.5 s,
        // past the life of 4 s, has to end in kShutdown directly.
        EXPECT_FALSE(effect.IsGracefulStop());
        StepAt(1.0f);
        StepAt(3.0f);
        StepAt(4.5f);
        EXPECT_EQ(effect.GetState(), ISfxBase::kShutdown);
        EXPECT_EQ(model->Effects().resets, c.restored ? 1 : 0);
        // Reset is what empties the controller's floats, so "Tint" still being there shows that
        // the last values were left in place.
        EXPECT_EQ(model->Effects().floats.count("Tint"), c.restored ? 0u : 1u);
        // Compared as a whole sequence, so one switch too many or in the wrong order fails, not
        // just a wrong final state.
        EXPECT_EQ(model->selfPostProcess, c.selfPostProcess);
        // Each case counts resets and switches from zero, so it needs a fresh model and stage.
        Rebuild();
    }
    // Without a smooth-shutdown time the smooth lists are not even read.
    ShaderCtrlFxData data;
    const std::string text = ShaderCtrl("");
    utils::XmlDocHandle doc;
    ASSERT_TRUE(doc.LoadBuffer(text.c_str(), text.size()));
    data.Read(*doc.Get());
    // The two material sets have the same shape, one variable with two keys, so they would take
    // equal memory if both were read. The smaller smooth set shows that its list was skipped.
    EXPECT_GT(data.shader.GetMemSize(), data.shaderSmooth.GetMemSize());
}

TEST_F(ModelControlTest, AnInvisibleModelKeepsItsBindingButTakesNoUpdates) {
    Build(ShaderCtrl(""));
    // Hidden before the first update, so the binding itself is shown not to depend on visibility.
    model->hidden = true;
    StepAt(1.0f);
    EXPECT_EQ(model->refreshes, 1) << "bound";
    EXPECT_EQ(model->Effects().floats.count("Tint"), 0u);
    model->hidden = false;
    StepAt(2.0f);
    // The value follows the group's time, not the time spent visible: 2 s of 4 gives 0.5. The
    // refresh count staying at 1 shows that the model was not bound a second time.
    EXPECT_FLOAT_EQ(model->Effects().floats["Tint"], 0.5f);
    EXPECT_EQ(model->refreshes, 1);
}

// Shut down with a smooth-shutdown time, the effect plays the smooth sets over that time, ignores its
// group's end meanwhile and then ends, restoring the model.
TEST_F(ModelControlTest, ASmoothShutdownPlaysTheSmoothSetsThenEnds) {
    Build(ShaderCtrl("SmoothShutdownTime=\"2\""));
    auto& effect = Member<ShaderCtrlSfx>();
    EXPECT_TRUE(effect.IsGracefulStop());
    StepAt(1.0f);
    EXPECT_FLOAT_EQ(model->Effects().floats["Tint"], 0.25f);
    // The smooth time of 2 s starts counting here, at group time 1 s.
    effect.Shutdown(false);
    EXPECT_EQ(effect.GetState(), ISfxBase::kShuttingDown);
    EXPECT_EQ(model->Effects().resets, 0) << "the model stays driven";
    StepAt(1.5f);
    EXPECT_FLOAT_EQ(effect.GetWindowTime(), 0.5f);
    // Half a second of the 2 s is a quarter of the ramp: Tint is 10 + 0.25 * 10 = 12.5 and Width
    // is 40 + 0.25 * 40 = 50. At 2.5 s it is three quarters through, which gives 17.5.
    EXPECT_FLOAT_EQ(model->Effects().floats["Tint"], 12.5f);
    EXPECT_FLOAT_EQ(model->passes[5].floats["Width"], 50.0f);
    StepAt(2.5f);
    EXPECT_FLOAT_EQ(model->Effects().floats["Tint"], 17.5f);
    EXPECT_EQ(effect.GetState(), ISfxBase::kShuttingDown);
    // This is 2.5 s after the shutdown, past the smooth time of 2 s but still inside the 4 s life,
    // so it is the smooth time that ends the effect.
    StepAt(3.5f);
    EXPECT_EQ(effect.GetState(), ISfxBase::kShutdown);
    EXPECT_EQ(model->Effects().resets, 1);
}

}  // namespace
}  // namespace zubo::world
