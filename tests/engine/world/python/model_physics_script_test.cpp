// world.model's physics rows: the collision and physics switches, the ragdoll's rows with and without a
// ragdoll (a recording one shows what each row hands over), the destroyed-model guard, and the
// physical bones of the skinned leg skin_body.gim, whose chain below the hip the rows drive as numpy
// steps it (tests/fixtures/anim/make_model_chain_expectations.py).
#include <Python.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/physical_bone_chain.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "model_chain_expectations.inc"
#include "tests/engine/world/model_test_support.h"
#include "tests/engine/world/null_ragdoll.h"
#include "tests/engine/world/python/skinned_model_fixture.h"

namespace zubo::world {
namespace {

// Bone indices as Chain() and the key counts take them; the script rows use the names "hip" and
// "knee" for the same bones. They must follow the bone order of skin_body.gim, where the head is
// 4.
constexpr uint16_t kHip = 1;
constexpr uint16_t kKnee = 2;

// %g drops trailing zeros, so a vector reads "(0, -4, 0.5)" in the recorded calls. The scalars
// beside it go through std::to_string and keep six decimals: a radius of 2.5 is "2.500000".
std::string Text(const Vector3& v) {
    char text[96];
    std::snprintf(text, sizeof(text), "(%g, %g, %g)", double(v.x), double(v.y), double(v.z));
    return text;
}

// Writes each call with its arguments; its centre of mass is (1, 2, 3).
class RecordingRagdoll final : public testing::NullRagdoll {
public:
    // Keeps a reference, so a test can clear its list between rows and still see later calls. The
    // vector has to live for as long as an operation may be called on the ragdoll.
    explicit RecordingRagdoll(std::vector<std::string>& calls) : calls(calls) {}

