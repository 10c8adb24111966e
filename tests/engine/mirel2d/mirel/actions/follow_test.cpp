#include <gtest/gtest.h>

#include <vector>

#include "engine/mirel2d/mirel/actions/follow.h"
#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace {

using mirel2d::Follow;
using mirel2d::Node;
using mirel2d::Rect;
using mirel2d::Size;
using mirel2d::Vec2;

struct FollowPool {
    ~FollowPool() { mirel2d::PoolManager::getInstance()->getCurrentPool()->clear(); }
};

TEST(Follow, KeepsTheFollowedNodeMidScreenWithinTheWorld) {
    FollowPool pool;
    mirel2d::Director::getInstance()->setWinSize(Size(400, 300));
    struct Case {
        const char* what;
        Rect world;
        Vec2 followed;
        Vec2 layer;
    };
    const std::vector<Case> cases = {
        {"no limits", Rect::ZERO, Vec2(500, -50), Vec2(200 - 500, 150 + 50)},
        {"smaller than the screen never moves", Rect(0, 0, 100, 100), Vec2(500, 500), Vec2(7, 7)},
        {"one screen wide moves vertically only", Rect(0, 0, 400, 1000), Vec2(300, 500), Vec2(0, -350)},
        {"clamped at the far corner", Rect(0, 0, 1000, 1000), Vec2(5000, 5000), Vec2(-600, -700)},
        {"clamped at the origin", Rect(0, 0, 1000, 1000), Vec2(-50, -50), Vec2(0, 0)},
    };
    for (const Case& c : cases) {
        Node* layer = Node::create();
        layer->setPosition(7, 7);
        Node* hero = Node::create();
        hero->setPosition(c.followed);
        Follow* follow = Follow::create(hero, c.world);
        EXPECT_EQ(follow->isBoundarySet(), !c.world.equals(Rect::ZERO)) << c.what;
        follow->startWithTarget(layer);
        follow->step(0.1f);
        EXPECT_EQ(layer->getPosition(), c.layer) << c.what;
    }
}

TEST(Follow, DoneOnceTheFollowedNodeStopsRunning) {
    FollowPool pool;
    Node* hero = Node::create();
    hero->onEnter();
    Follow* follow = Follow::create(hero);
    EXPECT_FALSE(follow->isDone());
    Follow* copy = follow->clone();
    ASSERT_NE(copy, nullptr);
    hero->onExit();
    EXPECT_TRUE(follow->isDone());
    EXPECT_TRUE(copy->isDone());
    EXPECT_NE(follow->reverse(), nullptr);
}

}  // namespace
