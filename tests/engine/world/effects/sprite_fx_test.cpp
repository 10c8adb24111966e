#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/math3d/rect.h"
#include "engine/world/effects/fx_group.h"
#include "engine/utils/hashing.h"
#include "engine/world/space/i_sfx_decals.h"
#include "engine/world/space/scene_macro.h"
#include "engine/world/space/space_node.h"
#include "engine/world/effects/sprite_fx.h"
#include "engine/world/sfx/sfx_render_res.h"
#include "engine/world/sfx/sprite_fx_data.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/engine/world/sfx_test_support.h"
#include "tests/engine/world/texture_giver.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/drawing_stand_in/stand_in_technique.h"
#include "tests/support/null_scene_context.h"
#include "tests/support/null_texture.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

#include "sprite_expectations.inc"

// A counted texture of a size, or a sprite sheet of frames that each last a tenth of its length; the
// frame rectangle at time t starts at t / length across, and its fraction is how far t is into it.
class SpriteTexture final : public zubo::testing::NullTexture {
public:
    // With the two defaults this is a plain texture. A length above 0 makes it a sheet, even with
    // a single frame.
    SpriteTexture(uint32_t width, uint32_t height, float lengthMs = 0.0f, uint32_t frames = 1)
        : width(width), height(height), lengthMs(lengthMs), frames(frames) {}
    bool IsValid() override { return true; }
    void AddRef() override { ++references; }
    // Counts without deleting, since the fixture owns the textures and tests read the counter
    // after a release.
    void Release() override { --references; }
    void GetSize(uint32_t* w, uint32_t* h) override {
        *w = width;
        *h = height;
    }
    uint32_t GetTextureType() override {
        return lengthMs > 0.0f ? render::kTextureTypeSprite : render::kTextureTypeNormal;
    }
    float GetDuration() override { return lengthMs; }
    uint32_t GetFrameCount() override { return frames; }
    float GetFrameByTime(float time, render::ITexture** texture, math3d::_Rect<float>* rect) override {
        *texture = this;
        // Kept in milliseconds as the sprite asked, so a test can check how a share of life became
        // a time.
        asked.push_back(time);
        // The step is a tenth of the length whatever the frame count says. With 1000 ms, time 250
        // gives step 100, index 2, a rectangle from 0.2 to 0.3 and a fraction of 0.5. The length
        // must be above 0, or the divisions have no finite result.
        const float step = lengthMs / 10.0f;
        const float index = std::floor(time / step);
        *rect = {index / 10.0f, 0.0f, index / 10.0f + 0.1f, 1.0f};
        return time / step - index;
    }
    void GetNextFrameByTime(float time, render::ITexture** texture, math3d::_Rect<float>* rect) override {
        // The next frame is the one a step later, without wrapping: after the tenth frame the
        // rectangle starts at 1.0. The nested call also notes its time, which is taken off again
        // so that asked.back() stays the time of the current frame.
        GetFrameByTime(time + lengthMs / 10.0f, texture, rect);
        asked.pop_back();
    }

    uint32_t width, height;
    float lengthMs;
    uint32_t frames;
    // Starts at 1 for the test's own hold, so a count of 1 means that everyone else has let go.
    int references = 1;
    std::vector<float> asked;
};

// Decals that note what the sprite gives them, installed while they live.
class RecordingDecals final : public ISfxDecals {
public:
    struct Decal final : ISfxDecal {
        // Sets a flag and keeps the object, so a test can still look at the decal after the sprite
        // released it.
        void Release() override { released = true; }
        void SetVisible(bool on) override { visible = on; }
        bool IsVisible() override { return visible; }
        void SetTexture(render::ITexture* value) override { texture = value; }
        void SetTechnique(const char* name, int32_t mode, bool) override {
            technique = name;
            techniqueMode = mode;
        }
        void SetBlendMode(int32_t mode) override { blendMode = mode; }
        void SetRenderBias(int8_t) override {}
        void SetBox(const Vector3& at, const math3d::Matrix3& axes, const Vector3& extent) override {
            position = at;
            boxAxes = axes;
            size = extent;
        }
        void SetNodeScale(const Vector3& value) override { nodeScale = value; }
        void SetTextureRect(const math3d::_Rect<float>& value) override { rect = value; }
        // Copies exactly four floats, so the check does not depend on how long the caller's array
        // lives.
        void SetVector(const char* name, const float* values) override { vectors[name].assign(values, values + 4); }
        void SetColor(uint32_t argb) override { color = argb; }
        void SetSortBias(float value) override { sortBias = value; }

        bool released = false;
        bool visible = true;
        render::ITexture* texture = nullptr;
        std::string technique;
        int32_t techniqueMode = -1;
        int32_t blendMode = -1;
        Vector3 position;
        math3d::Matrix3 boxAxes;
        Vector3 size;
        // Starts at 1 so that the zero scale given at shutdown can be told from a scale that was
        // not set.
        Vector3 nodeScale{1.0f, 1.0f, 1.0f};
        math3d::_Rect<float> rect;
        std::map<std::string, std::vector<float>> vectors;
        uint32_t color = 0;
        float sortBias = -1.0f;
    };

    // Installing returns the decals that were there before, and the destructor puts them back.
    RecordingDecals() : previous(SetSfxDecals(this)) {}
    ~RecordingDecals() { SetSfxDecals(previous); }
    bool SupportsDecals(INodeScene*) override { return supported; }
    ISfxDecal* CreateDecal(INodeScene*, render::ITexture*, ISpaceNode&) override {
        // Refused requests are counted too, which is how a test sees that the sprite tries again.
        ++requests;
        return give ? &decal : nullptr;
    }

    bool supported = true;
    bool give = true;
    int requests = 0;
    Decal decal;

private:
    ISfxDecals* previous;
};

