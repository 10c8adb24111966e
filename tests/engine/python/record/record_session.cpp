#include "tests/engine/python/record/record_session.h"

#include <Python.h>

#include <utility>

#include "engine/python/host_extensions.h"
#include "engine/python/python.h"

#include "tests/engine/python/record/record_test_support.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

std::string Quoted(const char* text) {
    std::string quoted = "'";
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\\' || *c == '\'')
            quoted += '\\';
        quoted += *c;
    }
    return quoted + "'";
}

}  // namespace

RecordSession::RecordSession(int32_t mode, bool trace, std::vector<uint8_t> stream, std::set<std::string> files,
                             const std::map<std::string, std::string>& scripts)
    : recorder(mode, trace, std::move(stream)) {
    for (const auto& [name, source] : scripts)
        harness.files.Add(name, source);
    recorder.recordedFiles = std::move(files);
    harness.Publish("IEventRecorder_1.0", &recorder);
    // The hooks need the interpreter's standard library, which the game ships in its script root
    // and the tests take from the system: the host starts plainly, the library joins the search
    // path, and the hooks go in as the host's start-up would put them.
    started = harness.Start("script", 0);
    if (!started)
        return;
    started = Exec("import sys\nsys.path.extend(" + Quoted(Py_GetPath()) + ".split(':'))");
    if (GetHostExtensions().installRecordHooks == nullptr) {
        started = false;
        return;
    }
    const int32_t state = Python::Instance().EnsureGIL();
    GetHostExtensions().installRecordHooks(mode);
    Python::Instance().ReleaseGIL(state);
}

RecordSession::~RecordSession() {
    harness.Shutdown();
    DrainReplayQueues();
}

bool RecordSession::Frame(const std::string& code) {
    harness.game.frameCount = static_cast<int32_t>(recorder.frame);
    recorder.BeginFrame();
    const bool ran = Exec(code);
    recorder.EndFrame();
    return ran;
}

}  // namespace zubo::python::testing
