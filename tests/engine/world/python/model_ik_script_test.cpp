/*
 * Runs Python snippets against two models held as script globals, a skinned leg and a static head,
 * and compares the printed value or error text with the expected one. SetUp defines the names the
 * later snippets use, and C++ reaches the same skinned model through the fixture's pointer.
 * Globals and pose carry over from one snippet to the next within a test, so rows and runs depend
 * on their order. Animated poses are advanced by next_frame() and then update(), and results are
 * read afterwards, as script values or from the engine objects behind them.
 */
#include <Python.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/i_custom_ik_solver.h"
#include "engine/world/model/mesh_skel_segment.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/python/py_model.h"
#include "model_bone_expectations.inc"
#include "tests/engine/world/python/skinned_model_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

// world.model's inverse kinematics, twist, look-at and face morph rows and the solver types, on the
// skinned leg skin_body.gim at rest (hip at (0, 3, 0), knee at (0, 1.5, 0.3), foot at the origin) and
// the static head.gim.
class ModelIKScriptTest : public testing::SkinnedModelFixture {
protected:
    // The base fixture goes first because the script uses the scene it provides. A failed ASSERT
    // here makes gtest skip the test body, so the tests use the model pointer without checking it
    // again.
    void SetUp() override {
        SkinnedModelFixture::SetUp();
        // The snippet leaves v and near behind as globals for the tests. near compares component
        // by component, so (1, 0, 0) and (1.0005, 0, 0) count as equal while a difference of 0.002
        // on one axis does not.
        ASSERT_TRUE(
            Run("skin = world.model('skin_body.gim', scene)\nplain = world.model('head.gim', scene)\n"
                "next_frame(); skin.update()\nv = math3d.vector\n"
                "def near(a, b):\n"
                "    return abs(a.x - b.x) < 1e-3 and abs(a.y - b.y) < 1e-3 and abs(a.z - b.z) < 1e-3\n"));
        skin = SkinnedNamed("skin");
        ASSERT_NE(skin, nullptr);
    }
    // Points at the model behind the script's global of the same name; the fixture does not
    // release it.
    ModelSkeletal* skin = nullptr;
};

// A solver that records its runs.
class RecordingSolver final : public ICustomIKSolver {
public:
    // Returning true accepts the model. This is the one place that writes the attached pointer, so
    // a null there after removal shows that the slot called Attach with null.
    bool Attach(ICustomIKModel* model) override {
        attached = model;
        return true;
    }
    void Update() override { ++updates; }
    void Solve() override { ++solves; }
    ICustomIKModel* attached = nullptr;
    int updates = 0;
    int solves = 0;
};

// Checks the script types first, then puts a C++ solver into the slot the script has just emptied
// and follows its reference count and calls until the script takes it out again.
TEST_F(ModelIKScriptTest, TheSolverTypesAndTheModelsSolverSlot) {
    ExpectShown({
        {"world.iksolver()", "<error: exceptions.RuntimeError: you can not use world.iksolver directly!>"},
        {"(isinstance(world.footik(), world.iksolver), str(world.footik()))", "(True, 'world.footik')"},
        {"world.footik(1)", "<error: exceptions.TypeError: function takes exactly 0 arguments (1 given)>"},
        {"world.footik().set_target(3)", "<error: exceptions.TypeError: a world.model is required!>"},
        {"(world.footik().set_target(skin), world.footik().set_target(plain))", "(True, True)"},
        {"(world.footik().update(), world.footik().solve())", "(True, True)"},
        // The leg has no pelvis or toes: the foot solver refuses it.
        {"skin.set_custom_ik_solver(world.footik())", "False"},
        {"skin.set_custom_ik_solver(None)", "True"},
        {"skin.set_custom_ik_solver(3)", "<error: exceptions.TypeError: a world.iksolver object is required!>"},
        {"plain.set_custom_ik_solver(None)",
         "<error: exceptions.TypeError: inverse kinematics can only be applied on skeletal model!>"},
    });
    // The new solver starts with the reference held by this test; the model's slot adds the
    // second, hence the count of 2 below.
    auto* solver = new RecordingSolver;
    ASSERT_TRUE(skin->SetCustomIKSolver(solver));
    EXPECT_EQ(solver->GetRefCount(), 2);
    ASSERT_NE(solver->attached, nullptr);
    // The solver sees the skeleton through the interface it was attached to: the knee is bone 2
    // and its parent is bone 1.
    EXPECT_EQ(solver->attached->GetBoneIndex("knee"), 2);
    EXPECT_EQ(solver->attached->GetParentBone(2), 1);
    // A playing animation gives the model a pose to compute on each of the two frames, which is
    // when the solver is expected to run.
    ASSERT_TRUE(Run(
        "skin.get_anim_ctrl(1).play_animation('Walk')\nnext_frame(); skin.update()\nnext_frame(); skin.update()\n"));
    EXPECT_GE(solver->solves, 1) << "the pose is solved before it is skinned";
    // Equal counts mean that no solve goes without an update. The exact number per frame is left
    // open, as is the order of the two calls.
    EXPECT_EQ(solver->updates, solver->solves);
    ASSERT_TRUE(Run("skin.set_custom_ik_solver(None)\n"));
    // The solver can still be read here because the test's own reference keeps it alive after the
    // model has dropped its one.
    EXPECT_EQ(solver->attached, nullptr);
    EXPECT_EQ(solver->GetRefCount(), 1);
    // Gives up the last reference, so the solver must not be touched after this.
    solver->Release();
}

