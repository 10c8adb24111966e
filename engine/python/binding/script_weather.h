#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::render {
class IWeather;
}

namespace zubo::python {

// render.weather: the script face of the renderer's day-and-night sky. The object points at the
// renderer's weather without owning it; only render.get_weather makes one.
PyTypeObject* ScriptWeatherType();
// Adds render.weather to the module as "weather". False when the type cannot be readied.
// Interpreter lock held.
bool AddWeatherType(PyObject* module);

// A new render.weather over the weather; None for a null weather.
PyObject* NewScriptWeather(render::IWeather* weather);

}  // namespace zubo::python
