// world.camera's conversions between the world and the screen, held to GLM's left-handed look-at,
// perspective and orthographic matrices: world_to_screen to glm::project, screen_to_world to
// glm::unProject of the near and far planes, is_inside to the six planes of the matrices' product.
#include <Python.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/world/python/script_vector.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/world/scene_script_fixture.h"

namespace zubo::world {
namespace {

// Places a camera by script and builds a GLM view matrix from the same eye and direction, then
// sets the script's answers beside GLM's for a perspective and an orthographic projection. SetUp
// leaves the camera and the sample points as globals of __main__; a test has a script fill another
// global list and reads it back through the C API. The C++ side calls SamplePoints again instead
// of reading the points back, so answers are matched by index and the order of the points must
// stay fixed. TearDown unbinds the globals, since the interpreter's __main__ is shared.
constexpr float kWidth = 640.0f;
constexpr float kHeight = 480.0f;
const glm::vec3 kEye{2.0f, 1.5f, -7.0f};
// Not a unit vector: its length is 1.05, so SetUp normalizes it to about (-0.238, -0.190, 0.952)
// before either side uses it.
const glm::vec3 kAhead{-0.25f, -0.2f, 1.0f};

struct ProjectionCase {
    const char* name;
    // The script line that sets the camera's projection.
    const char* projection;
    // Has to describe the same projection as the script line, with near at depth -1 and far at 1.
    glm::mat4 matrix;
};

// Points spread through and around the view volume.
std::vector<glm::vec3> SamplePoints() {
    // Gives 7 * 7 * 4 = 196 points, offset along the world's axes and not the camera's. The first
    // layer is 2 behind the eye in z, yet the tilted view puts some of it in front: offset (-9,
    // -7, -2) has depth (2.25 + 1.4 - 2) / 1.05, about 1.57.
    std::vector<glm::vec3> points;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j)
            for (int k = 0; k < 4; ++k)
                points.push_back(kEye + glm::vec3(-9.0f + 3.0f * i, -7.0f + 2.3f * j, -2.0f + 11.0f * k));
    return points;
}

// The result is a borrowed reference, to be used while __main__ still holds the name and never
// released by the caller. A missing name gives null.
PyObject* MainGlobal(const char* name) {
    return PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), name);
}

// PyTuple_GET_ITEM checks neither type nor length, so the caller must pass a tuple that has this
// index.
glm::vec3 VectorItem(PyObject* tuple, Py_ssize_t index) {
    const Vector3 value = ScriptVectorValue(PyTuple_GET_ITEM(tuple, index));
    return {value.x, value.y, value.z};
}

class CameraProjectionScriptTest : public testing::ScriptSceneTest,
                                   public ::testing::WithParamInterface<ProjectionCase> {
protected:
    void SetUp() override {
        ScriptSceneTest::SetUp();
        // A failed ASSERT in the base class's SetUp returns from that function alone, so the
        // failure has to be looked for here before the scene is used.
        if (HasFatalFailure())
            return;
        const glm::vec3 ahead = glm::normalize(kAhead);
        // The names world, math3d and scene are used without being made here, so the base class's
        // SetUp has to come first.
        std::string placement = "cam = world.camera(True, scene)\ncam.set_placement(math3d.vector(" + Triple(kEye) +
                                "), math3d.vector(" + Triple(ahead) + "), math3d.vector(0, 1, 0))\n" +
                                GetParam().projection + "\npoints = [";
        // The last point leaves a trailing comma, which a Python list accepts.
        for (const glm::vec3& point : SamplePoints())
            placement += "math3d.vector(" + Triple(point) + "), ";
        placement += "]\n";
        ASSERT_TRUE(python::testing::Exec(placement));
        // lookAtLH takes a point to look at, not a direction, hence the eye plus the direction.
        view = glm::lookAtLH(kEye, kEye + ahead, glm::vec3(0.0f, 1.0f, 0.0f));
    }
    void TearDown() override {
        // The default given to pop covers names that a test did not create, such as rays in the
        // is_inside test.
        ASSERT_TRUE(python::testing::Exec(
            "for name in ('cam', 'points', 'screens', 'spots', 'rays', 'inside'):\n    globals().pop(name, None)\n"));
        ScriptSceneTest::TearDown();
    }
    // Writes six decimals and no brackets, so the script's numbers are rounded copies of the
    // floats used in C++.
    static std::string Triple(const glm::vec3& v) {
        return std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z);
    }

    glm::mat4 view{1.0f};
    const glm::vec4 viewport{0.0f, 0.0f, kWidth, kHeight};
};

