// The mapper module and type in the embedded interpreter, over a resource file system whose maps
// Python's struct packed (tests/fixtures/battle/make_mapper_fixtures.py).
#include "engine/battle/python/mapper_plugin.h"

#include <Python.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/filesystem/zb_file_system.h"
#include "engine/battle/state_digest.h"
#include "engine/game/file_system.h"
#include "engine/game/file_system_mgr.h"
#include "engine/game/res_file_system.h"
#include "engine/python/bind/converters.h"
#include "engine/battle/python/mapper_object.h"
#include "tests/support/command_output.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::mapper {
namespace {

using python::testing::Eval;
using python::testing::Exec;
using python::testing::RunUnittestModule;

// The scripts read the captured log through the module _mapper_test: count(text) answers how many
// lines hold the text, clear() forgets them; digest(instance) is its battlefield's state digest;
// res_root is the resource folder on disk.
python::testing::CaptureLog* g_log = nullptr;

// Returning null with the exception PyArg_ParseTuple has set is how a wrong argument reaches the
// script. g_log must already point at a live log, which SetUp sees to before it registers the
// module.
PyObject* CountLines(PyObject*, PyObject* args) {
    const char* text = nullptr;
    if (!PyArg_ParseTuple(args, "s", &text)) {
        return nullptr;
    }
    return PyInt_FromSize_t(g_log->Count(text));
}

PyObject* ClearLines(PyObject*, PyObject*) {
    g_log->Clear();
    Py_RETURN_NONE;
}

// The state digest of an instance's battlefield (what peers stepping alike share), 32 hex digits.
PyObject* FieldDigest(PyObject*, PyObject* args) {
    // PyImport_AddModule gives a borrowed reference, so nothing is released for the module, while
    // the attribute is a new reference and is dropped below on both paths.
    PyObject* object = nullptr;
    PyObject* type = PyObject_GetAttrString(PyImport_AddModule("mapper"), "mapper_object");
    // The order of these tests matters: the argument is parsed before it is used, the type is
    // known before the instance check, and the cast to MapperObject happens after that check has
    // passed. PyObject_IsInstance answers -1 on error, hence the comparison with 1.
    const bool isObject = PyArg_ParseTuple(args, "O", &object) && type != nullptr &&
                          PyObject_IsInstance(object, type) == 1 &&
                          reinterpret_cast<MapperObject*>(object)->field != nullptr;
    Py_XDECREF(type);
    if (!isObject) {
        // This replaces whatever exception an earlier step left, so a script sees the same
        // TypeError for a wrong argument, a foreign object and an instance without a field.
        PyErr_SetString(PyExc_TypeError, "a valid mapper_object");
        return nullptr;
    }
    game::StateDigest digest;
    reinterpret_cast<MapperObject*>(object)->field->Digest(digest);
    return PyString_FromString(digest.Finish().c_str());
}

// The interpreter keeps pointers into this table for as long as the functions live, so it needs
// static storage. The entry of nulls marks its end.
PyMethodDef g_logFunctions[] = {
    {"count", CountLines, METH_VARARGS, nullptr},
    {"clear", ClearLines, METH_NOARGS, nullptr},
    {"digest", FieldDigest, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// Starts an interpreter for each test with the file systems published as interfaces and the
// _mapper_test module registered. InitPlugin is left to the tests, which call it before their
// scripts import mapper.
class MapperPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        res.Renew()->Init("", {{"os", "discrete", ZUBO_MAPPER_RES, 0}});
        systems.Register("res", res.Get());
        harness.Publish("IResFileSystem_1.3", static_cast<game::IResFileSystem*>(&resFacade));
        harness.Publish("IFileSystem_1.8", static_cast<game::IFileSystem*>(&res));
        // The interfaces are published before harness.Start, so they are in place by the time the
        // host comes up.
        harness.Publish("IFileSystemMgr", static_cast<game::IFileSystemMgr*>(&systems));
        harness.files.SetDiskRoot(ZUBO_MAPPER_SCRIPTS);
        ASSERT_TRUE(harness.Start(ZUBO_MAPPER_SCRIPTS));
        // The interpreter's standard library, for unittest, and the shared census helper.
        ASSERT_TRUE(Exec("import sys\nsys.path.extend('" + std::string(Py_GetPath()) +
                         "'.split(':'))\nsys.path.append('" ZUBO_SCRIPT_TEST_SUPPORT "')"));
        // Each test has its own harness and log, so the pointer is set anew here; the script
        // functions have no other way to reach the log.
        g_log = &harness.log;
        // The interpreter API may be called only while holding its lock, so the module is built
        // between Ensure and Release. Py_InitModule returns a borrowed reference, which is why it
        // isn't released.
        const PyGILState_STATE state = PyGILState_Ensure();
        PyObject* module = Py_InitModule("_mapper_test", g_logFunctions);
        PyModule_AddStringConstant(module, "res_root", ZUBO_MAPPER_RES);
        PyGILState_Release(state);
    }
    void TearDown() override { harness.Shutdown(); }

    // Declaration order counts: resFacade is built on res, and harness comes last so that it is
    // destroyed first, while the file systems it was given still exist.
    game::FileSystem res;
    game::ResFileSystem resFacade{res};
    game::FileSystemMgr systems;
    python::testing::HostHarness harness{true};
};

// Runs without the fixture, so no interpreter is started: Init accepts null and Start accepts a
// manager in which nothing is registered.
TEST(MapperModuleTest, OneModuleObjectThatPublishesNothing) {
    IModule* module = GetIntf();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetIntf(), module);
    EXPECT_TRUE(module->Init(nullptr));
    game::InterfaceMgr empty;
    EXPECT_TRUE(module->Start(&empty));
    module->Prerelease();
    module->Release();
}

