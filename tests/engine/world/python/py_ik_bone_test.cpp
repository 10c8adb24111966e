/*
 * Exercises the script's bone type and chain solver inside an embedded Python interpreter. Each
 * test builds bones with Exec and reads them back as printed text with Eval, which also turns a
 * raised exception into comparable text. The solver returns an empty tuple, so its effect is read
 * from the bones it changed and from the log. The interpreter outlives each test, so the globals a
 * test makes are removed afterwards.
 */
#include <Python.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/python/binding/math3d_module.h"
#include "engine/world/python/py_world_module.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

using python::testing::Eval;
using python::testing::Exec;

// world.ikbone and ik_solve in the embedded interpreter, with math3d beside them.
class IKBoneScriptTest : public ::testing::Test {
protected:
    // The interpreter is started once per process and reused by later tests. Both modules have to
    // be initialised before the script imports them.
    void SetUp() override {
        if (!Py_IsInitialized())
            Py_Initialize();
        python::InitMath3dModule();
        ASSERT_TRUE(InitWorldModule());
        ASSERT_TRUE(
            Exec("import world, math3d\n"
                 "V, R = math3d.vector, math3d.rotation\n"
                 "def bone(x, y, z):\n"
                 "    return world.ikbone(V(x, y, z), R(0, 0, 0, 1), -90, 90, -45, 45, 0, 180)\n"));
    }
    void TearDown() override {
        // pop with a default tolerates names that the finished test never created, such as `chain`
        // after the first one.
        ASSERT_TRUE(
            Exec("for name in ('V', 'R', 'bone', 'b', 'c', 'chain'):\n"
                 "    globals().pop(name, None)\n"));
    }

    zubo::testing::EngineWideLog log;
};

TEST_F(IKBoneScriptTest, BonesHoldTheirRecord) {
    ASSERT_TRUE(
        Exec("b = world.ikbone(V(1, 2, 3), R(0, 0.6, 0, 0.8), -90, 90, 0, 0, 0, 0)\n"
             "c = world.ikbone(b)\n"));
    EXPECT_EQ(Eval("(b.local_pos.x, b.local_pos.y, b.local_pos.z)"), "(1.0, 2.0, 3.0)");
    // Rounded because 0.6 and 0.8 have no exact binary form; the whole numbers above are compared
    // as they are.
    EXPECT_EQ(Eval("tuple(round(v, 4) for v in (b.local_rot.x, b.local_rot.y, b.local_rot.z, b.local_rot.w))"),
              "(0.0, 0.6, 0.0, 0.8)");
    // Nothing solved yet: the rotation relative to the root is the zero record.
    EXPECT_EQ(Eval("(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w)"), "(0.0, 0.0, 0.0, 0.0)");
    EXPECT_EQ(Eval("(c.local_pos.y, str(c), repr(c), isinstance(c, world.ikbone))"), "(2.0, 'ikbone', 'ikbone', True)");
    // `c` was built from `b` but is a separate record: after these writes b.local_pos.z is still
    // 3.0.
    ASSERT_TRUE(Exec("c.local_pos = V(4, 5, 6)\nc.local_rot = R(1, 0, 0, 0)\n"));
    EXPECT_EQ(Eval("(c.local_pos.z, c.local_rot.x, b.local_pos.z)"), "(6.0, 1.0, 3.0)");
    EXPECT_EQ(Eval("type('Sub', (world.ikbone,), {})(b).local_pos.x"), "1.0");

    const struct {
        const char* code;
        const char* raised;
    } cases[] = {
        {"world.ikbone(1, R(0, 0, 0, 1), 0, 0, 0, 0, 0, 0)",
         "exceptions.TypeError: first two args must be a math3d.vector and a math3d.rotation!"},
        {"world.ikbone(5)", "exceptions.TypeError: arg must be a world.ikbone!"},
        // Neither form parses: the one-argument form's error stands.
        {"world.ikbone(V(0, 0, 0), R(0, 0, 0, 1))",
         "exceptions.TypeError: function takes exactly 1 argument (2 given)"},
        {"setattr(b, 'local_pos', 5)", "exceptions.TypeError: a math3d.vector is required!"},
        {"setattr(b, 'local_rot', V(0, 0, 0))", "exceptions.TypeError: a math3d.rotation is required!"},
        {"setattr(b, 'position', V(0, 0, 0))",
         "exceptions.AttributeError: attribute 'position' of 'world.ikbone' "
         "objects is not writable"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval(c.code), std::string("<error: ") + c.raised + ">") << c.code;
    }
}

// ik_solve checks its arguments in order, then turns the chain's bones in place.
TEST_F(IKBoneScriptTest, SolveTurnsTheChainInPlace) {
    // Each bone after the first sits 1 along x from the one before, so the chain reaches 3. The
    // first target is about 2.18 from the root (the square root of 4.75) and can therefore be
    // reached.
    ASSERT_TRUE(Exec("chain = [bone(0, 0, 0), bone(1, 0, 0), bone(1, 0, 0), bone(1, 0, 0)]\n"));
    const struct {
        const char* code;
        const char* raised;
    } cases[] = {
        {"world.ik_solve(5, chain)", "exceptions.TypeError: a math3d.vector is required!"},
        {"world.ik_solve(V(1, 1, 0), None)", "exceptions.TypeError: a list is required!"},
        {"world.ik_solve(V(1, 1, 0), chain[:1])",
         "exceptions.TypeError: a list with number of element larger then 1 is required!"},
        {"world.ik_solve(V(1, 1, 0), tuple(chain))",
         "exceptions.TypeError: a list with number of element larger then 1 is required!"},
        {"world.ik_solve(V(1, 1, 0), [chain[0], 5])", "exceptions.TypeError: arg must be a world.ikbone!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval(c.code), std::string("<error: ") + c.raised + ">") << c.code;
    }
    EXPECT_EQ(Eval("world.ik_solve(V(1.5, 1.5, 0.5), chain, 1, 50, 0.001)"), "()");
    EXPECT_TRUE(log.Has(0x28, "success..."));
    // The last bone must end within about 0.005 of the target, the most that rounds to 0.0 at two
    // places.
    EXPECT_EQ(Eval("round((chain[-1].position - V(1.5, 1.5, 0.5)).length, 2)"), "0.0");
    // Both bones started at w = 1, no turn. As w is the cosine of half the angle, a value below
    // 0.9999 means a turn of more than about 1.6 degrees.
    EXPECT_EQ(Eval("chain[1].local_rot.w < 0.9999 or chain[0].local_rot.w < 0.9999"), "True");
    // Method 2 leaves the chain as it is; the Jacobian transpose is the default.
    ASSERT_TRUE(Exec("b = (chain[0].local_rot.x, chain[0].local_rot.w)\n"));
    // `b` is a tuple of plain numbers taken before this call, so it can't follow the bone. Exact
    // equality is right here, since nothing may be written.
    EXPECT_EQ(Eval("world.ik_solve(V(0, 2, 0), chain, 2)"), "()");
    EXPECT_EQ(Eval("(chain[0].local_rot.x, chain[0].local_rot.w) == b"), "True");
    EXPECT_EQ(Eval("world.ik_solve(V(2, 1, 0), chain)"), "()");
    EXPECT_EQ(Eval("(chain[0].local_rot.x, chain[0].local_rot.w) == b"), "False");
}

}  // namespace
}  // namespace zubo::world
