// The real program on a copy of the sample game with the skinned leg fixture: the game's script plays
// its clip through the model's skeletal animation controller, binds a small model and a green decal to
// the foot's socket and, 30 frames on, stops the clip and logs the current animation, the socket's world
// matrix, the small model's world position, the camera's matrices and where world_to_screen puts the
// socket. The small model stands at the matrix's translation, the screen point is GLM's projection of
// it through the logged matrices, and the window ImageMagick's import grabs shows the decal's green
// there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "tests/engine/collision/bullet/plain_ragdoll.h"
#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

using zubo::testing::kSampleWindowHeight;
using zubo::testing::kSampleWindowWidth;
using zubo::testing::LoggedNumbers;

// Appended to the sample's view module: after the sample's own view, the walking leg.
constexpr char kSkinnedViewAddition[] = R"(

import frame_counter
import render
held = []
sample_start = start


def numbers(matrix):
    return ' '.join('%.9g' % matrix.get(i, j) for i in range(4) for j in range(4))


def start(scene):
    sample_start(scene)
    import world
    camera = scene.active_camera
    body = world.model('skin_body.gim', scene)
    body.position = math3d.vector(-1.0, 0.0, 9.0)
    walk = body.get_anim_ctrl(world.ANIM_TYPE_SKELETAL)
    walk.play_animation('Walk', 0.0, world.TRANSIT_TYPE_NONE, 0.0, world.PLAY_FLAG_LOOP)
    small = world.model('head.gim', None)
    decal = scene.create_decal(render.texture('scene/green.png'))
    decal.scale = math3d.vector(3.0, 1.0, 3.0)
    decal.alpha = 255
    # The scene holds the decal at its root; the socket takes it from there.
    decal.remove_from_parent()
    print 'sample: bound %s %s' % (body.bind('toe', small, world.BIND_TYPE_TRANSLATE),
                                   body.bind('toe', decal, world.BIND_TYPE_TRANSLATE))
    held.extend([body, small, decal])
    frames = [0]

    def logic():
        frame_counter.logic()
        frames[0] += 1
        if frames[0] != 30:
            return
        walk.stop_animation()
        body.update()
        socket = body.get_socket_matrix('toe', world.SPACE_TYPE_WORLD)
        at = socket.translation
        x, y = camera.world_to_screen(at)
        where = small.world_position
        print 'sample: cur_anim %d' % walk.cur_anim
        print 'sample: socket world %s' % numbers(socket)
        print 'sample: small model at %.9g %.9g %.9g' % (where.x, where.y, where.z)
        print 'sample: camera world %s' % numbers(camera.world_transformation)
        print 'sample: camera projection %s' % numbers(camera.projection_matrix)
        print 'sample: the socket on the screen at %d %d' % (x, y)

    render.logic = logic
)";

