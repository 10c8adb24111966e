/*
 * Exposes the engine's lights to scripts as world.light. Each property and method in the tables
 * looks its light up again through GuardedLight, so a wrapper that outlived its light raises an
 * error and does not touch freed data. Property functions work on a Light reference, and the
 * Getter and Setter templates turn them into the callbacks Python expects. A wrapper comes about
 * in two ways: a script constructs one and InitLight makes and binds the light, or engine code
 * wraps an existing light, directly or through the callback that AddLightType registers.
 */
#include "engine/python_world/py_light.h"

#include <Python.h>

#include <array>

#include "engine/render/i_light_base.h"
#include "engine/utils/log_front.h"
#include "engine/world/lighting/light.h"
#include "engine/python_world/py_space_object.h"
#include "engine/python_world/space_object_kinds.h"
#include "engine/world/scene/scene.h"
#include "engine/python_world/py_scene.h"
#include "engine/world/scene/scene_script.h"
#include "engine/world/service/script_numbers.h"
#include "engine/python_world/script_vector.h"
#include "engine/world/service/world.h"

namespace zubo::world {
namespace {

PyTypeObject g_lightType;
// Guards the static type object: until registration succeeds, LightScriptType gives null and
// IsLightScript gives false.
bool g_lightMade = false;

constexpr const char* kLightDestroyed = "Invalid light which has been destroyed!";
// Logged, not raised: the shadow calls that use it report a missing shadow map through their
// return value.
constexpr const char* kNoShadowMap = "GetShadowCasterInfo of light not enable shadowmap";

// Returns the wrapper's light, or null with a RuntimeError raised. A wrapper that was never bound
// gives the same error as one whose light is gone, so callers only have to pass the failure on.
Light* GuardedLight(PyObject* self) {
    Light* light = LightOfScript(self);
    if (light == nullptr)
        PyErr_SetString(PyExc_RuntimeError, kLightDestroyed);
    return light;
}

// Only the object True is true.
bool LightBool(PyObject* value) { return value == Py_True; }

// A written colour: 0xAARRGGBB, or (r, g, b) in 0..255 with alpha 0.
bool ColorValue(PyObject* value, ColorF& out) {
    if (PyInt_Check(value) || PyLong_Check(value)) {
        // The mask conversion does not raise on overflow, it keeps the low bits: -1 becomes
        // 0xFFFFFFFF. Since every result is a possible colour, only PyErr_Occurred can tell a
        // failure.
        const unsigned long packed = PyInt_AsUnsignedLongMask(value);
        if (PyErr_Occurred())
            return false;
        out = ColorF(static_cast<uint32_t>(packed));
        return true;
    }
    if (!PyTuple_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "a dword or tuple is required!");
        return false;
    }
    // Exactly three channels are taken; a fourth for alpha is refused, so alpha can be written
    // only through the packed form.
    if (PyTuple_GET_SIZE(value) != 3) {
        PyErr_SetString(PyExc_ValueError, "tuple size must be 3!");
        return false;
    }
    float channels[3] = {0.0f, 0.0f, 0.0f};
    for (Py_ssize_t i = 0; i < 3; ++i) {
        if (!ScriptFloat(PyTuple_GET_ITEM(value, i), channels[i]))
            return false;
    }
    // Nothing is clamped: (255, 51, 0) gives 1.0, 0.2 and 0.0, and 510 gives 2.0.
    out = {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, 0.0f};
    return true;
}

// Scales back to the 0..255 range and cuts the fraction off, so a channel of 0.5 reads as 127.
// Alpha is dropped, which means that a colour written as 0xAARRGGBB does not read back in full.
PyObject* ColorTuple(const ColorF& color) {
    return Py_BuildValue("(iii)", static_cast<int>(color.r * 255.0f), static_cast<int>(color.g * 255.0f),
                         static_cast<int>(color.b * 255.0f));
}

// Properties are declared through these two shapes: a getter and a setter of the light.
template <PyObject* (*Get)(Light&)>
PyObject* Getter(PyObject* self, void*) {
    // A null result tells Python that an exception is pending, and GuardedLight has raised it by
    // then.
    Light* light = GuardedLight(self);
    return light != nullptr ? Get(*light) : nullptr;
}

// Adapts a bool function to Python's 0 or -1 convention. A Set that returns false must have raised
// an exception first, because -1 promises one to the interpreter.
template <bool (*Set)(Light&, PyObject*)>
int Setter(PyObject* self, PyObject* value, void*) {
    Light* light = GuardedLight(self);
    if (light == nullptr || value == nullptr)
        return -1;
    return Set(*light, value) ? 0 : -1;
}

PyObject* GetEnable(Light& light) { return PyBool_FromLong(light.IsEnabled()); }
bool SetEnable(Light& light, PyObject* value) {
    // LightBool compares identity, so enable = 1 switches the light off just as False does.
    light.SetEnable(LightBool(value));
    return true;
}

PyObject* GetType(Light& light) { return PyInt_FromLong(light.GetLightType()); }

// Takes no state from the light. Reading the property logs a warning and still yields 0, so a
// script that asks for it keeps running.
PyObject* GetIndex(Light&) {
    common::LogWarning("We don't support light index anymore!");
    return PyInt_FromLong(0);
}

PyObject* GetDirection(Light& light) { return NewScriptVector(light.GetDirection()); }
bool SetDirection(Light& light, PyObject* value) {
    if (!IsScriptVector(value)) {
        PyErr_SetString(PyExc_TypeError, "a math3d.vector is required!");
        return false;
    }
    const Vector3 direction = ScriptVectorValue(value);
    // A zero vector points nowhere, so it is refused before it reaches the light and the old
    // direction stays.
    if (direction.IsZero()) {
        PyErr_SetString(PyExc_TypeError, "direction must be a non-zero vector!");
        return false;
    }
    light.SetDirection(direction);
    return true;
}

PyObject* GetDiffuse(Light& light) { return ColorTuple(light.GetDiffuse(0.0f)); }
bool SetDiffuse(Light& light, PyObject* value) {
    ColorF color;
    // ColorValue fills the colour completely or fails, so a bad value leaves the light's diffuse
    // colour as it was. Ambient and specular follow the same pattern.
    if (!ColorValue(value, color))
        return false;
    light.SetDiffuse(color, 0.0f);
    return true;
}

PyObject* GetAmbient(Light& light) { return ColorTuple(light.GetAmbient(0.0f)); }
bool SetAmbient(Light& light, PyObject* value) {
    ColorF color;
    if (!ColorValue(value, color))
        return false;
    light.SetAmbient(color, 0.0f);
    return true;
}

bool SetSpecular(Light& light, PyObject* value) {
    ColorF color;
    if (!ColorValue(value, color))
        return false;
    light.SetSpecular(color, 0.0f);
    return true;
}

PyObject* GetIntensity(Light& light) { return PyFloat_FromDouble(light.GetIntensity()); }
bool SetIntensity(Light& light, PyObject* value) {
    float intensity = 0.0f;
    if (!ScriptFloat(value, intensity))
        return false;
    light.SetIntensity(intensity);
    return true;
}

// The light holds four floats but the script sees three; the last is left out here and written as
// 0 by the setter.
PyObject* GetCustomAttr(Light& light) {
    const std::array<float, 4> attribute = light.GetCustomAttr();
    return Py_BuildValue("(fff)", attribute[0], attribute[1], attribute[2]);
}
// Accepts a vector or a tuple of three numbers. The values are gathered in a local array and
// handed over at the end, so a failure at the third number does not leave the light half changed.
bool SetCustomAttr(Light& light, PyObject* value) {
    std::array<float, 4> attribute{0.0f, 0.0f, 0.0f, 0.0f};
    if (IsScriptVector(value)) {
        const Vector3 vector = ScriptVectorValue(value);
        // The non-zero rule holds for the vector form only; the tuple (0, 0, 0) is passed on as it
        // is.
        if (vector.IsZero()) {
            PyErr_SetString(PyExc_TypeError, "direction must be a non-zero vector!");
            return false;
        }
        attribute = {vector.x, vector.y, vector.z, 0.0f};
    } else if (PyTuple_Check(value)) {
        if (PyTuple_GET_SIZE(value) != 3) {
            PyErr_SetString(PyExc_ValueError, "tuple size must be 3!");
            return false;
        }
        for (Py_ssize_t i = 0; i < 3; ++i) {
            if (!ScriptFloat(PyTuple_GET_ITEM(value, i), attribute[static_cast<size_t>(i)]))
                return false;
        }
    } else {
        PyErr_SetString(PyExc_ValueError, "input tuple or vector!");
        return false;
    }
    light.SetCustomAttr(attribute);
    return true;
}

// Accepts any value and changes nothing on the light; the script gets a log warning, not an
// exception.
bool SetColor(Light&, PyObject*) {
    common::LogWarning("light.color is not validate any more, use diffuse,ambient,specular instead");
    return true;
}

PyObject* GetRange(Light& light) { return PyFloat_FromDouble(light.GetRenderLight()->GetRange()); }
bool SetRange(Light& light, PyObject* value) {
    float range = 0.0f;
    if (!ScriptFloat(value, range))
        return false;
    light.SetRange(range);
    return true;
}

bool SetAttenuation(Light& light, PyObject* value) {
    // Checked separately because PyArg_ParseTuple reports a non-tuple as an internal SystemError;
    // this way the script gets a clear TypeError. The parse then insists on exactly three numbers.
    if (!PyTuple_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "a tuple is required!");
        return false;
    }
    float factors[3] = {0.0f, 0.0f, 0.0f};
    if (!PyArg_ParseTuple(value, "fff", &factors[0], &factors[1], &factors[2]))
        return false;
    light.SetAttenuation(factors[0], factors[1], factors[2]);
    return true;
}

