// What the record readers keep of a dict that reads cleanly: defaults, single precision, flags.
#include "engine/battle/python/script_records.h"

#include <Python.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/python/support/host_harness.h"

namespace zubo::mapper {
namespace {

// Holds the interpreter lock from SetUp to TearDown, because the test bodies call the record
// readers and the Python API directly. TearDown undoes this in reverse: the value is released
// under the lock, then the lock is given up, then the host shuts down.
class ScriptRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness.Start(ZUBO_MAPPER_SCRIPTS));
        state = PyGILState_Ensure();
    }
    void TearDown() override {
        Py_XDECREF(value);
        PyGILState_Release(state);
        harness.Shutdown();
    }

    // The value of a Python expression, held until the test ends.
    PyObject* Value(const char* expression) {
        // The fixture owns one value at a time, so a pointer from an earlier call must not be used
        // after the next one. Callers get a borrowed reference and don't release it.
        Py_XDECREF(value);
        PyObject* globals = PyDict_New();
        // In Python 2, True and False are looked up among the builtins; with globals that lack
        // them, expressions using those names would fail.
        PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
        value = PyRun_String(expression, Py_eval_input, globals, globals);
        Py_DECREF(globals);
        EXPECT_NE(value, nullptr) << expression;
        return value;
    }

    python::testing::HostHarness harness;
    PyGILState_STATE state{};
    PyObject* value = nullptr;
};

TEST_F(ScriptRecordsTest, AnEmptyDictGivesEveryDefault) {
    for (RecordCaller caller : {RecordCaller::kModule, RecordCaller::kType}) {
        game::UnitRegistrationInfo unit;
        // Starting from 7 shows that a key missing from the dict sets the field to its default of
        // 300 instead of leaving what the record held.
        unit.speed = 7;
        ASSERT_TRUE(ReadUnitRecord(Value("{}"), caller, unit));
        EXPECT_EQ(unit.id, 0);
        EXPECT_EQ(unit.speed, 300);
        EXPECT_EQ(unit.steering_speed, 3.0f);
        EXPECT_EQ(unit.walkable_angle, 10.0f);
        EXPECT_EQ(unit.priority, 2);
        EXPECT_TRUE(unit.short_range);
        EXPECT_FALSE(unit.flying);
        EXPECT_EQ(unit.dog_hunting_dist, 300);
        EXPECT_EQ(unit.dog_hunting_predict_dist, 800);
    }
    game::TreeRegistrationInfo tree;
    ASSERT_TRUE(ReadTreeRecord(Value("{}"), tree));
    EXPECT_EQ(tree.radius_sight, 75.0f);
    EXPECT_EQ(tree.height, 230);
    game::BuildingRegistrationInfo building;
    ASSERT_TRUE(ReadBuildingRecord(Value("{'id': 4}"), building));
    EXPECT_EQ(building.w, 3.1415927f);
    EXPECT_TRUE(building.true_sight);
    EXPECT_FALSE(building.blocker);
    game::BulletRegistrationInfo bullet;
    ASSERT_TRUE(ReadBulletRecord(Value("{'target_y': 2.5, 'type': 4}"), bullet));
    EXPECT_EQ(bullet.target_y, 2.5f);
    EXPECT_EQ(bullet.type, 4);
    EXPECT_EQ(bullet.speed, 0);
    game::CommonConfig config;
    // As with speed above, a value set beforehand gives way to the default, here 576, though the
    // dict names another key.
    config.near_sqr_distance = 1.0f;
    ASSERT_TRUE(ReadCommonConfig(Value("{'sight_fade_away_time': 800}"), config));
    EXPECT_EQ(config.sight_fade_away_time, 800);
    EXPECT_EQ(config.near_sqr_distance, 576.0f);
    EXPECT_EQ(config.num_path_finding_processing, 32);
}

