// terrain.land in the embedded interpreter: the scripts of scripts/ drive a recording terrain made here.
#include <Python.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/python/binding/math3d_module.h"
#include "engine/terrain/i_terrain.h"
#include "engine/terrain/python/land_type.h"
#include "engine/terrain/python/terrain_plugin.h"
#include "engine/terrain/python/terrain_script_factory.h"
#include "engine/terrain/python/terrain_script_module.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::terrain {
namespace {

using python::testing::Eval;
using python::testing::Exec;
using python::testing::RunUnittestModule;

// A terrain of one loaded chunk, (0, 0), with ground at height 2 and water at 1 where x < 50; every call
// is written down.
class RecordingTerrain final : public ITerrain, public world::ISceneTerrain {
public:
    // Shared by all recording terrains and kept outside them, so calls can still be read after the
    // terrain that received them is deleted.
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
    // A running total for the process that is not reset. Only Release adds to it; a terrain
    // deleted by destroy_terrain does not count.
    static int& Released() {
        static int released = 0;
        return released;
    }

    void Release() override {
        ++Released();
        delete this;
    }
    // From x = 100 on there is no ground: the call returns false and leaves the outputs unwritten.
    bool GetHeight(const float xz[2], float* height, float* normal, float* attribute) override {
        Record("GetHeight", xz[0], xz[1]);
        if (xz[0] >= 100.0f)
            return false;
        *height = 2.0f;
        normal[0] = 0.0f;
        normal[1] = 1.0f;
        normal[2] = 0.0f;
        // The attribute is an integer carried in a float's storage. Copying the bytes keeps all 32
        // bits, where a conversion to float would round 4294967294 to 4294967296.
        const uint32_t bits = 0xFFFFFFFEu;
        std::memcpy(attribute, &bits, sizeof(bits));
        return true;
    }
    // The height is written even where there is no water; only the result tells, so x = 60 gives 1
    // and false.
    bool GetWaterHeight(const float xz[2], float* height) override {
        Record("GetWaterHeight", xz[0], xz[1]);
        *height = 1.0f;
        return xz[0] < 50.0f;
    }
    float GetUnit() override { return 20.0f; }
    int32_t GetDimension() override { return 32; }
    void InWhichChunk(const float xz[2], int32_t& column, int32_t& row) override {
        Record("InWhichChunk", xz[0], xz[1]);
        // A chunk is 32 cells of 20 units, 640 in all, matching GetDimension and GetUnit. x = 1300
        // gives 2.03 and so column 2.
        column = static_cast<int32_t>(xz[0] / 640.0f);
        row = static_cast<int32_t>(xz[1] / 640.0f);
    }
    // Ground lies 10 below the origin.
    bool HitByRay(const Ray& ray, float& t, Vector3*, uint32_t*) override {
        Record("HitByRay", ray.direction.y, 0);
        // The hit must lie within the ray's own length, t at most 1: a direction y of -20 hits at
        // 0.5 and -10 at 1, while -5 would need 2 and misses. The ray's origin is not looked at,
        // and the normal and attribute are left unwritten.
        if (ray.direction.y > -10.0f)
            return false;
        t = -10.0f / ray.direction.y;
        return true;
    }
    bool HitWaterByRay(const Ray& ray, float& t) override {
        Record("HitWaterByRay", ray.direction.y, 0);
        t = 0.5f;
        return ray.direction.y < 0.0f;
    }
    bool GetRange(int32_t& a, int32_t& b, int32_t& c, int32_t& d) override {
        // The two pairs differ, so a mix-up between them shows in the result. The numbers are
        // filled in for an empty terrain too; only the returned false marks it.
        a = -1, b = 1, c = -2, d = 2;
        return !empty;
    }
    bool GetViewRange(int32_t& a, int32_t& b, int32_t& c, int32_t& d) override {
        a = b = c = d = 0;
        return !empty;
    }
    void SetGlobalTexture(int32_t index, const char* name) override {
        Record(std::string("SetGlobalTexture ") + name, index, 0);
    }
    const char* PickTexture(const Ray& ray) override { return ray.direction.y < 0.0f ? "grass.dds" : nullptr; }
    const char* GetTexture(float x, float) override { return x < 10.0f ? "rock.dds" : nullptr; }
    bool IsChunkLoaded(int32_t column, int32_t row) override { return column == 0 && row == 0; }
    // Keeps the bare pointer and takes no Python reference, so the terrain does not keep its
    // script object alive.
    void SetScriptObject(PyObject* object) override { script = object; }
    PyObject* GetScriptObject() override { return script; }
    float GetProgress() const override { return 1.0f; }
    void SetLodDistance(int32_t, float) override {}
    void AddChunkLod(const int32_t[3]) override {}
    void SetRenderQuality(int32_t) override {}
    void ApplySceneMacros(const world::SceneMacro*, uint32_t) override {}
    void SetVisible(bool) override {}