PyObject* GetName(Light& light) { return PyString_FromString(light.GetName().c_str()); }

PyObject* GetEnableShadow(Light& light) { return PyBool_FromLong(light.CastsShadow()); }
// Shadow casting is kept in two places, a bit in the usage flags and the light's own shadow
// switch. Both are set from the same value so that they cannot disagree after this call.
bool SetEnableShadow(Light& light, PyObject* value) {
    const bool on = LightBool(value);
    const uint32_t flags = light.GetUsageFlags();
    // Only the shadow bit changes; the other usage flags, such as kUnlit, are carried over.
    light.SetUsageFlags(on ? flags | ILight::kCastShadow : flags & ~ILight::kCastShadow);
    light.EnableShadow(on);
    return true;
}

bool SetHighPrecisionShadow(Light& light, PyObject* value) {
    light.EnableHighPrecisionShadow(LightBool(value));
    return true;
}

PyObject* GetEnableLit(Light& light) { return PyBool_FromLong(light.IsLit()); }
// The stored flag has the opposite sense: True clears kUnlit and anything else sets it.
bool SetEnableLit(Light& light, PyObject* value) {
    const uint32_t flags = light.GetUsageFlags();
    light.SetUsageFlags(LightBool(value) ? flags & ~ILight::kUnlit : flags | ILight::kUnlit);
    return true;
}

