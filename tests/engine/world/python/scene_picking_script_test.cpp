// world.scene's picking over fixture models, held to Embree's (libembree-dev) distances on the same triangles.
#include <Python.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/world/python/py_model.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model_objects/model_object.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/world/python/world_module_fixture.h"
#include "tests/engine/world/model/embree_triangles.h"

namespace zubo::world {
namespace {

using python::testing::Eval;

// This must match the range(12) in SetUp's script, since RowModel indexes the Python list with
// every value below it.
constexpr int kModelCount = 12;

// The row is held by the script global "row", and the C++ side reads the same models back from
// there. Embree therefore sees the very transforms that the picking calls work on.
class ScenePickingScriptTest : public testing::WorldModuleFixture {
protected:
    // Twelve fixture plates (a large triangle facing +z) along z, each turned a little its own way, and the
    // ray along the row towards their faces.
    void SetUp() override {
        // The base set-up runs first because the script below uses scene, world and math3d without
        // creating them.
        WorldModuleFixture::SetUp();
        // Plate i has its origin at z = 25 * i, so the origins run from 0 to 275. The ray starts
        // at z 340 and reaches -60, which takes it past all of them and makes the plate with the
        // highest index the nearest.
        ASSERT_TRUE(
            Run("row = []\n"
                "for i in range(12):\n"
                "    m = world.model('plate_near.gim', scene)\n"
                "    m.position = math3d.vector(0.1 * i, -0.05 * i, 25.0 * i)\n"
                "    m.rotate_y(0.04 * i)\n"
                "    m.pickable = True\n"
                "    m.notify_moved()\n"
                "    row.append(m)\n"
                "p0 = math3d.vector(0.3, 0.2, 340.0)\n"
                "direction = math3d.vector(0.0, 0.0, -400.0)\n"));
    }

    // Both Python calls return borrowed references, so nothing is released here. The model stays
    // valid while the script's "row" list holds it.
    static Model* RowModel(int index) {
        PyObject* row = PyDict_GetItemString(Globals(), "row");
        return ModelOfScript(PyList_GetItem(row, index));
    }

    // These are the same numbers as p0 and direction in SetUp's script. Change both together, or
    // the two sides will measure different rays.
    static Segment TheRay() { return {{0.3f, 0.2f, 340.0f}, {0.0f, 0.0f, -400.0f}}; }