TEST_F(ScriptRecordsTest, ValuesAsTheFieldsHoldThem) {
    game::UnitRegistrationInfo unit;
    // Neither 5 nor u'hp' is a plain string, and both are passed over without failing the read.
    ASSERT_TRUE(ReadUnitRecord(
        Value("{'speed': True, 'x': 0.1, 'z': 1e300, 'o': -1e300, 'flying': True, 'short_range': False, 5: 'x', "
              "u'hp': 9, 'id': -2**31, 'faction': 2**31 - 1, 'mroad_moving_type': 2}"),
        RecordCaller::kType, unit));
    // Python's bool is a kind of int, so True is accepted in an integer field and stored as 1.
    EXPECT_EQ(unit.speed, 1);
    EXPECT_EQ(unit.x, 0.1f);
    // 1e300 lies beyond the largest float, about 3.4e38, and becomes infinity with its sign kept;
    // the read still succeeds.
    EXPECT_EQ(unit.z, std::numeric_limits<float>::infinity());
    EXPECT_EQ(unit.o, -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(unit.flying);
    EXPECT_FALSE(unit.short_range);
    // Both ends of the 32-bit range are taken whole.
    EXPECT_EQ(unit.id, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(unit.faction, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(unit.mroad_moving_type, 2);
}

TEST_F(ScriptRecordsTest, RegionsAndTheirPoints) {
    game::GadgetTemplate region;
    ASSERT_TRUE(ReadRegionRecord(Value("{'id': 7, 'obs': [{'x': 1.0, 'z': 2.0}, {}]}"), RecordCaller::kModule, region));
    EXPECT_EQ(region.id, 7);
    EXPECT_EQ(region.type, game::kGadgetStaticRegion);
    ASSERT_EQ(region.obs.size(), 2u);
    EXPECT_EQ(region.obs[0].x, 1.0f);
    EXPECT_EQ(region.obs[0].z, 2.0f);
    // An empty dict still counts as a point, with both coordinates at zero.
    EXPECT_EQ(region.obs[1].x, 0.0f);
    EXPECT_EQ(region.obs[1].z, 0.0f);
    game::GadgetTemplate unread;
    ASSERT_TRUE(ReadRegionRecord(Value("{5: 1}"), RecordCaller::kType, unread));
    // The read succeeds with no key it can use, and the type stays unknown, unlike the module call
    // above, which gave kGadgetStaticRegion.
    EXPECT_EQ(unread.type, game::kGadgetUnknown);
    game::GadgetTemplate gadget;
    // Three points put in beforehand show that a list in the dict replaces the old points;
    // appending the empty list would leave three.
    gadget.obs.resize(3);
    ASSERT_TRUE(ReadGadgetRecord(Value("{'type': 3, 'non_blocker': True, 'shape_type': 2, 'obs': []}"),
                                 RecordCaller::kType, gadget));
    EXPECT_EQ(gadget.type, 3);
    EXPECT_TRUE(gadget.non_blocker);
    EXPECT_EQ(gadget.shape_type, 2);
    EXPECT_TRUE(gadget.obs.empty());
}

TEST_F(ScriptRecordsTest, ARejectedEntryKeepsNothing) {
    game::UnitRegistrationInfo unit;
    unit.id = 99;
    EXPECT_FALSE(ReadUnitRecord(Value("{'id': 5, 'speed': 2.5}"), RecordCaller::kType, unit));
    // The id of 5 was readable by itself, but the fraction 2.5 for an integer field fails the
    // whole read, so the record keeps 99. Callers can rely on a failed read leaving their record
    // as it was.
    EXPECT_EQ(unit.id, 99);
    // Clears anything the kType read left pending, so that the last check speaks for the kModule
    // read alone: that one fails without leaving a Python exception.
    PyErr_Clear();
    game::GadgetTemplate gadget;
    EXPECT_FALSE(
        ReadGadgetRecord(Value("{'id': 3, 'obs': [{'x': 1.0}, {'x': 'far'}]}"), RecordCaller::kModule, gadget));
    EXPECT_EQ(gadget.id, 0);
    EXPECT_TRUE(gadget.obs.empty());
    EXPECT_EQ(PyErr_Occurred(), nullptr);
}

}  // namespace
}  // namespace zubo::mapper
