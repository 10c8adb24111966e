// A node of kind 6 takes the size of the node it follows at the visit after it is told.
#include "engine/mirel2d/mirel/nodes/size_follower_node.h"

#include <gtest/gtest.h>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace mirel2d {
namespace {

TEST(MirelSizeFollowerTest, TakesTheFollowedSizeAtTheVisitAfterItIsTold) {
    zubo::testing::RecordingRenderer renderer;
    Node* leader = Node::create();
    leader->setContentSize(Size(40, 30));
    SizeFollowerNode* follower = SizeFollowerNode::create(leader);
    EXPECT_EQ(follower->getNodeKind(), 6);
    // The count of 2 is the creation reference, which the pool drops later, plus the one the
    // follower takes on the leader.
    EXPECT_EQ(leader->getReferenceCount(), 2u);
    follower->visit(&renderer, Mat4::IDENTITY, 0);
    EXPECT_EQ(follower->getContentSize(), Size(40, 30));
    EXPECT_FALSE(follower->isSizeDirty());
    leader->setContentSize(Size(10, 5));
    // The visit above cleared the dirty flag, so this one leaves the size alone: the leader's
    // change to 10 x 5 waits until setSizeDirty.
    follower->visit(&renderer, Mat4::IDENTITY, 0);
    EXPECT_EQ(follower->getContentSize(), Size(40, 30));
    follower->setSizeDirty();
    follower->visit(&renderer, Mat4::IDENTITY, 0);
    EXPECT_EQ(follower->getContentSize(), Size(10, 5));
    // Following nothing gives the leader's reference back, 2 to 1, and keeps the last size taken.
    follower->setFollowed(nullptr);
    follower->visit(&renderer, Mat4::IDENTITY, 0);
    EXPECT_EQ(follower->getContentSize(), Size(10, 5));
    EXPECT_EQ(leader->getReferenceCount(), 1u);
    PoolManager::getInstance()->getCurrentPool()->clear();
    Director::destroyInstance();
    // A second clear takes what the director's teardown may have left in the pool.
    PoolManager::getInstance()->getCurrentPool()->clear();
}

}  // namespace
}  // namespace mirel2d