// Reads in binary mode so that no byte is translated. A file that can't be opened gives an empty
// string, not an error.
std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The sample game's map is the one the fixture script packs.
TEST(SampleMapTest, IsTheFixtureScriptsMeadow) {
    const std::string sample = FileBytes(ZUBO_SAMPLE_MAP);
    // Without this check, two unreadable files would both read as empty and compare equal.
    EXPECT_FALSE(sample.empty());
    EXPECT_EQ(sample, FileBytes(ZUBO_MAPPER_RES "/data/maps/meadow.map"));
}

TEST_F(MapperPluginTest, EveryCallAnswersTheSameRecord) {
    void* record = InitPlugin(nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(InitPlugin(nullptr), record);
    // The module attribute is mapper_object, but the type's own name is mapper_obj; scripts can
    // see both.
    EXPECT_EQ(Eval("__import__('mapper').mapper_object.__name__"), "'mapper_obj'");
    EXPECT_EQ(Eval("__import__('sys').exc_info()[0]"), "None");
}

TEST_F(MapperPluginTest, CreateLogsTheMapPathAsConcatenated) {
    InitPlugin(nullptr);
    // The script swallows the SystemError so that Exec succeeds; the log line checked next is what
    // shows the failed open. The path is folder, then maps and a backslash, then name and
    // extension, so 'data/' and 'missing' give data/maps\missing.map.
    EXPECT_TRUE(Exec("import mapper\ntry:\n    mapper.Create('data/', 'missing', 0)\nexcept SystemError:\n    pass"));
    EXPECT_TRUE(harness.log.Contains("Could not open map file data/maps\\missing.map"));
    EXPECT_EQ(Eval("mapper.Create('data/', 'open', 0)"), "True");
    EXPECT_TRUE(harness.log.Contains("data/maps\\open.map Loaded!"));
    EXPECT_TRUE(Exec("mapper.mapper_object('data/', 'open', 0)"));
    EXPECT_TRUE(harness.log.Contains("Create mapper object=0x"));
}

TEST_F(MapperPluginTest, RejectedRecordEntriesAreLogged) {
    InitPlugin(nullptr);
    ASSERT_EQ(Eval("__import__('mapper').Create('data/', 'open', 0)"), "True");
    EXPECT_TRUE(Exec("try:\n    __import__('mapper').AddUnit({'hp': 1})\nexcept SystemError:\n    pass"));
    EXPECT_TRUE(harness.log.Contains("Unrecognized key 'hp' in struct UnitRegistrationInfo"));
    // The points inside obs are checked key by key as well, and the message names the inner
    // struct, Position, rather than the region.
    EXPECT_TRUE(Exec("try:\n    __import__('mapper').AddRegion({'obs': [{'y': 1.0}]})\nexcept SystemError:\n    pass"));
    EXPECT_TRUE(harness.log.Contains("Unrecognized key 'y' in struct Position"));
}

// The byte count leaves as the interpreter's long above 2^31 - 1, whole.
TEST_F(MapperPluginTest, MemoryCountsAboveTwoToTheThirtyOneStayWhole) {
    const PyGILState_STATE state = PyGILState_Ensure();
    // 5 << 31 is 10737418240, which is past 32 bits too: cut to 32 bits it would come back as
    // 2147483648.
    PyObject* value = python::bind::Converter<uint64_t>::ToPython(uint64_t{5} << 31);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(PyLong_AsUnsignedLongLong(value), uint64_t{5} << 31);
    Py_DECREF(value);
    PyGILState_Release(state);
}

TEST_F(MapperPluginTest, ModuleScripts) {
    InitPlugin(nullptr);
    EXPECT_TRUE(RunUnittestModule("test_mapper_module"));
}

TEST_F(MapperPluginTest, RecordScripts) {
    InitPlugin(nullptr);
    EXPECT_TRUE(RunUnittestModule("test_script_records"));
}

TEST_F(MapperPluginTest, ObjectScripts) {
    InitPlugin(nullptr);
    EXPECT_TRUE(RunUnittestModule("test_mapper_object"));
}

TEST_F(MapperPluginTest, RecordedBattle) {
    InitPlugin(nullptr);
    EXPECT_TRUE(RunUnittestModule("test_recorded_battle"));
}

// The same recorded battle in an interpreter of another process.
TEST(MapperSecondProcessTest, RecordedBattle) {
    // /proc/self/exe is Linux's link to the running program, so the child is this same test
    // binary.
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string output =
        zubo::testing::CommandOutput(program + " --gtest_filter=MapperPluginTest.RecordedBattle 2>&1");
    // The filter names the fixture's test and not this one, so the child starts no further
    // process. Asking for one passed test also catches a filter that matches nothing, since such a
    // run reports 0 tests.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}  // namespace
}  // namespace zubo::mapper
