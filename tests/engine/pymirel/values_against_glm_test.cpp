// The value types' matrices and quaternions as scripts make them, against GLM's of the same
// arguments: cc's matrices hold their 16 floats column by column, as GLM's do.
#include <Python.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>

extern "C" void init_pymirel_test();

namespace {

class ValuesAgainstGlmTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Py_Initialize();
        init_pymirel_test();
        Run("import cc");
    }

    static void Run(const std::string& code) { ASSERT_EQ(PyRun_SimpleString(code.c_str()), 0) << code; }

    // The floats of the script expression's list.
    static std::vector<float> Floats(const std::string& expression) {
        PyObject* main = PyModule_GetDict(PyImport_AddModule("__main__"));
        PyObject* value = PyRun_String(expression.c_str(), Py_eval_input, main, main);
        std::vector<float> floats;
        if (value == nullptr) {
            PyErr_Print();
            return floats;
        }
        for (Py_ssize_t i = 0; i < PySequence_Size(value); ++i) {
            PyObject* item = PySequence_GetItem(value, i);
            floats.push_back(static_cast<float>(PyFloat_AsDouble(item)));
            Py_DECREF(item);
        }
        Py_DECREF(value);
        return floats;
    }

    static std::vector<float> Matrix(const char* name) {
        return Floats(std::string("[getattr(") + name + ", 'm%d%d' % (i // 4 + 1, i % 4 + 1)) for i in range(16)]");
    }

    static void ExpectNear(const std::vector<float>& got, const float* expected, size_t count, double within = 1e-5) {
        ASSERT_EQ(got.size(), count);
        for (size_t i = 0; i < count; ++i) {
            EXPECT_NEAR(got[i], expected[i], within) << "float " << i;
        }
    }
};

TEST_F(ValuesAgainstGlmTest, CreatedMatrices) {
    Run("m = cc.Mat4()\ncc.Mat4.createPerspective(60.0, 1.5, 0.5, 100.0, m)");
    glm::mat4 perspective = glm::perspective(glm::radians(60.0f), 1.5f, 0.5f, 100.0f);
    ExpectNear(Matrix("m"), &perspective[0][0], 16);

    Run("m = cc.Mat4()\ncc.Mat4.createOrthographic(8.0, 6.0, 0.5, 20.0, m)");
    glm::mat4 orthographic = glm::ortho(-4.0f, 4.0f, -3.0f, 3.0f, 0.5f, 20.0f);
    ExpectNear(Matrix("m"), &orthographic[0][0], 16);

    Run("m = cc.Mat4()\ncc.Mat4.createLookAt(cc.Vec3(1, 2, 3), cc.Vec3(0, 0, -4), cc.Vec3(0, 1, 0), m)\n"
        "n = cc.Mat4()\ncc.Mat4.createLookAt(1, 2, 3, 0, 0, -4, 0, 1, 0, n)");
    glm::mat4 lookAt = glm::lookAt(glm::vec3(1, 2, 3), glm::vec3(0, 0, -4), glm::vec3(0, 1, 0));
    ExpectNear(Matrix("m"), &lookAt[0][0], 16);
    ExpectNear(Matrix("n"), &lookAt[0][0], 16);
}

TEST_F(ValuesAgainstGlmTest, InverseDeterminantAndDecomposition) {
    // Translated, turned, then scaled: a matrix that decomposes without shear.
    Run("m = cc.Mat4()\ncc.Mat4.createTranslation(5, 6, 7, m)\n"
        "r = cc.Mat4()\ncc.Mat4.createRotation(cc.Vec3(0, 0.6, 0.8), 0.5, r)\nm.multiply(r)\n"
        "s = cc.Mat4()\ncc.Mat4.createScale(2, 3, 4, s)\nm.multiply(s)\n"
        "determinant = m.determinant()\ninverted = cc.Mat4(m)\nok = inverted.inverse()\n"
        "scale, rotation, translation = cc.Vec3(), cc.Quaternion(), cc.Vec3()\n"
        "decomposed = m.decompose(scale, rotation, translation)");
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(5, 6, 7)) *
                        glm::rotate(glm::mat4(1.0f), 0.5f, glm::vec3(0, 0.6f, 0.8f)) *
                        glm::scale(glm::mat4(1.0f), glm::vec3(2, 3, 4));
    EXPECT_NEAR(Floats("[determinant]")[0], glm::determinant(m), 1e-4);
    EXPECT_EQ(Floats("[ok, decomposed]"), (std::vector<float>{1.0f, 1.0f}));
    glm::mat4 inverse = glm::inverse(m);
    ExpectNear(Matrix("inverted"), &inverse[0][0], 16);
    glm::vec3 scale, translation, skew;
    glm::quat rotation;
    glm::vec4 perspective;
    ASSERT_TRUE(glm::decompose(m, scale, rotation, translation, skew, perspective));
    ExpectNear(Floats("[scale.x, scale.y, scale.z]"), &scale[0], 3);
    ExpectNear(Floats("[translation.x, translation.y, translation.z]"), &translation[0], 3);
    const std::array<float, 4> quaternion = {rotation.x, rotation.y, rotation.z, rotation.w};
    ExpectNear(Floats("[rotation.x, rotation.y, rotation.z, rotation.w]"), quaternion.data(), 4);
}

TEST_F(ValuesAgainstGlmTest, Quaternions) {
    Run("a = cc.Quaternion()\ncc.Quaternion.createFromAxisAngle(cc.Vec3(0, 0.6, 0.8), 1.2, a)\n"
        "b = cc.Quaternion()\ncc.Quaternion.createFromAxisAngle(cc.Vec3(1, 0, 0), -0.4, b)\n"
        "s = cc.Quaternion()\ncc.Quaternion.slerp(a, b, 0.3, s)");
    const glm::quat a = glm::angleAxis(1.2f, glm::vec3(0, 0.6f, 0.8f));
    const glm::quat b = glm::angleAxis(-0.4f, glm::vec3(1, 0, 0));
    const glm::quat s = glm::slerp(a, b, 0.3f);
    const std::array<float, 4> axisAngle = {a.x, a.y, a.z, a.w};
    ExpectNear(Floats("[a.x, a.y, a.z, a.w]"), axisAngle.data(), 4);
    // The toolkit's slerp is its fast polynomial form, a few parts in 10,000 from the exact one.
    const std::array<float, 4> slerped = {s.x, s.y, s.z, s.w};
    ExpectNear(Floats("[s.x, s.y, s.z, s.w]"), slerped.data(), 4, 5e-4);
}

}  // namespace