TEST_P(CameraProjectionScriptTest, WorldToScreenIsGlmsProjectionFromTheTopLeft) {
    ASSERT_TRUE(python::testing::Exec("screens = [cam.world_to_screen(p) for p in points]\n"));
    PyObject* screens = MainGlobal("screens");
    const std::vector<glm::vec3> points = SamplePoints();
    int onScreen = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        PyObject* pair = PyList_GET_ITEM(screens, static_cast<Py_ssize_t>(i));
        const long x = PyInt_AsLong(PyTuple_GET_ITEM(pair, 0));
        const long y = PyInt_AsLong(PyTuple_GET_ITEM(pair, 1));
        // In the left-handed view space z grows ahead of the camera, so zero or less means beside
        // or behind the eye. The script must then give the marker pair under both projections.
        const glm::vec4 eye = view * glm::vec4(points[i], 1.0f);
        if (eye.z <= 0.0f) {
            EXPECT_EQ(x, -99999) << i;
            EXPECT_EQ(y, -99999) << i;
            continue;
        }
        const glm::vec3 window = glm::project(points[i], view, GetParam().matrix, viewport);
        const float expectedX = window.x;
        // GLM counts window y from the bottom and the script from the top: a window y of 480
        // becomes 0.
        const float expectedY = kHeight - window.y;
        // A depth near zero blows up the quotient and its rounding error, so far-off results are
        // not compared.
        if (std::abs(expectedX) > 1e5f || std::abs(expectedY) > 1e5f)
            continue;
        // The pair is truncated toward zero.
        EXPECT_NEAR(static_cast<float>(x), std::trunc(expectedX), 1.0f) << i;
        // A value next to a whole number may land on either side of it, 239.9999 giving 239 and
        // 240.0001 giving 240, so one pixel of slack is needed.
        EXPECT_NEAR(static_cast<float>(y), std::trunc(expectedY), 1.0f) << i;
        onScreen += expectedX >= 0 && expectedX < kWidth && expectedY >= 0 && expectedY < kHeight ? 1 : 0;
    }
    // Keeps the loop from passing on points that are all behind the camera or off the screen.
    EXPECT_GT(onScreen, 20);
}

TEST_P(CameraProjectionScriptTest, ScreenToWorldRunsFromTheNearToTheFarPlaneAsGlmUnprojects) {
    ASSERT_TRUE(
        python::testing::Exec("spots = [(x, y) for x in (0, 77.5, 320, 601) for y in (0, 240, 333.25, 479)]\n"
                              "rays = [cam.screen_to_world(x, y) for (x, y) in spots]\n"));
    PyObject* spots = MainGlobal("spots");
    PyObject* rays = MainGlobal("rays");
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(rays); ++i) {
        PyObject* spot = PyList_GET_ITEM(spots, i);
        // PyFloat_AsDouble also converts the whole numbers in spots, such as 320.
        const float sx = static_cast<float>(PyFloat_AsDouble(PyTuple_GET_ITEM(spot, 0)));
        const float sy = static_cast<float>(PyFloat_AsDouble(PyTuple_GET_ITEM(spot, 1)));
        const glm::vec3 nearPoint =
            glm::unProject(glm::vec3(sx, kHeight - sy, 0.0f), view, GetParam().matrix, viewport);
        // Window depth 0 is the near plane and 1 the far plane; y is flipped back to GLM's upward
        // count.
        const glm::vec3 farPoint = glm::unProject(glm::vec3(sx, kHeight - sy, 1.0f), view, GetParam().matrix, viewport);
        PyObject* ray = PyList_GET_ITEM(rays, i);
        const glm::vec3 origin = VectorItem(ray, 0);
        const glm::vec3 direction = VectorItem(ray, 1);
        // The direction is not normalized but spans near to far. At (320, 240) that is 50 - 1 =
        // 49, which allows an error of 0.0049.
        const float reach = glm::length(farPoint - nearPoint);
        EXPECT_LT(glm::length(origin - nearPoint), 1e-3f * (1.0f + glm::length(nearPoint - kEye))) << i;
        EXPECT_LT(glm::length(direction - (farPoint - nearPoint)), 1e-4f * reach) << i;
    }
}

TEST_P(CameraProjectionScriptTest, IsInsideHoldsThePointsWithinAllSixPlanes) {
    ASSERT_TRUE(python::testing::Exec("inside = [cam.is_inside(p) for p in points]\n"));
    PyObject* inside = MainGlobal("inside");
    const glm::mat4 clip = GetParam().matrix * view;
    const std::vector<glm::vec3> points = SamplePoints();
    int within = 0, compared = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const glm::vec4 c = clip * glm::vec4(points[i], 1.0f);
        // Each plane's distance in clip units: -w <= x, y, z <= w.
        const float margins[6] = {c.w + c.x, c.w - c.x, c.w + c.y, c.w - c.y, c.w + c.z, c.w - c.z};
        // The smallest margin decides, as a point is inside when all six are positive. For x =
        // 0.5, y = z = 0 and w = 1 the margins are 1.5, 0.5 and four times 1, so the least is 0.5.
        float least = margins[0];
        for (float margin : margins)
            least = std::min(least, margin);
        // Points on a plane may fall either way.
        if (std::abs(least) < 1e-3f * (1.0f + std::abs(c.w)))
            continue;
        ++compared;
        within += least > 0.0f ? 1 : 0;
        // Compares with the True object itself, so another truthy answer such as 1 would count as
        // outside.
        EXPECT_EQ(PyList_GET_ITEM(inside, static_cast<Py_ssize_t>(i)) == Py_True, least > 0.0f) << i;
    }
    EXPECT_GT(within, 10);
    EXPECT_GT(compared - within, 10);
}

// The names become test name suffixes, so they must be letters, digits or underscores. The
// script's ortho width 8 and height 6 match GLM's bounds of 4 and 3 to either side, and its 60
// degrees are turned into radians for GLM.
INSTANTIATE_TEST_SUITE_P(
    Projections, CameraProjectionScriptTest,
    ::testing::Values(ProjectionCase{"Perspective", "cam.set_perspect(60.0, 640.0 / 480.0, 1.0, 50.0)",
                                     glm::perspectiveLH_NO(glm::radians(60.0f), kWidth / kHeight, 1.0f, 50.0f)},
                      ProjectionCase{"Orthographic", "cam.set_ortho(8.0, 6.0, 1.0, 50.0)",
                                     glm::orthoLH_NO(-4.0f, 4.0f, -3.0f, 3.0f, 1.0f, 50.0f)}),
    [](const ::testing::TestParamInfo<ProjectionCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zubo::world