PyObject* GetShadowBias(Light& light) {
    // Starts at zero, so the script gets a defined vector even if the light leaves the output
    // untouched.
    Vector3 bias{0.0f, 0.0f, 0.0f};
    light.GetShadowBias(bias);
    return NewScriptVector(bias);
}
bool SetShadowBias(Light& light, PyObject* value) {
    if (!IsScriptVector(value)) {
        PyErr_SetString(PyExc_TypeError, "math3d.vector is needed!");
        return false;
    }
    light.SetShadowBias(ScriptVectorValue(value));
    return true;
}

PyObject* GetShadowQuality(Light& light) { return PyInt_FromLong(light.GetShadowQuality()); }
bool SetShadowQuality(Light& light, PyObject* value) {
    const long quality = PyInt_AsLong(value);
    // -1 is both a possible number and the error result, so the pending exception decides which
    // one it is. The range of the quality is not checked here.
    if (quality == -1 && PyErr_Occurred())
        return false;
    light.SetShadowQuality(static_cast<int32_t>(quality));
    return true;
}

// The float properties forwarded as they are.
template <float (Light::*Get)(), void (Light::*Set)(float)>
struct FloatProperty {
    // Read and Write have the signatures Getter and Setter take, so one alias per property is
    // enough. Get must be a non-const member function returning float; a const one does not match
    // the template parameter.
    static PyObject* Read(Light& light) { return PyFloat_FromDouble((light.*Get)()); }
    static bool Write(Light& light, PyObject* value) {
        float number = 0.0f;
        if (!ScriptFloat(value, number))
            return false;
        (light.*Set)(number);
        return true;
    }
};
using ShadowWidth = FloatProperty<&Light::GetShadowWidth, &Light::SetShadowWidth>;
using ShadowAlpha = FloatProperty<&Light::GetShadowAlpha, &Light::SetShadowAlpha>;
using CutoffPower = FloatProperty<&Light::GetCutoffPower, &Light::SetCutoffPower>;

