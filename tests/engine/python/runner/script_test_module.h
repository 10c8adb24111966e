#pragma once

namespace zubo::python::testing {

class HostHarness;

// Creates the module _script_test, through which script tests reach the host's native side
// and the harness's stand-ins (captured log lines, script files, debugger, tasks, resources).
void InitScriptTestModule(HostHarness& harness);

}  // namespace zubo::python::testing
