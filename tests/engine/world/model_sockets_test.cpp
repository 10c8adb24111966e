// A model's sockets over its meshes, objects attached to them, and removing a mesh under attached
// objects.
#include <gtest/gtest.h>

#include <string>

#include "engine/world/model/mesh_segment.h"
#include "engine/world/space_node.h"
#include "tests/engine/world/model_test_support.h"

namespace zubo::world::testing {
namespace {

using ModelSocketsTest = ModelTest;

// trio's sockets hand, knee and tail, then armed's hand and foot.
TEST_F(ModelSocketsTest, SocketsOverTwoMeshes) {
    Model* model = Create("trio.gim");
    ASSERT_TRUE(model->AddMeshFile("armed.gim"));
    EXPECT_EQ(model->GetSocketCount(), 5u);
    const struct {
        uint32_t index;
        const char* name;
        uint32_t bindType;
    } sockets[] = {{0, "hand", 15}, {1, "knee", 3}, {2, "tail", 7}, {3, "hand", 7}, {4, "foot", 7}};
    for (const auto& s : sockets) {
        EXPECT_STREQ(model->GetSocketName(s.index), s.name) << s.index;
        EXPECT_EQ(model->GetSocketBindType(s.index), s.bindType) << s.index;
        EXPECT_TRUE(model->GetSocketMustShow(s.index)) << s.index;
    }
    EXPECT_EQ(model->GetSocketName(5), nullptr);
    EXPECT_EQ(model->GetSocketBindType(5), 0u);
    EXPECT_EQ(model->GetSocketBoneIndex(5), 0xFF);
    EXPECT_FALSE(model->GetSocketMustShow(5));
    Matrix matrix;
    EXPECT_FALSE(model->GetSocketLocalMatrix(5, matrix));
    EXPECT_TRUE(model->GetSocketLocalMatrix(4, matrix));
    // The first mesh wins a shared name.
    EXPECT_EQ(model->GetSocketIndex("hand"), 0u);
    EXPECT_EQ(model->GetSocketIndex("foot"), 4u);
    EXPECT_EQ(model->GetSocketIndex("wing"), 0xFFFFFFFFu);
    EXPECT_EQ(model->GetSocketIndex(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(model->GetSocketObjCount(2), 1u);
    EXPECT_STREQ(model->GetSocketObjFile(2, 0), "fx/spark.sfx");
    EXPECT_EQ(model->GetSocketObjFile(2, 1), nullptr);
    EXPECT_EQ(model->GetSocketObjFile(5, 0), nullptr);
    EXPECT_TRUE(model->IsSocketObjActive(2, 0));
    EXPECT_EQ(model->GetSocketObjRefSocket(5, 0), 0xFFFF);
    EXPECT_EQ(model->SetSocketObjectValue(2, 0, 7), 0u);
    EXPECT_EQ(model->SetSocketObjectValue(2, 0, 9), 7u);
    EXPECT_EQ(model->TakeSocketObjectValue(2, 0), 9u);
    EXPECT_EQ(model->TakeSocketObjectValue(2, 0), 0u);
    model->Release();
}

// Attaching: the refusals and their messages, the inherit flags (bind type 15 gives 7 plus 0xF8; an
// override of 0 keeps the bind type), and a model without a node getting one.
TEST_F(ModelSocketsTest, AttachingToSockets) {
    Model* model = Create("trio.gim");
    EXPECT_FALSE(model->AttachToSocket(nullptr, 0, 0, 0));
    EXPECT_TRUE(files.log.Contains("AttachToSocket failed: invalid child pointer!"));
    Model* sword = Create("head.gim");
    EXPECT_FALSE(model->AttachToSocket(sword, 3, 0, 0));
    EXPECT_TRUE(files.log.Contains("auto create space node for model"));
    EXPECT_TRUE(files.log.Contains("Model::AttachToSocket failed: Invalid socket index!"));
    ASSERT_NE(model->GetSpaceNode(), nullptr);

    ASSERT_TRUE(model->AttachToSocket(sword, 0, 0, 0));
    ISpaceNode* swordNode = sword->GetSpaceNode();
    ASSERT_NE(swordNode, nullptr);
    EXPECT_EQ(swordNode->GetParent(), model->GetSpaceNode());
    EXPECT_EQ(swordNode->GetInheritFlag(), 7u | 0xF8u);
    EXPECT_EQ(model->FindSocketChild(0, 0), swordNode);
    uint16_t socket = 0, entry = 0;
    IModel* holder = nullptr;
    swordNode->GetBindInfo(&socket, &entry, &holder, nullptr);
    EXPECT_EQ(socket, 0);
    EXPECT_EQ(entry, 0);
    EXPECT_EQ(holder, static_cast<IModel*>(model));

    // The pair is taken; −1 never is.
    Model* shield = Create("head.gim");
    EXPECT_FALSE(model->AttachToSocket(shield, 0, 0, 0));
    EXPECT_TRUE(files.log.Contains("AttachToSocket failed: it has obj_idx 0 int socket_idx 0 already!"));
    EXPECT_EQ(shield->GetSpaceNode(), nullptr) << "left as it was";
    ASSERT_TRUE(model->AttachToSocket(shield, 1, -1, 0));
    EXPECT_EQ(shield->GetSpaceNode()->GetInheritFlag(), 3u | 0xF8u);
    // Already a child of a node: refused with both names.
    EXPECT_FALSE(model->AttachToSocket(shield, 2, 0, 0));
    EXPECT_TRUE(
        files.log.Contains("has parent " + model->GetName() + " already! it can't be attach to another parent!"));
    // An override keeps its own bits.
    Model* banner = Create("head.gim");
    ASSERT_TRUE(model->AttachToSocket(banner, 2, 0, 0x1));
    EXPECT_EQ(banner->GetSpaceNode()->GetInheritFlag(), 0x1u | 0xF8u);
    model->GetSpaceNode()->Release();
}

// Removing the first mesh lets the objects of its sockets' entries go and moves the objects on later
// meshes' sockets down by its socket count.
TEST_F(ModelSocketsTest, RemovingAMeshRenumbersTheObjectsOnLaterSockets) {
    Model* model = Create("trio.gim");
    ASSERT_TRUE(model->AddMeshFile("armed.gim"));
    Model* spark = Create("head.gim");
    Model* glove = Create("head.gim");
    Model* boot = Create("head.gim");
    ASSERT_TRUE(model->AttachToSocket(spark, 2, 0, 0));
    ASSERT_TRUE(model->AttachToSocket(glove, 3, 0, 0));
    ASSERT_TRUE(model->AttachToSocket(boot, 4, 1, 0));
    ASSERT_TRUE(model->RemoveMesh("trio.gim", true));
    EXPECT_EQ(spark->GetSpaceNode()->GetParent(), nullptr);
    EXPECT_EQ(model->FindSocketChild(0, 0), glove->GetSpaceNode());
    EXPECT_EQ(model->FindSocketChild(1, 1), boot->GetSpaceNode());
    EXPECT_STREQ(model->GetSocketName(1), "foot");
    spark->GetSpaceNode()->Release();
    model->GetSpaceNode()->Release();
}

}  // namespace
}  // namespace zubo::world::testing