PyObject* GetShadowBlendAll(Light& light) { return PyBool_FromLong(light.IsShadowBlendAll()); }
bool SetShadowBlendAll(Light& light, PyObject* value) {
    light.SetShadowBlendAll(LightBool(value));
    return true;
}

PyObject* GetIsGlobal(Light& light) { return PyBool_FromLong(light.IsGlobal()); }
bool SetIsGlobal(Light& light, PyObject* value) {
    light.SetGlobal(LightBool(value));
    return true;
}

// The channel is a signed 32-bit number in the light but an unsigned one in scripts. The cast to
// uint32_t keeps the top bit from turning the result negative: a stored -1 reads as 4294967295.
PyObject* GetLightChannel(Light& light) {
    return PyLong_FromUnsignedLong(static_cast<uint32_t>(light.GetLightChannel()));
}
bool SetLightChannel(Light& light, PyObject* value) {
    // Takes the bits without a range check, so 0xFFFFFFFF and -1 both store -1 and a script can
    // use all 32 bits as a mask.
    const unsigned long channel = PyInt_AsUnsignedLongMask(value);
    if (PyErr_Occurred())
        return false;
    light.SetLightChannel(static_cast<int32_t>(static_cast<uint32_t>(channel)));
    return true;
}

// Returns True, or False with a log entry when the light refuses the values. Exceptions are left
// for a missing light or bad arguments.
PyObject* SetShadowCasterInfo(PyObject* self, PyObject* args) {
    Light* light = GuardedLight(self);
    float center = 0.0f, radius = 0.0f;
    unsigned char fixed = 0;
    // The light is tested first, so with a destroyed light the arguments are not parsed and its
    // error is the one the script sees. The b format takes an integer from 0 to 255; True and
    // False count as 1 and 0.
    if (light == nullptr || !PyArg_ParseTuple(args, "ffb", &center, &radius, &fixed))
        return nullptr;
    if (!light->SetShadowCasterInfo(center, radius, fixed != 0)) {
        common::LogError(kNoShadowMap);
        Py_RETURN_FALSE;
    }
    Py_RETURN_TRUE;
}

// Gives (center, radius). The fixed flag is fetched because the light's call needs somewhere to
// put it, but it is not part of the result.
PyObject* GetShadowCasterInfo(PyObject* self, PyObject*) {
    Light* light = GuardedLight(self);
    if (light == nullptr)
        return nullptr;
    float center = 0.0f, radius = 0.0f;
    bool fixed = false;
    if (!light->GetShadowCasterInfo(center, radius, fixed)) {
        common::LogError(kNoShadowMap);
        // Still a pair, so a script that unpacks two values does not fail on a light without a
        // shadow map; it has to test for None.
        return Py_BuildValue("(OO)", Py_None, Py_None);
    }
    return Py_BuildValue("(ff)", center, radius);
}

PyObject* SetPriority(PyObject* self, PyObject* args) {
    Light* light = GuardedLight(self);
    int priority = 0;
    if (light == nullptr || !PyArg_ParseTuple(args, "i", &priority))
        return nullptr;
    light->SetPriority(priority);
    Py_RETURN_NONE;
}

// Like set_shadow_caster_info, answers False and logs when the light turns the scale down.
PyObject* SetShadowRangeScale(PyObject* self, PyObject* args) {
    Light* light = GuardedLight(self);
    float scale = 1.0f;
    if (light == nullptr || !PyArg_ParseTuple(args, "f", &scale))
        return nullptr;
    if (!light->SetShadowRangeScale(scale)) {
        common::LogError(kNoShadowMap);
        Py_RETURN_FALSE;
    }
    Py_RETURN_TRUE;
}

// Python keeps pointers into this table and the property table, so both must live as long as the
// type. The null entry marks the end.
PyMethodDef g_lightMethods[] = {
    {"set_shadow_caster_info", SetShadowCasterInfo, METH_VARARGS,
     "set_shadow_caster_info(center, radius, radius_fixed): the range of the shadow casters."},
    {"get_shadow_caster_info", GetShadowCasterInfo, METH_NOARGS, "(center, radius) of the shadow casters."},
    {"set_priority", SetPriority, METH_VARARGS, "set_priority(priority)"},
    {"set_shadow_range_scale", SetShadowRangeScale, METH_VARARGS, "set_shadow_range_scale(scale)"},
    {nullptr, nullptr, 0, nullptr},
};

