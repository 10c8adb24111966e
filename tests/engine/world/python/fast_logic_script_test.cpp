// The module FastLogic in the embedded interpreter: the cases its sums are known by, and random inputs
// held to numpy's transcription in the same precision, the camera's over the sample battle map's rays.
#include <Python.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/battle/python/mapper_object.h"
#include "engine/python/python.h"
#include "tests/engine/world/python/world_module_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace zubo::world::fast_logic {
namespace {

// Holds the script module FastLogic to fixed answers and to a numpy reference run as a separate
// process. The fixture puts a mapper module and a battlefield into the interpreter, and the
// globals v and field that SetUp leaves there serve the tests' expressions. The fixed cases
// compare the text an expression shows, so a zero's sign, int against float and an error's wording
// all count. The random cases go through JSON files: the script writes inputs and results, numpy
// works out the camera's rays, the script casts them on the battlefield, and numpy judges the
// whole.
class FastLogicScriptTest : public testing::WorldModuleFixture {
protected:
    void SetUp() override {
        // The base comes first because Py_InitModule needs a running interpreter.
        WorldModuleFixture::SetUp();
        // The battle simulation's script type, as its own module offers it.
        PyObject* module = Py_InitModule("mapper", nullptr);
        // Py_InitModule enters the module in sys.modules, which is what lets the script below
        // import mapper without a file, and returns a borrowed reference, so nothing is released
        // here. The null method table makes a module without functions; the type is added to it
        // next.
        ASSERT_NE(module, nullptr);
        ASSERT_TRUE(mapper::AddMapperObjectType(module));
        // The sample map's path is pasted between string literals at compile time, so the macro
        // has to be a literal itself. The names set here stay global for the later scripts.
        ASSERT_TRUE(
            Run("import FastLogic, mapper, json, random, struct\n"
                "v = math3d.vector\n"
                "field = mapper.mapper_object('data/', 'meadow', 0, 0, bytearray(open('" ZUBO_SAMPLE_MAP
                "', 'rb').read()))\n"));
    }

