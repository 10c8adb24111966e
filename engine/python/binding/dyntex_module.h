#pragma once

#include <memory>

typedef struct _object PyObject;

namespace zubo::dyntex {
class IDataProvider;
}

namespace zubo::python {

// Creates the module "dyntex" with its type "dyntex.data_provider" on the first call in an
// interpreter; later calls change nothing. The type is readied once a process (an interpreter
// started again after a restart gets a module around the same type). The render module's
// texture type and the media modules that make providers call it, so whichever comes first
// creates it. Interpreter lock held.
void InitDyntexModule();

// True for an object of dyntex.data_provider or a type derived from it; false for null, any other
// object, and every object while the module has not readied its type.
bool IsDataProvider(PyObject* object);

// A new script object sharing ownership of the provider; null (with the error set) when the module
// has not readied its type.
PyObject* NewDataProvider(std::shared_ptr<dyntex::IDataProvider> provider);

// The provider the object holds, shared with the caller; empty for any other object.
std::shared_ptr<dyntex::IDataProvider> GetDataProvider(PyObject* object);

}  // namespace zubo::python
