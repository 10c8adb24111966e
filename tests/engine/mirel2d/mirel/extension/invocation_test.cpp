/*
 * Checks that an Invocation hands its target the sender and the event it was created with, and
 * that a missing target or a missing action turns invoke into a call without effect. One recorder
 * serves as both target and sender, so its list of calls is the whole evidence.
 */
#include "engine/mirel2d/mirel/extension/invocation.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"

namespace mirel2d::extension {
namespace {

struct Called : Ref {
    void heard(Ref* sender, uint32_t event) { calls.emplace_back(sender, event); }
    std::vector<std::pair<Ref*, uint32_t>> calls;
};

TEST(MirelInvocationTest, CallsItsActionOnlyWithBothTargetAndAction) {
    Called target;
    const ControlHandler action = toControlHandler(&Called::heard);
    Invocation::create(&target, action, 32)->invoke(&target);
    EXPECT_EQ(target.calls, (std::vector<std::pair<Ref*, uint32_t>>{{&target, 32}}));
    Invocation* noTarget = Invocation::create(nullptr, action, 32);
    noTarget->invoke(&target);
    EXPECT_EQ(noTarget->getTarget(), nullptr);
    Invocation::create(&target, nullptr, 32)->invoke(&target);
    EXPECT_EQ(target.calls.size(), 1u) << "neither called anything";
    // The pool is emptied while the stack-held target still exists.
    PoolManager::getInstance()->getCurrentPool()->clear();
}

}  // namespace
}  // namespace mirel2d::extension
