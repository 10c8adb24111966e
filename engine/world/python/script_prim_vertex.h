#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/vector3.h"

typedef struct _object PyObject;

namespace zubo::world {

// One vertex as world.primitives reads it from a script.
struct ScriptPrimVertex {
    Vector3 position;
    Vector3 normal;
    bool hasColor = false;
    uint32_t color = 0;
    bool textured = false;
    float u = 0.0f;
    float v = 0.0f;
};

// Reads a vertex tuple, (vec | x, y, z) then [colour] then [u, v] by its effective length 3 to 6, or a
// bare math3d.vector; false with the script error set. Interpreter lock held.
bool ReadScriptPrimVertex(PyObject* item, ScriptPrimVertex& out);
// True for what ReadScriptPrimVertex may be given: a tuple or a math3d.vector.
bool IsScriptPrimVertex(PyObject* item);

// The vertex as one record of the primitive layout (its stride in bytes): the fields the layout has, the
// colour in the device's order, rhw 1.0 for screen positions.
void WritePrimRecord(uint32_t layout, const ScriptPrimVertex& vertex, uint32_t argb, std::vector<uint8_t>& record);

}  // namespace zubo::world
