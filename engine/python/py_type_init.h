#pragma once

#include <cstddef>
#include <cstdint>

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::python {

// The script-object part of an engine object that is also a script object; it comes first in
// the object, so the object's address is its script object's address.
class PyTypeInit {
public:
    // Unless readying is deferred the part is readied here; the engine's classes leave the
    // suppress flag clear, so their objects are live script objects from construction.
    PyTypeInit(PyTypeObject* type, bool suppressHeader, bool deferReady);

    // Once: readies the type and, unless suppressed, makes the header a live script object
    // with one reference.
    void Ready();
    bool IsReady() const { return ready != 0; }

    PyObject* GetScriptObject() { return reinterpret_cast<PyObject*>(&header); }
    PyTypeObject* GetScriptType() const { return type; }

protected:
    // The interpreter's object header, laid out as it lays it out. Left as it is until readied,
    // so that a suppressed part keeps the header its allocator wrote.
    struct Header {
        intptr_t refCount;
        PyTypeObject* type;
    };

    Header header;
    PyTypeObject* type;
    uint8_t suppressHeader;
    uint8_t ready;
};

}  // namespace zubo::python