// The casts are there because PyGetSetDef of this Python API takes non-const char pointers. The
// macro is undefined right after the table.
#define ZUBO_LIGHT_PROPERTY(name, get, set, doc) \
    { const_cast<char*>(name), get, set, const_cast<char*>(doc), nullptr }

// A null getter makes a property write-only and a null setter makes it read-only; Python itself
// then raises the AttributeError.
PyGetSetDef g_lightProperties[] = {
    ZUBO_LIGHT_PROPERTY("enable", Getter<GetEnable>, Setter<SetEnable>, "Whether the light shines."),
    ZUBO_LIGHT_PROPERTY("type", Getter<GetType>, nullptr, "LIGHT_TYPE_POINT, LIGHT_TYPE_SPOT or LIGHT_TYPE_DIRECTION."),
    ZUBO_LIGHT_PROPERTY("index", Getter<GetIndex>, nullptr, "Always 0."),
    ZUBO_LIGHT_PROPERTY("direction", Getter<GetDirection>, Setter<SetDirection>, "A non-zero math3d.vector."),
    ZUBO_LIGHT_PROPERTY("diffuse", Getter<GetDiffuse>, Setter<SetDiffuse>, "(r, g, b) or 0xAARRGGBB."),
    ZUBO_LIGHT_PROPERTY("intensity", Getter<GetIntensity>, Setter<SetIntensity>, "The colours' multiplier."),
    ZUBO_LIGHT_PROPERTY("ambient", Getter<GetAmbient>, Setter<SetAmbient>, "(r, g, b) or 0xAARRGGBB."),
    ZUBO_LIGHT_PROPERTY("specular", nullptr, Setter<SetSpecular>, "(r, g, b) or 0xAARRGGBB."),
    ZUBO_LIGHT_PROPERTY("custom_attr", Getter<GetCustomAttr>, Setter<SetCustomAttr>, "Three floats for the shaders."),
    ZUBO_LIGHT_PROPERTY("color", nullptr, Setter<SetColor>, "Use diffuse, ambient and specular."),
    ZUBO_LIGHT_PROPERTY("range", Getter<GetRange>, Setter<SetRange>, "The light's reach."),
    ZUBO_LIGHT_PROPERTY("attenuation", nullptr, Setter<SetAttenuation>, "(constant, linear, quadratic)"),
    ZUBO_LIGHT_PROPERTY("name", Getter<GetName>, nullptr, "The light's name."),
    ZUBO_LIGHT_PROPERTY("enable_shadow", Getter<GetEnableShadow>, Setter<SetEnableShadow>, "Whether it casts shadow."),
    ZUBO_LIGHT_PROPERTY("enable_high_precision_shadow", nullptr, Setter<SetHighPrecisionShadow>,
                        "The second, precise shadow map of a directional light."),
    ZUBO_LIGHT_PROPERTY("enable_lit", Getter<GetEnableLit>, Setter<SetEnableLit>, "Whether it lights."),
    ZUBO_LIGHT_PROPERTY("shadow_bias", Getter<GetShadowBias>, Setter<SetShadowBias>, "A math3d.vector."),
    ZUBO_LIGHT_PROPERTY("shadow_quality", Getter<GetShadowQuality>, Setter<SetShadowQuality>,
                        "SHADOWMAP_QUALITY_LOW, SHADOWMAP_QUALITY_MIDDLE or SHADOWMAP_QUALITY_HIGH."),
    ZUBO_LIGHT_PROPERTY("shadow_width", Getter<ShadowWidth::Read>, Setter<ShadowWidth::Write>,
                        "The shadow's softness."),
    ZUBO_LIGHT_PROPERTY("shadow_alpha", Getter<ShadowAlpha::Read>, Setter<ShadowAlpha::Write>, "The shadow's alpha."),
    ZUBO_LIGHT_PROPERTY("cutoff_power", Getter<CutoffPower::Read>, Setter<CutoffPower::Write>,
                        "The shaders' fall-off factor."),
    ZUBO_LIGHT_PROPERTY("shadow_blend_all", Getter<GetShadowBlendAll>, Setter<SetShadowBlendAll>,
                        "Whether the shadow blends over everything."),
    ZUBO_LIGHT_PROPERTY("is_global", Getter<GetIsGlobal>, Setter<SetIsGlobal>, "Whether it lights the whole scene."),
    ZUBO_LIGHT_PROPERTY("light_channel", Getter<GetLightChannel>, Setter<SetLightChannel>, "The light's channel."),
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

#undef ZUBO_LIGHT_PROPERTY

// Makes the engine light behind a new wrapper. The wrapper and scene are checked before anything
// is created, so a refused call does not leave a stray light, and binding comes last.
int InitLight(PyObject* self, PyObject* args, PyObject*) {
    PyObject* kind = nullptr;
    PyObject* sceneObject = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &kind, &sceneObject))
        return -1;
    // Python lets a script call __init__ again on a live object; a second light must not replace
    // the bound one.
    if (SpaceObjectOf(self) != nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "the light is bound already!");
        return -1;
    }
    Scene* scene = nullptr;
    // An object that is not a scene wrapper, None for example, means the light joins no scene
    // here. A scene wrapper whose scene is gone is an error.
    if (IsSceneScript(sceneObject)) {
        scene = SceneOfScript(sceneObject);
        if (scene == nullptr) {
            PyErr_SetString(PyExc_TypeError, "invalid scene !");
            return -1;
        }
    }
    Light* light = nullptr;
    // A string names a light file and a number is a LIGHT_TYPE_ code. Any other kind leaves the
    // light null and ends in the TypeError below, as does a load or creation that returns null.
    if (PyString_Check(kind)) {
        light = World::Instance().LoadLightConfig(PyString_AsString(kind));
    } else if (PyInt_Check(kind) || PyLong_Check(kind)) {
        const long code = PyInt_AsLong(kind);
        if (code == -1 && PyErr_Occurred())
            return -1;
        light = LightFactory::Instance().Create(static_cast<int32_t>(code));
    }
    if (light == nullptr) {
        PyErr_SetString(PyExc_TypeError, "invalid light type or light file!");
        return -1;
    }
    if (scene != nullptr)
        scene->AddObject(light);
    BindSpaceObject(self, *light);
    return 0;
}

