#pragma once

typedef struct _object PyObject;
struct PyMethodDef;

namespace zubo::world {

// The `world` module's functions of the world controller's display settings (effect level, sprites,
// camera-shake listener, progress fading), ending with an empty entry.
const PyMethodDef* WorldSettingFunctions();

}  // namespace zubo::world
