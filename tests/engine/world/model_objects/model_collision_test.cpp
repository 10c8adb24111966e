// A model's collision object, bound collision objects, physics switch and filters over a recording
// collision module and scene collision world; its fog and weather switches; and its round shadow, a
// decal on the child node "ShadowRound".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/world/effects/decal_factory.h"
#include "engine/world/effects/decal_object_base.h"
#include "engine/world/effects/decal_object_maker.h"
#include "engine/world/space/i_model_collision.h"
#include "engine/world/space/i_scene_content_host.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/space_node.h"
#include "engine/world/model/i_collision_mesh_maker.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "tests/engine/world/model_test_support.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/support/recording_log.h"

namespace zubo::world::testing {
namespace {

// A matrix meant to carry a translation only, so a test can read the result back as a single
// point.
Matrix Placement(const Vector3& at) {
    Matrix matrix;
    matrix.SetTranslation(at);
    return matrix;
}

// Counts references but doesn't delete itself at 0, because the tests keep these bodies on the
// stack or inside RecordingCollision and read the counts after the model has let go.
class RecordingColObject final : public ICollisionBody {
public:
    void SetPosition(const Vector3&) override {}
    void AddRef() override { ++references; }
    void Release() override { --references; }
    void SetLocalMatrix(const Matrix& value) override { local = value; }
    const Matrix& GetLocalMatrix() const override { return local; }
    void SetWorldMatrix(const Matrix& value) override {
        // Counts placements, which tells a body that was never placed from one placed at the
        // origin.
        ++placed;
        transform = value;
    }

    // Starts at 1 for the creator. For a body on the stack that is the test's own reference; for
    // the one CreateObject returns, it passes to the model.
    int references = 1;
    int placed = 0;
    Matrix local;
    Matrix transform;
};

// Keeps the calls in order and takes no references, so a change in a body's count comes from the
// model and not from the world.
class RecordingSceneCol final : public ICollisionWorld {
public:
    void AddBody(ICollisionBody* object) override { journal.push_back({"add", object}); }
    void RemoveBody(ICollisionBody* object) override { journal.push_back({"remove", object}); }
    void EnableBody(ICollisionBody* object) override { journal.push_back({"enable", object}); }
    using Entry = std::pair<std::string, ICollisionBody*>;
    std::vector<Entry> journal;
};

// The collision module: collider meshes, collision objects made from them, and the default filters.
class RecordingCollision final : public IModelCollision, public ICollisionMeshMaker {
public:
    struct Mesh final : ICollisionMesh {
        bool HadWarnings() override { return false; }
    };
    // Registers itself globally under both interfaces, and the destructor clears both again, so
    // models reach this module only during the fixture's life.
    RecordingCollision() {
        SetModelCollision(this);
        SetCollisionMeshMaker(this);
    }
    ~RecordingCollision() override {
        SetModelCollision(nullptr);
        SetCollisionMeshMaker(nullptr);
    }
    // Ignores the geometry and returns an empty mesh. What the model would pass is checked
    // separately through GetCollisionMeshData.
    std::unique_ptr<ICollisionMesh> CreateMesh(const float*, uint32_t, uint32_t, const uint16_t*,
                                               const uint32_t*) override {
        return std::make_unique<Mesh>();
    }
    // Returns the same body at each call without adding a reference. The made counter is therefore
    // what shows whether the model asked more than once.
    ICollisionBody* CreateObject(ICollisionMesh&) override {
        ++made;
        return &object;
    }
    bool IsVisibilityFilterOn() override { return visibilityFilter; }
    // The three filters and three groups are six different numbers, so the value a model answers
    // shows which getter it came from.
    uint16_t GetDefaultFilter() override { return 33; }
    uint16_t GetVisibleFilter() override { return 30; }
    uint16_t GetHiddenFilter() override { return 27; }
    uint16_t GetDefaultGroup() override { return 3; }
    uint16_t GetVisibleGroup() override { return 4; }
    uint16_t GetHiddenGroup() override { return 6; }

