/*
 * Moves a vertex from a script tuple or math3d.vector into the raw bytes of a primitive record. An
 * item must have passed IsScriptPrimVertex before ReadScriptPrimVertex gets it, since the reader
 * uses unchecked tuple macros. WritePrimRecord then places the parsed vertex by the offsets of the
 * layout. It takes the colour as its own argument and does not look at the one in the vertex, so
 * the caller picks between them.
 */
#include "engine/world/python/script_prim_vertex.h"

#include <Python.h>

#include <cstring>
#include <initializer_list>

#include "engine/world/python/script_vector.h"
#include "engine/render/primitives/primitive_layout.h"
#include "engine/world/service/script_numbers.h"
#include "engine/world/space/drawn_object_services.h"

namespace zubo::world {
namespace {

// The type test comes first, so an object that merely converts to a float is refused with this
// message.
bool ReadCoordinate(PyObject* item, float& out) {
    if (!PyFloat_Check(item) && !PyInt_Check(item) && !PyLong_Check(item)) {
        PyErr_SetString(PyExc_TypeError, "a float or int is required!");
        return false;
    }
    return ScriptFloat(item, out);
}

void WriteFloats(uint8_t* at, std::initializer_list<float> values) {
    std::memcpy(at, values.begin(), values.size() * sizeof(float));
}

}  // namespace

bool IsScriptPrimVertex(PyObject* item) { return PyTuple_Check(item) || IsScriptVector(item); }

bool ReadScriptPrimVertex(PyObject* item, ScriptPrimVertex& out) {
    // Reset first, so a reused output keeps no colour or texture flag from an earlier vertex.
    out = ScriptPrimVertex{};
    if (IsScriptVector(item)) {
        out.position = ScriptVectorValue(item);
        return true;
    }
    const Py_ssize_t count = PyTuple_GET_SIZE(item);
    Py_ssize_t next = 0;
    if (count >= 1 && IsScriptVector(PyTuple_GET_ITEM(item, 0))) {
        out.position = ScriptVectorValue(PyTuple_GET_ITEM(item, 0));
        next = 1;
    } else {
        if (count < 3) {
            PyErr_SetString(PyExc_TypeError, "The items count must greater than 3!");
            return false;
        }
        if (!ReadCoordinate(PyTuple_GET_ITEM(item, 0), out.position.x) ||
            !ReadCoordinate(PyTuple_GET_ITEM(item, 1), out.position.y) ||
            !ReadCoordinate(PyTuple_GET_ITEM(item, 2), out.position.z))
            return false;
        next = 3;
    }
    // A leading vector counts as three items.
    const Py_ssize_t rest = count - next;
    // Of the items after the position, 1 is a colour, 2 are u and v, 3 are a colour, then u and v.
    // For (x, y, z, c, u, v) count is 6 and next is 3, so rest is 3: c is read at index 3, u and v
    // at 4 and 5.
    if (rest == 1 || rest >= 3) {
        if (!ScriptUnsignedWord(PyTuple_GET_ITEM(item, next), out.color))
            return false;
        out.hasColor = true;
        ++next;
    }
    // rest still counts the colour, while next has already moved past it to u.
    if (rest >= 2) {
        out.textured = true;
        return ReadCoordinate(PyTuple_GET_ITEM(item, next), out.u) &&
               ReadCoordinate(PyTuple_GET_ITEM(item, next + 1), out.v);
    }
    return true;
}

void WritePrimRecord(uint32_t layout, const ScriptPrimVertex& vertex, uint32_t argb, std::vector<uint8_t>& record) {
    const render::PrimitiveFields fields = render::FieldsOfLayout(layout);
    // Zero filled, so bytes of the record that no field below writes stay 0.
    record.assign(fields.stride, 0);
    uint8_t* at = record.data();
    const Vector3& p = vertex.position;
    if (fields.position != render::PrimitiveFields::kNoField)
        WriteFloats(at + fields.position, {p.x, p.y, p.z});
    if (fields.positionT != render::PrimitiveFields::kNoField)
        WriteFloats(at + fields.positionT, {p.x, p.y, p.z, 1.0f});
    if (fields.normal != render::PrimitiveFields::kNoField)
        WriteFloats(at + fields.normal, {vertex.normal.x, vertex.normal.y, vertex.normal.z});
    if (fields.diffuse != render::PrimitiveFields::kNoField) {
        const uint32_t color = ToDeviceColor(argb);
        std::memcpy(at + fields.diffuse, &color, sizeof(color));
    }
    if (fields.texCoord != render::PrimitiveFields::kNoField)
        WriteFloats(at + fields.texCoord, {vertex.u, vertex.v});
}

}  // namespace zubo::world