// The foot pulled toward a point: it comes nearer, and the records the solver wrote along the chain give
// the foot's new place through numpy's forward kinematics (tests/fixtures/anim/ik_chain_fk.py).
TEST_F(ModelIKScriptTest, TwoBoneIKPosesTheLegAsNumpysForwardKinematicsFindsIt) {
    // gap() reads the foot's matrix anew at each call, so the distance before the solve has to be
    // stored first. With the foot at the origin it is sqrt(0.25 + 0.25 + 0.64), about 1.068, and
    // the first row below then asks for less than 0.968. update_bone() comes between the solve and
    // the reading of the foot's new place.
    ASSERT_TRUE(
        Run("target = v(0.5, 0.5, 0.8)\n"
            "def gap():\n"
            "    p = skin.get_bone_matrix('foot', world.SPACE_TYPE_LOCAL).translation\n"
            "    return ((p.x - target.x) ** 2 + (p.y - target.y) ** 2 + (p.z - target.z) ** 2) ** 0.5\n"
            "before = gap()\nsolved = skin.two_bone_ik('foot', target, 1.0)\nskin.update_bone()\n"
            "foot = skin.get_bone_matrix('foot', world.SPACE_TYPE_LOCAL).translation\n"));
    // The refused calls run after foot was stored and before the chain is read, so a refusal that
    // still moved a bone of the chain would make the two disagree at the end. An unknown bone name
    // is a TypeError, while an index the model has no bone for is a ValueError.
    ExpectShown({
        {"(solved, gap() < before - 0.1)", "(True, True)"},
        {"skin.two_bone_ik('foot', (0, 0, 0), 1.0)", "<error: exceptions.TypeError: one math3d.vector is required!>"},
        {"skin.two_bone_ik('tail', target, 1.0)", "<error: exceptions.TypeError: Invalid bone !>"},
        {"skin.foot_placement('tail', target, True, -1.0, 1.0)", "<error: exceptions.TypeError: Invalid bone !>"},
        {"skin.foot_placement('foot', 3, True, -1.0, 1.0)",
         "<error: exceptions.TypeError: one math3d.vector is required!>"},
        {"plain.two_bone_ik(0, target, 1.0)", "<error: exceptions.ValueError: Bone index is out of range>"},
    });
    // Builds one line of 29 numbers: the bone count 4, then three position numbers per bone, then
    // four rotation numbers per bone, from the root down. Nine significant digits are enough to
    // carry a 32-bit float through text unchanged. The scales are read but not written.
    ASSERT_TRUE(
        Run("chain = [skin.get_bone_prs(b) for b in ('root', 'hip', 'knee', 'foot')]\n"
            "fk_line = '4 ' + ' '.join('%.9g %.9g %.9g' % (p.x, p.y, p.z) for p, r, s in chain) + ' ' + "
            "' '.join('%.9g %.9g %.9g %.9g' % (r.x, r.y, r.z, r.w) for p, r, s in chain)\n"));
    const zubo::testing::ScratchFolder scratch("zubo-model-ik-test");
    const std::string file = (scratch.Path() / "chain.txt").string();
    // Eval gives the string as Python shows it, within quotes, so the first and last characters
    // are cut off below: '4 0' is five characters long and leaves the three of 4 0.
    std::string text = python::testing::Eval("fk_line");
    // The stream is a temporary, destroyed at the end of the statement; that flushes and closes
    // the file before the command reads it.
    std::ofstream(file) << text.substr(1, text.size() - 2) << "\n";
    std::istringstream line(zubo::testing::CommandOutput(std::string(ZUBO_NUMPY_PYTHON) +
                                                         " " ZUBO_ANIM_FIXTURE_SCRIPTS "/ik_chain_fk.py " + file));
    float x = 0.0f, y = 0.0f, z = 0.0f, lengthError = 1.0f;
    // Stops here if the command printed anything but four numbers, so the comparisons never run on
    // values that were not read.
    ASSERT_TRUE(line >> x >> y >> z >> lengthError);
    EXPECT_NEAR(x, std::stof(python::testing::Eval("foot.x")), 1e-3f);
    EXPECT_NEAR(y, std::stof(python::testing::Eval("foot.y")), 1e-3f);
    EXPECT_NEAR(z, std::stof(python::testing::Eval("foot.z")), 1e-3f);
    EXPECT_LT(lengthError, 1e-4f);
}