TEST(SkinnedModelProgramTest, ABoundModelFollowsTheSocketOfAClipPlayedByTheController) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-skinned-model-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    for (const char* file : {"head.gim", "head.mesh", "skin_body.gim", "skin_body.mesh", "skin_body_music.ags",
                             "skin_anims.gis", "skin_anims.ags"})
        std::filesystem::copy_file(std::filesystem::path(ZUBO_MODEL_FIXTURES) / file, folder / "res" / file);
    ASSERT_TRUE(zubo::testing::UseGreenQuadDecals(folder));
    const std::string sampleView = zubo::testing::ReadTextFile((folder / "script" / "view.py").string());
    std::ofstream(folder / "script" / "view.py") << sampleView << kSkinnedViewAddition;

    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (folder / "log" / "log.txt").string();
    ASSERT_TRUE(zubo::testing::WaitForLine(logFile, "sample: the socket on the screen at"))
        << zubo::testing::ReadTextFile(logFile);
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "sample: frame 300")) << zubo::testing::ReadTextFile(logFile);
    const std::string bytes = zubo::testing::GrabWindowPixels(window, scratch);

    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = zubo::testing::ReadTextFile(logFile);
    EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;
    EXPECT_NE(log.find("sample: bound True True"), std::string::npos) << log;
    EXPECT_NE(log.find("sample: cur_anim 1\n"), std::string::npos) << log;

    const std::vector<float> socket = LoggedNumbers(log, "sample: socket world ");
    const std::vector<float> small = LoggedNumbers(log, "sample: small model at ");
    const std::vector<float> world = LoggedNumbers(log, "sample: camera world ");
    const std::vector<float> projection = LoggedNumbers(log, "sample: camera projection ");
    const std::vector<float> screen = LoggedNumbers(log, "sample: the socket on the screen at ");
    ASSERT_EQ(socket.size(), 16u) << log;
    ASSERT_EQ(small.size(), 3u) << log;
    ASSERT_EQ(world.size(), 16u) << log;
    ASSERT_EQ(projection.size(), 16u) << log;
    ASSERT_EQ(screen.size(), 2u) << log;
    const glm::vec3 at(socket[12], socket[13], socket[14]);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(small[i], at[i], 1e-4f) << i;
    // Walk moves the root along (1, 0.5, 0.25) each 100 ms key: after 30 frames the foot is off its rest.
    EXPECT_GT(at.x, -1.0f + 0.5f);
    // The engine's row-vector matrices, row by row, are GLM's column-vector ones column by column.
    const glm::mat4 view = glm::inverse(glm::make_mat4(world.data()));
    const glm::vec3 window3 = glm::project(at, view, glm::make_mat4(projection.data()),
                                           glm::vec4(0, 0, kSampleWindowWidth, kSampleWindowHeight));
    EXPECT_NEAR(screen[0], std::trunc(window3.x), 1.0f);
    EXPECT_NEAR(screen[1], std::trunc(kSampleWindowHeight - window3.y), 1.0f);

    ASSERT_EQ(bytes.size(), size_t{3} * kSampleWindowWidth * kSampleWindowHeight);
    const int x = static_cast<int>(screen[0]);
    const int y = static_cast<int>(screen[1]);
    ASSERT_TRUE(x >= 0 && x < kSampleWindowWidth && y >= 0 && y < kSampleWindowHeight) << x << " " << y;
    const auto green = [&](int px, int py) { return zubo::testing::IsGreenAt(bytes, px, py); };
    EXPECT_TRUE(green(x, y));
    EXPECT_FALSE(green(5, kSampleWindowHeight - 5));
}

// Appended to the sample's view module: Jump (300 ms, not looping, "land" at 150 ms) plays with a key and
// an end callback; each logic frame notes the clip's time, and the callbacks log their frame with the
// clip time of that frame and of the frame before.
constexpr char kEventsViewAddition[] = R"(

import frame_counter
import render
held = []
sample_start = start


def start(scene):
    sample_start(scene)
    import world
    body = world.model('skin_events.gim', scene)
    times = [0.0, 0.0]
    frames = [0]

    def line(text):
        # The frame before's time, whether the logic of this frame ran already or not.
        now = body.anim_time
        before = times[1] if times[1] != now else times[0]
        print 'sample: %s on frame %d, clip time %.3f after %.3f' % (text, frames[0], now, before)

    body.register_action_key_event('land', lambda model, anim, key: line('key %s of %s' % (key, anim)))
    body.register_on_end_event(lambda model: line('end'), False)
    body.play_animation('Jump', 0.0, world.TRANSIT_TYPE_NONE)
    held.append(body)

    def logic():
        frame_counter.logic()
        frames[0] += 1
        times[0] = times[1]
        times[1] = body.anim_time

    render.logic = logic
)";

TEST(SkinnedModelProgramTest, KeyAndEndCallbacksRunOnTheFramesTheClipTimesGive) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-model-events-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    for (const char* file : {"skin_events.gim", "skin_body.mesh", "skin_events.gis", "skin_events.ags"})
        std::filesystem::copy_file(std::filesystem::path(ZUBO_MODEL_FIXTURES) / file, folder / "res" / file);
    const std::string sampleView = zubo::testing::ReadTextFile((folder / "script" / "view.py").string());
    std::ofstream(folder / "script" / "view.py") << sampleView << kEventsViewAddition;

    const std::string log = zubo::testing::RunSampleToLine(folder, scratch, "sample: end on frame");

    // The key of 150 ms fires on the frame whose update takes the clip past it, the end on the one that
    // brings it to its 300 ms; each line comes once.
    const std::vector<float> key = LoggedNumbers(log, "sample: key land of Jump on frame ");
    const std::vector<float> end = LoggedNumbers(log, "sample: end on frame ");
    ASSERT_EQ(key.size(), 1u) << log;
    ASSERT_EQ(end.size(), 1u) << log;
    auto clipTimes = [&](const std::string& text) {
        const size_t at = log.find(text);
        std::istringstream rest(log.substr(log.find("clip time ", at) + 10));
        float now = 0.0f, before = 0.0f;
        std::string after;
        rest >> now >> after >> before;
        return std::pair{now, before};
    };
    const auto [keyNow, keyBefore] = clipTimes("sample: key land of Jump on frame ");
    const auto [endNow, endBefore] = clipTimes("sample: end on frame ");
    // A frame's update passes the events from its starting time on, up to but not with its end time.
    EXPECT_LE(keyBefore, 150.0f);
    EXPECT_GT(keyNow, 150.0f);
    EXPECT_LT(endBefore, 300.0f);
    EXPECT_FLOAT_EQ(endNow, 300.0f);
    EXPECT_GT(end[0], key[0]);
    EXPECT_EQ(log.find("sample: key land of Jump on frame ", log.find("sample: key land of Jump on frame ") + 1),
              std::string::npos);
    EXPECT_EQ(log.find("sample: end on frame ", log.find("sample: end on frame ") + 1), std::string::npos);
}

