#pragma once

namespace zubo::python {

// Creates one script module in the running interpreter; a failure leaves a script exception.
using ScriptModuleInit = void (*)();

// Modules that libraries outside the script host link in ("_tinyxml", "zorodero",
// "msgpack._packer", "msgpack._unpacker", "taggeddict", "bindict", "zjson", "telepat") and
// the engine's own script modules hand their creation function here before the host starts
// the interpreter. False for a name the host does not create at start-up.
bool RegisterScriptModule(const char* name, ScriptModuleInit init);

// Creates the engine's own modules in their fixed order ("C_debug", "math3d", "render",
// "game3d", "C_file", "package", "profiling", "binding", then "audio" when withAudio).
void InitEngineScriptModules(bool withAudio);

// Creates the modules of the other subsystems in their fixed order.
void InitLinkedScriptModules();

}  // namespace zubo::python