// Covers both solver entry points: the one that reports a solution for a bone of the model, and
// the one that works on a list of bones passed in.
TEST_F(ModelIKScriptTest, TheTwoBoneSolutionComesAsSixObjectsAndTheChainSolveAsTheModules) {
    // The foot has the knee and the hip above it and gets its six objects; the hip has just the
    // root above it and gets an error. The last row passes a well-formed bone and is still
    // refused, as a chain needs at least two.
    ExpectShown({
        {"[type(o).__name__ for o in skin.get_two_bone_ik_info('foot', 1, 100.0, v(0.5, 0.5, 0.8))]",
         "['vector', 'rotation', 'vector', 'vector', 'rotation', 'vector']"},
        {"skin.get_two_bone_ik_info('hip', 1, 0.0, v(0, 1, 0))",
         "<error: exceptions.RuntimeError: the bone has no two-bone solution at that time!>"},
        {"skin.get_two_bone_ik_info('foot', 1, 0.0, 4)",
         "<error: exceptions.TypeError: one math3d.vector is required!>"},
        {"skin.ik_solve(3, [])", "<error: exceptions.TypeError: a math3d.vector is required!>"},
        {"skin.ik_solve(v(1, 1, 0), None)", "<error: exceptions.TypeError: a list is required!>"},
        {"skin.ik_solve(v(1, 1, 0), [world.ikbone(v(0, 0, 0), math3d.rotation(0, 0, 0, 1), -180, 180, -180, 180, "
         "-180, 180)])",
         "<error: exceptions.TypeError: a list with number of element larger then 1 is required!>"},
    });
    // The solve writes its result into the bones it is given, so each call needs a chain of its
    // own; with one shared list the comparison would hold trivially. All bones start with x = 0,
    // so asking for x above 0.5 at the chain's end rules out that both calls left their bones
    // alone.
    ASSERT_TRUE(
        Run("def chain():\n"
            "    return [world.ikbone(v(0, 0, 0), math3d.rotation(0, 0, 0, 1), -180, 180, -180, 180, -180, 180),\n"
            "            world.ikbone(v(0, 1, 0), math3d.rotation(0, 0, 0, 1), -180, 180, -180, 180, -180, 180),\n"
            "            world.ikbone(v(0, 1, 0), math3d.rotation(0, 0, 0, 1), -180, 180, -180, 180, -180, 180)]\n"
            "a, b = chain(), chain()\n"
            "result = skin.ik_solve(v(1, 1, 0), a, 1)\nworld.ik_solve(v(1, 1, 0), b, 1)\n"));
    ExpectShown({
        {"result", "()"},
        {"all(near(x.position, y.position) for x, y in zip(a, b)) and a[2].position.x > 0.5", "True"},
    });
}