// Appended to the sample's view module: the leg of skin_body.gim stands at the origin; once it has
// been posed (the third logic frame) its foot is pulled toward a point by two-bone IK, and the script
// logs the foot's place and the records along the chain from the root down in the same call. The pull
// lasts until the leg's next step: a frame later the foot is back at its rest. Beside it the biped
// fixture stands on the collision fixtures' slope (rising along x; its feet over the first triangle) with
// a script foot IK: once its legs have settled the script logs both feet.
constexpr char kIKViewAddition[] = R"(

import frame_counter
import render
held = []
sample_start = start


def start(scene):
    sample_start(scene)
    import world
    leg = world.model('skin_body.gim', scene)
    held.append(leg)
    import game3d
    game3d.load_plugin('collision.dll')
    import collision
    slope = collision.col_object(collision.MESH, world.model('models/slope.gim', scene), 0xFFFF, 0xFFFF)
    scene.scene_col.add_object(slope)
    biped = world.model('biped.gim', scene)
    # A little above the higher foot's ground: the pelvis comes down to the lower foot's.
    biped.position = math3d.vector(-1.0, 1.35, -1.5)
    feet = world.footik()
    print 'sample: foot ik set %s' % biped.set_custom_ik_solver(feet)
    held.extend([slope, biped, feet])
    frames = [0]

    def logic():
        frame_counter.logic()
        frames[0] += 1
        if frames[0] == 90:
            at = [biped.get_bone_matrix('bip001 %s foot' % side, world.SPACE_TYPE_WORLD).translation
                  for side in 'lr']
            print 'sample: biped feet at %s' % ' '.join('%.6f %.6f %.6f' % (p.x, p.y, p.z) for p in at)
        elif frames[0] == 4:
            foot = leg.get_bone_matrix('foot', world.SPACE_TYPE_WORLD).translation
            print 'sample: later foot at %.6f %.6f %.6f' % (foot.x, foot.y, foot.z)
        elif frames[0] == 3:
            print 'sample: pulled %s' % leg.two_bone_ik('foot', math3d.vector(0.5, 0.5, 0.8), 1.0)
            foot = leg.get_bone_matrix('foot', world.SPACE_TYPE_WORLD).translation
            chain = [leg.get_bone_prs(b) for b in ('root', 'hip', 'knee', 'foot')]
            print 'sample: foot at %.6f %.6f %.6f' % (foot.x, foot.y, foot.z)
            print 'sample: chain 4 %s %s' % (' '.join('%.9g %.9g %.9g' % (p.x, p.y, p.z) for p, r, s in chain),
                                             ' '.join('%.9g %.9g %.9g %.9g' % (r.x, r.y, r.z, r.w) for p, r, s in chain))

    render.logic = logic
)";

