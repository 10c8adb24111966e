/*
 * Registers recording members with an LODGroup and compares what reaches them with expected
 * journals. Models and effects write to the journal the fixture owns, so one list shows both which
 * calls the manager made and in what order. Ticks and updates enter at the manager and come out as
 * UpdateLod calls; changes to named settings come out as distances, updates or cleared group
 * names. Another model removes its partner in the middle of an update, which tests the manager's
 * walk over a list that shrinks under it.
 */
#include "engine/world/space/lod_group.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/world/space/world_options.h"

namespace zubo::world {
namespace {

using Thresholds = LODGroup::Thresholds;

// Notes what the manager does to it, in one journal shared by the members.
class NotingModel final : public ILodModel {
public:
    // The journal is held by reference, so it has to outlive the model. In the tests it belongs to
    // the fixture while the models are locals of the test body.
    NotingModel(std::vector<std::string>& journal, std::string label, std::string group)
        : journal(journal), label(std::move(label)), group(std::move(group)) {}
    const char* GetLodGroupName() const override { return group.c_str(); }
    void SetLodGroupName(const char* name) override {
        group = name;
        journal.push_back(label + " group '" + group + "'");
    }
    // All four values are kept for comparison, but the journal names just the first, cut to an
    // integer: {40, 50, 60, -1} is noted as "distances 40".
    void SetLodDistances(const Thresholds& values) override {
        thresholds = values;
        journal.push_back(label + " distances " + std::to_string(static_cast<int>(values[0])));
    }
    // Just the viewer's x is noted, cut to an integer. Tests therefore put the value that
    // identifies a call in x, and a change in y or z would not show.
    void UpdateLod(const Vector3& viewer, int32_t speed, bool recompute) override {
        journal.push_back(label + " update " + std::to_string(static_cast<int>(viewer.x)) + " speed " +
                          std::to_string(speed) + (recompute ? " recompute" : ""));
    }
    bool TakesPartInLod() const override { return true; }
    void JoinLodManager(LODGroup& manager) override { manager.AddModel(this); }

