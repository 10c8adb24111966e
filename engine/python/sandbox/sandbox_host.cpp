#include "engine/python/host_extensions.h"
#include "engine/python/sandbox/sandbox.h"

namespace zubo::python {
namespace {

ISandbox* GetSandbox() { return &Sandbox::Instance(); }

bool IsSandboxEntered() { return Sandbox::Instance().IsEntered(); }

void LeaveSandbox() { Sandbox::Instance().Leave(); }

// Records hold script objects, which end with the interpreter.
void ReleaseSandbox() { Sandbox::Instance().Clear(); }

[[maybe_unused]] const bool g_handedToHost = [] {
    HostExtensions& extensions = GetHostExtensions();
    extensions.getSandbox = GetSandbox;
    extensions.isSandboxEntered = IsSandboxEntered;
    extensions.leaveSandbox = LeaveSandbox;
    extensions.releaseSandbox = ReleaseSandbox;
    return true;
}();

}  // namespace
}  // namespace zubo::python
