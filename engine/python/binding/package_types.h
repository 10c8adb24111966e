#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::python {

// The script types of the package module, made on first use.
PyTypeObject* ZpkPackageType();
PyTypeObject* ZpkRawWriterType();
PyTypeObject* PatchPackageType();
PyTypeObject* ZpkWriterType();
PyTypeObject* ZbZpkType();

// Helpers the types share: a str of the bytes; the package name of a relative path (false for a
// name the file system refuses); a 32-bit field as a script int.
PyObject* BytesToScript(const void* bytes, size_t size);
bool PackageName(const char* path, std::string& name);
PyObject* FieldToScript(uint32_t value);

}  // namespace zubo::python
