#pragma once

typedef struct _object PyObject;

namespace zubo::terrain {

class ITerrain;

// The script type terrain.land: a script's view of one terrain, made only by the engine.
bool AddLandType(PyObject* module);
// A new terrain.land for the terrain, which keeps it as its script object; null with the script
// exception set.
PyObject* NewLand(ITerrain& terrain);
// Clears the object's terrain, as the terrain does before it goes; its methods raise afterwards.
void DetachLand(PyObject* land);

}  // namespace zubo::terrain