TEST(SkinnedModelProgramTest, TwoBoneIKPutsTheFootWhereNumpysForwardKinematicsOfItsChainDoes) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-model-ik-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    for (const char* file : {"skin_body.gim", "skin_body.mesh", "skin_body_music.ags", "skin_anims.gis",
                             "skin_anims.ags", "biped.gim", "biped.mesh", "biped_anims.gis", "biped_anims.ags"})
        std::filesystem::copy_file(std::filesystem::path(ZUBO_MODEL_FIXTURES) / file, folder / "res" / file);
    // The collision fixtures' writer makes the slope; only its model joins the copy.
    const std::filesystem::path collisionModels = scratch.Path() / "collision";
    zubo::testing::CommandOutput(std::string(ZUBO_NUMPY_PYTHON) + " " + ZUBO_COLLISION_FIXTURE_SCRIPTS +
                                 "/make_collision_models.py " + collisionModels.string());
    std::filesystem::create_directories(folder / "res" / "models");
    for (const char* file : {"slope.gim", "slope.mesh"})
        std::filesystem::copy_file(collisionModels / "models" / file, folder / "res" / "models" / file);
    const std::string sampleView = zubo::testing::ReadTextFile((folder / "script" / "view.py").string());
    std::ofstream(folder / "script" / "view.py") << sampleView << kIKViewAddition;

    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (folder / "log" / "log.txt").string();
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "sample: biped feet at ")) << zubo::testing::ReadTextFile(logFile);
    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = zubo::testing::ReadTextFile(logFile);
    EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;
    EXPECT_NE(log.find("sample: pulled True"), std::string::npos) << log;

    const std::vector<float> foot = LoggedNumbers(log, "sample: foot at ");
    const std::vector<float> chain = LoggedNumbers(log, "sample: chain ");
    ASSERT_EQ(foot.size(), 3u) << log;
    ASSERT_EQ(chain.size(), 1u + 4 * 7) << log;
    const std::string file = (scratch.Path() / "chain.txt").string();
    {
        std::ofstream out(file);
        out.precision(9);
        for (float value : chain)
            out << value << ' ';
        out << '\n';
    }
    std::istringstream line(zubo::testing::CommandOutput(std::string(ZUBO_NUMPY_PYTHON) + " " +
                                                         ZUBO_ANIM_FIXTURE_SCRIPTS + "/ik_chain_fk.py " + file));
    float x = 0.0f, y = 0.0f, z = 0.0f, lengthError = 1.0f;
    ASSERT_TRUE(line >> x >> y >> z >> lengthError) << file;
    EXPECT_NEAR(foot[0], x, 1e-3f);
    EXPECT_NEAR(foot[1], y, 1e-3f);
    EXPECT_NEAR(foot[2], z, 1e-3f);
    // The pull moved the foot off its rest at the origin, until the next step.
    EXPECT_GT(std::abs(foot[0]) + std::abs(foot[2]), 0.1f);
    const std::vector<float> later = LoggedNumbers(log, "sample: later foot at ");
    ASSERT_EQ(later.size(), 3u) << log;
    EXPECT_LT(std::abs(later[0]) + std::abs(later[1]) + std::abs(later[2]), 1e-4f) << log;

    // Each foot stands where numpy's ray from above it meets the slope: the left on the lower ground,
    // the right lifted onto the higher.
    EXPECT_NE(log.find("sample: foot ik set True"), std::string::npos) << log;
    const std::vector<float> feet = LoggedNumbers(log, "sample: biped feet at ");
    ASSERT_EQ(feet.size(), 6u) << log;
    float ground[2] = {0.0f, 0.0f};
    for (int side = 0; side < 2; ++side) {
        char arguments[96];
        std::snprintf(arguments, sizeof(arguments), " %.9g %.9g %.9g", feet[3 * side], feet[3 * side + 1],
                      feet[3 * side + 2]);
        std::istringstream hit(zubo::testing::CommandOutput(std::string(ZUBO_NUMPY_PYTHON) + " " +
                                                            ZUBO_COLLISION_FIXTURE_SCRIPTS +
                                                            "/ray_triangle_reference.py" + arguments));
        float hx = 0.0f, hz = 0.0f;
        ASSERT_TRUE(hit >> hx >> ground[side] >> hz) << arguments;
        EXPECT_NEAR(feet[3 * side + 1], ground[side], 1e-3f) << arguments;
    }
    EXPECT_GT(ground[1] - ground[0], 0.1f) << "the feet stand on different heights";
}