// A sprite of a group of its own on a node in a recording scene.
class SpriteFxTest : public ::testing::Test {
protected:
    SpriteFxTest() {
        root->AddChild(node, false);
        node->AttachObject(effect);
        effect->SetGroup(group);
        // A fixed seed gives the same random draws on each run.
        group->random.SetSeed(11);
        data.fxLifeSpan = 2.0f;
        std::strcpy(data.texture, "fx/spark.dds");
        Use(plain);
    }
    ~SpriteFxTest() override {
        // The sprite lets go first, while the renderer, textures and materials it holds are still
        // alive as members. The description's own texture and the shared render resources follow,
        // then the node and the group.
        effect->ReleaseResources();
        data.loadedTexture.Release();
        // The variants the renderer gave, or could not give, stay out of the next test.
        SfxRenderRes::Instance().ReleaseAll();
        node->Release();
        group->Release();
    }
    // The description loads the texture again at the next start.
    void Use(SpriteTexture* texture) {
        data.loadedTexture.Release();
        // A null pointer here makes the next load fail.
        renderer.give = texture;
    }
    void Use(SpriteTexture& texture) { Use(&texture); }
    // Textures outlive the sprite that holds them.
    SpriteTexture& Texture(uint32_t width, uint32_t height, float lengthMs, uint32_t frames) {
        // A deque does not move its elements when it grows at the end, so references handed out
        // earlier stay valid. A vector would break them.
        return textures.emplace_back(width, height, lengthMs, frames);
    }
    void At(float seconds) {
        // The time is absolute, in seconds. The sprite is updated directly and the group is not
        // stepped.
        group->SetCurTimeDirectly(seconds);
        effect->UpdateFrame();
    }

    zubo::testing::EngineWideLog log;
    testing::TextureGiver renderer;
    // What the renderer gives when a test asks it to.
    render::stand_in::StandInTechnique technique;
    // Takes the technique's address, so it has to be declared after it. The scene and the root
    // below depend on their order in the same way.
    render::stand_in::StandInMaterial material{&technique};
    testing::RecordingSfxSettings settings;
    testing::Journal journal;
    testing::RecordingSfxScene scene{journal};
    testing::SceneRootStandIn root{scene};
    SpriteTexture plain{256, 128};
    std::deque<SpriteTexture> textures;
    FxGroup* group = FxGroup::Create();
    SpaceNode* node = SpaceNode::Create("sprite");
    SpriteFx* effect = SpriteFx::Create();
    SpriteFxData data;
};

TEST_F(SpriteFxTest, OrientationsAndCornersAsNumpyBuildsThem) {
    for (const SpriteOrientationCase& c : kSpriteOrientationCases) {
        SCOPED_TRACE(c.dirType);
        data.dirType = c.dirType;
        data.direction = {c.direction[0], c.direction[1], c.direction[2]};
        data.textureClockRotate = c.textureClockRotate;
        data.directionRotate = c.directionRotate;
        data.radius = c.radius;
        data.textureRatio = c.textureRatio;
        scene.cameraRotation = testing::Rows(c.camera);
        node->SetRotation(testing::Rows(c.world));
        node->SetScale({c.scale[0], c.scale[1], c.scale[2]});
        node->SetPosition({c.position[0], c.position[1], c.position[2]});
        ASSERT_TRUE(effect->InitFromData(&data, 0));
        effect->SetActive(true);
        // The orientation is worked out in the update, so the node and the camera have to be
        // placed before it.
        At(0.5f);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(effect->GetOrientation().m[i][j], c.orientation[3 * i + j], 2e-5f) << i << j;
        }
        const SpriteFx::Quad quad = effect->BuildQuad();
        // The expected corners lie flat, three numbers each, so corner k starts at 3 * k.
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(quad.corners[k].x, c.corners[3 * k], 1e-4f) << k;
            EXPECT_NEAR(quad.corners[k].y, c.corners[3 * k + 1], 1e-4f) << k;
            EXPECT_NEAR(quad.corners[k].z, c.corners[3 * k + 2], 1e-4f) << k;
        }
        EXPECT_NEAR(quad.normal.x, c.normal[0], 2e-5f);
        EXPECT_NEAR(quad.normal.y, c.normal[1], 2e-5f);
        EXPECT_NEAR(quad.normal.z, c.normal[2], 2e-5f);
    }
    // A zero direction orients as (0, 1, 0).
    data.dirType = 2;
    data.direction = {0.0f, 1.0f, 0.0f};
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    At(0.5f);
    const math3d::Matrix3 upward = effect->GetOrientation();
    data.direction = {};
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    At(0.5f);
    // The rotations, the node and the camera are still those of the last row in both runs. The
    // direction is the one difference, so the matrices can be compared exactly.
    EXPECT_EQ(effect->GetOrientation(), upward);
}