    void Explode(const Vector3& centre, float radius, float force) override {
        calls.push_back("Explode" + Text(centre) + " " + std::to_string(radius) + " " + std::to_string(force));
    }
    void SetGravityScale(float factor) override { calls.push_back("SetGravityScale " + std::to_string(factor)); }
    void GetCenterOfMass(Vector3& out) override {
        calls.push_back("GetCenterOfMass");
        out = {1.0f, 2.0f, 3.0f};
    }
    void ApplyImpulse(const Vector3& impulse) override { calls.push_back("ApplyImpulse" + Text(impulse)); }
    void ApplyLinearVelocity(const Vector3& v) override { calls.push_back("ApplyLinearVelocity" + Text(v)); }
    void Record(float time) override { calls.push_back("Record " + std::to_string(time)); }
    void Rewind() override { calls.push_back("Rewind"); }
    void StopRecorder() override { calls.push_back("StopRecorder"); }
    void SetDamping(float linear, float angular) override {
        calls.push_back("SetDamping " + std::to_string(linear) + " " + std::to_string(angular));
    }
    // Both numbers are promoted to int and print in decimal, so a script's 0xF0F0 is expected as
    // "61680".
    void SetMaskAndGroup(uint16_t mask, uint16_t group) override {
        calls.push_back("SetMaskAndGroup " + std::to_string(mask) + " " + std::to_string(group));
    }

private:
    std::vector<std::string>& calls;
};

class ModelPhysicsScriptTest : public testing::SkinnedModelFixture {
protected:
    // The base goes first, because the snippet needs a running interpreter that already knows
    // math3d. Python has no literals for NaN and infinity, hence the two globals.
    void SetUp() override {
        SkinnedModelFixture::SetUp();
        ASSERT_TRUE(Run("V = math3d.vector\nnan = float('nan')\ninf = float('inf')\n"));
    }
    // The model of the global with its node in the scene.
    Model* PlacedModel(const char* global, const char* file) {
        // EXPECT, because gtest's fatal assertions compile only in functions that return void. A
        // failed snippet is reported and the lookup still runs, so callers check the pointer
        // before they use it.
        EXPECT_TRUE(Run(std::string(global) + " = world.model('" + file + "', scene)\n"));
        return ModelNamed(global);
    }
    // The global "skin" must hold a skinned model, as nothing on the way is checked for null. The
    // result may be null: a bone has its chain once enable_physical_bone has named it.
    PhysicalBoneChain* Chain(uint16_t bone) { return SkinnedNamed("skin")->GetAnimation()->GetPhysicalBone(bone); }
};

TEST_F(ModelPhysicsScriptTest, CollisionStaysWhilePhysicsDrivesAndThePhysicsSwitchTakesOnlyBools) {
    Model* m = PlacedModel("m", "rigid.gim");
    ASSERT_NE(m, nullptr);
    auto* listener = new testing::RecordingPhysicsListener;
    m->SetPhysicsListener(listener);
    // setattr returns None, so "setattr(...) or m.x" writes and then yields a fresh read. The rows
    // build on each other: the refused 1 and None leave physics off, True switches it on, and
    // collision asked for after that reads False.
    ExpectShown({
        {"(m.has_physics, world.model('head.gim', scene).has_physics)", "(True, False)"},
        {"(m.physics_enable, m.active_collision)", "(False, False)"},
        {"setattr(m, 'physics_enable', 1)", "<error: exceptions.TypeError: model.enable_physcis = True/False !>"},
        {"setattr(m, 'physics_enable', None)", "<error: exceptions.TypeError: model.enable_physcis = True/False !>"},
        {"setattr(m, 'physics_enable', True) or m.physics_enable", "True"},
        {"setattr(m, 'active_collision', True) or m.active_collision", "False"},
    });
    EXPECT_TRUE(listener->enabled);
    // The refused write raises nothing in the script; this line is its only report. The count is
    // taken again further down to show that no later write was refused.
    EXPECT_EQ(files.log.Count("Can't not active collision which has physics enable! rigid.gim"), 1u);
    // Off is always applied; without physics on, on is too (any object other than True is off).
    m->ActiveCollision(true);
    // Collision was just put on from C++, so the first row starts from on and its False proves
    // that switching off works while physics still drives. The 1 likewise follows a True: it has
    // to turn the switch off, where physics_enable raises.
    ExpectShown({
        {"setattr(m, 'active_collision', False) or m.active_collision", "False"},
        {"setattr(m, 'physics_enable', False) or m.physics_enable", "False"},
        {"setattr(m, 'active_collision', True) or m.active_collision", "True"},
        {"setattr(m, 'active_collision', 1) or m.active_collision", "False"},
        {"setattr(m, 'has_physics', True)",
         "<error: exceptions.AttributeError: attribute 'has_physics' of "
         "'world.model' objects is not writable>"},
        {"m.enable_apex_clothing_simulation(1)", "None"},
    });
    EXPECT_EQ(files.log.Count("Can't not active collision"), 1u);
    EXPECT_FALSE(m->IsClothSimulationEnabled()) << "only True switches it on";
}

TEST_F(ModelPhysicsScriptTest, RagdollRowsAnswerAsUsualWithoutARagdollAndCheckTheirVectors) {
    ASSERT_NE(PlacedModel("m", "head.gim"), nullptr);
    // Valid calls answer True although no ragdoll receives them; only the centre of mass has
    // nothing to give and is None. The arguments are checked all the same, and a tuple of three
    // numbers does not pass for a vector.
    ExpectShown({
        {"(m.apply_impulse(V(1, 2, 3)), m.apply_linear_velocity(V(0, 1, 0)), m.explode(V(0, 0, 0), 2, 5))",
         "(True, True, True)"},
        {"m.get_center_of_mass()", "None"},
        {"(m.set_gravity_scale(2), m.set_damping(0.1, 0.2), m.set_mask_and_group(1, 2))", "(True, True, True)"},
        {"(m.record(1.5), m.rewind(), m.stop_recorder())", "(True, True, True)"},
        {"m.apply_impulse(1)", "<error: exceptions.TypeError: need math3d.vector3>"},
        {"m.apply_linear_velocity((0, 1, 0))", "<error: exceptions.TypeError: need math3d.vector3>"},
        {"m.explode(None, 2, 5)", "<error: exceptions.TypeError: invalid parameter for explode center!>"},
        {"m.explode(V(0, 0, 0), 'far', 5)", "<error: exceptions.TypeError: a float is required>"},
        {"m.set_mask_and_group(1)", "<error: exceptions.TypeError: function takes exactly 2 arguments (1 given)>"},
    });
}

// Each row reaches the ragdoll with its arguments; numbers that are not finite reach nothing.
TEST_F(ModelPhysicsScriptTest, EveryRagdollRowReachesItsOperationWithItsArguments) {
    Model* m = PlacedModel("m", "head.gim");
    ASSERT_NE(m, nullptr);
    std::vector<std::string> calls;
    m->SetPhysicsListener(new RecordingRagdoll(calls));
    // Without this link the rows would still answer True, as they do on a model that has no
    // ragdoll, and nothing would be recorded.
    ASSERT_EQ(m->GetRagdoll(), m->GetPhysicsListener());
    struct Case {
        const char* code;
        const char* shown;
        const char* call;
    };
    // A null call means that the ragdoll must not be reached. One bad number holds back the whole
    // call, wherever it stands: set_damping(0.5, inf) does not pass on the 0.5, and explode is
    // tried with a bad centre, radius and force in turn. The script still gets True.
    const Case cases[] = {
        {"m.apply_impulse(V(1, 2, 3))", "True", "ApplyImpulse(1, 2, 3)"},
        {"m.apply_linear_velocity(V(0, -4, 0.5))", "True", "ApplyLinearVelocity(0, -4, 0.5)"},
        {"m.explode(V(1, 0, -1), 2.5, 30)", "True", "Explode(1, 0, -1) 2.500000 30.000000"},
        {"(lambda c: (c.x, c.y, c.z))(m.get_center_of_mass())", "(1.0, 2.0, 3.0)", "GetCenterOfMass"},
        {"m.set_gravity_scale(0.5)", "True", "SetGravityScale 0.500000"},
        {"m.set_damping(0.25, 0.75)", "True", "SetDamping 0.250000 0.750000"},
        {"m.set_mask_and_group(0xF0F0, 3)", "True", "SetMaskAndGroup 61680 3"},
        {"m.record(2)", "True", "Record 2.000000"},
        {"m.rewind()", "True", "Rewind"},
        {"m.stop_recorder()", "True", "StopRecorder"},
        {"m.apply_impulse(V(nan, 0, 0))", "True", nullptr},
        {"m.apply_linear_velocity(V(0, inf, 0))", "True", nullptr},
        {"m.explode(V(0, 0, 0), nan, 30)", "True", nullptr},
        {"m.explode(V(0, 0, 0), 2, -inf)", "True", nullptr},
        {"m.explode(V(inf, 0, 0), 2, 30)", "True", nullptr},
        {"m.set_gravity_scale(nan)", "True", nullptr},
        {"m.set_damping(0.5, inf)", "True", nullptr},
    };
    for (const Case& c : cases) {
        // Emptied for each row, so that comparing the whole list also catches a second call or one
        // left from the row before.
        calls.clear();
        EXPECT_EQ(python::testing::Eval(c.code), c.shown) << c.code;
        EXPECT_EQ(calls, c.call != nullptr ? std::vector<std::string>{c.call} : std::vector<std::string>{}) << c.code;
    }
}

TEST_F(ModelPhysicsScriptTest, EveryRowRaisesOnceTheModelIsDestroyed) {
    // The lambdas put the attribute lookup inside the try as well as the call. A row that does not
    // raise adds None to the set, another message adds a second entry, and an exception other than
    // RuntimeError escapes and fails Run. One entry therefore means that each row raised the same
    // text.
    ASSERT_TRUE(
        Run("gone = world.model('skin_body.gim', scene)\ngone.destroy()\n"
            "calls = [('add_physical_bone_keyframe', ('hip', 'damping', 0.5, 0.5)),\n"
            "    ('add_physical_bone_collider', ('hip', 'knee', V(0, 0, 0), 1.0, 0.0, 0, 0)),\n"
            "    ('build_physical_bone', ('hip',)), ('update_cut_bone', ()),\n"
            "    ('enable_physical_bone', ('hip', True, 0)),\n"
            "    ('set_physical_bone_param', ('hip', 0.1, 0.1, 0.1, 0.1, 0.0)),\n"
            "    ('set_physical_bone_force', ('hip', V(0, 0, 0), V(0, 0, 0))),\n"
            "    ('bind_col_obj', (None, 'hip')), ('unbind_col_obj', (None,)),\n"
            "    ('apply_linear_velocity', (V(0, 0, 0),)), ('explode', (V(0, 0, 0), 1.0, 1.0)),\n"
            "    ('get_center_of_mass', ()), ('set_gravity_scale', (1.0,)), ('apply_impulse', (V(0, 0, 0),)),\n"
            "    ('record', (1.0,)), ('rewind', ()), ('stop_recorder', ()), ('set_damping', (0.1, 0.1)),\n"
            "    ('set_mask_and_group', (1, 1)), ('enable_apex_clothing_simulation', (True,))]\n"
            "def error(call):\n"
            "    try:\n"
            "        call()\n"
            "    except RuntimeError as e:\n"
            "        return str(e)\n"
            "errors = set(error(lambda: getattr(gone, name)(*args)) for name, args in calls)\n"
            "errors |= set(error(lambda: getattr(gone, name)) for name in\n"
            "              ('active_collision', 'physics_enable', 'has_physics'))\n"
            "errors |= set(error(lambda: setattr(gone, name, True)) for name in\n"
            "              ('active_collision', 'physics_enable'))\n"));
    ExpectShown({{"list(errors)", "['Invalid model which has beed destroy!']"}});
}

// "all_bones" names every chain; a bone the model lacks, an int force and another parameter's name
// change nothing; a static model has no chains.
TEST_F(ModelPhysicsScriptTest, PhysicalBoneRowsNameEveryChainOrOneBoneAndPassOverTheRest) {
    ASSERT_NE(PlacedModel("skin", "skin_body.gim"), nullptr);
    ASSERT_NE(PlacedModel("plain", "head.gim"), nullptr);
    ASSERT_TRUE(Run("next_frame(); skin.update()\n"));
    AnimationComponent* animation = SkinnedNamed("skin")->GetAnimation();
    // Two existing bones get a chain, one by name and one by index, the latter with the optional
    // fourth argument. Rows that name nothing pass without an error too, so the effect has to be
    // read in C++ below.
    ExpectShown({
        {"skin.enable_physical_bone('hip', True, 0)", "None"},
        {"skin.enable_physical_bone(4, True, 0, 7.5)", "None"},
        {"skin.enable_physical_bone('tail', True, 0)", "None"},
        {"skin.enable_physical_bone(9, True, 0)", "None"},
        {"plain.enable_physical_bone('hip', True, 0)", "None"},
    });
    ASSERT_NE(Chain(kHip), nullptr);
    ASSERT_NE(Chain(4), nullptr) << "the head by its index";
    EXPECT_TRUE(Chain(kHip)->GetParticles().empty()) << "made, not built";
    // Refused rows follow accepted ones and carry other numbers, so that a write that got through
    // would show: gravity would read -5 instead of -1, the hip's damping 0.9 instead of 0.5. The
    // build, enable, keyframe and collider rows understand 'all_bones'; the parameter row looks
    // for a bone of that name and finds none.
    ExpectShown({
        {"skin.build_physical_bone('tail')", "None"},
        {"skin.build_physical_bone('all_bones')", "None"},
        {"skin.enable_physical_bone('all_bones', False, 0)", "None"},
        {"skin.set_physical_bone_param('hip', 0.5, 0.25, 0.125, 0.75, 2.0)", "None"},
        {"skin.set_physical_bone_param('all_bones', 0.9, 0.9, 0.9, 0.9, 0.0)", "None"},
        {"skin.set_physical_bone_param('head', 0.9, nan, 0.9, 0.9, 0.0)", "None"},
        {"skin.set_physical_bone_force('hip', V(0, -1, 0), V(2, 0, 0))", "None"},
        {"skin.set_physical_bone_force('hip', V(0, -5, 0), 3)", "None"},
        {"skin.set_physical_bone_force('hip', V(0, -5, 0), V(inf, 0, 0))", "None"},
        {"skin.set_physical_bone_force('tail', V(0, -5, 0), V(1, 0, 0))", "None"},
        {"skin.add_physical_bone_keyframe('all_bones', 'm_inert', 0.5, 0.25)", "None"},
        {"skin.add_physical_bone_keyframe('hip', 'damping', 0.5, 0.5)", "None"},
        {"skin.add_physical_bone_keyframe('hip', 'inertia', 0.5, 0.5)", "None"},
        {"skin.add_physical_bone_keyframe('hip', 3, 0.5, 0.5)", "None"},
        {"skin.add_physical_bone_keyframe('hip', 'damping', nan, 0.5)", "None"},
        {"skin.add_physical_bone_collider('hip', 'knee', V(0, -1, 0), 0.5, 0.0, 1, 0)", "None"},
        {"skin.add_physical_bone_collider('all_bones', 'foot', 'offset', 0.25, 1.0, 2, 1)", "None"},
        {"skin.add_physical_bone_collider('hip', 'tail', V(0, 0, 0), 0.5, 0.0, 1, 0)", "None"},
        {"skin.add_physical_bone_collider('hip', 'knee', V(0, 0, 0), inf, 0.0, 1, 0)", "None"},
        {"plain.build_physical_bone('all_bones')", "None"},
        {"plain.update_cut_bone()", "None"},
    });
    PhysicalBoneChain& hip = *Chain(kHip);
    EXPECT_FALSE(hip.GetParticles().empty());
    EXPECT_FALSE(hip.IsEnabled());
    EXPECT_FALSE(Chain(4)->IsEnabled());
    // The accepted hip row gave 0.5, 0.25, 0.125 and 0.75: the first is the damping, the fourth
    // the inertia.
    EXPECT_EQ(hip.GetParameter(PhysicalBoneChain::kDamping), 0.5f);
    EXPECT_EQ(hip.GetParameter(PhysicalBoneChain::kInertia), 0.75f) << "'all_bones' names no bone here";
    EXPECT_EQ(Chain(4)->GetParameter(PhysicalBoneChain::kElasticity), 0.04f) << "a NaN changes nothing";
    EXPECT_EQ(Text(hip.GetGravity()) + Text(hip.GetForce()), "(0, -1, 0)(2, 0, 0)");
    // Slot 0 is 'damping' and slot 3 is what 'm_inert' names. The hip has one key in each, since
    // the NaN key, the name 'inertia' and the number 3 added none; the head got its key through
    // 'all_bones'.
    EXPECT_EQ(animation->GetPhysicalBoneKeyCount(kHip, 0), 1u);
    EXPECT_EQ(animation->GetPhysicalBoneKeyCount(kHip, 3), 1u);
    EXPECT_EQ(animation->GetPhysicalBoneKeyCount(4, 3), 1u);
    // The knee's collider, and the foot's on every chain with the offset that is no vector at the origin.
    ASSERT_EQ(hip.GetColliders().size(), 2u);
    EXPECT_EQ(hip.GetColliders()[0].identity, kKnee);
    EXPECT_EQ(Text(hip.GetColliders()[0].centre) + " " + std::to_string(hip.GetColliders()[0].radius),
              "(0, -1, 0) 0.500000");
    EXPECT_EQ(Text(hip.GetColliders()[1].centre) + " " + std::to_string(hip.GetColliders()[1].radius),
              "(0, 0, 0) 0.250000");
    // The head's chain has only the collider given to 'all_bones'; the other rows named the hip.
    EXPECT_EQ(Chain(4)->GetColliders().size(), 1u);
    // The bones are cut off the animation again: a disconnected bone that the mesh skins comes back.
    ASSERT_TRUE(Run("skin.disconnect_bone('knee')\n"));
    // Python evaluates a tuple from left to right, so one row shows the state before the call, the
    // call and the state after it.
    ExpectShown({{"(skin.is_bone_connected('knee'), skin.update_cut_bone(), skin.is_bone_connected('knee'))",
                  "(False, None, True)"}});
}

// The chain below the hip, driven through the rows while the node walks its path, reaches numpy's
// positions step by step; the sphere on the knee pushes the foot.
TEST_F(ModelPhysicsScriptTest, AChainDrivenThroughTheRowsStepsAsNumpysVerletChain) {
    ASSERT_NE(PlacedModel("skin", "skin_body.gim"), nullptr);
    // Nine significant digits bring a float back exactly, so the script works with the very
    // numbers of the expectation header.
    const auto vector = [](const float* v) {
        char text[128];
        std::snprintf(text, sizeof(text), "V(%.9g, %.9g, %.9g)", double(v[0]), double(v[1]), double(v[2]));
        return std::string(text);
    };
    // Every update evaluates the pose, which the chain reads.
    ASSERT_TRUE(Run("skin.enable_frame_skipping(False)\nskin.position = " + vector(kChainNodePath[0]) +
                    "\nskin.world_position\nnext_frame(); skin.update()\n"));
    // Enabling comes first, as it makes the chain; building then fills in the particles. snprintf
    // cuts a longer text, so the script with its numbers has to stay under 512 characters.
    char setup[512];
    std::snprintf(setup, sizeof(setup),
                  "skin.enable_physical_bone('hip', True, 0)\n"
                  "skin.set_physical_bone_param('hip', %.9g, %.9g, %.9g, %.9g, 0.0)\n"
                  "skin.build_physical_bone('hip')\n"
                  "skin.add_physical_bone_collider('hip', 'knee', %s, %.9g, %.9g, %d, %d)\n",
                  double(kChainParams[0]), double(kChainParams[1]), double(kChainParams[2]), double(kChainParams[3]),
                  vector(kChainColliderOffset).c_str(), double(kChainColliderRadius), double(kChainColliderHeight),
                  kChainColliderAxis, kChainColliderMode);
    ASSERT_TRUE(Run(setup));
    ASSERT_TRUE(
        Run("skin.set_physical_bone_force('hip', " + vector(kChainGravity) + ", " + vector(kChainForce) + ")\n"));
    PhysicalBoneChain* chain = Chain(kHip);
    ASSERT_NE(chain, nullptr);
    // The loops below index three particles in the chain and in the table, so another count must
    // end the test here.
    ASSERT_EQ(chain->GetParticles().size(), 3u);
    // Each step the node moves and, as a frame's flush does before the next update, its world placement is
    // brought up to date.
    for (int step = 0; step < kChainSteps; ++step) {
        // Point 0 of the path was the placement before the chain was built, so step n moves to
        // point n + 1. The path needs kChainSteps + 1 points, the particle table one entry for a
        // step.
        ASSERT_TRUE(Run("skin.position = " + vector(kChainNodePath[step + 1]) +
                        "\nskin.world_position\nnext_frame(); skin.update()\n"));
        for (size_t p = 0; p < 3; ++p) {
            const Vector3& at = chain->GetParticles()[p].position;
            const float* expected = kChainParticles[step][p];
            // A Verlet step starts from the positions of the steps before, so an early difference
            // carries on into later ones. ASSERT stops at the first, which is the one worth
            // looking at.
            ASSERT_NEAR(at.x, expected[0], 2e-4f) << "step " << step << " particle " << p;
            ASSERT_NEAR(at.y, expected[1], 2e-4f) << "step " << step << " particle " << p;
            ASSERT_NEAR(at.z, expected[2], 2e-4f) << "step " << step << " particle " << p;
        }
    }
}

}  // namespace
}  // namespace zubo::world