// The leg's mesh with a "Physics" section: boxes on the knee and the hip, welded by a hinge whose limits
// hold it shut; dropped onto a box floor away from the sample's stage, it lands flat and rests.
constexpr char kFallingModel[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Model Mesh="skin_body.mesh"><SubMesh><Mesh0 Name="skin_fall0" MtlIdx="0"/></SubMesh><GisFiles><G0 value="skin_anims.gis"/></GisFiles>
<Physics><RigidBodys>
<B0 BoneName="knee" RBType="Box" Size="0.6 0.75 0.6" Mass="10"/>
<B1 BoneName="hip" RBType="Box" Size="0.6 0.75 0.6" Mass="10"/>
</RigidBodys><Constraints>
<C0 ConstraintType="HingeConstraint" RigidBodyAIndex="1" RigidBodyBIndex="0" LocalPositionA="0 0 0.3" LocalPositionB="0 1.5 0" Limit="0 0 0"/>
</Constraints></Physics>
<PhysicsSound ActiveSound="sound/fall.fev:event/start"><RigidBodys><B0 Sound="thump"/></RigidBodys></PhysicsSound></Model>
)";

// Appended to the sample's view module: the model stands 2 m above the floor's top; a few frames on its
// physics switch goes on, each second the script logs the ragdoll's centre of mass, after four seconds it
// blows the ragdoll up from inside the floor below it and logs the centre half a second later.
constexpr char kFallingViewAddition[] = R"(

import time
import frame_counter
import render
held = []
sample_start = start


def start(scene):
    sample_start(scene)
    import game3d
    import world
    game3d.load_plugin('collision.dll')
    import collision
    floor = collision.col_object(collision.BOX, math3d.vector(4.0, 1.0, 4.0), 0xFFFF, 0xFFFF)
    floor.position = math3d.vector(20.0, -1.0, 8.0)
    scene.scene_col.add_object(floor)
    body = world.model('skin_fall.gim', scene)
    body.position = math3d.vector(20.0, 2.0, 8.0)
    print 'sample: has_physics %s' % body.has_physics
    held.extend([floor, body])
    state = {'frames': 0, 'since': None, 'logged': 0, 'exploded': None}

    def centre(text):
        c = body.get_center_of_mass()
        print 'sample: %s %.6f %.6f %.6f' % (text, c.x, c.y, c.z)

    def logic():
        frame_counter.logic()
        state['frames'] += 1
        if state['frames'] == 5:
            body.physics_enable = True
            print 'sample: physics_enable %s' % body.physics_enable
            state['since'] = time.time()
        if state['since'] is None:
            return
        elapsed = time.time() - state['since']
        if state['exploded'] is None:
            if elapsed >= state['logged'] + 1:
                state['logged'] += 1
                centre('centre of mass at %d s' % state['logged'])
            if state['logged'] == 4:
                body.explode(math3d.vector(20.0, -0.5, 8.0), 3.0, 200.0)
                state['exploded'] = time.time()
        elif time.time() - state['exploded'] >= 0.5:
            centre('centre of mass after the explosion')
            state['exploded'] = float('inf')

    render.logic = logic
)";

// The same two boxes and weld in plain Bullet, stepped 1/60 s at a time for five seconds: the centre of
// mass at rest, engine frame.
std::vector<double> PlainFallingRestCentre() {
    zubo::testing::PlainRagdollWorld plain(btVector3(0, -10, 0));
    // The floor keeps the module's default margin (1.0).
    plain.AddFloor(btVector3(4, 1, 4), btVector3(20, -1, -8), 1);
    zubo::world::PhysicsDescription description;
    const btVector3 half(btScalar(0.6), btScalar(0.75), btScalar(0.6));
    description.bodies = {zubo::testing::RagdollBody("Box", "knee", half, 10),
                          zubo::testing::RagdollBody("Box", "hip", half, 10)};
    description.constraints = {zubo::testing::RagdollJoint("HingeConstraint", 1, 0, btVector3(0, 0, 0),
                                                           btVector3(0, 0, btScalar(0.3)), btVector3(0, 1.5, 0))};
    const btMatrix3x3 identity = btMatrix3x3::getIdentity();
    const size_t first = plain.AddRagdoll(
        {btTransform(identity, btVector3(20, 3.5, btScalar(-8.3))), btTransform(identity, btVector3(20, 5, -8))},
        description);
    for (int step = 0; step < 300; ++step)
        plain.Step();
    const btVector3 centre =
        (plain.Body(first).getWorldTransform().getOrigin() + plain.Body(first + 1).getWorldTransform().getOrigin()) / 2;
    return {centre.x(), centre.y(), -centre.z()};
}

