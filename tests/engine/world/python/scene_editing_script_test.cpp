// world.scene's editing rows: the gizmos against numpy's and scipy's projection of the same axes, the
// vegetation, occlusion, baked-light and transpose settings, the script objects' switch, and the blasts
// that break what is breakable.
#include <Python.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/world/scene/gizmo.h"
#include "engine/world/space/i_breakable.h"
#include "engine/world/space/i_camera.h"
#include "engine/world/space/i_query.h"
#include "engine/world/space/space_object.h"
#include "engine/world/space/world_options.h"
#include "tests/engine/world/python/world_module_fixture.h"
#include "tests/support/command_output.h"

namespace zubo::world {
namespace {

using python::testing::Eval;

// Each test drives the scene through Python text and checks the native object beside it, so a row
// counts as working only when both sides agree.
class SceneEditingScriptTest : public testing::WorldModuleFixture {
protected:
    // The base fixture goes first because SceneNamed looks the scene up among the interpreter's
    // names. A failed assertion here makes the test framework skip the test body, so the tests can
    // use the pointer without checking it for null.
    void SetUp() override {
        WorldModuleFixture::SetUp();
        scene = SceneNamed("scene");
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override {
        // The handles are the process's: the next test finds them as they were at start.
        for (uint32_t i = 0; i < 3; ++i) {
            Gizmo* gizmo = Gizmo::Get(i);
            gizmo->EndDragging();
            gizmo->SetVisible(false);
            gizmo->SetPosition({0.0f, 0.0f, 0.0f});
            gizmo->Update(1.0f);
        }
        // The scale is one value shared by the three handles, so it is reset once, outside the
        // loop.
        Gizmo::SetScale(Gizmo::kDefaultScale);
        // The blast test lowers this process-wide limit to 100 through Python; leaving it there
        // would let weaker blasts break things in later tests.
        GetWorldSwitches().sceneExplodeLowerLimit = 1000.0f;
        WorldModuleFixture::TearDown();
    }

    // Borrowed from the interpreter's scene and never deleted here. One test destroys the scene
    // before TearDown runs, so TearDown must not use this pointer.
    Scene* scene = nullptr;
};

TEST_F(SceneEditingScriptTest, SettingRowsTakeTheirArgumentsAndReadBack) {
    // Written from the native side, since the test only reads the direction through Python. The
    // three values are exact in binary, so their printed form is exact too.
    scene->GetEnvironment().bakeLightDirection = {0.5f, -0.5f, 0.25f};
    // The rows run in order against one scene, and a tuple evaluates left to right, so a setter
    // and its getter fit in one row. The density row shows clamping to the range 0 to 1: 0.25
    // stays, 4 becomes 1.0 and -1.0 becomes 0.0.
    ExpectShown({
        {"scene.set_vegetation_hit_sound('grass_hit'), scene.set_vegetation_hit_sound_interval(0.5)", "(None, None)"},
        {"scene.set_vegetation_hit_sound(3)", "<error: exceptions.TypeError: argument 1 must be string, not int>"},
        {"scene.set_vegetation_hit_sound_interval('x')", "<error: exceptions.TypeError: a float is required>"},
        {"scene.set_occlusion_culling_transit_height(12.5), scene.get_occlusion_culling_transit_height()",
         "(None, 12.5)"},
        {"[(type(d).__name__, d.x, d.y, d.z) for d in [scene.get_bakelight_dir()]]", "[('vector', 0.5, -0.5, 0.25)]"},
        {"scene.vegetation_density", "1.0"},
        {"[(setattr(scene, 'vegetation_density', v), scene.vegetation_density)[1] for v in (0.25, 4, -1.0)]",
         "[0.25, 1.0, 0.0]"},
        {"setattr(scene, 'vegetation_density', 'thick')", "<error: exceptions.TypeError: a float is required>"},
        {"scene.set_script_objects_visible(1)", "<error: exceptions.TypeError: value is not a bool!>"},
        {"scene.set_script_objects_visible(False)", "None"},
        {"scene.set_trans_enable(True)", "None"},
    });
    // The native getters show that the rows changed the scene itself and not just a value kept by
    // the Python handle.
    EXPECT_EQ(scene->GetOcclusionCullingTransitHeight(), 12.5f);
    EXPECT_FALSE(scene->AreScriptObjectsVisible());
    EXPECT_TRUE(renderer.transpose) << "the renderer's switch";
    // The two switches differ in strictness: set_trans_enable takes the integer 0 as off, while
    // set_script_objects_visible refused the integer 1 above and needs a real bool.
    ASSERT_TRUE(Run("scene.set_trans_enable(0)\nscene.set_script_objects_visible(True)\n"));
    EXPECT_FALSE(renderer.transpose);
    EXPECT_TRUE(scene->AreScriptObjectsVisible());
}

TEST_F(SceneEditingScriptTest, GizmoRowsRefuseAnIndexOutsideTheThreeAndKeepTheirState) {
    // The valid indexes are 0 to 2. The rows try 3 and 7 above the range and -1 and -2 below it,
    // so a check of the upper bound alone would not pass.
    for (const char* row :
         {"gizmo_set_visible(3, True)", "gizmo_is_visible(-1)", "gizmo_snap_test(3, 1.0, 1.0)", "gizmo_update(7, 1.0)",
          "gizmo_start_dragging(3, 0.0, 0.0)", "gizmo_do_dragging(3, 0.0, 0.0)", "gizmo_end_dragging(3)",
          "gizmo_is_dragging(3)", "gizmo_set_position(-2, 0.0, 0.0, 0.0)"}) {
        const std::string shown = Eval(std::string("scene.") + row);
        // rfind with a start position of 0 can match only at the beginning, so this is a prefix
        // test. The rest of the message is left out of the comparison.
        EXPECT_EQ(shown.rfind("<error: exceptions.ValueError: gizmo index ", 0), 0u) << row << ": " << shown;
    }
    // Gizmos start hidden and idle because TearDown puts them back that way. Making gizmo 1
    // visible must leave gizmo 2 hidden, which shows that visibility is kept for each handle.
    ExpectShown({
        {"scene.gizmo_is_visible(0), scene.gizmo_is_dragging(1)", "(False, False)"},
        {"scene.gizmo_set_visible(1, True), scene.gizmo_is_visible(1), scene.gizmo_is_visible(2)",
         "(None, True, False)"},
        {"scene.gizmo_set_scale(2.0), scene.gizmo_set_position(2, 1.0, 2.0, 3.0), scene.gizmo_update(2, 1.5)",
         "(None, None, None)"},
        // Without a camera no point selects anything and a drag changes nothing.
        {"scene.gizmo_snap_test(1, 320.0, 240.0)", "False"},
        {"[m.get(3, j) for m in [scene.gizmo_do_dragging(1, 10.0, 10.0)] for j in range(3)]", "[0.0, 0.0, 0.0]"},
    });
    EXPECT_EQ(Gizmo::GetScale(), 2.0f);
    EXPECT_EQ(Gizmo::Get(2)->GetPosition(), Vector3(1.0f, 2.0f, 3.0f));
    // The length is the shared scale times the factor given to gizmo_update: 2.0 * 1.5 = 3.0. The
    // row sets the scale before it updates, and that order matters for this value.
    EXPECT_EQ(Gizmo::Get(2)->GetLength(), 3.0f);
    EXPECT_EQ(scene->GetGizmo(0), Gizmo::Get(0)) << "the scene hands out the process's handles";
}

TEST_F(SceneEditingScriptTest, GizmosSelectAndDragAsNumpyProjectsTheirAxes) {
    // The reference is computed by a separate Python process and read from its output as text, so
    // the expected numbers do not come from the code under test.
    const std::string reference =
        zubo::testing::CommandOutput(std::string(ZUBO_NUMPY_PYTHON) + " " + ZUBO_GIZMO_REFERENCE);
    // Stops here when the command printed nothing; the loop below would otherwise run no cases at
    // all.
    ASSERT_FALSE(reference.empty());
    // The camera looks straight at the gizmos: its position (7, 6, -6) plus its direction (-6,
    // -5.5, 8) gives (1, 0.5, 2), where the three handles are placed.
    ASSERT_TRUE(
        Run("camera = scene.create_camera(True)\n"
            "camera.set_placement(math3d.vector(7, 6, -6), math3d.vector(-6, -5.5, 8), math3d.vector(0, 1, 0))\n"
            "camera.set_perspect(60.0, 640.0 / 480.0, 1.0, 100.0)\n"
            "for i in range(3):\n"
            "    scene.gizmo_set_position(i, 1.0, 0.5, 2.0)\n"));
    std::istringstream lines(reference);
    std::string word;
    int cases = 0;
    // Each record begins with a word and a gizmo index. A snap record goes on with a point and an
    // axis; a drag record has the axis, two points and sixteen matrix elements. The reads below
    // must keep these two orders.
    while (lines >> word) {
        int kind = 0;
        int axis = 0;
        float x0 = 0.0f;
        float y0 = 0.0f;
        lines >> kind;
        // Only the gizmo under test is shown. Both branches hide it again, so handles lying at the
        // same position do not meet each other's cases.
        const std::string show = "scene.gizmo_set_visible(" + std::to_string(kind) + ", True)\n";
        ASSERT_TRUE(Run(show));
        std::ostringstream point;
        if (word == "snap") {
            lines >> x0 >> y0 >> axis;
            point << "scene.gizmo_snap_test(" << kind << ", " << x0 << ", " << y0 << ")";
            EXPECT_EQ(Eval(point.str()), "True") << point.str();
            // The snap test returns only a bool; the axis it picked is left in the gizmo's
            // highlight, so that is read from the native side.
            EXPECT_EQ(Gizmo::Get(kind)->GetHighlight(), axis) << point.str();
            // Hidden, the same point selects nothing.
            ASSERT_TRUE(Run("scene.gizmo_set_visible(" + std::to_string(kind) + ", False)\n"));
            EXPECT_EQ(Eval(point.str()), "False");
            ++cases;
            continue;
        }
        float x1 = 0.0f;
        float y1 = 0.0f;
        lines >> axis >> x0 >> y0 >> x1 >> y1;
        double expected[16];
        for (double& value : expected)
            lines >> value;
        // The steps depend on each other. gizmo_start_dragging is given no axis, so the snap test
        // before it has to select one. The drag then returns its correction matrix, and the last
        // line puts the gizmo back so that the next case starts from the same place.
        point << "scene.gizmo_snap_test(" << kind << ", " << x0 << ", " << y0 << ")\n"
              << "scene.gizmo_start_dragging(" << kind << ", " << x0 << ", " << y0 << ")\n"
              << "dragging = scene.gizmo_is_dragging(" << kind << ")\n"
              << "m = scene.gizmo_do_dragging(" << kind << ", " << x1 << ", " << y1 << ")\n"
              << "correction = [m.get(i // 4, i % 4) for i in range(16)]\n"
              << "scene.gizmo_end_dragging(" << kind << ")\n"
              << "scene.gizmo_set_position(" << kind << ", 1.0, 0.5, 2.0)\n";
        ASSERT_TRUE(Run(point.str()));
        // The first value was stored while the drag was under way and the second is read after it
        // ended, so the pair covers both states.
        EXPECT_EQ(Eval("dragging, scene.gizmo_is_dragging(" + std::to_string(kind) + ")"), "(True, False)");
        // Element i is row i / 4, column i % 4, the same order in which the script flattened the
        // matrix; element 13, for example, is row 3, column 1.
        for (int i = 0; i < 16; ++i) {
            const double got = std::stod(Eval("correction[" + std::to_string(i) + "]"));
            EXPECT_NEAR(got, expected[i], 2e-3) << "kind " << kind << " axis " << axis << " element " << i;
        }
        ASSERT_TRUE(Run("scene.gizmo_set_visible(" + std::to_string(kind) + ", False)\n"));
        ++cases;
    }
    // Three gizmos with three axes and two kinds of record make 3 * 3 * 2 = 18. A shortened
    // reference would end the loop quietly, and this count is what catches it.
    EXPECT_EQ(cases, 18) << "a snap and a drag for each axis of the three gizmos";
}

TEST_F(SceneEditingScriptTest, EveryRowRaisesOnceTheSceneIsDestroyed) {
    // Deletion is tried while the scene is still alive, so these errors come from the attributes
    // themselves and not from the destroyed-scene check.
    ExpectShown({
        {"delattr(scene, 'mirror_reflect')", "<error: exceptions.TypeError: mirror_reflect cannot be deleted>"},
        {"delattr(scene, 'lightmap_dir_scale')", "<error: exceptions.TypeError: the attribute cannot be deleted!>"},
    });
    // The fixture's native pointer is not used after this line; the rest of the test speaks only
    // to the Python handle.
    ASSERT_TRUE(Run("scene.destroy()\n"));
    const std::string destroyed =
        "<error: exceptions.RuntimeError: Scene has been destroy already! Did you call scene.destroy() before?>";
    // The rows mix method calls, attribute reads and one attribute write, because each of these
    // enters the binding by a different route and needs the check.
    for (const char* row :
         {"scene.gizmo_is_visible(0)", "scene.gizmo_set_scale(1.0)", "scene.set_vegetation_hit_sound('a')",
          "scene.set_vegetation_hit_sound_interval(1.0)", "scene.get_occlusion_culling_transit_height()",
          "scene.set_occlusion_culling_transit_height(1.0)", "scene.get_bakelight_dir()", "scene.set_trans_enable(1)",
          "scene.set_script_objects_visible(True)", "scene.vegetation_density", "scene.set_fog(1, 1, 0)",
          "scene.check_in_activity_convex(1.0)", "scene.mirror_reflect", "scene.scene_time",
          "setattr(scene, 'lightmap_env_color', 1)"})
        EXPECT_EQ(Eval(row), destroyed) << row;
}

// A building stand-in: it counts the blasts that reach it.
class Breakable final : public VisibleObject<IVisibleObject>, public IBreakable {
public:
    int32_t GetType() const override { return kModelObject; }
    // Claims success without changing anything but the count, so one object can take every blast
    // in the table.
    bool Break(const math3d::BoundingBox&) override {
        ++breaks;
        return true;
    }
    int breaks = 0;
};

TEST_F(SceneEditingScriptTest, BlastsBreakBuildingsOnlyAboveTheModulesLowerLimit) {
    auto* building = new Breakable;
    ASSERT_TRUE(scene->AddObject(building));
    // The box is centred at x = 10. A blast at the origin with radius 5 stops short of it, and one
    // with radius 12 goes past its centre.
    building->GetSpaceNode()->SetBoundingBox(math3d::BoundingBox::FromCenter({10.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}),
                                             kWorldSpace);
    ASSERT_TRUE(Run("world.set_scene_explode_lower_limit(100.0)\nV = math3d.vector\n"));
    struct Case {
        const char* code;
        int breaks;
    };
    // The limit is exclusive: strength 100.0 does nothing and 100.5 breaks. For an impulse the
    // vector's length is compared, and (60, 0, 80) has length sqrt(3600 + 6400) = 100, so it is
    // refused although it is in reach.
    const Case cases[] = {
        {"scene.explode(V(0, 0, 0), 12.0, 100.0)", 0},                     // at the limit
        {"scene.explode(V(0, 0, 0), 5.0, 500.0)", 0},                      // out of reach
        {"scene.explode(V(0, 0, 0), 12.0, 100.5)", 1},                     // above it, in reach
        {"scene.apply_impulse(V(9, 0, 0), V(1, 1, 1), V(60, 0, 80))", 0},  // length 100
        {"scene.apply_impulse(V(9, 0, 0), V(1, 1, 1), V(0, 0, 101))", 1},
        {"scene.apply_impulse(V(0, 0, 0), V(1, 1, 1), V(0, 0, 500))", 0},  // box misses it
    };
    for (const Case& item : cases) {
        // Cleared for each case, so an expected count of 1 means exactly one Break call from that
        // blast.
        building->breaks = 0;
        EXPECT_EQ(Eval(item.code), "None") << item.code;
        EXPECT_EQ(building->breaks, item.breaks) << item.code;
    }
}

// What a frame's view walk is handed: the objects it keeps and those it is told are culled.
class FrameWalk final : public IQuery {
public:
    void Visit(ISpaceObject* object) override { kept.push_back(object); }
    // Hands the mask back unchanged and stores nothing, as this walk does not select by type.
    uint32_t SetTypeMask(uint32_t mask) override { return mask; }
    void OnCulled(ISpaceObject* object) override { culled.push_back(object); }
    std::vector<ISpaceObject*> kept;
    std::vector<ISpaceObject*> culled;
};

TEST_F(SceneEditingScriptTest, ModelsScriptsMadeLeaveTheFrameWhileTheSwitchIsOff) {
    // The camera stands 20 units in front of the model and looks along +z, with clip planes at 1
    // and 100. The model is therefore in view, and only the switch can take it out of the frame.
    ASSERT_TRUE(
        Run("m = world.model('plate_near.gim', scene)\n"
            "m.position = math3d.vector(0, 0, 0)\n"
            "m.notify_moved()\n"
            "camera = scene.create_camera(True)\n"
            "camera.set_placement(math3d.vector(0, 0, -20), math3d.vector(0, 0, 1), math3d.vector(0, 1, 0))\n"
            "camera.set_perspect(60.0, 640.0 / 480.0, 1.0, 100.0)\n"));
    // Updates the scene before the query so that changes made by the script are taken in. A new
    // FrameWalk on each call starts both counts at zero; the pair is kept, then culled.
    const auto walk = [this] {
        scene->Update();
        FrameWalk frame;
        scene->QueryFrustum(scene->GetActiveCamera()->GetFrustum(), frame);
        return std::make_pair(frame.kept.size(), frame.culled.size());
    };
    EXPECT_EQ(walk(), std::make_pair(size_t{1}, size_t{0}));
    ASSERT_TRUE(Run("scene.set_script_objects_visible(False)\n"));
    // The hidden model is reported as culled, not silently dropped, so the walk still hears about
    // it.
    EXPECT_EQ(walk(), std::make_pair(size_t{0}, size_t{1}));
    // The switch is still off here. Clearing the model's own flag is enough to bring it back, so
    // visibility depends on both values together.
    ASSERT_TRUE(Run("m.script_created = False\n"));
    EXPECT_EQ(walk(), std::make_pair(size_t{1}, size_t{0})) << "a model the scene file brought stays";
    ASSERT_TRUE(Run("m.script_created = True\nscene.set_script_objects_visible(True)\n"));
    EXPECT_EQ(walk(), std::make_pair(size_t{1}, size_t{0}));
}

}  // namespace
}  // namespace zubo::world