    // Embree's nearest hit of each row model's world triangles: (t, index) of every model the ray meets.
    static std::vector<std::pair<float, int>> EmbreeHits(const Segment& ray) {
        // Each entry puts the distance first so that the pairs sort by distance without a
        // comparator of their own.
        std::vector<std::pair<float, int>> hits;
        for (int i = 0; i < kModelCount; ++i) {
            Model* model = RowModel(i);
            const MeshVertexData* data = model->GetSegment(0)->GetVertexData();
            // The ray is given in world space while the mesh positions are local, so every vertex
            // goes through this matrix before Embree sees it.
            const Matrix world = model->GetWorldMatrix();
            std::vector<float> positions;
            const std::vector<float>& local = data->GetPositions();
            // Positions are a flat x, y, z list. Testing v + 2 against the size keeps an
            // incomplete last triple from being read.
            for (size_t v = 0; v + 2 < local.size(); v += 3) {
                const Vector3 w = Vector3(local[v], local[v + 1], local[v + 2]).TransformAffine(world);
                positions.insert(positions.end(), {w.x, w.y, w.z});
            }
            // Each model gets an Embree peer of its own. One query then gives that model's nearest
            // hit, and the loop index says which model it was.
            const testing::EmbreeTriangles peer(positions, data->GetIndices());
            const testing::PeerHit hit = peer.Intersect(ray);
            if (hit.Found())
                hits.emplace_back(hit.t, i);
        }
        // Pairs compare by distance and then by index, so two models at an equal distance come
        // lowest index first.
        std::stable_sort(hits.begin(), hits.end());
        return hits;
    }
};

TEST_F(ScenePickingScriptTest, TheTenNearestModelsOfARayComeInEmbreesOrder) {
    const std::vector<std::pair<float, int>> expected = EmbreeHits(TheRay());
    // All twelve must be hit here, because the test is about the cut to ten: with fewer than
    // eleven hits there would be nothing to leave out.
    ASSERT_EQ(expected.size(), size_t{kModelCount}) << "the ray runs through every model of the row";
    ASSERT_TRUE(
        Run("hits = scene.hit_models_by_ray_ex(p0, direction)\n"
            "models = scene.hit_models_by_ray(p0, direction, True, None, True)\n"
            "order = [row.index(h[0]) for h in hits]\n"));
    // Twelve plates are met but ten come back, and both query forms must give the same models in
    // the same order.
    ASSERT_EQ(Eval("len(hits), [row.index(m) for m in models] == order"), "(10, True)");
    for (int k = 0; k < 10; ++k) {
        const std::string at = "hits[" + std::to_string(k) + "]";
        EXPECT_EQ(Eval(("order[" + std::to_string(k) + "]").c_str()), std::to_string(expected[k].second)) << k;
        // Eval returns the value as text, so the distance is parsed back into a float before it is
        // compared within a small tolerance.
        EXPECT_NEAR(std::stof(Eval((at + "[1]").c_str())), expected[k].first, 1e-5f) << k;
    }
    // The nearest through pick_ray, with "" for every group.
    ASSERT_TRUE(Run("nearest = scene.pick_ray(p0, direction, '')\n"));
    // Plate 11 stands at z 275, the closest origin to the ray's start at 340.
    EXPECT_EQ(Eval("nearest[0] is row[11]"), "True");
    EXPECT_NEAR(std::stof(Eval("nearest[1]")), expected[0].first, 1e-5f);
}

TEST_F(ScenePickingScriptTest, GroupsAndBoxesNarrowTheQueries) {
    // Plate 5 stands at z 125 and plate 7 at z 175. The ray comes down from 340, so the group
    // query below lists 7 before 5.
    ASSERT_TRUE(Run("scene.add_to_group(row[5], 'far')\nscene.add_to_group(row[7], 'far')\n"));
    // The order of the entries matters: plate 3 joins 'far' after the ray queries, which would
    // otherwise find it too. The box spans z 75.5 to 77.5 with its larger corner given first,
    // close to plate 3's origin at 75 and far from the group's other members at 125 and 175.
    ExpectShown({
        {"[row.index(m) for m in scene.hit_models_by_ray(p0, direction, True, 'far')]", "[7, 5]"},
        {"scene.pick_ray(p0, direction, 'far')[0] is row[7]", "True"},
        {"scene.hit_models_by_ray(p0, direction, True, 3)", "<error: exceptions.TypeError: a string is required!>"},
        {"scene.pick_ray(p0, 3)", "<error: exceptions.TypeError: two math3d.vector is required!>"},
        {"scene.pick_ray(p0, direction, None, False, False, 2)",
         "<error: exceptions.TypeError: invalid parameter for picker scale>"},
        {"scene.aabb_cast(1, 2)", "<error: exceptions.TypeError: invalid parameter!>"},
        {"scene.add_to_group(row[3], 'far')", "True"},
        {"[row.index(m) for m in scene.aabb_cast(math3d.vector(1.0, 1.0, 77.5), math3d.vector(-1.0, -1.0, 75.5), "
         "'far')]",
         "[3]"},
    });
}

TEST_F(ScenePickingScriptTest, ScreenPicksNeedACameraForRaysAndKnowTheirTypes) {
    // These entries need a scene without a camera, so they come before create_camera. Type 1 has
    // to build a ray and raises, while type 0 answers with three Nones.
    ExpectShown({
        {"scene.pick(10.0, 10.0, None, 2)", "<error: exceptions.TypeError: Invalid pick type!>"},
        {"scene.pick(10.0, 10.0, None, 1)",
         "<error: exceptions.TypeError: No camera in scene, can't convert screen coord to ray!>"},
        {"scene.pick(10.0, 10.0, type=0)", "(None, None, None)"},
        {"scene.pick(10.0, 10.0, 'no such group', 0)", "(None, None, None)"},
    });
    // A camera just in front of the seventh plate's face looks at its centre.
    ASSERT_TRUE(
        Run("camera = scene.create_camera(True)\n"
            "target = row[6].center_w\n"
            "camera.set_placement(math3d.vector(target.x, target.y, target.z + 10.0), math3d.vector(0, 0, -1), "
            "math3d.vector(0, 1, 0))\n"
            "camera.set_perspect(60.0, 640.0 / 480.0, 1.0, 50.0)\n"
            "x, y = camera.world_to_screen(target)\n"
            "picked = scene.pick(float(x), float(y))\n"
            "by_ray = scene.pick(float(x), float(y), None, 1)\n"));
    // Plate 7 is 25 further along z than plate 6, so a camera 10 in front of plate 6 has plate 7
    // behind it. The default pick fills all three results, and the pick by ray leaves the last two
    // None.
    ExpectShown({
        {"picked[0] is row[6], type(picked[1]).__name__, type(picked[2]).__name__", "(True, 'vector', 'int')"},
        {"by_ray[0] is row[6], by_ray[1:]", "(True, (None, None))"},
    });
}

}  // namespace
}  // namespace zubo::world