TEST(SkinnedModelProgramTest, ASkinnedModelsPhysicsSectionFallsAsARagdollOntoAFloor) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-ragdoll-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    ASSERT_TRUE(zubo::testing::LeaveOutTheTerrain(folder));
    for (const char* file : {"skin_body.mesh", "skin_anims.gis", "skin_anims.ags"})
        std::filesystem::copy_file(std::filesystem::path(ZUBO_MODEL_FIXTURES) / file, folder / "res" / file);
    std::ofstream(folder / "res" / "skin_fall.gim") << kFallingModel;
    const std::string sampleView = zubo::testing::ReadTextFile((folder / "script" / "view.py").string());
    std::ofstream(folder / "script" / "view.py") << sampleView << kFallingViewAddition;

    const std::string log =
        zubo::testing::RunSampleToLine(folder, scratch, "sample: centre of mass after the explosion");
    EXPECT_NE(log.find("sample: has_physics True"), std::string::npos) << log;
    EXPECT_NE(log.find("sample: physics_enable True"), std::string::npos) << log;
    const std::vector<float> first = LoggedNumbers(log, "sample: centre of mass at 1 s ");
    const std::vector<float> rest = LoggedNumbers(log, "sample: centre of mass at 4 s ");
    const std::vector<float> blown = LoggedNumbers(log, "sample: centre of mass after the explosion ");
    ASSERT_EQ(first.size(), 3u) << log;
    ASSERT_EQ(rest.size(), 3u) << log;
    ASSERT_EQ(blown.size(), 3u) << log;
    // Starting at 4.25 m up it falls (how far by the first second depends on the frames a loaded machine
    // draws) and rests on the floor as plain Bullet's boxes do.
    EXPECT_LE(first[1], 4.26f);
    const std::vector<double> plain = PlainFallingRestCentre();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(rest[i], plain[i], 0.02) << i << "\n" << log;
    EXPECT_GT(blown[1], rest[1] + 0.5f) << log;
    for (const char* line : {"Ragdoll", "BoneMotionState", "thread unsafe"})
        EXPECT_EQ(log.find(line), std::string::npos) << line << "\n" << log;
}

}  // namespace

// Appended to the sample's view module: 20 copies of the hero's figure in a grid, each updated by steps
// with its "Walk" poses cached; the clips hold still and the script moves them all to the same times,
// three of them over 90 frames, then keeps the last. The log gives the grid's box on the screen.
constexpr char kCrowdViewAddition[] = R"(

import frame_counter
import hero
import render
crowd = []
sample_start = start


def start(scene):
    sample_start(scene)
    import world
    corners = []
    for i in range(20):
        body = world.model('character/walker.gim', scene)
        body.position = math3d.vector(-5.0 + 1.5 * (i % 5), 0.0, 8.5 + 1.2 * (i / 5))
        body.update_bones_by_step_method(True)
        walk = body.get_anim_ctrl(world.ANIM_TYPE_SKELETAL)
        print 'sample: cache %s' % body.enable_cache_quaternion(walk.get_anim_index_by_name('Walk'))
        walk.play_animation('Walk', 0.0, world.TRANSIT_TYPE_NONE, 0.0, world.PLAY_FLAG_LOOP)
        walk.set_anim_rate(0.0, 'Walk')
        crowd.append((body, walk))
    for x, z in ((-5.5, 8.0), (1.5, 8.0), (-5.5, 12.5), (1.5, 12.5)):
        for y in (0.0, 2.5):
            corners.append(scene.active_camera.world_to_screen(math3d.vector(x, y, z)))
    print 'sample: crowd box %d %d %d %d' % (min(c[0] for c in corners), min(c[1] for c in corners),
                                             max(c[0] for c in corners), max(c[1] for c in corners))
    frames = [0]

    def logic():
        frame_counter.logic()
        frames[0] += 1
        if hero.body is not None:
            hero.body.visible = False
        step = min(frames[0] / 30, 2)
        for body, walk in crowd:
            walk.set_anim_time(walk.get_anim_length('Walk') * (0.2 + 0.25 * step), 'Walk')
        if frames[0] == 120:
            print 'sample: crowd still'

    render.logic = logic
)";

