#include "engine/world/lighting/forward_light_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/world/lighting/light.h"
#include "tests/engine/world/lighting/light_sort_debug_mode.h"
#include "tests/engine/world/lighting/lit_scene.h"
#include "tests/engine/world/render_stand_in.h"

namespace zubo::world {
namespace {

using testing::LitScene;
using Where = LitScene::Where;

struct LightSpec {
    int32_t kind;
    Vector3 at;
    int32_t priority = 0;
    Where where = Where::kInScene;
};

class LightOrderTest : public ::testing::Test {
protected:
    Light* Add(const LightSpec& spec) { return scene->AddLight(spec.kind, spec.at, spec.priority, spec.where); }

    testing::RenderStandIn renderer;
    std::unique_ptr<LitScene> scene = std::make_unique<LitScene>();
};

// The camera stands at the origin.
TEST_F(LightOrderTest, PriorityThenDirectionalThenNearnessToTheActiveCamera) {
    const struct {
        const char* name;
        LightSpec a;
        LightSpec b;
        bool aFirst;
        bool bFirst;
    } cases[] = {
        {"higher priority first, though farther",
         {ILight::kPoint, {0, 0, 90}, 5},
         {ILight::kPoint, {0, 0, 1}, 1},
         true,
         false},
        {"directional before a nearer point",
         {ILight::kDirectional, {0, 0, 90}},
         {ILight::kPoint, {0, 0, 1}},
         true,
         false},
        {"directional before a nearer spot",
         {ILight::kDirectional, {0, 50, 0}},
         {ILight::kSpot, {1, 0, 0}},
         true,
         false},
        {"the nearer of two points", {ILight::kPoint, {0, 3, 0}}, {ILight::kPoint, {4, 0, 0}}, true, false},
        {"the nearer of two directional lights",
         {ILight::kDirectional, {0, 0, -2}},
         {ILight::kDirectional, {9, 9, 9}},
         true,
         false},
        {"equal distances: neither", {ILight::kPoint, {0, 0, 5}}, {ILight::kPoint, {3, 4, 0}}, false, false},
        {"a negative priority after 0",
         {ILight::kDirectional, {0, 0, 1}, -1},
         {ILight::kPoint, {0, 0, 9}},
         false,
         true},
        {"placed before a light off the scene",
         {ILight::kPoint, {0, 0, 90}, -5},
         {ILight::kPoint, {0, 0, 1}, 9, Where::kOffScene},
         true,
         false},
        {"placed before a light without a node",
         {ILight::kPoint, {0, 0, 90}},
         {ILight::kDirectional, {}, 9, Where::kNoNode},
         true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Light* a = Add(c.a);
        Light* b = Add(c.b);
        EXPECT_EQ(LightOrder(a, b), c.aFirst);
        EXPECT_EQ(LightOrder(b, a), c.bFirst);
        EXPECT_FALSE(LightOrder(a, a));
    }
}

TEST_F(LightOrderTest, WithoutAnActiveCameraLightsGoByAddress) {
    Light* near = Add({ILight::kPoint, {0, 0, 1}, 9});
    Light* far = Add({ILight::kDirectional, {0, 0, 50}});
    scene->SetActiveCamera(nullptr);
    const bool nearFirst = std::less<ILight*>()(near, far);
    EXPECT_EQ(LightOrder(near, far), nearFirst);
    EXPECT_EQ(LightOrder(far, near), !nearFirst);
}

TEST_F(LightOrderTest, TheActiveCamerasNodeIsWhereNearnessIsMeasuredFrom) {
    Light* a = Add({ILight::kPoint, {0, 0, 10}});
    Light* b = Add({ILight::kPoint, {0, 0, -10}});
    scene->MoveCamera({0, 0, 8});
    EXPECT_TRUE(LightOrder(a, b));
    scene->MoveCamera({0, 0, -8});
    EXPECT_TRUE(LightOrder(b, a));
}

// Over every pair and triple of a set of lights with and without nodes, scenes and ties, the order is a
// strict weak order: irreflexive, asymmetric, transitive, and so is being incomparable.
TEST_F(LightOrderTest, IsAStrictWeakOrderOverAMixedSet) {
    LitScene other;
    std::vector<ILight*> lights;
    for (const LightSpec& spec : std::initializer_list<LightSpec>{{ILight::kPoint, {0, 0, 5}},
                                                                  {ILight::kPoint, {3, 4, 0}},
                                                                  {ILight::kPoint, {0, 0, 1}, 2},
                                                                  {ILight::kDirectional, {0, 0, 9}},
                                                                  {ILight::kDirectional, {0, 9, 0}, 2},
                                                                  {ILight::kSpot, {1, 1, 1}},
                                                                  {ILight::kPoint, {0, 0, 5}, 0, Where::kOffScene},
                                                                  {ILight::kPoint, {0, 0, 2}, 7, Where::kOffScene},
                                                                  {ILight::kDirectional, {}, 3, Where::kNoNode},
                                                                  {ILight::kPoint, {}, 0, Where::kNoNode}})
        lights.push_back(Add(spec));
    lights.push_back(other.AddLight(ILight::kPoint, {0, 0, 1}));
    lights.push_back(other.AddLight(ILight::kDirectional, {0, 0, 4}));
    // A script may place a light at NaN: it is as far as can be, not tied with every other.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    lights.push_back(Add({ILight::kPoint, {nan, 0, 0}}));
    lights.push_back(Add({ILight::kPoint, {0, nan, 3}}));
    const auto less = [](ILight* a, ILight* b) { return LightOrder(a, b); };
    const auto tied = [&less](ILight* a, ILight* b) { return !less(a, b) && !less(b, a); };
    for (ILight* a : lights) {
        EXPECT_FALSE(less(a, a));
        for (ILight* b : lights) {
            EXPECT_FALSE(less(a, b) && less(b, a));
            for (ILight* c : lights) {
                if (less(a, b) && less(b, c)) {
                    EXPECT_TRUE(less(a, c));
                }
                if (tied(a, b) && tied(b, c)) {
                    EXPECT_TRUE(tied(a, c));
                }
            }
        }
    }
    // Placed lights lead, the others follow.
    std::vector<ILight*> sorted = lights;
    ASSERT_TRUE(SortInDebugMode(sorted.data(), sorted.size()));
    const auto placed = [&lights](ILight* light) {
        return std::find(lights.begin() + 6, lights.begin() + 10, light) == lights.begin() + 10;
    };
    EXPECT_TRUE(std::is_partitioned(sorted.begin(), sorted.end(), placed));
}

TEST_F(LightOrderTest, TheListsSortTheListAskedFor) {
    Light* far = Add({ILight::kPoint, {0, 0, 30}});
    Light* near = Add({ILight::kPoint, {0, 0, 5}});
    Light* sun = Add({ILight::kDirectional, {0, 0, 90}});
    ForwardLightLists lists;
    for (int32_t which : {0, 3, -1}) {
        lists[0] = {far, near, sun};
        lists[1] = {far, near, sun};
        lists.Sort(which);
        EXPECT_EQ(lists[0], (std::vector<ILight*>{far, near, sun})) << which;
        EXPECT_EQ(lists[1], (std::vector<ILight*>{far, near, sun})) << which;
    }
    lists.Sort(ForwardLightLists::kSecond);
    EXPECT_EQ(lists[0], (std::vector<ILight*>{far, near, sun}));
    EXPECT_EQ(lists[1], (std::vector<ILight*>{sun, near, far}));
    lists.Sort(ForwardLightLists::kFirst);
    EXPECT_EQ(lists[0], (std::vector<ILight*>{sun, near, far}));
    lists.Clear();
    EXPECT_TRUE(lists[0].empty());
    EXPECT_TRUE(lists[1].empty());
}

}  // namespace
}  // namespace zubo::world
