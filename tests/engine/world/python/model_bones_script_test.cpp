/*
 * Drives the Python model API for bones, sockets and bindings through short scripts, then checks
 * the results from both sides of the binding. A test builds its models by name with Run, evaluates
 * a table of expressions with ExpectShown, and may fetch the same models as C++ objects to read
 * engine state the script cannot see. Errors are part of the contract: the tables compare the
 * exception type and its exact text. Rows share one interpreter state, so a row that binds, cuts
 * or sets something changes what later rows and the C++ checks see.
 */
#include <Python.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/animator.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/python/py_model.h"
#include "engine/world/space/space_node.h"
#include "model_bone_expectations.inc"
#include "tests/engine/world/python/skinned_model_fixture.h"

namespace zubo::world {
namespace {

// world.model's bones, sockets and binding on the skinned leg fixtures: skin_bend.gim bent by its
// one-key clip "Bend", skin_body.gim at rest with the sockets "toe" (on the foot) and "mark". The
// expected records and matrices are numpy's and scipy's (make_model_bone_expectations.py).
class ModelBonesScriptTest : public testing::SkinnedModelFixture {
protected:
    void SetUp() override {
        SkinnedModelFixture::SetUp();
        // The tables below read names that no test defines, such as NODE, BEND_MODEL, close and
        // flat, so the scripts run before every test body. A fatal failure here makes googletest
        // skip the body instead of reporting a run of name errors.
        ASSERT_TRUE(Run(kModelBoneExpectations));
        ASSERT_TRUE(Run(kMatrixHelpers));
    }
};

// Bad bones are reported differently by each call. A lookup by name ignores case ('Knee' gives 2)
// and answers -1 for an unknown name, a negative index or a float, even 2.0. Calls that need an
// existing bone raise TypeError for an unknown name and ValueError for an index past the end.
// get_bone_matrix is the exception: an unknown name gives None.
TEST_F(ModelBonesScriptTest, TheSkeletonIsCountedAndNamedAndAStaticModelHasNone) {
    ASSERT_TRUE(Run("skin = world.model('skin_body.gim', scene)\nplain = world.model('head.gim', scene)\n"));
    // The parents [-1, 0, 1, 2, 0] describe a chain root, hip, knee, foot, with the head hanging
    // directly from the root. Index 5 is the first one out of range, and get_root_bone(1) fails
    // because there is a single root.
    ExpectShown({
        {"(skin.get_bone_count(), skin.get_update_bone_count(), skin.get_root_bone_count())", "(5, 5, 1)"},
        {"[skin.get_bone_name(b) for b in range(5)]", "['root', 'hip', 'knee', 'foot', 'head']"},
        {"[skin.get_parent_bone(b) for b in range(5)]", "[-1, 0, 1, 2, 0]"},
        {"(skin.get_root_bone(), skin.get_bone_by_name('Knee'), skin.get_bone_by_name('tail'))", "(0, 2, -1)"},
        {"(skin.get_bone_by_name(2), skin.get_bone_by_name(-4), skin.get_bone_by_name(2.0))", "(2, -1, -1)"},
        {"(skin.has_bone('foot'), skin.has_bone('tail'))", "(True, False)"},
        {"skin.has_bone(3)", "<error: exceptions.TypeError: invalid parameter!>"},
        {"skin.get_bone_name('tail')", "<error: exceptions.TypeError: Invalid bone !>"},
        {"skin.get_bone_name(1.5)", "<error: exceptions.TypeError: Invalid bone !>"},
        {"skin.get_bone_name(5)", "<error: exceptions.ValueError: Bone index is out of range>"},
        {"skin.get_parent_bone(5)", "<error: exceptions.ValueError: Bone index is out of range>"},
        {"skin.get_root_bone(1)", "<error: exceptions.ValueError: Bone index is out of range>"},
        {"(plain.get_bone_count(), plain.get_root_bone_count(), plain.get_bone_by_name('hip'))", "(0, 0, -1)"},
        {"plain.get_bone_matrix(0)", "<error: exceptions.ValueError: Bone index is out of range>"},
        {"plain.get_bone_matrix('hip')", "None"},
        {"plain.get_bone_prs('hip')", "<error: exceptions.TypeError: Invalid bone !>"},
        {"plain.bones_bounding_box", "<error: exceptions.TypeError: Invalid bone !>"},
        {"plain.get_bone_bounding_box(0)", "<error: exceptions.ValueError: Bone index is out of range>"},
        {"(plain.update_bones_by_step_method(True), skin.update_bones_by_step_method(False))", "(False, True)"},
        {"(skin.set_partition_bone_name('knee'), plain.set_partition_bone_name('knee'))", "(True, True)"},
        {"skin.set_partition_bone_name(3)", "<error: exceptions.TypeError: need string>"},
    });
    auto* skin = SkinnedNamed("skin");
    ASSERT_NE(skin, nullptr);
    // The table's last row, which passes 3 instead of a string, must leave the name set by the row
    // before it.
    EXPECT_EQ(skin->GetAnimation()->GetPartitionBoneName(), "knee");
    // Index 3 is the foot, whose parent is bone 2, the knee, so the partition reaches bones below
    // the named one.
    EXPECT_EQ(skin->GetAnimation()->GetAnimator().bodyPart[3], 1) << "the foot hangs below the knee";
}

// The bent pose in the three spaces: the parent's (the node's local matrix for the root), the world's
// and the model's; records relative to the parent; a time of the clip gives its key.
TEST_F(ModelBonesScriptTest, PosesAndMatricesAreNumpysProductsOfTheBentRecords) {
    // The node is moved to NODE so that world matrices differ from model ones; a mix-up of the two
    // spaces would otherwise pass. The clip starts with no transit, so no blend with an earlier
    // pose enters the expected numbers.
    ASSERT_TRUE(
        Run("skin = world.model('skin_bend.gim', scene)\nskin.position = math3d.vector(*NODE)\n"
            "skin.get_anim_ctrl(1).play_animation('Bend', 0.0, world.TRANSIT_TYPE_NONE)\n"
            "for i in range(3):\n    skin.update()\n"));
    // The literal 2 stands for the same space as SPACE_TYPE_LOCAL here, as both are compared with
    // BEND_MODEL. A bone's record is flattened to ten numbers, three of position, four of rotation
    // in x, y, z, w order and three of scale, to match one BEND_PRS entry.
    ExpectShown({
        {"[close(flat(skin.get_bone_matrix(b, world.SPACE_TYPE_LOCAL)), BEND_MODEL[b]) for b in range(5)]",
         "[True, True, True, True, True]"},
        {"[close(flat(skin.get_bone_matrix(b, world.SPACE_TYPE_PARENT)), BEND_PARENT[b]) for b in range(5)]",
         "[True, True, True, True, True]"},
        {"[close(flat(skin.get_bone_matrix(b, world.SPACE_TYPE_WORLD)), BEND_WORLD[b]) for b in range(5)]",
         "[True, True, True, True, True]"},
        {"close(flat(skin.get_bone_matrix('knee', 2, 50.0)), BEND_MODEL[2])", "True"},
        {"[close(vec(p) + [r.x, r.y, r.z, r.w] + vec(s), e[0] + e[1] + e[2]) for (p, r, s), e in "
         "zip([skin.get_bone_prs(b) for b in range(5)], BEND_PRS)]",
         "[True, True, True, True, True]"},
        {"skin.get_bone_prs(7)", "<error: exceptions.ValueError: Bone index is out of range>"},
        {"skin.set_bone_prs('tail', 1.0)", "<error: exceptions.TypeError: Invalid bone !>"},
        {"skin.set_bone_matrix('hip', 1.0, 3)", "<error: exceptions.TypeError: a math3d.matrix is required!>"},
        {"skin.set_bone_matrix('tail', 1.0)", "<error: exceptions.TypeError: Invalid bone !>"},
    });
    // A record set over the clip's: the knee moved and kept as given, the others as they were.
    ASSERT_TRUE(
        Run("skin.set_bone_prs('knee', 10.0, math3d.vector(0, -2, 0), 'not a rotation')\nskin.update_bone()\n"));
    // A rotation of the wrong type is tolerated: the position still arrives and the omitted scale
    // reads as 1. The hip keeps its matrix because it is the knee's parent, and a change to a
    // child does not travel upwards.
    ExpectShown({
        {"close(vec(skin.get_bone_prs('knee')[0]), [0, -2, 0])", "True"},
        {"close(vec(skin.get_bone_prs('knee')[2]), [1, 1, 1])", "True"},
        {"close(flat(skin.get_bone_matrix('hip', 2)), BEND_MODEL[1])", "True"},
    });
    ASSERT_TRUE(
        Run("m = math3d.matrix()\nm.translation = math3d.vector(0, -1, 0)\nskin.set_bone_matrix('foot', 1.0, m)\n"));
    // The translation is read back from the record without an update_bone() in between, so
    // set_bone_matrix writes the bone's record itself.
    ExpectShown({{"close(vec(skin.get_bone_prs('foot')[0]), [0, -1, 0])", "True"}});
    // Records set by a script last until the model's next step, which poses the clip again.
    ASSERT_TRUE(Run("next_frame(); skin.update()\n"));
    // Bones 2 and 3 are the two that the script overrode. The foot's model matrix also covers the
    // chain above it, so a leftover knee record would show there too.
    ExpectShown({
        {"[close(vec(skin.get_bone_prs(b)[0]), BEND_PRS[b][0]) for b in (2, 3)]", "[True, True]"},
        {"close(flat(skin.get_bone_matrix('foot', 2)), BEND_MODEL[3])", "True"},
    });
}

// Each bone's box spans the corners it weighs in its own space (numpy's); the pose leaves it alone.
TEST_F(ModelBonesScriptTest, EachBoneHasTheBoxOfTheVerticesItWeighs) {
    ASSERT_TRUE(
        Run("skin = world.model('skin_bend.gim', scene)\n"
            "skin.get_anim_ctrl(1).play_animation('Bend', 0.0, world.TRANSIT_TYPE_NONE)\nskin.update()\n"));
    // The values compared are half extents, not full sizes. The clip is already posing the leg, so
    // a box computed from bent vertices would miss these numbers.
    ExpectShown({
        {"[close(vec(skin.get_bone_bounding_box(b)), BEND_BOX_HALVES[b]) for b in range(5)]",
         "[True, True, True, True, True]"},
        {"close(vec(skin.get_bone_bounding_box('Knee')), BEND_BOX_HALVES[2])", "True"},
        {"skin.get_bone_bounding_box('tail')", "<error: exceptions.TypeError: Invalid bone !>"},
        {"skin.get_bone_bounding_box(5)", "<error: exceptions.ValueError: Bone index is out of range>"},
    });
}

// The rows form one sequence: cut the knee, look, connect it again, then lock the foot. Reordering
// them changes the expected counts and lists.
TEST_F(ModelBonesScriptTest, BonesAreCutLockedAndConnectedAgain) {
    ASSERT_TRUE(Run("skin = world.model('skin_body.gim', scene)\nskin.update()\n"));
    auto* skin = SkinnedNamed("skin");
    ASSERT_NE(skin, nullptr);
    // This is a reference to the live animator, so the checks after the table see what the
    // script's calls left in it.
    Animator& animator = skin->GetAnimation()->GetAnimator();
    // Cutting the knee takes the update count from 5 to 4: only the knee drops out, although the
    // foot hangs below it. An unknown bone gives None and changes nothing. For the box, the half
    // extents 0, 2 and 0.15 each grow by 0.2, giving 0.2, 2.2 and 0.35.
    ExpectShown({
        {"(skin.disconnect_bone('knee'), skin.is_bone_connected('knee'), skin.is_bone_connected(1))",
         "(None, False, True)"},
        {"(skin.get_update_bone_count(), skin.get_cut_bones(0))", "(4, [2])"},
        {"(skin.is_bone_connected('tail'), skin.disconnect_bone('tail'), skin.get_update_bone_count())",
         "(None, None, 4)"},
        {"skin.get_cut_bones(3)", "<error: exceptions.ValueError: mesh data does not exists!>"},
        {"skin.get_cut_bones(-1)", "<error: exceptions.ValueError: mesh data does not exists!>"},
        {"(skin.connect_bone(2), skin.is_bone_connected('knee'), skin.get_cut_bones(0))", "(None, True, [])"},
        {"skin.lock_bone('foot', world.BONE_LOCK_X | world.BONE_LOCK_Z, 1.0, 2.0, 3.0)", "True"},
        {"(skin.lock_bone('tail', 1), skin.lock_bone(1.5, 1), skin.lock_bone(300, 1))", "(False, False, False)"},
        {"skin.auto_cut_bones", "False"},
        {"setattr(skin, 'auto_cut_bones', 1)", "<error: exceptions.TypeError: model.auto_cut_bones = True/False !>"},
        // The resting bones span 0 to 4 in y and 0 to 0.3 in z; each half extent grows by a tenth of the
        // largest (2).
        {"close(vec(skin.bones_bounding_box), [0.2, 2.2, 0.35])", "True"},
        {"skin.reset_bones()", "None"},
    });
    // The X and Z flags combine to 5, stored under the foot's index, and survive the reset_bones()
    // call that ends the table.
    EXPECT_EQ(animator.translationLocks[3], 5u);
    // The position is one vector for the whole animator, not one per bone. The refused lock_bone
    // calls that followed must not have overwritten it.
    EXPECT_EQ(animator.lockPosition, Vector3(1.0f, 2.0f, 3.0f));
    // The table found the flag False, so setting it to True proves that the setter reaches the C++
    // model. Only a real bool is accepted; the integer 1 was refused above.
    ASSERT_TRUE(Run("skin.auto_cut_bones = True\n"));
    EXPECT_TRUE(skin->GetAutoCutBones());
    ASSERT_TRUE(Run("skin.auto_cut_bones = False\n"));
    EXPECT_FALSE(skin->GetAutoCutBones());
}

// Sockets by name and index with the resolvers' warnings; objects bound to sockets listed in child order,
// the socket's matrix numpy's product of the description's and the foot's.
// Two models of one file share their skeleton; the bent leg's file has its own. The round shadow under a
// skinned model spans the resting bones' box across x and z (0.4 by 0.7, the box the test above reads)
// and stands 0.4 above the node after the frame step.
TEST_F(ModelBonesScriptTest, SkeletonsCompareAndTheRoundShadowFollowsTheBones) {
    ASSERT_TRUE(
        Run("skin = world.model('skin_body.gim', scene)\nsame = world.model('skin_body.gim', scene)\n"
            "bent = world.model('skin_bend.gim', scene)\n"));
    auto* skin = SkinnedNamed("skin");
    auto* same = SkinnedNamed("same");
    auto* bent = SkinnedNamed("bent");
    ASSERT_TRUE(skin != nullptr && same != nullptr && bent != nullptr);
    // Equality holds between two instances of one file and for a model with itself, so it does not
    // depend on being the same object.
    EXPECT_TRUE(skin->IsSameSkeleton(*same));
    EXPECT_TRUE(skin->IsSameSkeleton(*skin));
    EXPECT_FALSE(skin->IsSameSkeleton(*bent));

    SpaceNode* shadow = SpaceNode::Create("ShadowRound");
    ASSERT_NE(shadow, nullptr);
    // The starting scale differs from the expected result on x and z, so the update must have
    // replaced both. The 3 on y has to come through unchanged.
    shadow->SetScale({5.0f, 3.0f, 5.0f});
    ASSERT_TRUE(skin->GetSpaceNode()->AddChild(shadow, false));
    ASSERT_TRUE(Run("skin.update()\n"));
    // The sizes are twice the half extents of the bones' box: 2 * 0.2 = 0.4 on x and 2 * 0.35 =
    // 0.7 on z.
    EXPECT_NEAR(shadow->GetScale().x, 0.4f, 1e-5f);
    EXPECT_NEAR(shadow->GetScale().y, 3.0f, 1e-5f);
    EXPECT_NEAR(shadow->GetScale().z, 0.7f, 1e-5f);
    EXPECT_EQ(shadow->GetPosition(), Vector3(0.0f, 0.4f, 0.0f));
    // The node leaves its parent before the test gives up its own reference, and it is not touched
    // after Release.
    shadow->RemoveFromParent();
    shadow->Release();
}

// Sockets are addressed by name or by index, and bind treats its two arguments differently: a bad
// socket returns False and logs a warning, while a bad object raises TypeError.
TEST_F(ModelBonesScriptTest, SocketsListTheirObjectsAndGiveTheirMatrices) {
    ASSERT_TRUE(
        Run("skin = world.model('skin_body.gim', scene)\nskin.position = math3d.vector(*NODE)\n"
            "a, b, c = [world.model('head.gim', None) for i in range(3)]\nloose = world.model('skin_body.gim', None)\n"
            "skin.update()\n"));
    // Models a and c end up on 'toe' and b on socket 1, 'mark', hence 2 and 1 objects and 3 in
    // total. The failed binds of a in between must leave it on 'toe'. Unbinding a later leaves
    // only c there. The model loose has sockets but no bound objects, so it gives empty lists, not
    // errors.
    ExpectShown({
        {"(skin.get_socket_count(), skin.get_socket_name(0), skin.get_socket_index('mark'))", "(3, 'toe', 1)"},
        {"skin.get_socket_index(3)", "<error: exceptions.TypeError: invalid parameters, must be string type!!!>"},
        {"(skin.bind('toe', a), skin.bind(1, b), skin.bind('toe', c, world.BIND_TYPE_TRANSLATE))",
         "(True, True, True)"},
        {"skin.bind('wing', a)", "False"},
        {"skin.bind(7, a)", "False"},
        {"skin.bind(1.5, a)", "False"},
        {"skin.bind('toe', 3)", "<error: exceptions.TypeError: a spaceobject is required!>"},
        {"[o is x for o, x in zip(skin.get_socket_objects('toe'), (a, c))]", "[True, True]"},
        {"len(skin.get_socket_objects('toe'))", "2"},
        {"[o is b for o in skin.get_socket_objects(1)]", "[True]"},
        {"len(skin.get_all_objects_on_sockets())", "3"},
        {"skin.get_socket_objects(99)", "<error: exceptions.ValueError: Socket index is out of range>"},
        {"skin.get_socket_objects('wing')", "<error: exceptions.ValueError: Socket index is out of range>"},
        {"(loose.get_socket_objects(0), loose.get_all_objects_on_sockets())", "([], [])"},
        {"close(flat(skin.get_socket_matrix('toe', world.SPACE_TYPE_LOCAL)), TOE_MODEL)", "True"},
        {"close(flat(skin.get_socket_matrix('toe', world.SPACE_TYPE_WORLD)), TOE_WORLD)", "True"},
        {"skin.get_socket_matrix('wing')", "None"},
        {"skin.get_socket_obj_count('wing')", "0"},
        {"(skin.unbind(a), len(skin.get_socket_objects('toe')))", "(True, 1)"},
        {"skin.unbind(0)",
         "<error: exceptions.TypeError: We don't support remove socket object by index anymore, please contact zubo "
         "group>"},
        {"skin.unbind('x')", "<error: exceptions.TypeError: Invalid parameter!>"},
        {"skin.set_forcesocket_update(True)", "True"},
    });
    // These match the three refused sockets in order: the unknown name 'wing', index 7 against a
    // count of 3, and the float 1.5. The check is for presence only, so repeated warnings would
    // also pass.
    for (const char* warning : {"model[skin_body.gim] doesn't have socket[wing]!",
                                "socket idx[7] does not exists! valid index range is [0 - 3) in model [skin_body.gim]",
                                "an int or string is required!"})
        EXPECT_TRUE(files.log.Contains(warning)) << warning;
    // The script's True return alone would not prove that the flag was stored, so it is read back
    // from the C++ model.
    EXPECT_TRUE(ModelNamed("skin")->IsForceSocketUpdate());
}

}  // namespace
}  // namespace zubo::world
