#pragma once

#include <cstddef>
#include <cstdint>

typedef struct _object PyObject;

namespace zubo::python {

// Our compiled scripts: the magic word 62212, "\r\n", a 4-byte time stamp, then the marshalled
// code object. The opcode numbering is the interpreter's own.
inline constexpr uint16_t kCompiledScriptMagic = 62212;
inline constexpr size_t kCompiledScriptHeaderSize = 8;

bool HasCompiledScriptHeader(const char* bytes, size_t size);

// A new reference to the code object, or null with a script exception set: ImportError for a
// header other than ours, the marshal error for damaged data. With headerOptional, bytes that
// do not start with our header are read as bare marshal data.
PyObject* ReadCompiledScript(const char* bytes, size_t size, const char* name, bool headerOptional);

}  // namespace zubo::python
