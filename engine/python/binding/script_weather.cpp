#include "engine/python/binding/script_weather.h"

#include <Python.h>

#include <type_traits>

#include "engine/math3d/vector3.h"
#include "engine/python/binding/script_material.h"
#include "engine/python/binding/script_vector.h"
#include "engine/python/binding/weather_color.h"
#include "engine/python/type_object_init.h"
#include "engine/render/i_weather.h"
#include "engine/utils/log_front.h"

namespace zubo::python {
namespace {

using render::IWeather;

struct WeatherObject {
    PyObject_HEAD IWeather* weather;
};

IWeather& WeatherOf(PyObject* self) { return *reinterpret_cast<WeatherObject*>(self)->weather; }

// Refused at the allocation already: an object without weather must never exist.
PyObject* RefuseWeatherConstruction(PyTypeObject*, PyObject*, PyObject*) {
    PyErr_SetString(PyExc_TypeError, "Weather should be instantiated by render.get_weather()!");
    return nullptr;
}

PyObject* WeatherName(PyObject*) { return PyString_FromString("render.weather"); }

// A script number's low 32 bits; false with the conversion's error.
bool ReadWeatherUnsigned(PyObject* value, uint32_t& out) {
    if (value == nullptr) {
        PyErr_SetString(PyExc_TypeError, "can't delete attribute");
        return false;
    }
    const unsigned long bits = PyInt_AsUnsignedLongMask(value);
    if (PyErr_Occurred()) {
        return false;
    }
    out = static_cast<uint32_t>(bits);
    return true;
}

bool ReadWeatherFloat(PyObject* value, float& out) {
    if (value == nullptr) {
        PyErr_SetString(PyExc_TypeError, "can't delete attribute");
        return false;
    }
    const double number = PyFloat_AsDouble(value);
    if (number == -1.0 && PyErr_Occurred()) {
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

PyObject* NewWeatherVector(const float (&xyz)[3]) { return NewScriptVector(Vector3(xyz[0], xyz[1], xyz[2])); }

// Items 0 and 1 (day circle) or 0 to 2 (sunlight) of a tuple; false with TypeError for another
// object, or with the item's own error.
template <typename Item, size_t N>
bool ReadWeatherTupleItems(PyObject* value, Item (&out)[N]) {
    if (value == nullptr || !PyTuple_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "a tuple is required!");
        return false;
    }
    for (size_t i = 0; i < N; ++i) {
        PyObject* item = PyTuple_GetItem(value, static_cast<Py_ssize_t>(i));
        if (item == nullptr) {
            return false;
        }
        if constexpr (std::is_same_v<Item, float>) {
            if (!ReadWeatherFloat(item, out[i])) {
                return false;
            }
        } else {
            const long number = PyInt_AsLong(item);
            if (number == -1 && PyErr_Occurred()) {
                return false;
            }
            out[i] = number;
        }
    }
    return true;
}

template <void (IWeather::*Set)(float)>
int WriteWeatherFloat(PyObject* self, PyObject* value, void*) {
    float number = 0.0f;
    if (!ReadWeatherFloat(value, number)) {
        return -1;
    }
    (WeatherOf(self).*Set)(number);
    return 0;
}

// The float attributes differ only in the weather operations they reach.
template <float (IWeather::*Get)(), void (IWeather::*Set)(float)>
struct WeatherFloatAttribute {
    static PyObject* Read(PyObject* self, void*) { return PyFloat_FromDouble((WeatherOf(self).*Get)()); }
    static constexpr setter Write = WriteWeatherFloat<Set>;
};

// A colour as scripts read it, 0xAARRGGBB.
PyObject* NewWeatherColorValue(const float (&color)[4]) {
    return PyInt_FromLong(static_cast<long>(PackWeatherColor(color)));
}

// A script's 0xAARRGGBB as the weather's floats; false with the conversion's error.
bool ReadWeatherColor(PyObject* value, float (&color)[4]) {
    uint32_t argb = 0;
    if (!ReadWeatherUnsigned(value, argb)) {
        return false;
    }
    UnpackWeatherColor(argb, color);
    return true;
}

template <void (IWeather::*Get)(float (&)[4]), void (IWeather::*Set)(const float (&)[4])>
struct WeatherColorAttribute {
    static PyObject* Read(PyObject* self, void*) {
        float color[4] = {};
        (WeatherOf(self).*Get)(color);
        return NewWeatherColorValue(color);
    }
    static int Write(PyObject* self, PyObject* value, void*) {
        float color[4];
        if (!ReadWeatherColor(value, color)) {
            return -1;
        }
        (WeatherOf(self).*Set)(color);
        return 0;
    }
};

template <uint32_t kSlot>
struct CloudColorAttribute {
    static PyObject* Read(PyObject* self, void*) {
        float color[4] = {};
        WeatherOf(self).GetCloudColor(kSlot, color);
        return NewWeatherColorValue(color);
    }
    static int Write(PyObject* self, PyObject* value, void*) {
        float color[4];
        if (!ReadWeatherColor(value, color)) {
            return -1;
        }
        WeatherOf(self).SetCloudColor(kSlot, color);
        return 0;
    }
};

template <void (IWeather::*Get)(float (&)[3])>
PyObject* ReadWeatherPosition(PyObject* self, void*) {
    float position[3] = {};
    (WeatherOf(self).*Get)(position);
    return NewWeatherVector(position);
}

PyObject* GetWeatherTime(PyObject* self, void*) { return PyInt_FromLong(static_cast<long>(WeatherOf(self).GetTime())); }

int SetWeatherTime(PyObject* self, PyObject* value, void*) {
    uint32_t seconds = 0;
    if (!ReadWeatherUnsigned(value, seconds)) {
        return -1;
    }
    WeatherOf(self).SetTime(seconds);
    return 0;
}

PyObject* GetWeatherSunDirectRgb(PyObject* self, void*) {
    float color[3] = {};
    WeatherOf(self).GetSunDirectRGB(color);
    return NewWeatherVector(color);
}

int SetWeatherSunDirectRgb(PyObject* self, PyObject* value, void*) {
    long bytes[3];
    if (!ReadWeatherTupleItems(value, bytes)) {
        return -1;
    }
    const float color[3] = {static_cast<float>(bytes[0] / 255.0), static_cast<float>(bytes[1] / 255.0),
                            static_cast<float>(bytes[2] / 255.0)};
    WeatherOf(self).SetSunDirectRGB(color);
    return 0;
}

PyObject* GetWeatherDaytime(PyObject* self, void*) { return PyBool_FromLong(WeatherOf(self).IsDaytime()); }

PyObject* GetWeatherDayCircle(PyObject* self, void*) {
    float sunrise = 0.0f;
    float sunset = 0.0f;
    WeatherOf(self).GetDayCircle(sunrise, sunset);
    return Py_BuildValue("(dd)", static_cast<double>(sunrise), static_cast<double>(sunset));
}

int SetWeatherDayCircle(PyObject* self, PyObject* value, void*) {
    float times[2];
    if (!ReadWeatherTupleItems(value, times)) {
        return -1;
    }
    WeatherOf(self).SetDayCircle(times[0], times[1]);
    return 0;
}

int SetWeatherLensFlareColors(PyObject* self, PyObject* value, void*) {
    IWeather& weather = WeatherOf(self);
    if (weather.IsEffectEnabled(IWeather::kLensFlare)) {
        common::LogWarning("Lens Flare Color will not have effect after lens flare enabled");
    }
    if (value == nullptr || !PyTuple_Check(value) || PyTuple_GET_SIZE(value) != 8) {
        PyErr_SetString(PyExc_TypeError, "size 8 tuple is required!");
        return -1;
    }
    uint32_t colors[8];
    for (Py_ssize_t i = 0; i < 8; ++i) {
        if (!ReadWeatherUnsigned(PyTuple_GET_ITEM(value, i), colors[i])) {
            return -1;
        }
    }
    weather.SetLensFlareColors(colors);
    return 0;
}

using AdjustColor = WeatherColorAttribute<&IWeather::GetAdjustColor, &IWeather::SetAdjustColor>;
using SkyFogBlend = WeatherFloatAttribute<&IWeather::GetSkyFogBlend, &IWeather::SetSkyFogBlend>;
using SunDirectColor = WeatherColorAttribute<&IWeather::GetDirectLightColor, &IWeather::SetDirectLightColor>;
using SurroundingColor =
    WeatherColorAttribute<&IWeather::GetSurroundingLightColor, &IWeather::SetSurroundingLightColor>;
using SurroundingScale =
    WeatherFloatAttribute<&IWeather::GetSurroundingLightScale, &IWeather::SetSurroundingLightScale>;
using SurroundingIntensity =
    WeatherFloatAttribute<&IWeather::GetSurroundingLightIntensity, &IWeather::SetSurroundingLightIntensity>;
using SkyLum = WeatherFloatAttribute<&IWeather::GetSkyBrightness, &IWeather::SetSkyBrightness>;
using AltitudeScale = WeatherFloatAttribute<&IWeather::GetAltitudeScale, &IWeather::SetAltitudeScale>;
using SunAngle = WeatherFloatAttribute<&IWeather::GetSunAngle, &IWeather::SetSunAngle>;
using ComputeSunHeight = WeatherFloatAttribute<&IWeather::GetComputeSunHeight, &IWeather::SetComputeSunHeight>;
using DisplaySunHeight = WeatherFloatAttribute<&IWeather::GetDisplaySunHeight, &IWeather::SetDisplaySunHeight>;

PyGetSetDef g_weatherAttributes[] = {
    {const_cast<char*>("time"), GetWeatherTime, SetWeatherTime, nullptr, nullptr},
    {const_cast<char*>("adjust_color"), AdjustColor::Read, AdjustColor::Write, nullptr, nullptr},
    {const_cast<char*>("sky_fog_blend"), SkyFogBlend::Read, SkyFogBlend::Write, nullptr, nullptr},
    {const_cast<char*>("sun_direct_rgb"), GetWeatherSunDirectRgb, SetWeatherSunDirectRgb, nullptr, nullptr},
    {const_cast<char*>("sun_direct_color"), SunDirectColor::Read, SunDirectColor::Write, nullptr, nullptr},
    {const_cast<char*>("planet_pos"), ReadWeatherPosition<&IWeather::GetPlanetPosition>, nullptr, nullptr, nullptr},
    {const_cast<char*>("daytime"), GetWeatherDaytime, nullptr, nullptr, nullptr},
    {const_cast<char*>("offset"), nullptr, WriteWeatherFloat<&IWeather::SetSkyBoxHeightOffset>, nullptr, nullptr},
    {const_cast<char*>("sun_pos"), ReadWeatherPosition<&IWeather::GetSunPosition>, nullptr, nullptr, nullptr},
    {const_cast<char*>("cloud_color"), CloudColorAttribute<0>::Read, CloudColorAttribute<0>::Write, nullptr, nullptr},
    {const_cast<char*>("cloud_color2"), CloudColorAttribute<1>::Read, CloudColorAttribute<1>::Write, nullptr, nullptr},
    {const_cast<char*>("sun_surrounding_color"), SurroundingColor::Read, SurroundingColor::Write, nullptr, nullptr},
    {const_cast<char*>("sun_surrounding_scale"), SurroundingScale::Read, SurroundingScale::Write, nullptr, nullptr},
    {const_cast<char*>("sun_surrounding_intensity"), SurroundingIntensity::Read, SurroundingIntensity::Write, nullptr,
     nullptr},
    {const_cast<char*>("sky_lum"), SkyLum::Read, SkyLum::Write, nullptr, nullptr},
    {const_cast<char*>("altitude_scale"), AltitudeScale::Read, AltitudeScale::Write, nullptr, nullptr},
    {const_cast<char*>("sun_angle"), SunAngle::Read, SunAngle::Write, nullptr, nullptr},
    {const_cast<char*>("compute_sun_height"), ComputeSunHeight::Read, ComputeSunHeight::Write, nullptr, nullptr},
    {const_cast<char*>("display_sun_height"), DisplaySunHeight::Read, DisplaySunHeight::Write, nullptr, nullptr},
    {const_cast<char*>("day_circle"), GetWeatherDayCircle, SetWeatherDayCircle, nullptr, nullptr},
    {const_cast<char*>("lens_flare_colors"), nullptr, SetWeatherLensFlareColors, nullptr, nullptr},
    {const_cast<char*>("lens_flare_length"), nullptr, WriteWeatherFloat<&IWeather::SetFlareLength>, nullptr, nullptr},
    {const_cast<char*>("bokeh_size"), nullptr, WriteWeatherFloat<&IWeather::SetBokehSize>, nullptr, nullptr},
    {const_cast<char*>("neg_flare"), nullptr, WriteWeatherFloat<&IWeather::SetNegativeFlare>, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyObject* SetWeatherSkyTex(PyObject* self, PyObject* args) {
    const char* file = nullptr;
    if (!PyArg_ParseTuple(args, "|s", &file)) {
        return nullptr;
    }
    WeatherOf(self).SetSkyTexture(file);
    Py_RETURN_NONE;
}

PyObject* GetWeatherMaterial(PyObject* self, PyObject* args) {
    unsigned int type = 0;
    if (!PyArg_ParseTuple(args, "I", &type)) {
        return nullptr;
    }
    render::IMaterial* material = WeatherOf(self).GetEffectMaterial(type);
    if (material == nullptr) {
        Py_RETURN_NONE;
    }
    PyObject* object = render_material_New();
    if (object != nullptr) {
        // The object takes the reference the weather handed out.
        SetScriptMaterial(object, material);
    }
    return object;
}

PyObject* EnableWeatherEffect(PyObject* self, PyObject* args) {
    unsigned int type = 0;
    unsigned char enable = 0;
    if (!PyArg_ParseTuple(args, "I|b", &type, &enable)) {
        return nullptr;
    }
    WeatherOf(self).EnableEffect(type, enable != 0);
    Py_RETURN_NONE;
}

PyObject* GetWeatherEffectEnabled(PyObject* self, PyObject* args) {
    unsigned int type = 0;
    if (!PyArg_ParseTuple(args, "I", &type)) {
        return nullptr;
    }
    return PyBool_FromLong(WeatherOf(self).IsEffectEnabled(type));
}

// The cloud layers' texture animation: offset, scale and speed.
template <void (IWeather::*Set)(uint32_t, float, float)>
PyObject* SetWeatherCloudUV(PyObject* self, PyObject* args) {
    unsigned int cloudType = 0;
    float u = 0.0f;
    float v = 0.0f;
    if (!PyArg_ParseTuple(args, "Iff", &cloudType, &u, &v)) {
        return nullptr;
    }
    (WeatherOf(self).*Set)(cloudType, u, v);
    Py_RETURN_NONE;
}

template <void (IWeather::*Get)(uint32_t, float&, float&)>
PyObject* GetWeatherCloudUV(PyObject* self, PyObject* args) {
    unsigned int cloudType = 0;
    if (!PyArg_ParseTuple(args, "I", &cloudType)) {
        return nullptr;
    }
    float u = 0.0f;
    float v = 0.0f;
    (WeatherOf(self).*Get)(cloudType, u, v);
    return Py_BuildValue("(dd)", static_cast<double>(u), static_cast<double>(v));
}

PyObject* LoadWeatherAtmoFile(PyObject* self, PyObject* args) {
    const char* directory = nullptr;
    if (!PyArg_ParseTuple(args, "s", &directory)) {
        return nullptr;
    }
    WeatherOf(self).LoadAtmosphere(directory);
    Py_RETURN_NONE;
}

PyObject* SetWeatherUpdateInterval(PyObject* self, PyObject* args) {
    float sunHeight = 0.0f;
    int seconds = 0;
    if (!PyArg_ParseTuple(args, "fi", &sunHeight, &seconds)) {
        return nullptr;
    }
    WeatherOf(self).SetUpdateInterval(sunHeight, seconds);
    Py_RETURN_NONE;
}

PyObject* SetWeatherBakeLightDir(PyObject* self, PyObject* args) {
    PyObject* direction = nullptr;
    if (!PyArg_ParseTuple(args, "O", &direction)) {
        return nullptr;
    }
    if (math3d_vector_Check(direction)) {
        const Vector3& value = ScriptVectorValue(direction);
        const float xyz[3] = {value.x, value.y, value.z};
        WeatherOf(self).SetBakeLightDirection(xyz);
    } else {
        WeatherOf(self).SetBakeLightDirection(nullptr);
    }
    Py_RETURN_NONE;
}

PyMethodDef g_weatherMethods[] = {
    {"set_sky_tex", SetWeatherSkyTex, METH_VARARGS, nullptr},
    {"get_material", GetWeatherMaterial, METH_VARARGS, nullptr},
    {"enable_effect", EnableWeatherEffect, METH_VARARGS, nullptr},
    {"get_enable_effect", GetWeatherEffectEnabled, METH_VARARGS, nullptr},
    {"set_uv_offset", SetWeatherCloudUV<&IWeather::SetCloudUVOffset>, METH_VARARGS, nullptr},
    {"get_uv_offset", GetWeatherCloudUV<&IWeather::GetCloudUVOffset>, METH_VARARGS, nullptr},
    {"set_uv_scale", SetWeatherCloudUV<&IWeather::SetCloudUVScale>, METH_VARARGS, nullptr},
    {"get_uv_scale", GetWeatherCloudUV<&IWeather::GetCloudUVScale>, METH_VARARGS, nullptr},
    {"set_uv_speed", SetWeatherCloudUV<&IWeather::SetCloudUVSpeed>, METH_VARARGS, nullptr},
    {"get_uv_speed", GetWeatherCloudUV<&IWeather::GetCloudUVSpeed>, METH_VARARGS, nullptr},
    {"load_atmo_file", LoadWeatherAtmoFile, METH_VARARGS, nullptr},
    {"set_update_interval", SetWeatherUpdateInterval, METH_VARARGS, nullptr},
    {"set_bakelight_dir", SetWeatherBakeLightDir, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject g_weatherType;

}  // namespace

PyTypeObject* ScriptWeatherType() {
    if (g_weatherType.tp_name == nullptr) {
        InitTypeObject(g_weatherType, "render.weather", sizeof(WeatherObject));
        g_weatherType.tp_new = RefuseWeatherConstruction;
        g_weatherType.tp_repr = WeatherName;
        g_weatherType.tp_str = WeatherName;
        g_weatherType.tp_methods = g_weatherMethods;
        g_weatherType.tp_getset = g_weatherAttributes;
    }
    return &g_weatherType;
}

bool AddWeatherType(PyObject* module) {
    return module != nullptr && AddTypeToModule(module, "weather", ScriptWeatherType());
}

PyObject* NewScriptWeather(IWeather* weather) {
    if (weather == nullptr) {
        Py_RETURN_NONE;
    }
    PyObject* object = PyType_GenericNew(ScriptWeatherType(), nullptr, nullptr);
    if (object != nullptr) {
        reinterpret_cast<WeatherObject*>(object)->weather = weather;
    }
    return object;
}

}  // namespace zubo::python
