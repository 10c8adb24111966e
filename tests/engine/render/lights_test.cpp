#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "engine/render/i_shadow_map.h"
#include "engine/render/light_base.h"
#include "engine/render/light_environment.h"
#include "engine/render/light_pool.h"
#include "engine/render/light_usage.h"
#include "tests/engine/render/numpy_reference.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

// Shadow maps that note what the lights ask of them.
class RecordingShadowMaps final : public IShadowMapMgr {
public:
    class Map final : public IShadowMap {
    public:
        Map(RecordingShadowMaps& owner, uint32_t kind) : owner(owner), kind(kind) {}
        // Release notes the call and destroys nothing, so a test can still read the fields of a
        // map that its light has given up.
        void Release() override { owner.journal.push_back("release " + std::to_string(kind)); }
        void Create() override { ++creates; }
        void SetEnable(bool on) override { enabled = on; }
        bool IsEnabled() override { return enabled; }
        void SetSizeLevel(int32_t level) override { sizeLevel = level; }
        RecordingShadowMaps& owner;
        uint32_t kind;
        bool enabled = true;
        int creates = 0;
        int32_t sizeLevel = -1;
    };
    // The object installs itself as the manager for its lifetime. Tests declare it before their
    // lights: locals are destroyed in reverse order, so the lights are released while the manager
    // and its journal still exist.
    RecordingShadowMaps() { SetShadowMapMgr(this); }
    ~RecordingShadowMaps() override { SetShadowMapMgr(nullptr); }
    IShadowMap* CreateShadowMap(uint32_t kind, LightBase*) override {
        journal.push_back("create " + std::to_string(kind));
        // The light keeps this pointer while more maps are added; a deque leaves its elements in
        // place when it grows at the end, which a vector would not.
        return &maps.emplace_back(*this, kind);
    }
    void RenderShadowMaps() override {}
    void SetRenderSkip(bool) override {}
    void EnableShadowMap(bool, bool, bool) override {}
    void Start(bool, bool, bool) override {}
    std::deque<Map> maps;
    std::vector<std::string> journal;
};

// A light of the pool, given back when the test ends.
struct PooledLight {
    // A copy of this struct would hold the same pointer and release it a second time. Vectors of
    // it therefore reserve their full size first, because growing one would copy the elements and
    // destroy the old ones.
    explicit PooledLight(uint32_t kind) : light(LightPool::Instance().CreateLight(kind)) {}
    ~PooledLight() { light->Release(); }
    LightBase* operator->() const { return light; }
    LightBase* light;
};

class LightsTest : public ::testing::Test {
protected:
    void SetUp() override { common::SetEngineLog(&log); }
    // The engine log points at a member of the fixture, so it has to be unset before the fixture
    // goes away.
    void TearDown() override { common::SetEngineLog(nullptr); }
    testing::RecordingLog log;
};

TEST_F(LightsTest, KindsStartWithTheirDefaults) {
    PooledLight point(kPointLight), spot(kSpotLight), direction(kDirectionLight);
    EXPECT_EQ(point->GetRange(), 10000.0f);
    EXPECT_EQ(direction->GetRange(), 0.0f);
    float c, l, q;
    spot->GetAttenuation(&c, &l, &q);
    EXPECT_EQ(l, 0.001f);
    EXPECT_FLOAT_EQ(spot->GetInnerConeAngle(), 0.7853982f);
    EXPECT_EQ(point->GetOuterConeAngle(), 0.0f);
    EXPECT_EQ(direction->GetDirection(), (LightVec3{0, -1, 0}));
    // A setter that does not apply to a kind is ignored without an error: a direction light keeps
    // position zero and a point light keeps the default direction.
    direction->SetPosition({1, 2, 3});
    EXPECT_EQ(direction->GetPosition(), (LightVec3{0, 0, 0}));
    point->SetDirection({1, 0, 0});
    EXPECT_EQ(point->GetDirection(), (LightVec3{0, -1, 0}));
    EXPECT_EQ(point->GetShadowQuality(), -1);
    EXPECT_EQ(spot->GetPointLightRef(), (LightVec4{}));
    EXPECT_EQ(LightPool::Instance().CreateLight(4), nullptr);
}