// The crowd with the world's "CacheAnimation" on and off: on, the log's closing counts show one entry of
// "Walk" that all 20 models hold, three whole frames and hits by every model;
// the grid's box in the grabbed window is the same picture either way.
TEST(SkinnedModelProgramTest, ACrowdOfOneMeshSharesItsCachedPosesAndLooksTheSame) {
    ZUBO_REQUIRE_DISPLAY();
    std::string shots[2];
    std::string logs[2];
    for (int cached = 0; cached < 2; ++cached) {
        const zubo::testing::ScratchFolder scratch("zubo-crowd-cache-test");
        ASSERT_FALSE(scratch.Path().empty());
        const std::filesystem::path folder = zubo::testing::CopySample(scratch);
        const std::string sampleView = zubo::testing::ReadTextFile((folder / "script" / "view.py").string());
        std::ofstream(folder / "script" / "view.py") << sampleView << kCrowdViewAddition;
        std::string config = zubo::testing::ReadTextFile((folder / "zubo.xml").string());
        const size_t end = config.rfind("</lmq3d>");
        ASSERT_NE(end, std::string::npos);
        config.insert(end, cached != 0 ? "\t<world CacheAnimation='True'/>\n" : "\t<world CacheAnimation='False'/>\n");
        std::ofstream(folder / "zubo.xml") << config;

        const zubo::testing::ClientRunningElsewhere elsewhere;
        ASSERT_TRUE(elsewhere.Holds());
        const pid_t program =
            zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
        ASSERT_GT(program, 0);
        const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
        ASSERT_NE(window, 0u);
        const std::string logFile = (folder / "log" / "log.txt").string();
        ASSERT_TRUE(zubo::testing::WaitForLine(logFile, "sample: crowd still")) << zubo::testing::ReadTextFile(logFile);
        shots[cached] = zubo::testing::GrabWindowPixels(window, scratch);
        zubo::testing::SendCloseRequest(window);
        const int status = zubo::testing::WaitForProgram(program);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        logs[cached] = zubo::testing::ReadTextFile(logFile);
        EXPECT_EQ(logs[cached].find("SCRIPT ERROR"), std::string::npos) << logs[cached];
        EXPECT_NE(logs[cached].find("sample: cache True"), std::string::npos) << logs[cached];
    }
    EXPECT_EQ(logs[0].find("Animation cache entry"), std::string::npos) << logs[0];
    const std::string& log = logs[1];
    const size_t first = log.find("Animation cache entry");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("Animation cache entry", first + 1), std::string::npos) << log;
    const std::string line = log.substr(first, log.find('\n', first) - first);
    EXPECT_NE(line.find(": 20 models,"), std::string::npos) << line;
    EXPECT_NE(line.find(" 3 complete frames,"), std::string::npos) << line;
    // Every model reads the frames, the one that stored them too once the time comes round again.
    EXPECT_NE(line.find(" by 20 models"), std::string::npos) << line;

    const std::vector<float> box = LoggedNumbers(log, "sample: crowd box ");
    ASSERT_EQ(box.size(), 4u) << log;
    const int x0 = std::max(0, static_cast<int>(box[0])), y0 = std::max(0, static_cast<int>(box[1]));
    const int x1 = std::min(kSampleWindowWidth - 1, static_cast<int>(box[2]));
    const int y1 = std::min(kSampleWindowHeight - 1, static_cast<int>(box[3]));
    ASSERT_TRUE(x0 < x1 && y0 < y1) << x0 << " " << y0 << " " << x1 << " " << y1;
    for (const std::string& shot : shots)
        ASSERT_EQ(shot.size(), size_t{3} * kSampleWindowWidth * kSampleWindowHeight);
    // For a look at the two windows: the run with the cache, then ".off" without it.
    if (const char* keep = std::getenv("ZUBO_KEEP_CROWD_SHOT")) {
        std::ofstream(keep, std::ios::binary) << shots[1];
        std::ofstream(std::string(keep) + ".off", std::ios::binary) << shots[0];
    }
    int differing = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const size_t at = (size_t{static_cast<size_t>(y)} * kSampleWindowWidth + static_cast<size_t>(x)) * 3;
            for (int c = 0; c < 3; ++c) {
                if (std::abs(static_cast<int>(static_cast<unsigned char>(shots[0][at + c])) -
                             static_cast<int>(static_cast<unsigned char>(shots[1][at + c]))) > 2) {
                    ++differing;
                    break;
                }
            }
        }
    }
    EXPECT_EQ(differing, 0) << "of " << (x1 - x0 + 1) * (y1 - y0 + 1) << " pixels in the crowd's box";
}