// The quad is taken once while the node's world placement and the orientation stay, and again after
// any change of them: the node's or its carrier's move, turn or scale, a turn of the camera, another node.
TEST_F(SpriteFxTest, TheQuadIsTakenAgainWhenItsNodeOrTheNodesCarrierChanges) {
    SpaceNode* carrier = SpaceNode::Create("carrier");
    ASSERT_TRUE(root->AddChild(static_cast<ISpaceNode*>(carrier), false));
    // The node is moved below the carrier, so that it can change its place in the world without
    // being touched itself.
    ASSERT_TRUE(root->RemoveChild(node));
    ASSERT_TRUE(carrier->AddChild(static_cast<ISpaceNode*>(node), false));
    SpaceNode* other = SpaceNode::Create("other");
    ASSERT_TRUE(root->AddChild(static_cast<ISpaceNode*>(other), false));
    other->SetPosition({-4.0f, 1.0f, 2.0f});
    data.radius = 1.5f;
    data.direction = {0.3f, 1.0f, -0.2f};
    // What the quad must be now, from the node's world placement and the sprite's orientation.
    auto expectPlaced = [&](const char* change) {
        SCOPED_TRACE(change);
        ISpaceNode* placed = effect->GetSpaceNode();
        const Vector3 at = placed->GetWorldPosition();
        const Vector3 scale = placed->GetWorldScale();
        const math3d::Matrix3& r = effect->GetOrientation();
        // Half extents, not full ones. A radius of 1.5, a scale of (2, 0.5) and an aspect ratio of
        // 0.5 give w = 1.5 x 2 = 3 and h = 1.5 x 0.5 x 0.5 = 0.375.
        const float w = data.radius * scale.x;
        const float h = data.radius * scale.y * effect->GetAspectRatio();
        // The corners run around the edge, starting at minus along the first axis and plus along
        // the second. The index order of the quad depends on this.
        const float signs[4][2] = {{-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, -1.0f}};
        const SpriteFx::Quad& quad = effect->BuildQuad();
        for (int k = 0; k < 4; ++k) {
            const Vector3 corner = at + r.GetRow(0) * (w * signs[k][0]) + r.GetRow(1) * (h * signs[k][1]);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(quad.corners[k][i], corner[i], 1e-4f) << "corner " << k << " axis " << i;
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(quad.normal[i], -r.GetRow(2)[i]);
    };
    struct Movable {
        // The changes are plain function pointers and cannot capture, so what they move is passed
        // in. The camera is a reference, so turning it turns the scene's own matrix.
        SpaceNode *node, *carrier;
        math3d::Matrix3& camera;
    } movable{node, carrier, scene.cameraRotation};
    const std::pair<const char*, void (*)(Movable&)> changes[] = {
        {"node moves",
         [](Movable& m) {
             m.node->SetPosition({1, 2, 3});
         }},
        {"node turns", [](Movable& m) { m.node->RotateY(0.7f); }},
        {"node scales",
         [](Movable& m) {
             m.node->SetScale({2, 0.5f, 1});
         }},
        {"node placed in the world",
         [](Movable& m) {
             m.node->SetWorldPosition({0, -3, 0});
         }},
        {"carrier moves",
         [](Movable& m) {
             m.carrier->SetPosition({5, 0, 1});
         }},
        {"carrier turns", [](Movable& m) { m.carrier->RotateX(-0.4f); }},
        {"carrier scales",
         [](Movable& m) {
             m.carrier->SetScale({3, 3, 3});
         }},
        // A quarter turn about y.
        {"camera turns",
         [](Movable& m) {
             m.camera.SetRow(0, {0.0f, 0.0f, -1.0f});
             m.camera.SetRow(2, {1.0f, 0.0f, 0.0f});
         }},
        {"nothing", [](Movable&) {}},
    };
    // Turned along its direction (the node's turns count) and to the camera (the camera's count).
    for (int32_t dirType : {2, 0}) {
        SCOPED_TRACE(dirType);
        data.dirType = dirType;
        // Only the camera is put back between the rounds. The node and the carrier keep their last
        // placement, which does no harm because the expected corners are read from the live node.
        scene.cameraRotation = math3d::Matrix3::Identity();
        ASSERT_TRUE(effect->InitFromData(&data, 0));
        effect->SetActive(true);
        At(0.5f);
        expectPlaced("first");
        float time = 0.5f;
        for (const auto& [change, apply] : changes) {
            apply(movable);
            // A move is seen before the frame's update; a turn of the orientation after it.
            if (std::string(change).find("moves") != std::string::npos)
                expectPlaced(change);
            // Nine steps of 0.01 s end at 0.59 s, well within the life of 2 s.
            At(time += 0.01f);
            expectPlaced(change);
        }
    }
    // Another node's stamp, even an equal one, is no sign of the first node's placement.
    const SpriteFx::Quad before = effect->BuildQuad();
    // Slides the other node until its stamp has caught up with the first node's. The assert after
    // the loop catches a stamp that went past it.
    while (other->GetWorldStamp() < node->GetWorldStamp())
        other->Slide({0.0f, 0.5f, 0.0f});
    ASSERT_EQ(other->GetWorldStamp(), node->GetWorldStamp());
    ASSERT_EQ(node->DetachObject(), effect);
    ASSERT_TRUE(other->AttachObject(effect));
    expectPlaced("another node");
    // Makes sure the two nodes really give different quads, or a quad kept from the first node
    // would have passed the check above.
    EXPECT_NE(effect->BuildQuad().corners[0].x, before.corners[0].x);
    // The sprite goes back to the fixture's node, where the teardown expects it, before the other
    // node is released.
    ASSERT_EQ(other->DetachObject(), effect);
    ASSERT_TRUE(node->AttachObject(effect));
    other->Release();
}

// The frame's one-pass fill writes what the quad, the frame and the general fill write, byte for byte:
// the plain sprite of a whole texture, a sheet's frame, a blended and a trimmed sprite.
TEST_F(SpriteFxTest, TheOnePassFillWritesWhatTheGeneralFillWrites) {
    data.radius = 2.0f;
    data.dirType = 2;
    data.direction = {0.5f, 0.5f, 0.1f};
    node->SetPosition({1.0f, -2.0f, 3.5f});
    // A tilted direction, an offset and an uneven scale keep either fill from matching by
    // symmetry.
    node->SetScale({1.5f, 0.75f, 1.0f});
    SpriteTexture& sheet = Texture(64, 64, 1000.0f, 10);
    struct Case {
        const char* name;
        SpriteTexture* texture;
        bool blend;
        bool trimmed;
    } cases[] = {{"plain", &plain, false, false},
                 {"sheet", &sheet, false, false},
                 {"blended sheet", &sheet, true, false},
                 {"trimmed", &plain, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.isSprBlend = c.blend;
        // The description is shared by all rows, so the outline is emptied before a row may set
        // its own.
        data.trim = {};
        if (c.trimmed) {
            data.trim.pointsNumPerFrame = 3;
            data.trim.points = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}};
            data.trim.indices = {0, 1, 2};
        }
        Use(c.texture);
        ASSERT_TRUE(effect->InitFromData(&data, 0));
        effect->SetActive(true);
        At(0.7f);
        // 48 bytes is the blended layout of 12 words, the widest used here. The plain layout takes
        // 36, so part of its buffer stays unwritten.
        const size_t bytes = effect->GetVertexCount() * 48u;
        // Both buffers start with the same pattern. Bytes that neither fill writes compare equal,
        // and a byte that just one of them writes shows as a difference.
        std::vector<uint8_t> fused(bytes, 0xAB);
        std::vector<uint8_t> general(bytes, 0xAB);
        // Room for two more than the six indices of a quad, so a write just past the end is
        // noticed.
        std::vector<uint16_t> fusedIndices(8, 0xFFFF);
        std::vector<uint16_t> generalIndices(8, 0xFFFF);
        const uint32_t argb = effect->ColorAt(0.35f);
        // 0.35 is the 0.7 s of the step over the life of 2 s, and 12 is the first vertex number
        // that the indices count from.
        effect->FillAt(fused.data(), fusedIndices.data(), 12, 0.35f, argb);
        effect->FillVertices(general.data(), generalIndices.data(), 12, effect->BuildQuad(), effect->FrameAt(0.35f),
                             argb);
        EXPECT_EQ(fused, general);
        EXPECT_EQ(fusedIndices, generalIndices);
    }
}