TEST_F(LightsTest, NewPointLightsTakeThePoolsReference) {
    LightPool::Instance().SetDefaultPointLightRef({0.5f, 0.25f, 0, 1});
    PooledLight first(kPointLight);
    // The reference is copied into a light when it is created, so the first light keeps its value.
    // Clearing it here also restores the singleton for the tests that expect zeros.
    LightPool::Instance().SetDefaultPointLightRef({});
    PooledLight second(kPointLight);
    EXPECT_EQ(first->GetPointLightRef(), (LightVec4{0.5f, 0.25f, 0, 1}));
    EXPECT_EQ(second->GetPointLightRef(), (LightVec4{}));
}

TEST_F(LightsTest, HighPrecisionShadowsNeedALowMapAndALowQuality) {
    RecordingShadowMaps maps;
    PooledLight light(kDirectionLight);
    EXPECT_FALSE(light->EnableHighPrecisionShadow(true));
    EXPECT_TRUE(log.Contains("High precision shadow map rely on low precision shadow map."));
    ASSERT_TRUE(light->EnableShadow(true));
    // -1 is no quality set: the high map is made.
    ASSERT_TRUE(light->EnableHighPrecisionShadow(true));
    // The low map is made by EnableShadow and the high one by EnableHighPrecisionShadow, both with
    // kind 0. The low map is then disabled but not released, so that it can take over again when
    // high precision is turned off.
    EXPECT_EQ(maps.journal, (std::vector<std::string>{"create 0", "create 0"}));
    EXPECT_EQ(light->GetShadowMap(), &maps.maps[1]);
    EXPECT_EQ(maps.maps[1].sizeLevel, 2);
    EXPECT_EQ(maps.maps[1].creates, 1);
    EXPECT_FALSE(maps.maps[0].enabled);
    ASSERT_TRUE(light->EnableHighPrecisionShadow(false));
    EXPECT_EQ(light->GetShadowMap(), &maps.maps[0]);
    light->SetShadowQuality(2);
    EXPECT_FALSE(light->EnableHighPrecisionShadow(true));
    EXPECT_TRUE(log.Contains("Use high precision shadow map already."));
    light->EnableShadow(false);
    EXPECT_EQ(light->GetShadowMap(), nullptr);
    EXPECT_EQ(maps.journal.back(), "release 0");
}

TEST_F(LightsTest, ShadowQualityRebuildsTheMaps) {
    RecordingShadowMaps maps;
    PooledLight light(kPointLight);
    light->EnableShadow(true);
    ASSERT_EQ(maps.journal, (std::vector<std::string>{"create 1"}));
    // -1 is what a new light already reports and the second 1 repeats the current value, so these
    // calls give one Create in total.
    light->SetShadowQuality(-1);
    light->SetShadowQuality(1);
    light->SetShadowQuality(1);
    EXPECT_EQ(maps.maps[0].creates, 1);
    EXPECT_EQ(light->GetShadowQuality(), 1);
}

TEST_F(LightsTest, LightUsageCapacities) {
    LightUsage usage(10);
    // The constructor limits the request of 10 to the 6 places held without the heap; more than
    // that takes a call to SetCapacity.
    EXPECT_EQ(usage.GetCapacity(), 6u);
    EXPECT_FALSE(usage.UsesHeap());
    std::vector<PooledLight> lights;
    lights.reserve(8);
    for (int i = 0; i < 8; ++i) {
        lights.emplace_back(kPointLight);
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(usage.Add(lights[i].light));
    }
    EXPECT_FALSE(usage.Add(lights[6].light));
    usage.SetCapacity(10);
    EXPECT_TRUE(usage.UsesHeap());
    // The lights that fit stay.
    EXPECT_EQ(usage.GetCount(), 6u);
    EXPECT_EQ(usage.Get(5), lights[5].light);
    EXPECT_TRUE(usage.Add(lights[6].light));
    // Removing a light closes the gap and keeps the order: lights 1 to 6 remain, at places 0 to 5.
    EXPECT_TRUE(usage.Remove(lights[0].light));
    EXPECT_EQ(usage.Get(0), lights[1].light);
    // Shrinking drops lights from the end, so lights 1, 2 and 3 stay. A place past the count gives
    // null.
    usage.SetCapacity(3);
    EXPECT_FALSE(usage.UsesHeap());
    EXPECT_EQ(usage.GetCount(), 3u);
    EXPECT_EQ(usage.Get(2), lights[3].light);
    EXPECT_EQ(usage.Get(3), nullptr);
    usage.Clear();
    EXPECT_EQ(usage.GetCount(), 0u);
}

