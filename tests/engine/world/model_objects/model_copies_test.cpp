#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/space/i_model_physics_maker.h"
#include "engine/world/model/physics_description.h"
#include "engine/world/model/sub_mesh.h"
#include "tests/engine/world/model_test_support.h"

namespace zubo::world::testing {
namespace {

using ModelCopiesTest = ModelTest;

// A listener that notes its release.
class NotedListener final : public ISpaceObject::IPhysicsListener {
public:
    // The journal is borrowed, not copied: it belongs to the maker, which therefore has to outlive
    // its listeners.
    explicit NotedListener(std::vector<std::string>& journal) : journal(journal) {}
    // The listener is made with new and ends its own life here. The entry is written first,
    // because no member may be touched after the delete.
    void Release() override {
        journal.push_back("listener released");
        delete this;
    }
    void OnEnterScene(INodeScene*) override {}
    void OnLeaveScene(INodeScene*) override {}
    void SetEnabled(bool on) override { journal.push_back(on ? "enabled" : "disabled"); }
    bool IsEnabled() const override { return false; }
    void GetBoundingBox(math3d::BoundingBox&) const override {}

private:
    std::vector<std::string>& journal;
};

// The collision module's side as the tests set it: notes what it is asked.
class NotingPhysicsMaker final : public IModelPhysicsMaker {
public:
    // Registration lasts as long as the object. The destructor puts nullptr back, so no later test
    // reaches a maker that is gone.
    NotingPhysicsMaker() { SetModelPhysicsMaker(this); }
    ~NotingPhysicsMaker() override { SetModelPhysicsMaker(nullptr); }

    // The question is noted whatever the answer, so a refusal leaves its entry in the journal too.
    bool MakesPhysical(IModelBase& model, const PhysicsDescription&) override {
        journal.push_back("physical? " + model.GetFilename());
        return physical;
    }
    ISpaceObject::IPhysicsListener* CreateListener(IModelBase& model, const PhysicsDescription&) override {
        journal.push_back("listener for " + model.GetFilename());
        return giveListener ? new NotedListener(journal) : nullptr;
    }

    std::vector<std::string> journal;
    bool physical = true;
    bool giveListener = true;
};

TEST_F(ModelCopiesTest, GeometryInfoSumsTheSegments) {
    Model* model = Create("body.gim");
    ASSERT_NE(model, nullptr);
    // Start values that match no expected result, so a call that leaves its outputs alone fails
    // the test.
    uint32_t vertices = 99, triangles = 99;
    model->GetGeometryInfo(vertices, triangles);
    EXPECT_EQ(vertices, 6u);
    EXPECT_EQ(triangles, 2u);
    ASSERT_TRUE(model->AddMeshFile("head.gim"));
    model->GetGeometryInfo(vertices, triangles);
    // 6 vertices and 2 triangles of body.gim plus 3 and 1 of head.gim give 9 and 3.
    EXPECT_EQ(vertices, 9u);
    EXPECT_EQ(triangles, 3u);
    Model* empty = ModelFactory::Instance().CreateEmptyModel();
    empty->GetGeometryInfo(vertices, triangles);
    // The variables still held 9 and 3, so a sum of 0 shows that an empty model overwrites both.
    EXPECT_EQ(vertices + triangles, 0u);
    empty->Release();
}

TEST_F(ModelCopiesTest, ACloneHasTheSameFilesAndSubMeshVisibility) {
    Model* model = Create("body.gim");
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->AddMeshFile("head.gim"));
    // Indices run on across the segments: 0 and 1 belong to body.gim, 2 to head.gim.
    model->GetSubMesh(1)->SetVisible(false);
    Model* copy = model->Clone(false);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, model);
    EXPECT_NE(copy->GetUniqueId(), model->GetUniqueId());
    ASSERT_EQ(copy->GetSegmentCount(), 2u);
    EXPECT_STREQ(copy->GetSegmentFilename(0), "body.gim");
    EXPECT_STREQ(copy->GetSegmentFilename(1), "head.gim");
    // The clone shares the resource object of the original instead of holding a second one.
    EXPECT_EQ(copy->GetResObject(1), model->GetResObject(1));
    ASSERT_EQ(copy->GetSubMeshCount(), 3u);
    EXPECT_EQ(copy->GetSubMeshVisible(0), true);
    EXPECT_EQ(copy->GetSubMeshVisible(1), false);
    EXPECT_EQ(copy->GetSubMeshVisible(2), true);
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), 2);

    Model* empty = ModelFactory::Instance().CreateEmptyModel();
    // With no segment there is nothing to clone, and the caller gets nullptr.
    EXPECT_EQ(empty->Clone(false), nullptr);
    empty->Release();
}

TEST_F(ModelCopiesTest, APhysicsDescriptionGivesTheModelItsListener) {
    {
        // Without the collision module models go without physics.
        Model* model = Create("rigid.gim");
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->GetPhysicsListener(), nullptr);
        EXPECT_FALSE(model->IsPhysicsCreated());
    }
    // Registered only from here on, so the model made above could not reach it.
    NotingPhysicsMaker maker;
    Model* plain = Create("body.gim");
    EXPECT_EQ(plain->GetPhysicsListener(), nullptr);
    EXPECT_TRUE(maker.journal.empty());

    Model* rigid = Create("rigid.gim");
    ASSERT_NE(rigid, nullptr);
    EXPECT_NE(rigid->GetPhysicsListener(), nullptr);
    EXPECT_TRUE(rigid->IsPhysicsCreated());
    // Made disabled: the physics switch turns it on.
    EXPECT_EQ(maker.journal, (std::vector<std::string>{"physical? rigid.gim", "listener for rigid.gim", "disabled"}));
    // A listener is made once: a further mesh asks nothing.
    ASSERT_TRUE(rigid->AddMeshFile("body.gim"));
    // Still the three entries from the creation of the model.
    EXPECT_EQ(maker.journal.size(), 3u);
    rigid->Release();
    EXPECT_EQ(maker.journal.back(), "listener released");

    maker.journal.clear();
    maker.physical = false;
    maker.giveListener = false;
    Model* refused = Create("rigid.gim");
    EXPECT_EQ(refused->GetPhysicsListener(), nullptr);
    EXPECT_FALSE(refused->IsPhysicsCreated());
    EXPECT_FALSE(refused->SetupPhysics());
    // Two questions when the model is created and the same two from SetupPhysics. A refusal is not
    // remembered, so a later attempt asks the maker again.
    EXPECT_EQ(maker.journal.size(), 4u);
}

}  // namespace
}  // namespace zubo::world::testing