TEST_F(SpriteFxTest, TheSheetSetsTheLifeSpanAndThePlainTextureTheAspectRatio) {
    data.fxLifeSpan = 0.0f;
    SpriteTexture& sheet = Texture(64, 64, 2500.7f, 10);
    Use(sheet);
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    EXPECT_EQ(effect->GetSpriteDuration(), 2500);
    // The length is cut to whole milliseconds and the life ends 10 ms before it: 2500 / 1000 -
    // 0.01 = 2.49. The sheet of 5 ms below would end up negative that way and is held at 0.01.
    EXPECT_FLOAT_EQ(effect->GetLifeSpan(), 2.49f);

    SpriteTexture& instant = Texture(64, 64, 5.0f, 10);
    Use(instant);
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    EXPECT_FLOAT_EQ(effect->GetLifeSpan(), 0.01f) << "a sheet under 10 ms leaves a life span of 0.01 s";

    // A ratio of 0 or less takes the texture's height over its width, 128 / 256 = 0.5. A positive
    // ratio replaces it.
    const std::pair<float, float> ratios[] = {{0.0f, 0.5f}, {-1.0f, 0.5f}, {3.0f, 3.0f}};
    for (const auto& [textureRatio, aspect] : ratios) {
        data.fxLifeSpan = 2.0f;
        data.textureRatio = textureRatio;
        Use(plain);
        ASSERT_TRUE(effect->InitFromData(&data, 0));
        EXPECT_FLOAT_EQ(effect->GetAspectRatio(), aspect) << textureRatio;
    }
}

TEST_F(SpriteFxTest, SortClassesAndSpriteBlendByTheTexture) {
    const std::pair<int32_t, int32_t> classes[] = {{6, 4}, {5, 4}, {8, 2}, {7, 2}, {3, 1}, {1, 1}};
    for (const auto& [blendMode, sortClass] : classes) {
        data.blendMode = blendMode;
        ASSERT_TRUE(effect->InitFromData(&data, 0));
        // The class is settled by InitFromData alone, so no activation or step is needed before it
        // is read.
        EXPECT_EQ(effect->GetSortClass(), sortClass) << blendMode;
    }
    data.isSprBlend = true;
    // A length above 0 makes this a sheet, so the frame count of 1 is what turns the blending off
    // here.
    SpriteTexture& single = Texture(64, 64, 1000.0f, 1);
    Use(single);
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    EXPECT_FALSE(effect->IsSpriteBlend()) << "one frame has nothing to blend";
    EXPECT_EQ(effect->GetVertexFormat(), SpriteFx::kPlain);
    SpriteTexture& sheet = Texture(64, 64, 1000.0f, 10);
    Use(sheet);
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    EXPECT_TRUE(effect->IsSpriteBlend());
    EXPECT_EQ(effect->GetVertexFormat(), SpriteFx::kSpriteBlend);
}

TEST_F(SpriteFxTest, WorkModesPlayTheSheetAndEndOnItsLastFrame) {
    SpriteTexture& sheet = Texture(64, 64, 1000.0f, 10);
    Use(sheet);
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    EXPECT_FLOAT_EQ(effect->FrameAt(0.25f).rect.left, 0.2f);
    EXPECT_FLOAT_EQ(sheet.asked.back(), 250.0f) << "mode 0 plays the sheet once over the life";
    // A full share of life would be 1000 ms, which this texture answers with a rectangle starting
    // at 1.0. A start of 0.9 means an earlier time was asked for.
    EXPECT_FLOAT_EQ(effect->FrameAt(1.0f).rect.left, 0.9f) << "the last frame, not the first";
    const SpriteFx::Frame frame = effect->FrameAt(0.33f);
    // 330 ms lies in frame 3, three tenths of the way in. The next rectangle starts at 0.4, and
    // the current frame keeps a weight of 0.7.
    EXPECT_FLOAT_EQ(frame.next.left, 0.4f);
    EXPECT_NEAR(frame.blend, 0.7f, 1e-4f) << "1 - the fraction into the frame";

    data.sprWorkMode = 1;
    // The speed counts in mode 1, where the played time comes from the seconds lived and not from
    // the share of life alone.
    data.sprSpeedRate = 2.0f;
    data.textureFlip = true;
    Use(sheet);
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    const SpriteFx::Frame flipped = effect->FrameAt(0.4f);
    EXPECT_FLOAT_EQ(sheet.asked.back(), 600.0f) << "0.4 x 2 s x 1000 x 2, wrapped at 1000";
    EXPECT_FLOAT_EQ(flipped.rect.top, 1.0f) << "a flipped texture swaps top and bottom";
    EXPECT_FLOAT_EQ(flipped.rect.bottom, 0.0f);
}

