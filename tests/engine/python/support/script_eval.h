#pragma once

#include <string>

namespace zubo::python::testing {

// Runs statements in __main__ under the interpreter lock; false (error printed) when they raise.
bool Exec(const std::string& code);
// repr() of an expression evaluated in __main__, or "<error: ...>" when it raises.
std::string Eval(const std::string& expression);

// Our compiled-script header (magic 62212, "\r\n", a zero time stamp).
std::string CompiledScriptHeader();
// marshal.dumps(compile(source, name, "exec")) from the interpreter itself, started for the
// purpose (and ended again) when none runs.
std::string MarshalCompiled(const std::string& source, const std::string& name);

}  // namespace zubo::python::testing
