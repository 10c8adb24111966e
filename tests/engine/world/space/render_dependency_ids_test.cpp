/*
 * Takes ids until all 0x8000 from 0x8000 to 0xFFFF are live, then checks that one more request
 * neither shares a live id nor lets its return free one.
 */
#include "engine/world/space/render_dependency_ids.h"

#include <gtest/gtest.h>

#include <set>

namespace zubo::world {
namespace {

TEST(RenderDependencyIds, WithEveryIdLiveANewcomerTakesNoneAndFreesNone) {
    std::set<uint16_t> live;
    for (int i = 0; i < 0x8000; ++i)
        live.insert(TakeRenderDependencyId());
    EXPECT_EQ(live.size(), 0x8000u);
    EXPECT_EQ(*live.begin(), 0x8000u);
    const uint16_t newcomer = TakeRenderDependencyId();
    EXPECT_EQ(live.count(newcomer), 0u);
    GiveRenderDependencyId(newcomer);
    EXPECT_EQ(live.count(TakeRenderDependencyId()), 0u) << "giving the newcomer's back freed no live id";
    // With the rest still live, the id just given back is the one that can come next.
    GiveRenderDependencyId(0x9000);
    EXPECT_EQ(TakeRenderDependencyId(), 0x9000u);
    for (uint16_t id : live)
        GiveRenderDependencyId(id);
}

}  // namespace
}  // namespace zubo::world
