/*
 * Drives a ModelFx through its life and checks what it asks of its model. The fixture registers
 * itself as the source of models and hands out one RecordingSfxModel, so the expectations read
 * either the values the effect wrote there or the effect's own state. A test fills the shared
 * data, calls InitFromData, then SetActive, and moves the clock with At, which sets the group's
 * time before it updates the effect. That order matters, because the life fraction comes from the
 * group's time and the data's life span of 2 s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/math3d/rect.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/space/i_sfx_model.h"
#include "engine/world/effects/model_fx.h"
#include "engine/world/space/space_node.h"
#include "engine/world/sfx/model_fx_data.h"
#include "tests/engine/world/sfx/recording_sfx_settings.h"
#include "tests/support/null_texture.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

// A sprite sheet of 1000 ms whose frame at a time t is the rectangle (t, t/2) .. (t + 0.25, t/2 + 0.5)
// in thousandths, so the position asked for shows in the rectangle.
class SheetTexture final : public zubo::testing::NullTexture {
public:
    uint32_t GetTextureType() override { return render::kTextureTypeSprite; }
    float GetDuration() override { return 1000.0f; }
    // Width and height stay at 0.25 and 0.5 while the corner moves: time 250 gives (0.25, 0.125)
    // .. (0.5, 0.625). The corner alone therefore tells which time was asked for.
    float GetFrameByTime(float time, render::ITexture** texture, math3d::_Rect<float>* rect) override {
        *texture = this;
        *rect = {time / 1000.0f, time / 2000.0f, time / 1000.0f + 0.25f, time / 2000.0f + 0.5f};
        return 0.0f;
    }
};

// A model that notes what the effect does to it.
class RecordingSfxModel final : public ISfxModel {
public:
    // Counts and frees nothing, because the model is a plain member of the fixture and is handed
    // out again by the next InitFromData.
    void Release() override { ++releases; }
    Model* GetModel() override { return nullptr; }
    // The answer is a switch, so that a test can make the attaching fail after the model was
    // created.
    bool AttachTo(ISpaceNode&) override { return attach; }
    void RefreshNode() override {}
    void SetBillboardType(int32_t type) override { billboard = type; }
    void SetYaw(float radians) override { yaws.push_back(radians); }
    void SetScale(const Vector3& value) override { scale = value; }
    void CopyWorldBoundsTo(ISpaceNode&) override {}
    void SetEmptyLocalBounds() override {}
    void SetVisible(bool on) override { visible = on; }
    bool IsVisible() override { return visible; }
    void SetCastShadow(bool on) override { castShadow = on; }
    void EnablePostProcess(bool) override {}
    void SetRenderBias(int8_t) override {}
    void SetObjectFlag(uint8_t) override {}
    void SetMode2D(bool) override {}
    void SetAudioTag(uint16_t) override {}
    void MarkSfxModel(bool) override { marked = true; }
    void SetTechniqueVisible(int32_t, bool) override {}
    // A name that is not in the map gives -1, which the effect has to turn into a usable index by
    // itself.
    int32_t FindAnimation(int32_t, const char* name) override {
        auto found = animations.find(name);
        return found != animations.end() ? found->second : -1;
    }
    // The channel is a bit, not an ordinal: with channels = 1 | 4 the answer is true for 1 and 4
    // and false for 2.
    bool HasAnimation(int32_t channel) override { return (channels & static_cast<uint32_t>(channel)) != 0; }
    void PlayAnimation(uint32_t index, float blend, uint32_t flags, float start, int32_t mode, float rate,
                       bool looping) override {
        // std::to_string writes a float with six decimals, so a blend of -1 is recorded as
        // "-1.000000" and the expected strings must be spelled that way.
        calls.push_back("play " + std::to_string(index) + " blend " + std::to_string(blend) + " flags " +
                        std::to_string(flags) + " start " + std::to_string(start) + " mode " + std::to_string(mode) +
                        " rate " + std::to_string(rate) + (looping ? " loop" : ""));
    }
    void StartChannelAnimation(uint32_t index, int32_t channel, float, int32_t mode) override {
        calls.push_back("start " + std::to_string(index) + " on " + std::to_string(channel) + " mode " +
                        std::to_string(mode));
    }
    void StopAnimation(int32_t channel) override { calls.push_back("stop " + std::to_string(channel)); }
    void SetAnimationRate(int32_t channel, uint32_t index, float rate) override {
        calls.push_back("rate " + std::to_string(channel) + " " + std::to_string(index) + " " + std::to_string(rate));
    }
    // Kept by channel, the latest write winning, so a test reads the pose as it stands after the
    // last update.
    void SetAnimationTime(int32_t channel, float time) override { times[channel] = time; }
    float GetAnimationLength(int32_t) override { return 400.0f; }
    void SetChannelAlpha(int32_t channel, float value) override { alpha[channel] = value; }
    void SetChannelTransparentMode(int32_t, uint8_t mode) override { transparentMode = mode; }
    // Four floats are copied out at once, as the pointer belongs to the caller. assign replaces
    // the previous contents, so the entry holds the latest write.
    void SetChannelVector(int32_t, const char* name, const float* values) override {
        vectors[name].assign(values, values + 4);
    }
    void RebuildMaterials() override {}
    void ResetTextureTransforms() override { ++textureResets; }
    render::ITexture* GetAnimatedTexture(SfxMtlVariables&) override { return sheet; }
    // Sixteen floats go into the same map as the four-float vectors; the entries are told apart by
    // name and the tests check the size before they index.
    void SetFirstMaterialMatrix(const char* name, const float* values) override {
        vectors[name].assign(values, values + 16);
    }
    void BindShaderComponent(SfxMtlVariables&) override {}
    // The fractions pile up while the alpha keeps the last value, so a test can check both how
    // often the component was driven and with what.
    void ApplyShaderComponent(const SfxMtlVariables&, float fraction, float value) override {
        shaderFractions.push_back(fraction);
        shaderAlpha = value;
    }
    void ReleaseShaderComponent(const SfxMtlVariables&) override { calls.push_back("release shader"); }
    void EnablePostProcessKind(uint32_t) override {}
    void ApplyPostProcessComponent(uint32_t, const EffectComponent&, float) override {}

    bool attach = true;
    uint32_t channels = 0;
    std::map<std::string, int32_t> animations;
    int32_t billboard = -1;
    std::vector<float> yaws;
    // Starts at a value that no test expects; a scale of zero is then proof that the effect wrote
    // it.
    Vector3 scale{-1.0f, -1.0f, -1.0f};
    bool visible = false;
    bool castShadow = false;
    bool marked = false;
    uint8_t transparentMode = 0;
    std::vector<std::string> calls;
    std::map<int32_t, float> times;
    std::map<int32_t, float> alpha;
    std::map<std::string, std::vector<float>> vectors;
    int textureResets = 0;
    int releases = 0;
    render::ITexture* sheet = nullptr;
    std::vector<float> shaderFractions;
    float shaderAlpha = -1.0f;
};

// The fixture is itself the model source, and it owns the model, the node and the group that
// surround the effect under test.
class ModelFxTest : public ::testing::Test, public ISfxModelSource {
protected:
    // The former source is kept so that the destructor can put it back; otherwise later tests
    // would ask a fixture that no longer exists.
    ModelFxTest() : previous(SetSfxModelSource(this)) {
        node->AttachObject(effect);
        effect->SetGroup(group);
        // A fixed seed makes the random yaw repeatable: the orientation test seeds a second
        // generator with the same 5 and expects the same number.
        group->random.SetSeed(5);
        // With a life of 2 s an effect time of 0.5 s is the life fraction 0.25, the figure that
        // the expected values below are worked from.
        data.fxLifeSpan = 2.0f;
    }
    // Releases the node and the group but not the effect, which was handed to the node by
    // AttachObject.
    ~ModelFxTest() override {
        SetSfxModelSource(previous);
        node->Release();
        group->Release();
    }
    // Returns the same model each time, so whatever it recorded carries over from one InitFromData
    // to the next unless the test clears it.
    ISfxModel* CreateModel(const ModelFxData&) override { return giveModel ? &model : nullptr; }
    // The effect at the effect time, with one frame's update.
    void At(float seconds) {
        // The clock is set first because the update works from the group's time; the other way
        // round it would see the time of the call before.
        group->SetCurTimeDirectly(seconds);
        effect->UpdateFrame();
    }

    zubo::testing::EngineWideLog log;
    testing::RecordingSfxSettings settings;
    ISfxModelSource* previous;
    bool giveModel = true;
    RecordingSfxModel model;
    FxGroup* group = FxGroup::Create();
    SpaceNode* node = SpaceNode::Create("model");
    ModelFx* effect = new ModelFx;
    ModelFxData data;
};

TEST_F(ModelFxTest, CurvesRunOverTheirWholeKeyRangeInTheEffectsLife) {
    // Render type 0 is checked through the channel alpha and the "Alpha" vector; type 1 goes
    // through the shader component instead.
    data.renderType = 0;
    // Keys from 2 to 12: the life fraction u reads them at 2 + 10 u.
    data.scale.AddKey(2.0f, 1.0f);
    // At 0.5 s the life fraction is 0.25, so the curve is read at 2 + 2.5 = 4.5 and gives 1 + 0.25
    // x 2 = 1.5.
    data.scale.AddKey(12.0f, 3.0f);
    data.alpha.AddKey(0.0f, 0.5f);
    // The colour is packed as alpha, red, green, blue: 0x80, 0xFF, 0x80, 0x00. The model gets it
    // as red, green, blue, alpha, hence 1, 128/255, 0, 128/255. The alpha curve's 0.5 is not mixed
    // into that vector; it goes to channel 2.
    data.color.AddKey(0.0f, 0x80FF8000);
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    effect->SetActive(true);
    At(0.5f);
    EXPECT_EQ(model.scale, (Vector3{1.5f, 1.5f, 1.5f}));
    EXPECT_FLOAT_EQ(model.alpha[2], 0.5f);
    EXPECT_EQ(model.vectors["Alpha"], (std::vector<float>{1.0f, 128.0f / 255.0f, 0.0f, 128.0f / 255.0f}));
    EXPECT_TRUE(model.visible);
    // At 5 s the fraction would be 2.5 and the position 27, far beyond the last key at 12.
    At(5.0f);
    EXPECT_EQ(model.scale, (Vector3{3.0f, 3.0f, 3.0f})) << "past its life the curve holds its last key";
}

TEST_F(ModelFxTest, ASmoothColourScalesTheColourAndItsAlphaStaysOnTheColoursScale) {
    data.renderType = 0;
    data.alpha.AddKey(0.0f, 1.0f);
    data.color.AddKey(0.0f, 0xFFFFFFFF);
    // The fade-in lasts 1 s, so 0.5 s lies within it. The key below combines to 0x8080FF00: alpha
    // 128, red 128, green 255, blue 0. Against an opaque white colour and an alpha of 1, the
    // results are the smooth colour's own bytes divided by 255.
    data.smoothStartTime = 1.0f;
    // Half red, half alpha throughout the fade-in.
    data.smoothStart.AddKey(0.0f, 0x80800000 | 0xFF00);
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    effect->SetActive(true);
    At(0.5f);
    const std::vector<float>& rgba = model.vectors["Alpha"];
    // operator[] makes an empty vector for a name that was never written, so the size is asserted
    // before the elements are read.
    ASSERT_EQ(rgba.size(), 4u);
    EXPECT_FLOAT_EQ(rgba[0], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(rgba[1], 1.0f);
    EXPECT_FLOAT_EQ(rgba[2], 0.0f);
    EXPECT_FLOAT_EQ(rgba[3], 128.0f / 255.0f) << "0..1, not the 0..255 of the smooth alpha byte";
    // The smooth alpha reaches the channel alpha as well: 1 x 128/255.
    EXPECT_FLOAT_EQ(model.alpha[2], 128.0f / 255.0f);
}

// A scale curve without keys reads as zero rather than one. No alpha key is added either, yet the
// shader component still receives an alpha of 1.
TEST_F(ModelFxTest, WithoutScaleKeysTheModelDrawsAtScaleZero) {
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    effect->SetActive(true);
    At(0.5f);
    EXPECT_EQ(model.scale, (Vector3{0.0f, 0.0f, 0.0f}));
    // 0.5 s of a 2 s life is 0.25. A vector of exactly one element also shows that the component
    // was driven once for the one update.
    EXPECT_EQ(model.shaderFractions, (std::vector<float>{0.25f})) << "render type 1 drives the shader component";
    EXPECT_FLOAT_EQ(model.shaderAlpha, 1.0f);
}

TEST_F(ModelFxTest, TheSpriteSheetStepsThroughSprTrans) {
    SheetTexture sheet;
    model.sheet = &sheet;
    // The position is the sheet time in milliseconds at which the frame should be fetched; the
    // loop turns it into the corner of the rectangle.
    const struct {
        int32_t workMode;
        float speed;
        float time;
        float position;
    } cases[] = {
        {0, 1.0f, 0.5f, 250.0f},  // the sheet once over the life: 1000 x 0.25
        {1, 1.0f, 0.5f, 500.0f},  // the life's milliseconds: 2 x 0.25 x 1000
        {1, 3.0f, 0.5f, 500.0f},  // 1500 at three times the speed, wrapped at 1000
    };
    // The same effect is initialised again for each row, so a row must set both the work mode and
    // the speed and not rely on what the row before left.
    for (const auto& row : cases) {
        data.sprWorkMode = row.workMode;
        data.sprSpeedRate = row.speed;
        ASSERT_TRUE(effect->InitFromData(&data, 0));
        effect->SetActive(true);
        At(row.time);
        // The same divisors as in SheetTexture: position 250 gives left 0.25 and top 0.125,
        // position 500 gives 0.5 and 0.25.
        const float left = row.position / 1000.0f;
        const float top = row.position / 2000.0f;
        // Elements 0 and 5 hold the frame's width and height, 8 and 9 its corner. The remaining
        // twelve must be zero, the diagonal elements 10 and 15 included.
        std::vector<float> expected(16, 0.0f);
        expected[0] = 0.25f;
        expected[5] = 0.5f;
        expected[8] = left;
        expected[9] = top;
        const std::vector<float>& got = model.vectors["SprTrans"];
        ASSERT_EQ(got.size(), 16u);
        for (size_t i = 0; i < 16; ++i)
            EXPECT_NEAR(got[i], expected[i], 1e-6f) << "mode " << row.workMode << " speed " << row.speed << " " << i;
    }
}

TEST_F(ModelFxTest, ChannelAnimationsFollowActivationRateAndTime) {
    // Two channel bits are set, 1 and 4, so the effect must report the flags 1 + 4 = 5.
    model.channels = 1 | 4;
    model.animations["idle"] = 3;
    std::snprintf(data.animName, sizeof data.animName, "idle");
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    EXPECT_EQ(effect->GetChannelFlags(), 5u);
    EXPECT_EQ(effect->GetAnimationIndex(), 3u);
    effect->SetFrameRate(2.0f);
    // Cleared after the rate was set, so the rate calls in the list below come from the activation
    // itself.
    model.calls.clear();
    effect->SetActive(true);
    // The order is part of the check: the animation is played, channel 4 is started with the same
    // index, and then both channels get their rate. PlayAnimation itself carries rate 1; the 2
    // arrives through SetAnimationRate, for channel 4 with index 0 and not 3.
    EXPECT_EQ(model.calls,
              (std::vector<std::string>{"play 3 blend -1.000000 flags 16 start 0.000000 mode 2 rate 1.000000 loop",
                                        "start 3 on 4 mode 2", "rate 1 3 2.000000", "rate 4 0 2.000000"}));
    // 0.9 s is 900 ms, and 900 - 2 x 400 leaves 100. Both channels get the same wrapped time.
    effect->SetCurTime(0.9f);
    EXPECT_FLOAT_EQ(model.times[1], 100.0f) << "900 ms modulo the 400 ms animation";
    EXPECT_FLOAT_EQ(model.times[4], 100.0f);
    model.calls.clear();
    effect->SetCurTime(0.0f);
    EXPECT_EQ(effect->GetState(), ISfxBase::kInactive);
    EXPECT_EQ(model.calls.front(), "stop 1") << "time 0 deactivates";

    // A fresh effect, so that the index 3 found by the first one cannot influence the result. It
    // shares the fixture's model, group and data.
    ModelFx* other = new ModelFx;
    SpaceNode* otherNode = SpaceNode::Create("other");
    otherNode->AttachObject(other);
    other->SetGroup(group);
    std::snprintf(data.animName, sizeof data.animName, "missing");
    ASSERT_TRUE(other->InitFromData(&data, 0));
    EXPECT_EQ(other->GetAnimationIndex(), 0u) << "a name the model lacks plays animation 0";
    otherNode->Release();
}

TEST_F(ModelFxTest, OrientationByDirTypeWithItsOwnRandomYaw) {
    // Each pair is a DirType and the billboard type the model should receive; 2 and 3 both give 0
    // and differ in the yaw alone.
    const std::pair<uint32_t, int32_t> billboards[] = {{0, 1}, {1, 2}, {2, 0}, {3, 0}};
    for (const auto& [dirType, billboard] : billboards) {
        data.dirType = dirType;
        ASSERT_TRUE(effect->InitFromData(&data, 0));
        EXPECT_EQ(model.billboard, billboard) << dirType;
    }
    // The yaws pile up over the four initialisations, so one entry after the loop means that the
    // other three types set none.
    ASSERT_EQ(model.yaws.size(), 1u) << "only DirType 3 turns the model";
    // Replays the group's generator from the same seed. The first number matches as long as
    // nothing draws from the group's stream before the yaw does. A draw between 0 and 2 times pi
    // covers a full turn.
    math3d::Random stream;
    stream.SetSeed(5);
    EXPECT_FLOAT_EQ(model.yaws[0], stream.GetFloat(0.0f, 2.0f) * 3.14159265358979f) << "from the group's stream";
    // The loop left dirType at 3, so this initialisation draws the next number of the same stream.
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    ASSERT_EQ(model.yaws.size(), 2u);
    EXPECT_NE(model.yaws[0], model.yaws[1]) << "each instance its own yaw";
}

TEST_F(ModelFxTest, ShuttingDownEndsWithTheSmoothStopOrAtOnce) {
    data.renderType = 0;
    // Shutdown starts at 0.2 s and the smooth stop takes 0.5 s, so it ends at 0.7 s: the effect is
    // still shutting down at 0.6 and done at 0.75.
    data.smoothStopTime = 0.5f;
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    effect->SetActive(true);
    At(0.2f);
    effect->SetState(ISfxBase::kShuttingDown);
    At(0.6f);
    EXPECT_EQ(effect->GetState(), ISfxBase::kShuttingDown);
    At(0.75f);
    EXPECT_EQ(effect->GetState(), ISfxBase::kShutdown);
    EXPECT_FALSE(model.visible);

    // smoothStopTime is still 0.5 here, so it is the render type and not a zero stop time that
    // ends the effect in the next update.
    data.renderType = 1;
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    effect->SetActive(true);
    effect->SetState(ISfxBase::kShuttingDown);
    At(0.3f);
    EXPECT_EQ(effect->GetState(), ISfxBase::kShutdown) << "other render types end at once";
}

TEST_F(ModelFxTest, NoModelFailsTheEffect) {
    giveModel = false;
    EXPECT_FALSE(effect->InitFromData(&data, 0));
    EXPECT_TRUE(log.Contains("Model-fx's model create error!"));
    // Restored so that the second failure can come from the attaching alone.
    giveModel = true;
    model.attach = false;
    EXPECT_FALSE(effect->InitFromData(&data, 0)) << "a node that refuses the model";
}

}  // namespace
}  // namespace zubo::world