// Does not need a live light, so printing a wrapper works even after its light was destroyed.
PyObject* RepresentLight(PyObject*) { return PyString_FromString("light"); }

}  // namespace

PyTypeObject* LightScriptType() { return g_lightMade ? &g_lightType : nullptr; }

// Builds the type on top of the space object type, which has to be ready by this call, and passes
// the type codes scripts use in the constructor. The result is stored in g_lightMade and returned.
bool AddLightType(PyObject* module) {
    g_lightMade = AddSpaceObjectKindType(
        module, g_lightType,
        {{.name = "light",
          .qualifiedName = "world.light",
          .doc = "A light of a scene, __init__(type, scene): type a LIGHT_TYPE_ constant or a light file.",
          .basicSize = sizeof(PySpaceObject),
          .base = SpaceObjectScriptType(),
          .weakReferences = true,
          .methods = g_lightMethods,
          .properties = g_lightProperties,
          .repr = RepresentLight,
          .init = InitLight},
         {{"LIGHT_TYPE_POINT", ILight::kPoint},
          {"LIGHT_TYPE_SPOT", ILight::kSpot},
          {"LIGHT_TYPE_DIRECTION", ILight::kDirectional}}});
    // Registered only for a finished type: the callback lets code that holds just an ISpaceObject
    // get a world.light wrapper for it.
    if (g_lightMade)
        RegisterSpaceObjectKind(kLightObject,
                                [](ISpaceObject& object) { return WrapSpaceObject(object, &g_lightType); });
    return g_lightMade;
}

// Looks at the type alone, so it is also true for a wrapper whose light is gone; use LightOfScript
// to reach the light.
bool IsLightScript(PyObject* object) {
    return g_lightMade && object != nullptr && PyObject_TypeCheck(object, &g_lightType);
}

PyObject* WrapLight(Light& light) { return WrapSpaceObject(light, LightScriptType()); }

// The cast gives null when nothing is bound and also when the wrapper belongs to another kind of
// space object. No exception is raised here, unlike in GuardedLight.
Light* LightOfScript(PyObject* wrapper) { return dynamic_cast<Light*>(SpaceObjectOf(wrapper)); }

}  // namespace zubo::world
