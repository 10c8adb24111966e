// The sprites' decals in a real scene: decal objects of the decal factory (stand-ins that note what they
// are given) on child nodes of the sprite's node.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/math3d/matrix3.h"
#include "engine/world/effects/decal_factory.h"
#include "engine/world/effects/decal_object_base.h"
#include "engine/world/effects/decal_object_maker.h"
#include "engine/world/scene/scene.h"
#include "engine/world/effects/scene_sfx_decals.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/space_object.h"
#include "tests/engine/world/drawn_object_stand_ins.h"

namespace zubo::world::testing {
namespace {

// Stores what the sprite's decal handle passes on, so a test can read it back. It has no material,
// render decal or projector and answers null for each.
class NotedDecal final : public DecalObjectBase {
public:
    explicit NotedDecal(render::ITexture* texture) : texture(texture) {}
    bool IsPixelDecal() const override { return true; }
    bool IsQuad() const override { return false; }
    render::IDecal* GetRenderDecal() override { return nullptr; }
    bool Clip(uint8_t*, uint32_t, uint32_t*) override { return false; }
    void SetTexture(render::ITexture* value) override {
        texture = value;
        // Counts calls, not differences, so setting the same texture again would show. The texture
        // given to the constructor is not counted.
        ++textureChanges;
    }
    render::ITexture* GetTexture() override { return texture; }
    render::IMaterial* GetMaterial() override { return nullptr; }
    void SetColor(uint32_t value) override { color = value; }
    uint32_t GetColor() override { return color; }
    bool SetUVRect(const Vector2& low, const Vector2& high) override {
        uvLow = low;
        uvHigh = high;
        return true;
    }
    bool GetUVRect(Vector2*, Vector2*) override { return false; }
    render::ICameraBase* GetProjector() override { return nullptr; }
    void SetBlendMode(int32_t mode) override { blendMode = mode; }
    void SetDrawEnabled(bool) override {}

    render::ITexture* texture;
    int textureChanges = 0;
    uint32_t color = 0;
    Vector2 uvLow, uvHigh;
    int32_t blendMode = -1;

private:
    // Private, so a test can neither delete a decal nor put one on the stack; its life ends
    // through its base when its node goes.
    ~NotedDecal() override = default;
};

// Makes pixel decals only. Clearing gives makes the next request fail, and last is a plain pointer
// that is good only while the decal's node lives.
class NotedDecalMaker final : public IDecalObjectMaker {
public:
    bool IsPixelDecalSupported() override { return true; }
    IDecalObject* MakePixelDecal(render::ITexture* texture) override {
        if (!gives)
            return nullptr;
        last = new NotedDecal(texture);
        return last;
    }
    IDecalObject* MakeVertexDecal(render::IDecal*) override { return nullptr; }

    bool gives = true;
    NotedDecal* last = nullptr;
};

class SceneSfxDecalsTest : public ::testing::Test {
protected:
    SceneSfxDecalsTest() {
        // The factory is a singleton shared with other tests, so its maker is replaced here and
        // put back in the destructor.
        DecalObjFactory::Instance().SetMaker(&maker);
        sprite = SpaceNode::Create("sprite");
        scene->GetDefaultNode()->AddChild(sprite, false);
        sprite->SetPosition({1.0f, 2.0f, 3.0f});
    }
    ~SceneSfxDecalsTest() override {
        // The order matters: the scene goes first so its decals end while the factory and this
        // maker still exist, then the factory is cleared, and last the usual maker returns because
        // this one is about to be destroyed.
        scene.reset();
        DecalObjFactory::Instance().Clear();
        DecalObjFactory::Instance().SetMaker(&DecalObjectMaker::Instance());
    }

