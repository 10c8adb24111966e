// Runs one Python 2.7 unittest file inside the engine's interpreter: the host starts over the
// stand-in game with the test file's folder as script root, the test module _script_test is
// added, the interpreter's standard library and the shared test helpers (tests/support/scripts) join
// the search path, and the file's tests run.
// Test reports go straight to the console so that they never mix with the log output under test.
// Exit code 0 when every test passed.
#include <Python.h>

#include <cstdio>
#include <string>

#include "tests/engine/python/runner/script_test_module.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"

namespace {

constexpr const char* kDriver = R"(
import sys
sys.path.extend(_zubo_stdlib.split(':'))
sys.path.append(_zubo_test_support)
import unittest
import _script_test

class _ConsoleStream(object):
    def write(self, text):
        _script_test.console_write(text)
    def flush(self):
        pass

_suite = unittest.defaultTestLoader.loadTestsFromName(_zubo_test_module)
_result = unittest.TextTestRunner(stream=_ConsoleStream(), verbosity=2).run(_suite)
_zubo_passed = _result.testsRun - len(_result.failures) - len(_result.errors) - len(_result.skipped)
_zubo_failed = len(_result.failures) + len(_result.errors)
_zubo_ok = _result.wasSuccessful() and _result.testsRun > 0
)";

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\\' || c == '\'') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "'";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <test_file.py>\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    std::string module = slash == std::string::npos ? path : path.substr(slash + 1);
    if (module.size() > 3 && module.compare(module.size() - 3, 3, ".py") == 0) {
        module.resize(module.size() - 3);
    }

    zubo::python::testing::HostHarness harness(/*echoLog=*/true);
    harness.files.SetDiskRoot(folder);
    if (!harness.Start(folder.c_str())) {
        std::fprintf(stderr, "the script host did not start\n");
        return 1;
    }
    zubo::python::testing::InitScriptTestModule(harness);
    const std::string setup = "_zubo_stdlib = " + Quoted(Py_GetPath()) + "\n_zubo_test_module = " + Quoted(module) +
                              "\n_zubo_test_support = " + Quoted(ZUBO_SCRIPT_TEST_SUPPORT) + "\n";
    const bool ran = zubo::python::testing::Exec(setup + kDriver);
    const bool ok = ran && zubo::python::testing::Eval("_zubo_ok") == "True";
    const std::string passed = ran ? zubo::python::testing::Eval("_zubo_passed") : "0";
    const std::string failed = ran ? zubo::python::testing::Eval("_zubo_failed") : "1";
    harness.Shutdown();
    std::printf("%s passed, %s failed\n", passed.c_str(), failed.c_str());
    return ok ? 0 : 1;
}