    RecordingColObject object;
    int made = 0;
    bool visibilityFilter = false;
};

class ModelCollisionTest : public ModelTest {
protected:
    // The member initializers have already created the scene when this body runs, so the world can
    // be handed to it here.
    ModelCollisionTest() { scene->SetCollisionWorld(&world); }
    // Lets the scene go first, while the collision world and the module it may still call are
    // alive.
    ~ModelCollisionTest() override { scene.reset(); }
    // A model in the scene.
    Model* Placed() {
        // Adding the model to the scene gives it the node the tests fetch with GetSpaceNode. They
        // finish by releasing that node, which takes the model with it.
        Model* model = Create("body.gim");
        EXPECT_TRUE(scene->AddObject(model));
        return model;
    }
    // Gives the braced list a type for EXPECT_EQ, and its parentheses keep the commas from
    // splitting the macro's arguments. The extra parentheses around single Entry values elsewhere
    // do the same.
    std::vector<RecordingSceneCol::Entry> Journal(std::initializer_list<RecordingSceneCol::Entry> entries) {
        return entries;
    }

    zubo::testing::EngineWideLog log;
    RecordingCollision collision;
    RecordingSceneCol world;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(0.0f, 0.0f, 0.0f);
};

TEST_F(ModelCollisionTest, ActiveCollisionTwiceMakesTheObjectOnceAndAddsItOnce) {
    Model* loose = Create("body.gim");
    // Without a node there is no place for a collision object: the call logs an error and leaves
    // collision off.
    loose->ActiveCollision(true);
    EXPECT_TRUE(log.Contains("Model::ActiveCollision failed: model does not have node!"));
    EXPECT_FALSE(loose->IsCollisionActive());
    loose->Release();

    Model* model = Placed();
    SpaceNode& node = *static_cast<SpaceNode*>(model->GetSpaceNode());
    node.SetPosition({1, 2, 3});
    // Brings the node's transform up to date before collision is enabled, so that the body is
    // placed at (1, 2, 3).
    node.Flush();
    // A value that activation must replace: the local matrix is expected to be the identity
    // afterwards.
    collision.object.local = Placement({9, 9, 9});
    model->ActiveCollision(true);
    model->ActiveCollision(true);
    EXPECT_TRUE(model->IsCollisionActive());
    EXPECT_EQ(collision.made, 1);
    EXPECT_EQ(model->GetColObject(), &collision.object);
    EXPECT_EQ(world.journal, Journal({{"add", &collision.object}})) << "in the world once";
    EXPECT_EQ(collision.object.placed, 2) << "placed at each enabling";
    EXPECT_EQ(collision.object.transform.GetTranslation(), Vector3(1, 2, 3));
    EXPECT_EQ(collision.object.local, Matrix::Identity());
    // Switching off takes the body out of the world but keeps it. Switching on again adds the same
    // body, so made stays at 1.
    model->ActiveCollision(false);
    EXPECT_FALSE(model->IsCollisionActive());
    model->ActiveCollision(true);
    EXPECT_EQ(collision.made, 1);
    EXPECT_EQ(world.journal,
              Journal({{"add", &collision.object}, {"remove", &collision.object}, {"add", &collision.object}}));
    // Leaving the scene takes the object out of its world; the model keeps its reference until it goes.
    ASSERT_TRUE(scene->RemoveObject(model));
    EXPECT_EQ(world.journal.back(), (RecordingSceneCol::Entry{"remove", &collision.object}));
    // This is the creator's reference, which the model took over from CreateObject. It drops to 0
    // when the node, and the model with it, is released.
    EXPECT_EQ(collision.object.references, 1);
    node.Release();
    EXPECT_EQ(collision.object.references, 0);
}

TEST_F(ModelCollisionTest, TheCollisionMeshIsTheFirstSegmentsUsageMesh) {
    Model* model = Placed();
    const float* positions = nullptr;
    const uint16_t* indices = nullptr;
    const uint32_t* colours = nullptr;
    uint32_t vertices = 0, indexCount = 0;
    EXPECT_FALSE(model->GetCollisionMeshData(&positions, &vertices, &indices, &indexCount, &colours))
        << "the file names no collision block";
    MeshData& data = *model->GetSegment(0)->GetMeshData();
    // From here the mesh data names a block for collision, so the call that failed above succeeds.
    data.SetUsageBlock(0, 0);
    ASSERT_TRUE(model->GetCollisionMeshData(&positions, &vertices, &indices, &indexCount, &colours));
    const MeshVertexData& main = *data.GetVertexData();
    // Compares addresses, not contents: the model hands out pointers into the vertex data's own
    // arrays, which stay valid only as long as those arrays do.
    EXPECT_EQ(positions, main.GetPositions().data()) << "block 0 is the main geometry";
    EXPECT_EQ(vertices, main.GetVertexCount());
    // Counts indices and not triangles: 12 triangles give 36.
    EXPECT_EQ(indexCount, main.GetTriangleCount() * 3);
    EXPECT_EQ(indices, main.GetIndices().data());
}

TEST_F(ModelCollisionTest, BoundObjectsFollowTheNodeOnceEachAndAreReleased) {
    Model* model = Placed();
    RecordingColObject follower, boned;
    follower.local = Placement({0, 1, 0});
    EXPECT_TRUE(model->BindColObj(&follower, nullptr));
    // The body alone decides what counts as a duplicate, so naming a bone the second time doesn't
    // help.
    EXPECT_FALSE(model->BindColObj(&follower, "bip"));
    EXPECT_TRUE(log.Contains("col_obj already bound to model!"));
    // An unknown bone doesn't refuse the binding: the body joins the world and is held by the
    // model, but it isn't placed.
    EXPECT_TRUE(model->BindColObj(&boned, "no such bone"));
    EXPECT_EQ(world.journal, Journal({{"add", &follower}, {"add", &boned}}));
    // One reference is the test's own, the other was taken by the model when binding.
    EXPECT_EQ(follower.references, 2);
    SpaceNode& node = *static_cast<SpaceNode*>(model->GetSpaceNode());
    node.SetPosition({4, 0, -2});
    node.Flush();
    // The local offset (0, 1, 0) is added to the node's (4, 0, -2), which gives (4, 1, -2).
    EXPECT_EQ(follower.transform.GetTranslation(), Vector3(4, 1, -2)) << "its local matrix, then the node";
    EXPECT_EQ(boned.placed, 0) << "a bone the model lacks is skipped";

    EXPECT_TRUE(model->UnbindColObj(&follower));
    EXPECT_FALSE(model->UnbindColObj(&follower));
    EXPECT_TRUE(log.Contains("col_obj not bound to this model!"));
    EXPECT_EQ(world.journal.back(), (RecordingSceneCol::Entry{"remove", &follower}));
    EXPECT_EQ(follower.references, 1);
    // Only the body on the missing bone is left.
    EXPECT_EQ(model->GetBoundColObjCount(), 1u);
    // Must come before the two bodies leave scope, since the model still points to one of them.
    node.Release();
    EXPECT_EQ(boned.references, 1) << "the model's reference goes with it";
    EXPECT_EQ(world.journal.back(), (RecordingSceneCol::Entry{"remove", &boned}));
}

TEST_F(ModelCollisionTest, PhysicsSwitchAndFilters) {
    Model* model = Placed();
    // Has no effect without a listener: the switch stays off and must be set again once there is
    // one.
    model->SetPhysicsEnable(true);
    EXPECT_FALSE(model->IsPhysicsEnabled()) << "no listener";
    model->SetPhysicsListener(new RecordingPhysicsListener());
    // Creates the body and adds it to the world, so that the physics switch below has something to
    // enable.
    model->ActiveCollision(true);
    model->SetPhysicsEnable(true);
    EXPECT_TRUE(model->IsPhysicsEnabled());
    EXPECT_EQ(world.journal.back(), (RecordingSceneCol::Entry{"enable", &collision.object}));
    // Switching physics off takes the body out of the world, recorded as a remove and not as an
    // opposite of enable.
    model->SetPhysicsEnable(false);
    EXPECT_FALSE(model->IsPhysicsEnabled());
    EXPECT_EQ(world.journal.back(), (RecordingSceneCol::Entry{"remove", &collision.object}));

    // The mask follows the filters and the group the groups.
    EXPECT_EQ(model->GetCollisionMask(), 33);
    EXPECT_EQ(model->GetCollisionGroup(), 3);
    // The model asks the module at each call, so this change shows at once, without touching the
    // model.
    collision.visibilityFilter = true;
    EXPECT_EQ(model->GetCollisionMask(), 30);
    EXPECT_EQ(model->GetCollisionGroup(), 4);
    // With the visibility filter on, a hidden model moves from the visible pair 30 and 4 to the
    // hidden pair 27 and 6.
    model->SetVisible(false, false, false);
    EXPECT_EQ(model->GetCollisionMask(), 27);
    EXPECT_EQ(model->GetCollisionGroup(), 6);
    // A mask of 5 replaces the filter's answer, while a group of 0 counts as not set, so the group
    // still comes from the module as 6.
    model->SetCollisionMaskAndGroup(5, 0);
    EXPECT_EQ(model->GetCollisionMask(), 5);
    EXPECT_EQ(model->GetCollisionGroup(), 6);
    SetModelCollision(nullptr);
    EXPECT_EQ(model->GetCollisionGroup(), 0) << "no collision module";
    // Put back before the node is released, so that the model is taken down with the module in
    // place.
    SetModelCollision(&collision);
    model->GetSpaceNode()->Release();
}

TEST_F(ModelCollisionTest, FogAndWeatherLieOnTheNode) {
    Model* model = Placed();
    ISpaceNode& node = *model->GetSpaceNode();
    // Fog is on for a newly placed model. The setters change bits in the node's scene flag, and
    // the model's getters must agree with them.
    EXPECT_NE(node.GetSceneFlag() & 0x1000, 0);
    model->SetFogEnable(false);
    EXPECT_EQ(node.GetSceneFlag() & 0x1000, 0);
    EXPECT_FALSE(model->IsFogEnabled());
    model->SetWeatherEnable(true);
    EXPECT_NE(node.GetSceneFlag() & 0x20000, 0);
    EXPECT_TRUE(model->IsWeatherEnabled());
    model->SetShadowType(3);
    EXPECT_EQ(model->GetShadowType(), 3u);
    node.Release();
}

// A decal the round shadow can carry.
class ShadowDecal final : public DecalObjectBase {
public:
    bool IsPixelDecal() const override { return true; }
    bool IsQuad() const override { return false; }
    render::IDecal* GetRenderDecal() override { return nullptr; }
    // Reports no vertices and no success, so this decal supplies no geometry.
    bool Clip(uint8_t*, uint32_t, uint32_t* count) override {
        *count = 0;
        return false;
    }
    void SetTexture(render::ITexture* value) override { texture = value; }
    render::ITexture* GetTexture() override { return texture; }
    render::IMaterial* GetMaterial() override { return nullptr; }
    void SetColor(uint32_t value) override { color = value; }
    uint32_t GetColor() override { return color; }
    bool SetUVRect(const Vector2&, const Vector2&) override { return false; }
    bool GetUVRect(Vector2*, Vector2*) override { return false; }
    render::ICameraBase* GetProjector() override { return nullptr; }
    void SetBlendMode(int32_t) override {}
    void SetDrawEnabled(bool) override {}
    render::ITexture* texture = nullptr;
    // Opaque white, so that a change of alpha alone is easy to see.
    uint32_t color = 0xFFFFFFFF;
};

class ShadowDecalMaker final : public IDecalObjectMaker {
public:
    // Together with the null from MakeVertexDecal, this leaves the pixel decal as the only kind
    // the factory can get here.
    bool IsPixelDecalSupported() override { return true; }
    IDecalObject* MakePixelDecal(render::ITexture* texture) override {
        auto* decal = new ShadowDecal();
        decal->texture = texture;
        return decal;
    }
    IDecalObject* MakeVertexDecal(render::IDecal*) override { return nullptr; }
};

class ShadowRenderer final : public RenderStandIn {
public:
    // The address of a plain int serves as a texture handle. It may be stored and compared but not
    // dereferenced, which is all ShadowDecal does with it.
    render::ITexture* GetDecalFalloffTexture() override { return reinterpret_cast<render::ITexture*>(&falloff); }
    int falloff = 0;
};

TEST_F(ModelCollisionTest, TheRoundShadowIsADecalUnderTheModel) {
    ShadowRenderer renderer;
    ShadowDecalMaker maker;
    // The factory is shared by the whole process and keeps a pointer to this local maker, so the
    // last line of the test must put the usual one back.
    DecalObjFactory::Instance().SetMaker(&maker);
    Model* loose = Create("body.gim");
    loose->AddShadowRound(nullptr);
    EXPECT_TRUE(log.Contains("Model::AddShadowRound failed: model has no space node!"));
    loose->Release();

    Model* model = Placed();
    ISpaceNode& node = *model->GetSpaceNode();
    // Removing a shadow that isn't there must do nothing.
    model->RemoveShadowRound();
    // Measured before the shadow exists, so that the child node can't affect the box the
    // expectations are built from.
    const math3d::BoundingBox box = node.GetBoundingBox(kLocalSpace);
    const Vector3 half = (box.max - box.min) * 0.5f;
    model->AddShadowRound(nullptr);
    model->AddShadowRound(nullptr);
    ASSERT_EQ(node.GetChildCount(), 1) << "one shadow node";
    auto& shadow = *static_cast<SpaceNode*>(node.FindChild("ShadowRound"));
    auto* decal = dynamic_cast<ShadowDecal*>(shadow.GetObject());
    ASSERT_NE(decal, nullptr);
    EXPECT_EQ(decal->texture, renderer.GetDecalFalloffTexture());
    EXPECT_FALSE(decal->GetDecalFlag());
    // The shadow is as wide as it is deep, using the average of the box's two sides: 2 by 4 gives
    // halves 1 and 2, so 3 each way. The height is the box's full height.
    EXPECT_EQ(shadow.GetScale(), Vector3(half.x + half.z, 2 * half.y, half.x + half.z));
    // Centred under the box and raised by a tenth of its half height: with a base at 0 and a
    // height of 2, the shadow sits at 0.1.
    EXPECT_EQ(shadow.GetPosition(), Vector3(box.min.x + half.x, box.min.y + 0.1f * half.y, box.min.z + half.z));
    // Only the top byte changes, from FF to 80, and the colour stays white.
    model->SetShadowAlpha(0, 0x80);
    EXPECT_EQ(decal->color, 0x80FFFFFFu);
    // Destroys the child node and its decal, so the shadow reference and the decal pointer must
    // not be used after this.
    model->RemoveShadowRound();
    EXPECT_EQ(node.FindChild("ShadowRound"), nullptr);
    EXPECT_EQ(DecalObjFactory::Instance().GetLiveCount(), 0u) << "the decal went with its node";

    const Vector2 size{3, 5};
    model->AddShadowRound(&size);
    // A given size replaces the averaged sides, its x going to x and its y to z. The height still
    // comes from the box.
    EXPECT_EQ(static_cast<SpaceNode*>(node.FindChild("ShadowRound"))->GetScale(), Vector3(3, 2 * half.y, 5));
    // Released with the second shadow still attached, to show that the decal goes with the parent
    // node too.
    node.Release();
    EXPECT_EQ(DecalObjFactory::Instance().GetLiveCount(), 0u);
    DecalObjFactory::Instance().SetMaker(&DecalObjectMaker::Instance());
}

}  // namespace
}  // namespace zubo::world::testing
