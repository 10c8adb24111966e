#pragma once

#include <cstdint>

typedef struct _object PyObject;
struct PyMethodDef;

namespace zubo::world {

class IEnvEffect;

// world.env_effect: the scripts' handle on an environment effect of the registry. The handle keeps the
// effect's id and finds the effect again at each use, so a handle kept after its effect was removed
// raises instead of reaching it. Main thread, under the interpreter lock.
bool AddEnvEffectType(PyObject* module);
// The effect's handle with a new reference; None for a null effect.
PyObject* WrapEnvEffect(IEnvEffect* effect);
// The registry's effect of the handle; null once it is gone or for another object.
IEnvEffect* EnvEffectOfScript(PyObject* wrapper);

// create_weather_params_effect, get_env_effect, remove_env_effect and test_weather_particle, the table
// ending with an empty entry.
const PyMethodDef* EnvEffectFunctions();
// create_weather_particle_effect_asyn and create_weather_particle_unique_model_asyn
// (py_weather_loads.cpp), the table ending with an empty entry.
const PyMethodDef* WeatherLoadFunctions();

}  // namespace zubo::world