TEST_F(SpriteFxTest, SmoothColoursFadeAndTheShuttingDownSpriteWaitsForTheCycle) {
    data.smoothStartTime = 1.0f;
    data.smoothStart.AddKey(0.0f, 0x80FF8000);
    data.smoothStopTime = 0.5f;
    data.smoothStop.AddKey(0.0f, 0x40404040);
    // Emptied first, so that the key added below is the only one and the colour is the same over
    // the whole life.
    data.color = {};
    data.color.AddKey(0.0f, 0xC8646464);
    SpriteTexture& sheet = Texture(64, 64, 2500.7f, 10);
    // Ten seconds of life make the shares easy to match with the clock: 0.5 s is 0.05 and 3 s is
    // 0.3.
    data.fxLifeSpan = 10.0f;
    Use(sheet);
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    effect->SetActive(true);
    At(0.5f);
    EXPECT_EQ(effect->GetSmoothColor(), 0x80FF8000u);
    // 0xC8 x 128/255 = 100, 0x64 x 1, 0x64 x 128/255 = 50, 0x64 x 0.
    EXPECT_EQ(effect->ColorAt(0.05f), 0x64643200u);
    At(3.0f);
    EXPECT_EQ(effect->ColorAt(0.3f), 0xC8646464u) << "between the fades the colour stands";

    // Two conditions have to be met from here on: the stop fade of 0.5 s has to be over, and the
    // sheet's cycle has to wrap. At 3.6 s the fade is over but the cycle is at 3600 - 2500 = 1100
    // ms. At 4.9 s it is at 2400, and at 5.1 s it has wrapped to 100.
    effect->SetState(ISfxBase::kShuttingDown);
    At(3.6f);
    EXPECT_EQ(effect->GetSmoothColor(), 0x40404040u);
    EXPECT_EQ(effect->GetState(), ISfxBase::kShuttingDown) << "the cycle of 2500 ms has not wrapped";
    At(4.9f);
    EXPECT_EQ(effect->GetState(), ISfxBase::kShuttingDown);
    At(5.1f);
    EXPECT_EQ(effect->GetState(), ISfxBase::kShutdown) << "wrapped at 5 s, after the 0.5 s stop";
}

TEST_F(SpriteFxTest, EveryVertexFormatByteForByte) {
    data.radius = 1.0f;
    data.dirType = 2;
    data.direction = {0.0f, 0.0f, 1.0f};
    node->SetPosition({10.0f, 20.0f, 30.0f});
    node->SetScale({2.0f, 1.0f, 1.0f});
    SpriteTexture& sheet = Texture(64, 64, 1000.0f, 10);
    // Written by hand and not taken from the sheet, so the texture coordinates and the blend of
    // 0.25 are known numbers.
    const SpriteFx::Frame frame{{0.0f, 0.0f, 0.5f, 0.25f}, {0.5f, 0.0f, 1.0f, 0.25f}, 0.25f};
    const uint32_t argb = 0x80402010;
    struct Case {
        bool blend;
        bool soft;
        int32_t format;
        // Words of 4 bytes per vertex. The plain 9 are three for the position, three for the
        // normal, one colour and two texture coordinates. Blending adds a second colour word and a
        // second pair of coordinates, the soft layout adds four words, and both together make 16.
        uint32_t words;
    } cases[] = {{false, false, 1, 9}, {true, false, 2, 12}, {false, true, 3, 13}, {true, true, 4, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        data.isSprBlend = c.blend;
        data.softSprite = c.soft;
        renderer.softParticles = c.soft;
        Use(sheet);
        data.dirType = c.soft ? 0 : 2;
        scene.cameraRotation = math3d::Matrix3::Identity();
        ASSERT_TRUE(effect->InitFromData(&data, 0));
        effect->SetActive(true);
        At(0.5f);
        // Checked before the fill, because the buffer below is sized by the row's word count and
        // another format could write past it.
        ASSERT_EQ(effect->GetVertexFormat(), c.format);
        const SpriteFx::Quad quad = effect->BuildQuad();
        std::vector<uint32_t> words(4 * c.words);
        uint16_t indices[6];
        effect->FillVertices(words.data(), indices, 8, quad, frame, argb);
        // Two triangles, 0 1 3 and 3 1 2, share the diagonal from corner 1 to corner 3. The base
        // of 8 is added to each index.
        EXPECT_EQ(std::vector<uint16_t>(indices, indices + 6), (std::vector<uint16_t>{8, 9, 11, 11, 9, 10}));
        const float us[4] = {0.0f, 0.5f, 0.5f, 0.0f};
        const float vs[4] = {0.0f, 0.0f, 0.25f, 0.25f};
        for (int k = 0; k < 4; ++k) {
            std::vector<uint32_t> expected;
            auto put = [&](float value) {
                uint32_t word;
                // Copies the bits, so that floats and packed colours can be compared exactly in
                // one list of words.
                std::memcpy(&word, &value, 4);
                expected.push_back(word);
            };
            for (float value :
                 {quad.corners[k].x, quad.corners[k].y, quad.corners[k].z, quad.normal.x, quad.normal.y, quad.normal.z})
                put(value);
            if (c.format == 2) {
                // In this layout the blend replaces the colour's alpha, and the real alpha of 0x80
                // moves into all four bytes of the next word. The soft blended layout leaves the
                // colour whole and repeats the blend instead.
                expected.push_back(0x3F402010);  // alpha byte = 0.25 x 255
                expected.push_back(0x80808080);
            } else if (c.format == 4) {
                expected.push_back(argb);
                expected.push_back(0x3F3F3F3F);
            } else {
                expected.push_back(argb);
            }
            put(us[k]);
            put(vs[k]);
            if (c.blend) {
                // The next frame's rectangle is the current one moved half a sheet to the right,
                // so u grows by 0.5 and v stays.
                put(us[k] + 0.5f);
                put(vs[k]);
            }
            if (c.soft) {
                // The node's position comes first, then a fourth value of 2. The same four words
                // are repeated in each of the four vertices.
                for (float value : {10.0f, 20.0f, 30.0f, 2.0f})
                    put(value);
            }
            EXPECT_EQ(std::vector<uint32_t>(words.begin() + k * c.words, words.begin() + (k + 1) * c.words), expected)
                << "vertex " << k;
        }
    }
    renderer.softParticles = false;
}

// A description that names its own technique ("DecalTech") gives the sprite a layered material: the draw
// item takes an instance of it, the quad carries the identity values of its first four named textures in
// the material's order after the plain layout, whatever the blending, and the scene's macros reach it.
TEST_F(SpriteFxTest, ALayeredMaterialDrawsItsTextureSlotsAndTakesTheScenesMacros) {
    render::stand_in::StandInMaterial instance{&technique};
    const auto param = [](const char* name, uint32_t identity) {
        return render::TextureParamInfo{name, common::HashString(name), identity};
    };
    // The unnamed entry is passed over and takes up no slot, and the list ends after four names.
    // That leaves 7, 3, 9 and 4 in the material's own order, without Last.
    instance.textureParams = {param("Tex1", 7), param("", 1),      param("Mask", 3),
                              param("Tex0", 9), param("Noise", 4), param("Last", 8)};
    renderer.technique = &technique;
    renderer.material = &material;
    renderer.instance = &instance;
    std::strcpy(data.decalTech, "fx/layered.zfx::TShader");
    // Blending and an outline are both asked for, to show that the layered layout overrides them.
    data.isSprBlend = true;
    data.trim.pointsNumPerFrame = 3;
    data.trim.points = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}};
    data.trim.indices = {0, 1, 2};
    SpriteTexture& sheet = Texture(64, 64, 400.0f, 4);
    Use(sheet);
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    // The description's name is split at the two colons: the part before them is the effect file,
    // the part after them the technique.
    EXPECT_EQ(renderer.techniques.back(), "fx/layered.zfx TShader SPRITE_PARTICLE=1 SEPARATE_ALPHA_TEX=-");
    EXPECT_EQ(effect->GetLayeredMaterial(), &material);
    ASSERT_EQ(effect->GetMaterial(), &instance);
    EXPECT_EQ(effect->GetVertexFormat(), SpriteFx::kLayered);
    EXPECT_EQ(effect->GetVertexCount(), 4u) << "a quad, not the trim outline";
    // 13 words a vertex: the 9 of the plain layout, then four identities, which the check below
    // reads from word 9 on.
    std::vector<uint32_t> words(4 * 13);
    uint16_t indices[6];
    effect->FillVertices(words.data(), indices, 0, effect->BuildQuad(), SpriteFx::Frame{}, 0xFF808080u);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(std::vector<uint32_t>(words.begin() + 13 * k + 9, words.begin() + 13 * k + 13),
                  (std::vector<uint32_t>{7, 3, 9, 4}))
            << "vertex " << k;
    // The macro is given to the source material and not to the instance, so the test can see which
    // of them the scene's change reaches.
    material.macroValues = {{"FOG_ENABLE", "TRUE"}};
    const SceneMacro fogOff[] = {{"FOG_ENABLE", "FALSE"}};
    effect->SetMode2D(true);
    ASSERT_NE(effect->GetRenderObject(), nullptr);
    const uint8_t level = effect->GetRenderObject()->level;
    effect->OnSceneMacros(fogOff, 1);
    EXPECT_EQ(effect->GetRenderObject()->level, level) << "the 2D level stands";
    EXPECT_EQ(material.macroValues["FOG_ENABLE"], "FALSE");
    EXPECT_EQ(material.rebuilds, 1);
    // The source material is changed and rebuilt once, and then a second instance is taken from it
    // to draw with.
    EXPECT_EQ(renderer.instanceSources, (std::vector<render::IMaterial*>{&material, &material}));
    // The instance is local to this test, so the sprite has to give it up before the test returns.
    effect->ReleaseResources();
    EXPECT_EQ(instance.references, 1) << "both instances given back";
}