    // Public so that a test can compare the stored values and also blank them, to see whether a
    // later call writes them again.
    Thresholds thresholds{};

private:
    std::vector<std::string>& journal;
    std::string label;
    std::string group;
};

class NotingEffect final : public ILodEffect {
public:
    NotingEffect(std::vector<std::string>& journal, std::string group) : journal(journal), group(std::move(group)) {}
    const char* GetLodGroupName() const override { return group.c_str(); }
    void SetLodGroupName(const char* name) override {
        group = name;
        journal.push_back("effect group '" + group + "'");
    }
    // An effect gets two distances where a model gets four. The settings test shows they are the
    // first two thresholds of the named settings.
    void SetLodDistances(float nearDistance, float farDistance) override {
        journal.push_back("effect distances " + std::to_string(static_cast<int>(nearDistance)) + " " +
                          std::to_string(static_cast<int>(farDistance)));
    }
    void UpdateLod(const Vector3& viewer) override {
        journal.push_back("effect update " + std::to_string(static_cast<int>(viewer.x)));
    }

private:
    std::vector<std::string>& journal;
    std::string group;
};

class LodGroupTest : public ::testing::Test {
protected:
    // Declared before the manager, so it is destroyed after it.
    std::vector<std::string> journal;
    LODGroup lod{nullptr};
};

// Takes its partner out of the manager and destroys it when updated, as a level callback may.
class PartingModel final : public ILodModel {
public:
    // The partner is taken as a reference to its owning pointer, not as a plain pointer. The first
    // model is built while the second is still null, and the reference lets it see the second one
    // once that is created.
    PartingModel(LODGroup& lod, std::unique_ptr<PartingModel>& partner, int& updates)
        : lod(lod), partner(partner), updates(updates) {}
    const char* GetLodGroupName() const override { return ""; }
    void SetLodGroupName(const char*) override {}
    void SetLodDistances(const Thresholds&) override {}
    // The partner leaves the manager before it is destroyed; the other order would leave the
    // manager holding a pointer to a dead model. The null check covers a model whose partner is
    // already gone.
    void UpdateLod(const Vector3&, int32_t, bool) override {
        ++updates;
        if (partner != nullptr) {
            lod.RemoveModel(partner.get());
            partner.reset();
        }
    }
    bool TakesPartInLod() const override { return true; }
    void JoinLodManager(LODGroup& manager) override { manager.AddModel(this); }

private:
    LODGroup& lod;
    std::unique_ptr<PartingModel>& partner;
    int& updates;
};

// Each model would destroy the other, so whichever is updated first is the survivor. The checks
// hold for either order: one update ran, one model is still registered, and exactly one of the two
// pointers is null. A manager that walked a stale copy of its list would call into the destroyed
// model.
TEST_F(LodGroupTest, AMemberTakenOutByAnEarlierUpdateIsPassedOver) {
    std::unique_ptr<PartingModel> first;
    std::unique_ptr<PartingModel> second;
    int updates = 0;
    first = std::make_unique<PartingModel>(lod, second, updates);
    second = std::make_unique<PartingModel>(lod, first, updates);
    ASSERT_TRUE(lod.AddModel(first.get()));
    ASSERT_TRUE(lod.AddModel(second.get()));
    lod.Update(Vector3(), nullptr, true);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(lod.GetModelCount(), 1u);
    EXPECT_NE(first == nullptr, second == nullptr);
}

TEST_F(LodGroupTest, TheCountdownRunsTenToOneUpdatingOnEvenValuesAndRecomputingOnTen) {
    // With no members the countdown stays at 0, so the first tick after a registration starts a
    // full round at 10.
    lod.Tick(Vector3(1, 0, 0));
    EXPECT_EQ(lod.GetCountdown(), 0) << "nothing registered, nothing counted";
    NotingModel model(journal, "m", "");
    ASSERT_TRUE(lod.AddModel(&model));
    // A second registration of the same model is refused. If it were stored twice, each even count
    // would put two updates in the journal.
    EXPECT_FALSE(lod.AddModel(&model));
    std::vector<int32_t> countdowns;
    // The viewer's x is the tick number, so the journal tells which ticks updated. Tick 0 sets the
    // countdown to 10 and recomputes, tick 1 gives 9 and does nothing, tick 2 gives 8 and updates,
    // and tick 10 wraps from 1 back to 10 and recomputes again.
    for (int i = 0; i < 11; ++i) {
        lod.Tick(Vector3(static_cast<float>(i), 0, 0));
        countdowns.push_back(lod.GetCountdown());
    }
    EXPECT_EQ(countdowns, (std::vector<int32_t>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 10}));
    EXPECT_EQ(journal,
              (std::vector<std::string>{"m update 0 speed 2 recompute", "m update 2 speed 2", "m update 4 speed 2",
                                        "m update 6 speed 2", "m update 8 speed 2", "m update 10 speed 2 recompute"}));
    journal.clear();
    // The new interval does not touch the round in progress: the countdown stands at 10 and goes
    // on from there. It applies at the next wrap.
    lod.SetInterval(4);
    lod.SetEnabled(false);
    // The disabled tick must not count either. The first value after enabling is 9, which shows
    // that the 10 was left alone.
    lod.Tick(Vector3());
    EXPECT_TRUE(journal.empty()) << "a disabled manager stands still";
    lod.SetEnabled(true);
    countdowns.clear();
    // Twelve ticks finish the old round, 9 down to 1, and then start from 4. The even values met
    // are 8, 6, 4, 2, 4 and 2, which makes the six updates expected below.
    for (int i = 0; i < 12; ++i) {
        lod.Tick(Vector3());
        countdowns.push_back(lod.GetCountdown());
    }
    EXPECT_EQ(countdowns, (std::vector<int32_t>{9, 8, 7, 6, 5, 4, 3, 2, 1, 4, 3, 2})) << "reset to the interval";
    EXPECT_EQ(journal.size(), 6u);
    EXPECT_EQ(journal.back(), "m update 0 speed 4") << "the interval is the fade speed, and 4 never recomputes";
}

TEST_F(LodGroupTest, SettingsAreAddedReadSetAndRemovedByName) {
    const Thresholds trees{10, 20, 30, -1};
    // A null name is refused.
    EXPECT_FALSE(lod.AddSettings(nullptr, trees));
    ASSERT_TRUE(lod.AddSettings("trees", trees));
    EXPECT_FALSE(lod.AddSettings("trees", {1, 2, 3, 4})) << "present settings stay";
    Thresholds read{};
    ASSERT_TRUE(lod.GetSettings("trees", read));
    EXPECT_EQ(read, trees);
    EXPECT_FALSE(lod.GetSettings("rocks", read));

    // No settings are named "rocks", so this model gets no distances on joining and leaves no line
    // in the journal.
    NotingModel oak(journal, "oak", "trees");
    NotingModel rock(journal, "rock", "rocks");
    NotingEffect leaves(journal, "trees");
    lod.AddModel(&oak);
    lod.AddModel(&rock);
    lod.AddEffect(&leaves);
    EXPECT_EQ(oak.thresholds, trees) << "a member of named settings takes them";
    EXPECT_EQ(journal, (std::vector<std::string>{"oak distances 10", "effect distances 10 20"}));
    // Blanking the thresholds makes a second delivery visible: if the refused registration still
    // handed out the settings, they would equal trees again.
    oak.thresholds = {};
    EXPECT_FALSE(lod.AddModel(&oak));
    EXPECT_EQ(oak.thresholds, Thresholds{}) << "a member registering again keeps its own";

    journal.clear();
    EXPECT_FALSE(lod.SetSettings("rocks", trees));
    // Changing settings reaches their members at once: each gets the new distances and then an
    // update, without waiting for a tick. For models that update recomputes. The viewer's x is 0
    // because this test has passed no position yet, and models come before effects.
    ASSERT_TRUE(lod.SetSettings("trees", {40, 50, 60, -1}));
    EXPECT_EQ(journal, (std::vector<std::string>{"oak distances 40", "oak update 0 speed 2 recompute",
                                                 "effect distances 40 50", "effect update 0"}));
    journal.clear();
    lod.Update(Vector3(7, 0, 0), "trees", false);
    EXPECT_EQ(journal, (std::vector<std::string>{"oak update 7 speed 2", "effect update 7"})) << "the filter";
    journal.clear();
    // The switches are shared by the whole process, so the flag is turned off again right after
    // the update. Left on, it would replace the viewer in later tests too.
    GetWorldSwitches().lodUsePlayerPosition = true;
    GetWorldSwitches().lodPlayerPosition[0] = 99.0f;
    lod.Update(Vector3(7, 0, 0), "", true);
    GetWorldSwitches().lodUsePlayerPosition = false;
    // The three lines are oak, rock and leaves, so this call is not limited to one group as the
    // "trees" call was.
    EXPECT_EQ(journal.size(), 3u);
    // "oak " is four characters long, so finding the text at 4 means that oak's line starts with
    // the update and carries x 99 instead of the 7 passed in.
    EXPECT_EQ(journal.front().find("update 99"), 4u) << "the player's position replaces the viewer";

    journal.clear();
    EXPECT_FALSE(lod.RemoveSettings("rocks"));
    // Removing settings clears the group name of the members that used them but leaves those
    // members registered, as the later removal of the effect shows. The rock, in another group, is
    // not told anything.
    ASSERT_TRUE(lod.RemoveSettings("trees"));
    EXPECT_EQ(journal, (std::vector<std::string>{"oak group ''", "effect group ''"}));
    EXPECT_FALSE(lod.GetSettings("trees", read));
    EXPECT_TRUE(lod.RemoveModel(&rock));
    EXPECT_FALSE(lod.RemoveModel(&rock));
    EXPECT_TRUE(lod.RemoveEffect(&leaves));
    // By now rock and leaves have been removed one by one, so oak is the member left for Clear to
    // drop.
    lod.Clear();
    EXPECT_EQ(lod.GetModelCount() + lod.GetEffectCount(), 0u);
}

}  // namespace
}  // namespace zubo::world