    NotedDecalMaker maker;
    CountedTexture painted{64, 64};
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
    SpaceNode* sprite = nullptr;
    SceneSfxDecals& decals = SceneSfxDecals::Instance();
};

TEST_F(SceneSfxDecalsTest, ADecalHangsUnderTheSpriteAndTakesItsBoxFrameAndLook) {
    EXPECT_FALSE(decals.SupportsDecals(nullptr));
    EXPECT_TRUE(decals.SupportsDecals(scene.get()));
    // A refusal by the maker comes back as a null handle. The child count of 1 further down also
    // shows that the failed try left no node behind.
    maker.gives = false;
    EXPECT_EQ(decals.CreateDecal(scene.get(), &painted, *sprite), nullptr);
    maker.gives = true;

    ISfxDecal* decal = decals.CreateDecal(scene.get(), &painted, *sprite);
    ASSERT_NE(decal, nullptr);
    ASSERT_EQ(sprite->GetChildCount(), 1);
    ISpaceNode* child = sprite->GetChild(0);
    NotedDecal& object = *maker.last;
    EXPECT_EQ(child->GetObject(), static_cast<ISpaceObject*>(&object));
    EXPECT_EQ(object.GetTexture(), &painted);
    EXPECT_EQ(DecalObjFactory::Instance().GetLiveCount(), 1u);

    math3d::Matrix3 axes = math3d::Matrix3::Identity();
    // A quarter turn about y. It differs from its transpose, whose row 0 would be (0, 0, -1), so
    // swapped rows and columns would be noticed.
    axes.SetRow(0, {0.0f, 0.0f, 1.0f});
    axes.SetRow(2, {-1.0f, 0.0f, 0.0f});
    // The sprite stands at (1, 2, 3), so a position taken as local to it would not end at (4, 5,
    // 6).
    decal->SetBox({4.0f, 5.0f, 6.0f}, axes, {2.0f, 1.5f, 3.0f});
    EXPECT_EQ(child->GetWorldPosition(), (Vector3{4.0f, 5.0f, 6.0f})) << "world placement under a moved parent";
    EXPECT_EQ(child->GetWorldRotation().GetRow(0), axes.GetRow(0));
    EXPECT_EQ(child->GetWorldScale(), (Vector3{2.0f, 1.5f, 3.0f}));

    decal->SetTexture(&painted);
    EXPECT_EQ(object.textureChanges, 0) << "the same texture is not set again each frame";
    // The first two numbers are the low corner and the last two the high one.
    decal->SetTextureRect({0.25f, 0.0f, 0.5f, 1.0f});
    EXPECT_EQ(object.uvLow, (Vector2{0.25f, 0.0f}));
    EXPECT_EQ(object.uvHigh, (Vector2{0.5f, 1.0f}));
    decal->SetColor(0x80FF0000);
    EXPECT_EQ(object.color, 0x80FF0000u);
    decal->SetBlendMode(2);
    EXPECT_EQ(object.blendMode, 2);
    decal->SetRenderBias(3);
    EXPECT_EQ(object.GetRenderLevel(), 3);
    decal->SetSortBias(7.0f);
    // From (4, 5, 4) to the decal at (4, 5, 6) is 2, squared 4, plus 7 gives 11.
    EXPECT_FLOAT_EQ(object.GetSortDistance({4.0f, 5.0f, 4.0f}), 4.0f + 7.0f) << "its squared distance plus the bias";
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    decal->SetVector("blend_color", white);
    decal->SetVisible(false);
    EXPECT_FALSE(decal->IsVisible());
    decal->SetVisible(true);
    EXPECT_TRUE(decal->IsVisible());
    // A scale of zero is stored as given, on the child's own local scale.
    decal->SetNodeScale({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(child->GetScale(), (Vector3{0.0f, 0.0f, 0.0f}));

    // Releasing the handle takes away the child node, and the decal object goes with it.
    decal->Release();
    EXPECT_EQ(sprite->GetChildCount(), 0);
    EXPECT_EQ(DecalObjFactory::Instance().GetLiveCount(), 0u) << "the decal goes with its node";
}

TEST_F(SceneSfxDecalsTest, ASpriteNodeTornDownFirstLeavesTheHandleHarmless) {
    ISfxDecal* decal = decals.CreateDecal(scene.get(), &painted, *sprite);
    ASSERT_NE(decal, nullptr);
    sprite->RemoveFromParent();
    // The sprite is taken out of the scene before it is released, so the scene does not tear it
    // down a second time. Its child and the decal die with it, and the sprite pointer must not be
    // used after this.
    sprite->Release();
    EXPECT_EQ(DecalObjFactory::Instance().GetLiveCount(), 0u);
    EXPECT_FALSE(decal->IsVisible());
    // The handle outlives its node: setters do nothing, IsVisible answers false, and the handle
    // itself still has to be released.
    decal->SetBox({}, math3d::Matrix3::Identity(), {1.0f, 1.0f, 1.0f});
    decal->SetColor(1);
    decal->Release();
}

}  // namespace
}  // namespace zubo::world::testing
