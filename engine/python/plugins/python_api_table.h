#pragma once

namespace zubo::python {

// The registry of C-API tables: "PythonApi2.0" and "PythonApi2.1" both name the one table; any
// other name gives null. This is also the lookup handed to plug-ins.
void* GetPythonApi(const char* version);

}  // namespace zubo::python