    bool empty = false;

private:
    void Record(const std::string& what, float a, float b) {
        // Fractions are cut off: GetHeight at (12.7, 3) is logged as "GetHeight 12 3". Methods
        // with a single number to log pass 0 as the second.
        Calls().push_back(what + " " + std::to_string(static_cast<int>(a)) + " " + std::to_string(static_cast<int>(b)));
    }

    PyObject* script = nullptr;
};

// The newest terrain made by land(), the only one destroy_terrain can reach.
RecordingTerrain* g_last = nullptr;

// land(1) makes a terrain whose ranges are empty, land() an ordinary one. On a bad argument the
// null return passes on the exception that PyArg_ParseTuple has set.
PyObject* MakeLand(PyObject*, PyObject* args) {
    int empty = 0;
    if (!PyArg_ParseTuple(args, "|i", &empty))
        return nullptr;
    g_last = new RecordingTerrain;
    g_last->empty = empty != 0;
    return TerrainScriptFactory::Instance().CreateScriptObject(*g_last);
}

// The terrain goes by other means: it detaches its script object first, as every terrain does.
PyObject* DestroyTerrain(PyObject*, PyObject*) {
    if (g_last != nullptr) {
        DetachLand(g_last->GetScriptObject());
        // Deleted directly, not through Release, so released() stays as it was.
        delete g_last;
        g_last = nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* Calls(PyObject*, PyObject*) {
    PyObject* list = PyList_New(0);
    for (const std::string& call : RecordingTerrain::Calls()) {
        PyObject* item = PyString_FromString(call.c_str());
        PyList_Append(list, item);
        // PyList_Append takes a reference of its own, so the one from PyString_FromString is given
        // up here or each string would leak.
        Py_DECREF(item);
    }
    // Reading empties the log: the next calls() lists only what came after this one.
    RecordingTerrain::Calls().clear();
    return list;
}

PyObject* Released(PyObject*, PyObject*) { return PyInt_FromLong(RecordingTerrain::Released()); }

// Must outlive the module, since Python's function objects keep pointing into this table.
PyMethodDef g_functions[] = {
    {"land", MakeLand, METH_VARARGS, nullptr},
    {"destroy_terrain", DestroyTerrain, METH_NOARGS, nullptr},
    {"calls", Calls, METH_NOARGS, nullptr},
    {"released", Released, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

class LandScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The interpreter is shared by the tests of the process and is not shut down here, so
        // later tests find it running.
        if (!Py_IsInitialized())
            Py_Initialize();
        python::InitMath3dModule();
        ASSERT_TRUE(InitTerrainScriptModule());
        // Importable from now on as _terrain_test, which has to happen before a script that
        // imports it is run.
        Py_InitModule("_terrain_test", g_functions);
        ASSERT_TRUE(python::testing::AddStandardLibrary(ZUBO_TERRAIN_SCRIPTS));
    }
};

// The checks themselves are in the Python module; a failure there arrives here as one false.
TEST_F(LandScriptTest, EveryMethodMessageAndResultShape) { EXPECT_TRUE(RunUnittestModule("test_terrain_land")); }

TEST_F(LandScriptTest, ThePluginEntryNeedsTheScriptApi) {
    EXPECT_EQ(InitTerrainPlugin(nullptr), nullptr);
    EXPECT_EQ(InitTerrainPlugin([](const char*) -> void* { return nullptr; }), nullptr);
    // Static, so the lambda can use it without a capture and still convert to a plain function
    // pointer.
    static int table = 0;
    EXPECT_NE(InitTerrainPlugin(
                  [](const char* name) -> void* { return std::strcmp(name, "PythonApi2.1") == 0 ? &table : nullptr; }),
              nullptr);
    // Eval gives the value's repr, hence the inner quotes.
    EXPECT_EQ(Eval("__import__('terrain').__doc__"), "'terrain manager'");
}

}  // namespace
}  // namespace zubo::terrain