// The effect's fog and sky switches reach every material the draw item takes, where the material has the
// macros; a change rebuilds it once.
TEST_F(SpriteFxTest, TheFogAndSkySwitchesReachTheDrawnMaterial) {
    render::stand_in::StandInMaterial instance{&technique};
    // Both macros start opposite to the sprite's first switches, so both have to change. A single
    // rebuild shows that they are set together first.
    instance.macroValues = {{"FOG_ENABLE", "FALSE"}, {"SKY_ENABLE", "TRUE"}};
    renderer.technique = &technique;
    renderer.material = &material;
    renderer.instance = &instance;
    std::strcpy(data.decalTech, "fx/layered.zfx::TShader");
    Use(Texture(64, 64, 0.0f, 1));
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    ASSERT_EQ(effect->GetMaterial(), &instance);
    EXPECT_EQ(instance.macroValues["FOG_ENABLE"], "TRUE") << "fog on at first";
    EXPECT_EQ(instance.macroValues["SKY_ENABLE"], "FALSE") << "sky off at first";
    EXPECT_EQ(instance.rebuilds, 1);
    effect->SetFogSky(true, false);
    EXPECT_EQ(instance.rebuilds, 1) << "nothing changed";
    effect->SetFogSky(false, true);
    EXPECT_EQ(instance.macroValues["FOG_ENABLE"], "FALSE");
    EXPECT_EQ(instance.macroValues["SKY_ENABLE"], "TRUE");
    EXPECT_EQ(instance.rebuilds, 2);
    // The fixture's teardown would come too late for the local instance, which is gone by then.
    effect->ReleaseResources();
}

TEST_F(SpriteFxTest, TrimmedSpritesPlaceTheirOutlineInTheQuad) {
    data.radius = 1.0f;
    data.dirType = 2;
    data.direction = {0.0f, 0.0f, 1.0f};
    data.trim.pointsNumPerFrame = 3;
    // The points are shares of the quad: x runs from corner 0 towards corner 1, y from corner 0
    // towards corner 3.
    data.trim.points = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}};
    data.trim.indices = {0, 1, 2};
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    At(0.5f);
    EXPECT_EQ(effect->GetVertexCount(), 3u);
    EXPECT_EQ(effect->GetTriangleCount(), 1u);
    const SpriteFx::Quad quad = effect->BuildQuad();
    const SpriteFx::Frame frame{{0.25f, 0.5f, 0.75f, 1.0f}, {}, 1.0f};
    // Nine words a vertex, so the third vertex starts at 18 and its texture coordinates are at 25
    // and 26.
    float vertices[3 * 9];
    uint16_t indices[3];
    effect->FillVertices(vertices, indices, 4, quad, frame, 0xFFFFFFFF);
    EXPECT_EQ(std::vector<uint16_t>(indices, indices + 3), (std::vector<uint16_t>{4, 5, 6}));
    const Vector3 third =
        quad.corners[0] + (quad.corners[1] - quad.corners[0]) * 0.5f + (quad.corners[3] - quad.corners[0]);
    EXPECT_NEAR(vertices[18], third.x, 1e-6f);
    EXPECT_NEAR(vertices[19], third.y, 1e-6f);
    // The same shares place the point in the frame: u = 0.25 + 0.5 x 0.5 = 0.5, and v = 0.5 + 1 x
    // 0.5 = 1.
    EXPECT_FLOAT_EQ(vertices[25], 0.5f) << "u across the frame";
    EXPECT_FLOAT_EQ(vertices[26], 1.0f) << "v down the frame";
}

