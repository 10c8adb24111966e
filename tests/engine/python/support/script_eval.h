#pragma once

#include <string>

namespace zubo::python::testing {

// Runs statements in __main__ under the interpreter lock; false (error printed) when they raise.
bool Exec(const std::string& code);
// repr() of an expression evaluated in __main__, or "<error: ...>" when it raises.
std::string Eval(const std::string& expression);

// Puts the interpreter's standard library (unittest, the codecs) and then the folder, when one
// is given, on sys.path.
bool AddStandardLibrary(const std::string& folder = "");
// Runs one unittest module found on sys.path, its report on standard error; true when it ran
// tests and every one passed.
bool RunUnittestModule(const std::string& module);

// Our compiled-script header (magic 62212, "\r\n", a zero time stamp).
std::string CompiledScriptHeader();
// marshal.dumps(compile(source, name, "exec")) from the interpreter itself, started for the
// purpose (and ended again) when none runs.
std::string MarshalCompiled(const std::string& source, const std::string& name);

}  // namespace zubo::python::testing
