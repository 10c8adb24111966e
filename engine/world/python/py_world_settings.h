#pragma once

typedef struct _object PyObject;
struct PyMethodDef;

namespace zubo::world {

// The `world` module's functions of the world controller's display settings (effect level, sprites,
// camera-shake listener, progress fading), ending with an empty entry.
const PyMethodDef* WorldSettingFunctions();
// The effect system's switches and the played-path record.
const PyMethodDef* WorldEffectSwitchFunctions();
// The model factory's and the animation system's settings.
const PyMethodDef* WorldAnimationFunctions();
// The world's render and scene-detail settings.
const PyMethodDef* WorldDisplayFunctions();
// The world's debug reports and resource settings.
const PyMethodDef* WorldReportFunctions();

}  // namespace zubo::world