TEST_F(SpriteFxTest, MergeKeysAndSortDistances) {
    data.blendMode = 2;
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    const uint32_t key = effect->GetMergeKey(0x1000, 0x2000);
    // The arguments count when the key is first made. Later calls return the stored key whatever
    // they are given, so a caller whose inputs changed has to forget it first.
    EXPECT_EQ(effect->GetMergeKey(0x3000, 0x4000), key) << "kept until forgotten";
    effect->ForgetMergeKey();
    EXPECT_NE(effect->GetMergeKey(0x3000, 0x4000), key);
    node->SetPosition({3.0f, 4.0f, 0.0f});
    EXPECT_FLOAT_EQ(effect->GetSortDistance({}), 0.0f) << "additive modes are not sorted";
    // The switch is static and shared by all sprites, so it is turned off again below to keep it
    // out of other tests.
    SpriteFx::SetSortAdditiveModes(true);
    // The squared distance, 3 x 3 + 4 x 4 = 25, not its root.
    EXPECT_FLOAT_EQ(effect->GetSortDistance({}), 25.0f);
    SpriteFx::SetSortAdditiveModes(false);
}

TEST_F(SpriteFxTest, DecalSpritesProjectTheirFrameAndColour) {
    RecordingDecals decals;
    data.isDecal = true;
    data.radius = 1.0f;
    data.decalYMax = 1.5f;
    std::strcpy(data.decalTech, "fx/decal.fx");
    std::strcpy(data.decalColorName, "tint");
    data.color = {};
    data.color.AddKey(0.0f, 0xFF336699);
    node->SetScale({2.0f, 3.0f, 4.0f});
    node->SetPosition({3.0f, 0.0f, 4.0f});
    SpriteTexture& sheet = Texture(64, 32, 1000.0f, 10);
    Use(sheet);
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    effect->SetActive(true);
    // A refused decal is logged and leaves no decal behind, and the next draw asks again.
    decals.give = false;
    effect->DrawDecal();
    EXPECT_TRUE(log.Contains("Create decal_obj failed in SpriteFx"));
    EXPECT_EQ(effect->GetDecal(), nullptr);
    decals.give = true;
    effect->DrawDecal();
    effect->DrawDecal();
    EXPECT_EQ(decals.requests, 2) << "made once, tried again after a failure";
    ASSERT_EQ(effect->GetDecal(), &decals.decal);
    EXPECT_EQ(decals.decal.technique, "fx/decal.fx");

    At(0.5f);
    const RecordingDecals::Decal& decal = decals.decal;
    EXPECT_FLOAT_EQ(decal.rect.left, 0.2f) << "the frame at a quarter of the life";
    EXPECT_EQ(decal.vectors.at("texuv_clamp"), (std::vector<float>{0.2f, 0.0f, 0.3f, 1.0f}));
    // The colour key is packed as alpha, red, green, blue, while the vectors take red, green,
    // blue, alpha as shares of 255.
    const std::vector<float> rgba{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1.0f};
    EXPECT_EQ(decal.vectors.at("blend_color"), rgba);
    EXPECT_EQ(decal.vectors.at("tint"), rgba) << "the named colour parameter of the decal technique";
    EXPECT_EQ(decal.color, 0xFF336699u);
    // Width and depth are full extents, twice the half ones: 2 x 1 x 2 = 4, and 3 x 1 x 0.5 x 2 =
    // 3 with its sign turned.
    EXPECT_EQ(decal.size, (Vector3{4.0f, 1.5f, -3.0f})) << "the height held to DecalYMax; 3 x 1 x 0.5 deep";
    EXPECT_EQ(decal.boxAxes.GetRow(1), effect->GetOrientation().GetRow(2)) << "second and third axes swapped";
    EXPECT_FLOAT_EQ(decal.sortBias, effect->GetBiasOffset());

    // Shutting down scales the decal to nothing and hides it, but the decal is kept until the
    // resources are released.
    effect->Shutdown(false);
    EXPECT_EQ(decal.nodeScale, (Vector3{0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(effect->IsRenderable());
    EXPECT_FALSE(decal.visible);
    // Done while the local decals still live. The fixture's own release comes after they are gone,
    // when the sprite must not hold the decal any more.
    effect->ReleaseResources();
    EXPECT_TRUE(decal.released);
}

TEST_F(SpriteFxTest, MissingTexturesFailTheSprite) {
    // An empty name is refused with a message of its own.
    data.texture[0] = '\0';
    EXPECT_FALSE(effect->InitFromData(&data, 0));
    EXPECT_TRUE(log.Contains("Sprite's texture is empty!"));
    std::strcpy(data.texture, "fx/none.dds");
    Use(nullptr);
    EXPECT_FALSE(effect->InitFromData(&data, 0));
    EXPECT_TRUE(log.Contains("Failed to load fx's texture file fx/none.dds!"));
    EXPECT_TRUE(log.Contains("Failed to load particle's texture file fx/none.dds!"));
    // Without a renderer nothing can load.
    data.loadedTexture.Release();
    SetEngineInterface(EngineInterface::kRenderer, nullptr);
    EXPECT_FALSE(effect->InitFromData(&data, 0));
    // The fixture's renderer goes back in before the teardown.
    SetEngineInterface(EngineInterface::kRenderer, static_cast<render::IRenderer*>(&renderer));
    EXPECT_TRUE(log.Contains("Failed to load particle's virtual texture file fx/none.dds!"));
}

// Blending two frames of a sheet of ten frames in a second is pointless from 15 frames a second on.
TEST_F(SpriteFxTest, PointlessSpriteBlendingIsWarned) {
    // In mode 0 the rate is frames over life, 10 / 0.5 = 20 or 10 / 2 = 5. In mode 1 it is the
    // sheet's own rate times the speed, 10 x 2 = 20. Three frames in 0.1 s would make 30, yet a
    // sheet that short gives no warning. A huge rate is held at 1000000000.
    const struct {
        int32_t workMode;
        float lifeSpan;
        float speed;
        uint32_t frames;
        const char* warning;
    } cases[] = {{0, 0.5f, 1.0f, 10, "spr frame per second is 20, spr blend is not needed:"},
                 {0, 2.0f, 1.0f, 10, nullptr},
                 {1, 2.0f, 2.0f, 10, "spr frame per second is 20, spr blend is not needed:"},
                 {0, 0.1f, 1.0f, 3, nullptr},
                 {1, 2.0f, 1e30f, 10, "spr frame per second is 1000000000, spr blend is not needed:"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.workMode) + " " + std::to_string(c.frames));
        // A log for each row, so that a warning from an earlier row cannot satisfy a later one.
        zubo::testing::EngineWideLog caseLog;
        data.isSprBlend = true;
        data.sprWorkMode = c.workMode;
        data.sprSpeedRate = c.speed;
        data.fxLifeSpan = c.lifeSpan;
        Use(Texture(64, 64, 1000.0f, c.frames));
        SpriteFx* sprite = SpriteFx::Create();
        sprite->SetGroup(group);
        ASSERT_TRUE(sprite->InitFromData(&data, 0));
        EXPECT_TRUE(sprite->IsSpriteBlend());
        EXPECT_EQ(caseLog.Contains("spr blend is not needed"), c.warning != nullptr);
        if (c.warning != nullptr) {
            EXPECT_TRUE(caseLog.Contains(c.warning));
        }
        sprite->Release();
    }
}

// A change of the effects' render level has the sprite's material build its techniques again.
TEST_F(SpriteFxTest, ARenderLevelChangeRebuildsTheMaterial) {
    renderer.technique = &technique;
    renderer.material = &material;
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    // Without a technique named by the description, the sprite draws with the renderer's material
    // itself and not with an instance of it.
    ASSERT_EQ(effect->GetMaterial(), &material);
    EXPECT_EQ(effect->GetRenderObject()->level, 0x60) << "drawn before post-processing";
    effect->OnRenderLevelChanged(2);
    EXPECT_EQ(material.rebuilds, 1);
    effect->ReleaseResources();
    EXPECT_EQ(material.references, 1) << "the sprite's reference given back";
}

// The renderer's virtual texture decides the area the frames are drawn from, and a thumbnail is weighed by
// the sprite's projected size while the renderer asks for sizes: its half extents over the squared
// camera distance, the extents alone within a distance of 1.
TEST_F(SpriteFxTest, TheVirtualTexturesAreaPlacesTheFramesAndAThumbnailWeighsTheProjectedSize) {
    // Left, top, width and height: the frame's right edge is 0.25 + 0.5 = 0.75 and its bottom edge
    // is 0.5 + 0.25 = 0.75.
    renderer.area = {0.25f, 0.5f, 0.5f, 0.25f};
    renderer.virtualType = 2;
    data.radius = 2.0f;
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    effect->SetActive(true);
    At(0.5f);
    const math3d::_Rect<float> rect = effect->FrameAt(0.5f).rect;
    EXPECT_FLOAT_EQ(rect.left, 0.25f);
    EXPECT_FLOAT_EQ(rect.top, 0.5f);
    EXPECT_FLOAT_EQ(rect.right, 0.75f);
    EXPECT_FLOAT_EQ(rect.bottom, 0.75f);
    ASSERT_NE(renderer.made, nullptr);
    zubo::testing::NullSceneContext queue;
    node->SetPosition({0.0f, 0.0f, 10.0f});
    const int lookups = scene.serviceLookups;
    effect->Render(queue, true);
    EXPECT_EQ(renderer.made->projected, 0.0) << "the renderer asks for no sizes";
    EXPECT_EQ(scene.serviceLookups, lookups) << "nor are the scene's services sought for them";
    renderer.projectedSizes = true;
    const float half = 2.0f * 1.415f;
    effect->Render(queue, true);
    // Three half extents of 2 x 1.415 = 2.83 over the squared distance 10 x 10 make about 0.085.
    EXPECT_NEAR(renderer.made->projected, 3.0f * half / 100.0f, 1e-5);
    node->SetPosition({0.0f, 0.5f, 0.0f});
    effect->Render(queue, true);
    // The distance of 0.5 is under 1, so the extents count undivided and add 8.49. The weights add
    // up over the renders, so the first one is still in the sum.
    EXPECT_NEAR(renderer.made->projected, 3.0f * half / 100.0f + 3.0f * half, 1e-4);
    // Only thumbnails weigh sizes.
    renderer.made->type = 0;
    effect->Render(queue, true);
    EXPECT_NEAR(renderer.made->projected, 3.0f * half / 100.0f + 3.0f * half, 1e-4);
}

TEST_F(SpriteFxTest, TheDescriptionLoadsItsTextureOnceForAllItsSprites) {
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    SpriteFx* second = SpriteFx::Create();
    second->SetGroup(group);
    ASSERT_TRUE(second->InitFromData(&data, 0));
    // Two starts from one description give one load, because the second sprite finds the texture
    // the description already holds.
    EXPECT_EQ(renderer.loads, (std::vector<std::string>{"fx/spark.dds"}));
    EXPECT_EQ(second->GetTexture(), &plain);
    EXPECT_EQ(plain.references, 4) << "the test's, the description's and one a sprite";
    second->Release();
    // The second sprite gives back its own reference, while the description keeps the texture for
    // the first.
    EXPECT_EQ(plain.references, 3);
}

}  // namespace
}  // namespace zubo::world