TEST_F(LightsTest, LightUsageCombinations) {
    LightUsage usage(6);
    usage.SetDefaultIndices({0, 1, 2});
    // The order of the indices is part of a combination, so {2, 0} and {0, 2} get different keys.
    const uint32_t first = usage.RegisterIndices({2, 0});
    const uint32_t second = usage.RegisterIndices({0, 2});
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, first);
    // Equal lists, equal keys; the empty list is the default's key.
    EXPECT_EQ(usage.RegisterIndices({2, 0}), first);
    EXPECT_EQ(usage.RegisterIndices({}), 0u);
    EXPECT_EQ(usage.GetIndices(first), (LightUsage::IndexList{2, 0}));
    EXPECT_EQ(usage.GetIndices(0), (LightUsage::IndexList{0, 1, 2}));
    // A key that was not handed out falls back to the default list.
    EXPECT_EQ(usage.GetIndices(99), (LightUsage::IndexList{0, 1, 2}));
    usage.Clear();
    EXPECT_EQ(usage.GetCombinationCount(), 0u);
    // Clear drops the default list too, so the fallback is now empty. Keys start again at 1, which
    // means a key kept from before Clear can come to stand for another list.
    EXPECT_TRUE(usage.GetIndices(first).empty());
    EXPECT_EQ(usage.RegisterIndices({0, 2}), 1u);
}

// Gives the light random settings and writes 30 floats for the script: kind, lit flag, intensity,
// range, three colours, position, direction, custom attributes and reference. They are read back
// through the getters because a kind may ignore a setter; a point light's row holds direction {0,
// -1, 0} and not the random one.
void Fill(LightBase& light, std::mt19937& random, std::vector<float>& row) {
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    // Values in braces are evaluated from left to right, so the draws fall in a fixed order.
    auto vec4 = [&] { return LightVec4{value(random), value(random), value(random), value(random)}; };
    // The offsets keep the intensity between 1 and 5 and the range between 300 and 700, so neither
    // gets to zero or below.
    light.SetIntensity(value(random) + 3.0f);
    light.SetRange(value(random) * 100.0f + 500.0f);
    light.SetDiffuse(vec4());
    light.SetAmbient(vec4());
    light.SetSpecular(vec4());
    light.SetPosition({value(random), value(random), value(random)});
    light.SetDirection({value(random), value(random), value(random)});
    light.SetCustomAttr(vec4());
    light.SetPointLightRef(vec4());
    light.SetLit(random() % 4 != 0);
    LightVec4 custom;
    light.GetCustomAttr(&custom);
    row = {static_cast<float>(light.GetType()), light.IsLit() ? 1.0f : 0.0f, light.GetIntensity(), light.GetRange()};
    for (const LightVec4* v : {&light.GetDiffuse(), &light.GetAmbient(), &light.GetSpecular()}) {
        row.insert(row.end(), v->begin(), v->end());
    }
    row.insert(row.end(), light.GetPosition().begin(), light.GetPosition().end());
    row.insert(row.end(), light.GetDirection().begin(), light.GetDirection().end());
    row.insert(row.end(), custom.begin(), custom.end());
    row.insert(row.end(), light.GetPointLightRef().begin(), light.GetPointLightRef().end());
}