// The head turns from its animated pose toward a point in front of it by at most the hold angle and
// holds there however often the look-at is asked for again (each step eases a fraction of the way); with
// the reset flag it eases back to the animated pose; a point past the maximum angle leaves it looking
// ahead. The angles are the arc cosines of the normalised dot products of the axis (the head matrix's
// third row) and the direction.
TEST_F(ModelIKScriptTest, ALookAtTurnsTheBoneTowardThePointHeldByTheHoldAngle) {
    // watch() measures once before the first request and once after each frame, so 200 frames give
    // 201 angles and 200 steps. The request is repeated ahead of every update. The run with the
    // reset flag follows directly, so its first angle is the one the first run ended on.
    ASSERT_TRUE(
        Run("import math\n"
            "def angle(point):\n"
            "    m = skin.get_bone_matrix('head', world.SPACE_TYPE_WORLD)\n"
            "    f = [m.get(2, c) for c in range(3)]\n"
            "    p = m.translation\n"
            "    d = [point.x - p.x, point.y - p.y, point.z - p.z]\n"
            "    dot = sum(a * b for a, b in zip(f, d))\n"
            "    return math.acos(dot / (sum(a * a for a in f) ** 0.5 * sum(a * a for a in d) ** 0.5))\n"
            "def watch(point, frames, reset=False):\n"
            "    seen = [angle(point)]\n"
            "    for i in range(frames):\n"
            "        skin.look_at_camera('head', point, 0.3, 1.5, reset)\n"
            "        next_frame(); skin.update()\n"
            "        seen.append(angle(point))\n"
            "    return seen\n"
            "skin.get_anim_ctrl(1).play_animation('Stand')\nnext_frame(); skin.update()\n"
            "ahead = watch(v(3, 4, 3), 200)\n"
            "steps = [a - b for a, b in zip(ahead, ahead[1:])]\n"
            "back = watch(v(3, 4, 3), 100, True)\n"));
    // A head at (0, 4, 0) facing +z sees (3, 4, 3) along (3, 0, 3), and acos(3 / 4.2426) is
    // 0.785398. Holding at 0.3 ends at 0.485398, and the first step covers 0.095 of the hold
    // angle, 0.0285. No step may be negative on the way out, nor on the way back.
    ExpectShown({
        {"round(ahead[0], 6)", "0.785398"},
        {"all(0.0 <= s <= 0.3 + 1e-6 for s in steps)", "True"},
        {"abs(ahead[-1] - (ahead[0] - 0.3)) < 1e-4", "True"},
        {"abs(steps[0] - 0.095 * 0.3) < 1e-3", "True"},
        {"all(0.0 <= b - a <= 0.3 for a, b in zip(back, back[1:]))", "True"},
        {"abs(back[-1] - ahead[0]) < 1e-3", "True"},
    });
    // The earlier look-at is reset and the pose updated before measuring, so the new run does not
    // start from a leftover turn.
    ASSERT_TRUE(
        Run("skin.reset_look_at_camera()\nskin.play_animation('Stand')\nnext_frame(); skin.update()\nbehind = "
            "watch(v(0, 4, -5), 20)\n"));
    // The second condition makes sure the point really lies beyond the maximum angle of 1.5;
    // without it, an unmoved head could pass for another reason.
    ExpectShown({{"abs(behind[-1] - behind[0]) < 1e-3 and behind[0] > 1.5", "True"}});
}

TEST_F(ModelIKScriptTest, TwistLookAtAndFaceMorphRows) {
    // Twist setters report True even for the static model and for text given as a direction.
    // Unknown bones are treated in two ways: look_at_camera raises an error,
    // set_face_morph_bone_prs returns None. The knee's offset is set after stop_face_morph(), so
    // the check on the animator below does not depend on the earlier start.
    ExpectShown({
        {"[plain.enable_simple_twist(True), plain.set_twist_bone('knee', 1), plain.set_twist_direction(v(1, 0, 0), "
         "2.0), plain.set_twist_angles(v(0, 1, 0)), plain.set_twist_halflife(0.5)]",
         "[True, True, True, True, True]"},
        {"[skin.enable_simple_twist(True), skin.set_twist_bone(3), skin.set_twist_direction('x'), "
         "skin.set_twist_angles(v(0, 0.5, 0)), skin.set_twist_halflife(0.25)]",
         "[True, True, True, True, True]"},
        {"skin.set_look_at_reset_speed(True)", "<error: exceptions.ValueError: invalid argument>"},
        {"skin.set_look_at_use_dxmath()", "<error: exceptions.ValueError: invalid argument>"},
        {"(skin.set_look_at_reset_speed(1, 0.2, 0.1), skin.set_look_at_use_dxmath(0), skin.reset_look_at_camera())",
         "(None, None, None)"},
        {"skin.look_at_camera('tail', v(0, 4, 5), 0.3, 1.5)", "<error: exceptions.TypeError: Invalid bone !>"},
        {"skin.look_at_camera('head', v(0, 4, 5), 0.3, 1.5)", "None"},
        {"(skin.start_face_morph(), skin.set_face_morph_bone_prs('tail', v(1, 0, 0)), skin.stop_face_morph())",
         "(None, None, None)"},
        {"skin.set_face_morph_bone_prs('knee', v(0, 0.1, 0), 'turn', v(1, 1, 1))", "None"},
        {"skin.apply_face_morph(plain, 1, 'face.gim')", "<error: exceptions.TypeError: Invalid filename !>"},
        {"skin.apply_face_morph(3, 'sub.gim', 'face.gim')",
         "<error: exceptions.TypeError: a world.model is required!>"},
        {"(skin.apply_face_morph(plain, 'sub.gim', 'face.gim'), plain.apply_face_morph(skin, 'a', 'b'))",
         "(False, False)"},
    });
    // The value comes from skin's row; the 0.5 given to plain must not reach this animator.
    Animator& animator = skin->GetAnimation()->GetAnimator();
    EXPECT_FLOAT_EQ(animator.twist.halfLife, 0.25f);
    ASSERT_NE(animator.faceMorph, nullptr) << "the knee's offset keeps the face morph on";
}