    // Runs the reference script with the arguments appended to one command line and returns what
    // it prints. The first word picks the mode: "rays" or "check".
    static std::string Reference(const std::string& arguments) {
        return zubo::testing::CommandOutput(std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_FAST_LOGIC_REFERENCE " " +
                                            arguments);
    }
};

TEST_F(FastLogicScriptTest, TheModuleIsMadeWithTheWorldAndAnswersItsVersions) {
    // A name the module does offer can still have version 0: is_reach_target_pos answers the same
    // as the empty name. A non-string is a TypeError, not 0.
    ExpectShown({
        {"[n for n in dir(FastLogic) if not n.startswith('__')]",
         "['adapt_camera_pos', 'calc_battle_relative_pos', 'get_method_version', 'is_reach_target_pos', "
         "'process_quaternion', 'turn_to_direction']"},
        {"FastLogic.__doc__", "None"},
        {"[FastLogic.get_method_version(n) for n in ('process_quaternion', 'calc_battle_relative_pos', "
         "'adapt_camera_pos', 'turn_to_direction', 'is_reach_target_pos', '')]",
         "[1, 1, 1, 1, 0, 0]"},
        {"FastLogic.get_method_version(3)", "<error: exceptions.TypeError: argument 1 must be string, not int>"},
    });
}

TEST_F(FastLogicScriptTest, TheKnownCases) {
    // The reach cases lie either side of the distance 2: offsets of 1.5 and 1.5 are about 2.12
    // long and give 0, 1 and 1 are about 1.41 and give 1. The angle 120 gives exactly the result
    // of 90.00000250447809, which is single-precision half pi in degrees, and not that of 90, so
    // the limit is held in single precision. The turns of nearly pi show the sign following the
    // second argument: 0 gives plus, -1e-7 gives minus.
    ExpectShown({
        {"FastLogic.is_reach_target_pos(0, 2, 0, 0, 1.5, 1.5)", "0"},
        {"FastLogic.is_reach_target_pos(0, 2, 0, 0, 1, 1)", "1"},
        {"type(FastLogic.is_reach_target_pos(3, 2, 0, 0, 1.5, 1.5))", "<type 'int'>"},
        {"FastLogic.process_quaternion(0, 2, 0, 0, 0, v(0, 0, 0), v(0, 0, 1), v(0, 0, 0), v(0, 0, 0))", "0.0"},
        {"FastLogic.process_quaternion(0, 2, 1, 0, 0, v(0, 0, 0), v(0, 0, 1), v(0, 0, 0), v(0, 0, 0))", "2.0"},
        {"FastLogic.process_quaternion(0, 2, 1, 0, 0, v(0, 0, 0), v(0, 0, 0), v(0, 0, 0), v(0, 0, 0))", "0.0"},
        {"FastLogic.process_quaternion(0, 2, 1, 0, 0, v(0, 0, 0), v(0, 0, 1), v(0, 0, 0), 3)",
         "<error: exceptions.TypeError: a math3d.vector is required!>"},
        {"FastLogic.calc_battle_relative_pos(10, 0, 0, 0)", "(-0.0, -10.0, -0.0)"},
        {"['%.5f' % c for c in FastLogic.calc_battle_relative_pos(10, 90, 0, 0)]",
         "['-10.00000', '-0.00000', '-0.00000']"},
        {"FastLogic.calc_battle_relative_pos(10, 120, 0, 20) == "
         "FastLogic.calc_battle_relative_pos(10, 90.00000250447809, 0, 20)",
         "True"},
        {"FastLogic.calc_battle_relative_pos(10, 120, 0, 20) == FastLogic.calc_battle_relative_pos(10, 90, 0, 20)",
         "False"},
        {"FastLogic.turn_to_direction(0, 0, -1)", "3.1415927410125732"},
        {"FastLogic.turn_to_direction(0, -1e-7, -1)", "-3.141592502593994"},
        {"FastLogic.turn_to_direction(0, 1, 0)", "1.5707963705062866"},
        {"FastLogic.turn_to_direction(0, 1)",
         "<error: exceptions.TypeError: function takes at least 3 arguments (2 given)>"},
    });
}

// turn_to_direction turns the node about Y; a thing that is no live space object with a node is refused.
TEST_F(FastLogicScriptTest, TurnToDirectionTurnsANodeAndRefusesWhatHasNone) {
    ASSERT_TRUE(
        Run("cam = world.camera(True, scene)\n"
            "yaw = FastLogic.turn_to_direction(0, 1, 0, cam)\n"
            "m = cam.rotation_matrix\n"));
    // An object made by __new__ alone has the right type but was never initialised, so these cases
    // show that the type by itself is not enough. In the last case both points share x = 3 and z =
    // 4, leaving no horizontal direction between them, and the camera's position comes back
    // unchanged with the flag 0.
    ExpectShown({
        {"yaw", "1.5707963705062866"},
        {"['%.4f' % c for c in (m.forward.x, m.forward.y, m.forward.z)]", "['1.0000', '0.0000', '-0.0000']"},
        {"FastLogic.turn_to_direction(0, 1, 0, 5)",
         "<error: exceptions.TypeError: a world.space_object with a scene node is required!>"},
        {"FastLogic.turn_to_direction(0, 1, 0, world.camera.__new__(world.camera))",
         "<error: exceptions.TypeError: a world.space_object with a scene node is required!>"},
        {"FastLogic.adapt_camera_pos(v(0, 0, 0), v(1, 0, 1), 5, 0, 0, 0, 0)",
         "<error: exceptions.TypeError: a mapper_object with a battlefield is required!>"},
        {"FastLogic.adapt_camera_pos(v(0, 0, 0), v(1, 0, 1), mapper.mapper_object.__new__(mapper.mapper_object), 0, "
         "0, 0, 0)",
         "<error: exceptions.TypeError: a mapper_object with a battlefield is required!>"},
        {"FastLogic.adapt_camera_pos(v(0, 0, 0), 1, field, 0, 0, 0, 0)",
         "<error: exceptions.TypeError: a math3d.vector is required!>"},
        {"FastLogic.adapt_camera_pos(v(3, 1, 4), v(3, 9, 4), field, 0, 0, 0, 0.5)",
         "(3.0, 9.0, 4.0, 0, 0.0, 0.0, 0.0)"},
    });
}

// Random inputs, each narrowed to single precision where the module reads single precision, held to numpy's
// transcription; the camera cases over the rays numpy's origins cast on the sample battle map.
TEST_F(FastLogicScriptTest, RandomInputsEqualNumpysTranscription) {
    const zubo::testing::ScratchFolder scratch("zubo-fast-logic-test");
    const std::string cases = (scratch.Path() / "cases.json").string();
    const std::string rays = (scratch.Path() / "rays.json").string();
    // Packing to 'f' and back rounds a number to single precision before it is used and stored, so
    // both sides start from the same value. The fixed seed repeats the same cases each run, and
    // adding or reordering a draw changes all that follow. The dump's file has no other reference,
    // so CPython closes and flushes it at once, before the reference process reads it.
    ASSERT_TRUE(
        Run("rng = random.Random(167)\n"
            "def f(lo, hi):\n"
            "    return struct.unpack('f', struct.pack('f', rng.uniform(lo, hi)))[0]\n"
            "def vec():\n"
            "    return [f(-5, 5), f(-5, 5), f(-5, 5)]\n"
            "cases = {'reach': [], 'turn': [], 'relative': [], 'camera': []}\n"
            "for i in range(300):\n"
            "    args = [rng.choice([0.0, rng.uniform(0, 4)]), rng.uniform(0, 4)] + [rng.uniform(-3, 3) for k in "
            "range(4)]\n"
            "    cases['reach'].append([args, FastLogic.is_reach_target_pos(*args)])\n"
            "    args = [rng.randint(0, 1), f(-3, 3), f(-1, 1), f(-1, 1), f(-3, 3), vec(), vec(), vec(), vec()]\n"
            "    got = FastLogic.process_quaternion(*(args[:5] + [v(*p) for p in args[5:]]))\n"
            "    cases['turn'].append([args, got])\n"
            "    args = [rng.uniform(0.5, 30), rng.uniform(-10, 200), rng.uniform(-360, 360), rng.uniform(0, 40)]\n"
            "    cases['relative'].append([args, list(FastLogic.calc_battle_relative_pos(*args))])\n"
            "# The meadow spans about 0 to 200 in x and z.\n"
            "for i in range(200):\n"
            "    t = [f(20, 180), f(0, 3), f(20, 180)]\n"
            "    c = [t[0] + f(-60, 60), t[1] + f(1, 20), t[2] + f(-60, 60)]\n"
            "    cases['camera'].append([[t, c, rng.randint(0, 1), f(0, 200), f(0, 200), f(0, 1)]])\n"
            "json.dump(cases, open('" +
            cases + "', 'w'))\n"));
    ASSERT_EQ(Reference("rays " + cases + " " + rays), "");
    // The rays are matched to the cases by position. The call also moves the vector it is given,
    // which the assert checks against the first three results. Each case grows from its arguments
    // to arguments, result, hits and the ground's height at the resulting x and z; a null ray
    // leaves the hits None. The file is then overwritten for the check.
    ASSERT_TRUE(Run("rays = json.load(open('" + rays +
                    "'))\n"
                    "for case, ray in zip(cases['camera'], rays):\n"
                    "    args = case[0]\n"
                    "    camera = v(*args[1])\n"
                    "    got = FastLogic.adapt_camera_pos(v(*args[0]), camera, field, *args[2:])\n"
                    "    assert (camera.x, camera.y, camera.z) == got[:3]\n"
                    "    hits = None if ray is None else [[h['x'], h['z']] for h in (field.RayCast(o[0], o[1], ray[0], "
                    "0.01, 500.0) for o in ray[1:])]\n"
                    "    case += [list(got), hits, field.GetHeight(got[0], got[2])]\n"
                    "blocked = sum(case[1][3] for case in cases['camera'])\n"
                    "json.dump(cases, open('" +
                    cases + "', 'w'))\n"));
    // Both branches of the camera's rule are taken.
    EXPECT_GT(std::stoi(python::testing::Eval("blocked")), 0);
    EXPECT_LT(std::stoi(python::testing::Eval("blocked")), 200);
    // 1100 is three kinds of 300 cases plus 200 camera cases, so it has to change with the loops'
    // ranges.
    EXPECT_EQ(Reference("check " + cases), "ok 1100\n");
}

}  // namespace
}  // namespace zubo::world::fast_logic