TEST_F(LightsTest, RecordsMatchTheNumpyReferenceForRandomLights) {
    std::mt19937 random(140);
    std::vector<PooledLight> lights;
    lights.reserve(60);
    std::vector<float> inputs;
    for (int i = 0; i < 60; ++i) {
        lights.emplace_back(i % 2 == 0 ? kPointLight : kDirectionLight);
        std::vector<float> row;
        Fill(*lights.back().light, random, row);
        inputs.insert(inputs.end(), row.begin(), row.end());
    }
    const std::vector<float> expected = numpy::RunReference("light_records_reference.py", inputs);
    // Each light gives three records of 20 floats, in the order point, direction, shadow. Value 5
    // of light 2's direction record is thus at 2 * 60 + 1 * 20 + 5 = 145.
    ASSERT_EQ(expected.size(), lights.size() * 60);
    for (size_t i = 0; i < lights.size(); ++i) {
        LightBase& light = *lights[i].light;
        // The three records are made for each light whatever its kind, so the script has to cover
        // a point light's direction record as well.
        const LightRecord records[] = {LightEnvironment::PointRecord(light), LightEnvironment::DirRecord(light),
                                       LightEnvironment::ShadowRecord(light)};
        for (size_t r = 0; r < 3; ++r) {
            for (size_t k = 0; k < 20; ++k) {
                EXPECT_FLOAT_EQ(records[r][k], expected[i * 60 + r * 20 + k]) << i << " record " << r << " " << k;
            }
        }
    }
}

// An environment with lights 0..n of the given kinds.
class EnvironmentTest : public LightsTest {
protected:
    // A light's place in the environment's list is the id that registered lists refer to, so the
    // order of the kinds matters.
    void AddLights(std::initializer_list<uint32_t> kinds) {
        for (uint32_t kind : kinds) {
            owned.emplace_back(kind);
            owned.back()->SetDiffuse({1, 0.5f, 0.25f, 1});
            environment.GetLights().push_back(owned.back().light);
        }
    }
    void SetUp() override {
        LightsTest::SetUp();
        // The most a test adds is 3 + 3 * 3 = 12 lights, in TwoDirectionLightsLogOneErrorLine.
        // Raise this number before adding a test that needs more than 16.
        owned.reserve(16);
    }
    // Declared before the environment so that it is destroyed after it: the environment holds
    // plain pointers to these lights.
    std::vector<PooledLight> owned;
    LightEnvironment environment;
};

TEST_F(EnvironmentTest, SevenPointLightsGiveSix) {
    AddLights(
        {kDirectionLight, kPointLight, kPointLight, kPointLight, kPointLight, kPointLight, kPointLight, kPointLight});
    const uint8_t ids[] = {1, 2, 3, 4, 5, 6, 7};
    const uint32_t key = environment.RegisterList(ids, 7);
    LightQuery query;
    ASSERT_TRUE(environment.Query(key, &query));
    // Ids 1 to 6 take the six places in list order and id 7 is dropped. Light 0 is not in the
    // list, so there is no direction light, yet it still serves as the shadow light.
    EXPECT_EQ(query.pointCount, 6u);
    EXPECT_EQ(query.hasDirLight, 0);
    EXPECT_EQ(query.hasShadowLight, 1);
    EXPECT_EQ(query.points[5], LightEnvironment::PointRecord(*owned[6].light));
}

// Once for the environment: its lights are set and collected again every frame.
TEST_F(EnvironmentTest, TwoDirectionLightsLogOneErrorLine) {
    AddLights({kDirectionLight, kDirectionLight, kPointLight});
    const uint8_t ids[] = {0, 2, 1};
    LightQuery query;
    ASSERT_TRUE(environment.Query(environment.RegisterList(ids, 3), &query));
    EXPECT_EQ(log.Count("more than one realtime dir light in the scene"), 1u);
    // The first direction light in the list wins. Id 1 comes later, so it is reported and left
    // out, and id 2 is the one point light.
    EXPECT_EQ(*query.dirAttr, LightEnvironment::DirRecord(*owned[0].light));
    EXPECT_EQ(query.pointCount, 1u);
    for (int frame = 0; frame < 3; ++frame) {
        // Reset must not clear the note that the error was logged, or each of these frames would
        // add another line.
        environment.Reset();
        AddLights({kDirectionLight, kDirectionLight, kPointLight});
        ASSERT_TRUE(environment.Query(environment.RegisterList(ids, 3), &query));
    }
    EXPECT_EQ(log.Count("more than one realtime dir light in the scene"), 1u);
}