// A skin_bend template with face-morph offsets reshapes another skin_bend's face mesh: its rest corners
// become numpy's (each corner by the weighted mean of its bones' deltas); the template's own mesh and a
// model whose mesh has another name keep theirs. Without running offsets, or without the named
// sub-mesh, nothing is applied.
TEST_F(ModelIKScriptTest, AFaceMorphReshapesTheFaceMeshFromTheTemplatesOffsets) {
    // This script supplies FACE_OFFSETS and BEND_FACE, which the code below reads, so it has to
    // run first.
    ASSERT_TRUE(Run(kModelBoneExpectations));
    // The first apply is made before start_face_morph(), when the template has no running offsets,
    // and its result is kept for the rows. Each offset then moves and uniformly scales one bone,
    // with None in the rotation's place.
    ASSERT_TRUE(
        Run("template = world.model('skin_bend.gim', scene)\nface = world.model('skin_bend.gim', scene)\n"
            "next_frame(); template.update(); face.update()\n"
            "mesh = face.get_segment_filename_by_idx(0)\n"
            "before = face.apply_face_morph(template, 'skin_bend0', mesh)\n"
            "template.start_face_morph()\n"
            "for b, (p, s) in FACE_OFFSETS.items():\n"
            "    template.set_face_morph_bone_prs(b, v(*p), None, v(s, s, s))\n"));
    // True does not mean that a mesh was reshaped: skin also answers True here, and its positions
    // are checked to be empty below.
    ExpectShown({
        {"before", "False"},
        {"face.apply_face_morph(template, 'no_such_sub', mesh)", "False"},
        {"skin.apply_face_morph(template, 'skin_bend0', mesh)", "True"},
        {"face.apply_face_morph(template, 'skin_bend0', mesh)", "True"},
    });
    // Returns a reference, so the fallback is static and outlives the call. An empty list stands
    // both for a segment without morphed positions and for a model whose first segment is not a
    // skinned one.
    const auto rest = [&](const char* name) -> const std::vector<float>& {
        auto* segment = dynamic_cast<MeshSkelSegment*>(static_cast<Model*>(SkinnedNamed(name))->GetSegment(0));
        static const std::vector<float> none;
        return segment != nullptr ? segment->GetMorphedPositions() : none;
    };
    EXPECT_TRUE(rest("template").empty());
    EXPECT_TRUE(rest("skin").empty()) << "skin_body's mesh is not the face mesh";
    // The dictionary lends its reference, as the list does for its items in the loop, so nothing
    // is released here.
    PyObject* expected = PyDict_GetItemString(Globals(), "BEND_FACE");
    ASSERT_NE(expected, nullptr);
    const std::vector<float>& face = rest("face");
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(face.size(), static_cast<size_t>(PyList_Size(expected)));
    for (size_t i = 0; i < face.size(); ++i) {
        EXPECT_NEAR(face[i], PyFloat_AsDouble(PyList_GetItem(expected, static_cast<Py_ssize_t>(i))), 1e-5) << i;
    }
}

}  // namespace
}  // namespace zubo::world