TEST_F(EnvironmentTest, AnUnlitLight0FillsRow3Only) {
    AddLights({kPointLight});
    owned[0]->SetPosition({1, 2, 3});
    owned[0]->SetRange(50);
    owned[0]->SetLit(false);
    LightQuery query;
    // Key 0 stands for the empty list and can be queried without being registered.
    ASSERT_TRUE(environment.Query(0, &query));
    LightRecord expected{};
    // Row 3 is values 12 to 15 of the record: the position and then the range. The other rows stay
    // zero because the light is not lit.
    expected[12] = 1;
    expected[13] = 2;
    expected[14] = 3;
    expected[15] = 50;
    EXPECT_EQ(*query.shadowAttr, expected);
    EXPECT_EQ(query.pointCount, 0u);
    EXPECT_EQ(query.points[0], LightRecord{});
}

TEST_F(EnvironmentTest, MissingIdsEndTheListAndUnlitOnesAreSkipped) {
    AddLights({kDirectionLight, kPointLight, kPointLight});
    owned[1]->SetLit(false);
    // Id 1 is unlit and skipped, id 2 counts, and id 9 does not exist and ends the list, so the
    // direction light behind it is not reached.
    const uint8_t ids[] = {1, 2, 9, 0};
    LightQuery query;
    ASSERT_TRUE(environment.Query(environment.RegisterList(ids, 4), &query));
    EXPECT_EQ(query.pointCount, 1u);
    EXPECT_EQ(query.hasDirLight, 0);
}

TEST_F(EnvironmentTest, ListsSeenFirstAfterAQueryAreCollectedAtOnce) {
    AddLights({kDirectionLight, kPointLight, kPointLight});
    const uint8_t first[] = {1};
    const uint8_t second[] = {1, 2};
    LightQuery query;
    ASSERT_TRUE(environment.Query(environment.RegisterList(first, 1), &query));
    EXPECT_EQ(query.pointCount, 1u);
    // This list is registered after the environment has already answered a query, and it must work
    // without a Reset in between.
    const uint32_t key = environment.RegisterList(second, 2);
    ASSERT_TRUE(environment.Query(key, &query));
    EXPECT_EQ(query.pointCount, 2u);
    // Reset forgets the registered lists, so a key from before it is refused and lists have to be
    // registered again each frame.
    environment.Reset();
    EXPECT_FALSE(environment.Query(key, &query));
}

TEST_F(EnvironmentTest, DifferentListsNeverShareAKey) {
    AddLights({kDirectionLight, kPointLight, kPointLight});
    // Both lists hash to 0x00465C82 (found by a birthday search over random twelve-id lists).
    const uint8_t a[] = {0, 5, 4, 1, 1, 2, 7, 6, 6, 2, 0, 3};
    const uint8_t b[] = {4, 5, 7, 6, 1, 2, 1, 3, 0, 2, 5, 1};
    const uint32_t keyA = environment.RegisterList(a, 12);
    const uint32_t keyB = environment.RegisterList(b, 12);
    // The first list gets the plain hash as its key; the second finds it taken by different ids
    // and has to get another.
    EXPECT_EQ(keyA, 0x00465C82u);
    EXPECT_NE(keyA, keyB);
    // Registering again in the opposite order shows that a key follows the ids themselves and not
    // the order of the calls.
    EXPECT_EQ(environment.RegisterList(b, 12), keyB);
    EXPECT_EQ(environment.RegisterList(a, 12), keyA);
    EXPECT_EQ(environment.RegisterList(nullptr, 0), 0u);
    // Each key collects its own list: a starts with the direction light, b with the missing id 4.
    LightQuery query;
    ASSERT_TRUE(environment.Query(keyA, &query));
    EXPECT_EQ(query.hasDirLight, 1);
    ASSERT_TRUE(environment.Query(keyB, &query));
    EXPECT_EQ(query.hasDirLight, 0);
    EXPECT_EQ(query.pointCount, 0u);
}

}  // namespace
}  // namespace zubo::render
