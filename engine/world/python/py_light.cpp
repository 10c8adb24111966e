/*
 * Exposes a scene light to scripts as world.light, with properties and methods that forward to the
 * engine's Light. LightOwner turns the wrapper into its light before an accessor runs, and raises
 * an error once the light is destroyed. Small templates supply the plain switch, float and colour
 * properties, while free functions handle those that need checks or flag changes. InitLight makes
 * a light from a file or a type constant and binds it; lights the engine made get a wrapper
 * through WrapLight or the kind registered by AddLightType.
 */
#include "engine/world/python/py_light.h"

#include <Python.h>

#include <array>
#include <string>
#include <tuple>

#include "engine/python/bind/class_type.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/bind/target_property.h"
#include "engine/render/i_light_base.h"
#include "engine/utils/log_front.h"
#include "engine/world/lighting/light.h"
#include "engine/world/python/py_space_object.h"
#include "engine/world/python/space_object_kinds.h"
#include "engine/world/scene/scene.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/scene/scene_script.h"
#include "engine/world/service/script_numbers.h"
#include "engine/world/python/script_values.h"
#include "engine/world/python/script_vector.h"
#include "engine/world/service/world.h"

namespace zubo::world {
namespace light_script {
namespace {

using python::bind::kEndOfProperties;
using python::bind::kEndOfTable;
using python::bind::TargetFunction;
using python::bind::TargetProperty;

PyTypeObject g_lightType;
// Set from the result of AddLightType. LightScriptType and IsLightScript consult it, so an
// unregistered type object is not handed out or compared against.
bool g_lightMade = false;

constexpr const char* kNoShadowMap = "GetShadowCasterInfo of light not enable shadowmap";

// Methods and properties alike look for the light first.
struct LightOwner {
    using Native = Light;
    // Has the binding look up the light before it deals with the arguments or the value.
    static constexpr bool kFindFirst = true;
    static Light* Find(PyObject* self) {
        // Covers both a wrapper that was never bound and one whose light is gone; null goes back
        // with the error already raised.
        Light* light = LightOfScript(self);
        if (light == nullptr)
            PyErr_SetString(PyExc_RuntimeError, "Invalid light which has been destroyed!");
        return light;
    }
};

// Only the object True is true.
bool LightBool(PyObject* value) { return value == Py_True; }

// The fraction is cut off, not rounded, and nothing is clamped: 0.5 gives 127 (from 127.5), and a
// component of 2.0 gives 510.
std::tuple<int, int, int> ColorTuple(const ColorF& color) {
    return {static_cast<int>(color.r * 255.0f), static_cast<int>(color.g * 255.0f), static_cast<int>(color.b * 255.0f)};
}

// A property of a bool switch, written the lights' way.
template <auto Get, auto Set>
struct SwitchProperty {
    static bool Read(Light& light) { return (light.*Get)(); }
    // Reports success for whatever was assigned: a value that is not a bool switches off instead
    // of raising.
    static bool Write(Light& light, PyObject* value) {
        (light.*Set)(LightBool(value));
        return true;
    }
};

// The float properties forwarded as they are.
template <auto Get, auto Set>
struct FloatProperty {
    static double Read(Light& light) { return (light.*Get)(); }
    static bool Write(Light& light, PyObject* value) {
        float number = 0.0f;
        // On a value that does not convert, the light's setter is not reached and the old number
        // stays.
        if (!ScriptFloat(value, number))
            return false;
        (light.*Set)(number);
        return true;
    }
};

// The colour properties: read at time 0, written as a word or a tuple.
template <auto Get, auto Set>
struct ColorProperty {
    // Get and Set take a time as well; both sides pass 0, so a script reads back the entry it
    // writes. The alpha is left out of the tuple.
    static std::tuple<int, int, int> Read(Light& light) { return ColorTuple((light.*Get)(0.0f)); }
    static bool Write(Light& light, PyObject* value) {
        ColorF color;
        // The colour is converted in full before the light is touched, so a bad value changes
        // nothing.
        if (!ScriptColorValue(value, color))
            return false;
        (light.*Set)(color, 0.0f);
        return true;
    }
};

int GetType(Light& light) { return light.GetLightType(); }

// Kept so that scripts reading the property go on working; each read logs the warning.
int GetIndex(Light&) {
    common::LogWarning("We don't support light index anymore!");
    return 0;
}

PyObject* GetDirection(Light& light) { return NewScriptVector(light.GetDirection()); }
bool SetDirection(Light& light, PyObject* value) {
    if (!IsScriptVector(value)) {
        PyErr_SetString(PyExc_TypeError, "a math3d.vector is required!");
        return false;
    }
    const Vector3 direction = ScriptVectorValue(value);
    // A zero vector points nowhere, so it is refused before it reaches the light.
    if (direction.IsZero()) {
        PyErr_SetString(PyExc_TypeError, "direction must be a non-zero vector!");
        return false;
    }
    light.SetDirection(direction);
    return true;
}

// The light holds four floats, of which scripts see the first three.
std::tuple<float, float, float> GetCustomAttr(Light& light) {
    const std::array<float, 4> attribute = light.GetCustomAttr();
    return {attribute[0], attribute[1], attribute[2]};
}
bool SetCustomAttr(Light& light, PyObject* value) {
    // The fourth float stays 0 in both forms below, so writing from a script also resets it in the
    // light.
    std::array<float, 4> attribute{0.0f, 0.0f, 0.0f, 0.0f};
    if (IsScriptVector(value)) {
        const Vector3 vector = ScriptVectorValue(value);
        // The non-zero rule belongs to the vector form; the tuple (0, 0, 0) is accepted.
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
            // The numbers go into the local array, so a bad second item returns without having
            // changed the light.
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

// Succeeds without touching the light, so an assignment in an old script leaves a warning in the
// log rather than an exception.
bool SetColor(Light&, PyObject*) {
    common::LogWarning("light.color is not validate any more, use diffuse,ambient,specular instead");
    return true;
}

// Read from the render light, while SetRange below writes through the Light itself.
double GetRange(Light& light) { return light.GetRenderLight()->GetRange(); }
bool SetRange(Light& light, PyObject* value) {
    float range = 0.0f;
    if (!ScriptFloat(value, range))
        return false;
    light.SetRange(range);
    return true;
}

bool SetAttenuation(Light& light, PyObject* value) {
    // PyArg_ParseTuple expects its first argument to be a tuple and raises SystemError otherwise,
    // so the type is tested here to give a clear TypeError.
    if (!PyTuple_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "a tuple is required!");
        return false;
    }
    float factors[3] = {0.0f, 0.0f, 0.0f};
    // The assigned tuple is parsed as if it were an argument list, which demands exactly three
    // numbers.
    if (!PyArg_ParseTuple(value, "fff", &factors[0], &factors[1], &factors[2]))
        return false;
    light.SetAttenuation(factors[0], factors[1], factors[2]);
    return true;
}

std::string GetName(Light& light) { return light.GetName(); }

bool GetEnableShadow(Light& light) { return light.CastsShadow(); }
// The switch lives in two places, a bit in the usage flags and the light's own shadow setting, and
// both must be changed together. The other usage flags are read first and kept.
bool SetEnableShadow(Light& light, PyObject* value) {
    const bool on = LightBool(value);
    const uint32_t flags = light.GetUsageFlags();
    light.SetUsageFlags(on ? flags | ILight::kCastShadow : flags & ~ILight::kCastShadow);
    light.EnableShadow(on);
    return true;
}

bool SetHighPrecisionShadow(Light& light, PyObject* value) {
    light.EnableHighPrecisionShadow(LightBool(value));
    return true;
}

bool GetEnableLit(Light& light) { return light.IsLit(); }
// The stored bit has the opposite sense: True clears kUnlit, and anything else sets it. The
// remaining flags are kept.
bool SetEnableLit(Light& light, PyObject* value) {
    const uint32_t flags = light.GetUsageFlags();
    light.SetUsageFlags(LightBool(value) ? flags & ~ILight::kUnlit : flags | ILight::kUnlit);
    return true;
}

PyObject* GetShadowBias(Light& light) {
    // Starts at zero so that the script gets a defined vector even if the light writes nothing
    // into it.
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

int GetShadowQuality(Light& light) { return light.GetShadowQuality(); }
bool SetShadowQuality(Light& light, PyObject* value) {
    const long quality = PyInt_AsLong(value);
    // PyInt_AsLong returns -1 both for the number -1 and for a failed conversion; the pending
    // error tells them apart.
    if (quality == -1 && PyErr_Occurred())
        return false;
    light.SetShadowQuality(static_cast<int32_t>(quality));
    return true;
}

// The light stores a signed word and scripts see an unsigned one. The casts keep the bits:
// 0xFFFFFFFF is stored as -1 and read back as 4294967295.
uint32_t GetLightChannel(Light& light) { return static_cast<uint32_t>(light.GetLightChannel()); }
bool SetLightChannel(Light& light, PyObject* value) {
    uint32_t channel = 0;
    if (!ScriptUnsignedWord(value, channel))
        return false;
    light.SetLightChannel(static_cast<int32_t>(channel));
    return true;
}

using Enable = SwitchProperty<&Light::IsEnabled, &Light::SetEnable>;
using ShadowBlendAll = SwitchProperty<&Light::IsShadowBlendAll, &Light::SetShadowBlendAll>;
using IsGlobal = SwitchProperty<&Light::IsGlobal, &Light::SetGlobal>;
using ShadowWidth = FloatProperty<&Light::GetShadowWidth, &Light::SetShadowWidth>;
using ShadowAlpha = FloatProperty<&Light::GetShadowAlpha, &Light::SetShadowAlpha>;
using CutoffPower = FloatProperty<&Light::GetCutoffPower, &Light::SetCutoffPower>;
using Intensity = FloatProperty<&Light::GetIntensity, &Light::SetIntensity>;
using Diffuse = ColorProperty<&Light::GetDiffuse, &Light::SetDiffuse>;
using Ambient = ColorProperty<&Light::GetAmbient, &Light::SetAmbient>;
using Specular = ColorProperty<&Light::GetSpecular, &Light::SetSpecular>;

// Without a shadow map the call logs an error and returns False; no exception is raised, so a
// script has to look at the result.
PyObject* SetShadowCasterInfo(Light& light, float center, float radius, unsigned char fixed) {
    if (!light.SetShadowCasterInfo(center, radius, fixed != 0)) {
        common::LogError(kNoShadowMap);
        Py_RETURN_FALSE;
    }
    Py_RETURN_TRUE;
}

PyObject* GetShadowCasterInfo(Light& light) {
    float center = 0.0f, radius = 0.0f;
    bool fixed = false;
    if (!light.GetShadowCasterInfo(center, radius, fixed)) {
        common::LogError(kNoShadowMap);
        // Still a pair, so a script that unpacks two values does not fail; it has to test for
        // None. The fixed flag is fetched too, but is not part of either result.
        return Py_BuildValue("(OO)", Py_None, Py_None);
    }
    return Py_BuildValue("(ff)", center, radius);
}

void SetPriority(Light& light, int priority) { light.SetPriority(priority); }

// Answers like SetShadowCasterInfo: False and a log entry when the light refuses the scale.
PyObject* SetShadowRangeScale(Light& light, float scale) {
    if (!light.SetShadowRangeScale(scale)) {
        common::LogError(kNoShadowMap);
        Py_RETURN_FALSE;
    }
    Py_RETURN_TRUE;
}

// The format letters must agree with the parameter types of the function beside them: f for float,
// i for int, b for unsigned char.
PyMethodDef g_lightMethods[] = {
    TargetFunction<"set_shadow_caster_info", "ffb", LightOwner, &SetShadowCasterInfo>(
        "set_shadow_caster_info(center, radius, radius_fixed): the range of the shadow casters."),
    TargetFunction<"get_shadow_caster_info", "", LightOwner, &GetShadowCasterInfo>(
        "get_shadow_caster_info() -> (center, radius) of the shadow casters."),
    TargetFunction<"set_priority", "i", LightOwner, &SetPriority>("set_priority(priority)"),
    TargetFunction<"set_shadow_range_scale", "f", LightOwner, &SetShadowRangeScale>("set_shadow_range_scale(scale)"),
    kEndOfTable,
};

// A null getter makes a row write only, as for specular, color, attenuation and
// enable_high_precision_shadow. A row with a getter alone, as for type, index and name, cannot be
// assigned.
PyGetSetDef g_lightProperties[] = {
    TargetProperty<"enable", LightOwner, &Enable::Read, &Enable::Write>(
        "enable (bool, read and write): whether the light shines; only True switches it on."),
    TargetProperty<"type", LightOwner, &GetType>(
        "type (int, read): LIGHT_TYPE_POINT, LIGHT_TYPE_SPOT or LIGHT_TYPE_DIRECTION."),
    TargetProperty<"index", LightOwner, &GetIndex>("index (int, read): always 0."),
    TargetProperty<"direction", LightOwner, &GetDirection, &SetDirection>(
        "direction (math3d.vector, read and write): non-zero."),
    TargetProperty<"diffuse", LightOwner, &Diffuse::Read, &Diffuse::Write>(
        "diffuse ((r, g, b) read; (r, g, b) or 0xAARRGGBB written)"),
    TargetProperty<"intensity", LightOwner, &Intensity::Read, &Intensity::Write>(
        "intensity (float, read and write): the colours' multiplier."),
    TargetProperty<"ambient", LightOwner, &Ambient::Read, &Ambient::Write>(
        "ambient ((r, g, b) read; (r, g, b) or 0xAARRGGBB written)"),
    TargetProperty<"specular", LightOwner, nullptr, &Specular::Write>("specular ((r, g, b) or 0xAARRGGBB, write only)"),
    TargetProperty<"custom_attr", LightOwner, &GetCustomAttr, &SetCustomAttr>(
        "custom_attr (three floats or a non-zero math3d.vector, read and write): for the shaders."),
    TargetProperty<"color", LightOwner, nullptr, &SetColor>("color: use diffuse, ambient and specular."),
    TargetProperty<"range", LightOwner, &GetRange, &SetRange>("range (float, read and write): the light's reach."),
    TargetProperty<"attenuation", LightOwner, nullptr, &SetAttenuation>(
        "attenuation ((constant, linear, quadratic), write only)"),
    TargetProperty<"name", LightOwner, &GetName>("name (str, read): the light's name."),
    TargetProperty<"enable_shadow", LightOwner, &GetEnableShadow, &SetEnableShadow>(
        "enable_shadow (bool, read and write): whether it casts shadow."),
    TargetProperty<"enable_high_precision_shadow", LightOwner, nullptr, &SetHighPrecisionShadow>(
        "enable_high_precision_shadow (bool, write only): a directional light's second, precise shadow map."),
    TargetProperty<"enable_lit", LightOwner, &GetEnableLit, &SetEnableLit>(
        "enable_lit (bool, read and write): whether it lights."),
    TargetProperty<"shadow_bias", LightOwner, &GetShadowBias, &SetShadowBias>(
        "shadow_bias (math3d.vector, read and write)"),
    TargetProperty<"shadow_quality", LightOwner, &GetShadowQuality, &SetShadowQuality>(
        "shadow_quality (int, read and write): SHADOWMAP_QUALITY_LOW, _MIDDLE or _HIGH."),
    TargetProperty<"shadow_width", LightOwner, &ShadowWidth::Read, &ShadowWidth::Write>(
        "shadow_width (float, read and write): the shadow's softness."),
    TargetProperty<"shadow_alpha", LightOwner, &ShadowAlpha::Read, &ShadowAlpha::Write>(
        "shadow_alpha (float, read and write): the shadow's alpha."),
    TargetProperty<"cutoff_power", LightOwner, &CutoffPower::Read, &CutoffPower::Write>(
        "cutoff_power (float, read and write): the shaders' fall-off factor."),
    TargetProperty<"shadow_blend_all", LightOwner, &ShadowBlendAll::Read, &ShadowBlendAll::Write>(
        "shadow_blend_all (bool, read and write): whether the shadow blends over everything."),
    TargetProperty<"is_global", LightOwner, &IsGlobal::Read, &IsGlobal::Write>(
        "is_global (bool, read and write): whether it lights the whole scene."),
    TargetProperty<"light_channel", LightOwner, &GetLightChannel, &SetLightChannel>(
        "light_channel (unsigned 32-bit int, read and write): the light's channel."),
    kEndOfProperties,
};

int InitLight(PyObject* self, PyObject* args, PyObject*) {
    PyObject* kind = nullptr;
    PyObject* sceneObject = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &kind, &sceneObject))
        return -1;
    // A second __init__ on a bound wrapper is refused, because binding again would drop the tie to
    // the first light. A wrapper whose light is gone passes this test.
    if (SpaceObjectOf(self) != nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "the light is bound already!");
        return -1;
    }
    Scene* scene = nullptr;
    // An object that is not a world.scene, such as None, leaves scene null and the light is made
    // without joining one. A world.scene that no longer has its scene is an error. This is settled
    // before a light is created, so the error leaves no light behind.
    if (IsSceneScript(sceneObject)) {
        scene = SceneOfScript(sceneObject);
        if (scene == nullptr) {
            PyErr_SetString(PyExc_TypeError, "invalid scene !");
            return -1;
        }
    }
    Light* light = nullptr;
    // A string names a light file and an integer is a LIGHT_TYPE_ constant. Another kind of
    // argument matches neither branch, leaves light null and ends in the TypeError below.
    if (PyString_Check(kind)) {
        light = World::Instance().LoadLightConfig(PyString_AsString(kind));
    } else if (PyInt_Check(kind) || PyLong_Check(kind)) {
        const long code = PyInt_AsLong(kind);
        // Here -1 with a pending error means the number did not fit a long.
        if (code == -1 && PyErr_Occurred())
            return -1;
        light = LightFactory::Instance().Create(static_cast<int32_t>(code));
    }
    if (light == nullptr) {
        PyErr_SetString(PyExc_TypeError, "invalid light type or light file!");
        return -1;
    }
    // The light joins the scene before it is bound to the wrapper; past this point the function
    // has no failing path.
    if (scene != nullptr)
        scene->AddObject(light);
    BindSpaceObject(self, *light);
    return 0;
}

PyObject* RepresentLight(PyObject*) { return PyString_FromString("light"); }

}  // namespace
}  // namespace light_script

using light_script::g_lightMade;
using light_script::g_lightMethods;
using light_script::g_lightProperties;
using light_script::g_lightType;
using light_script::InitLight;
using light_script::RepresentLight;

// Null until AddLightType has succeeded, so callers must be ready for that.
PyTypeObject* LightScriptType() { return g_lightMade ? &g_lightType : nullptr; }

bool AddLightType(PyObject* module) {
    // The base type is asked for during this call and the light type is built on the answer, so
    // world.space_object must have been added before.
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
    // Registered after success alone: the callback hands out g_lightType directly, without a test
    // of its own. With it, a space object of the light kind gets a world.light wrapper even where
    // the caller knows just ISpaceObject.
    if (g_lightMade)
        RegisterSpaceObjectKind(kLightObject,
                                [](ISpaceObject& object) { return WrapSpaceObject(object, &g_lightType); });
    return g_lightMade;
}

// Tells the type and not the state: a wrapper whose light is destroyed still passes, and
// LightOfScript has to be asked whether the light is there.
bool IsLightScript(PyObject* object) {
    return g_lightMade && object != nullptr && PyObject_TypeCheck(object, &g_lightType);
}

PyObject* WrapLight(Light& light) { return WrapSpaceObject(light, LightScriptType()); }

// The cast gives null both for a wrapper without an object and for one bound to some other kind of
// space object, so callers need a single null test.
Light* LightOfScript(PyObject* wrapper) { return dynamic_cast<Light*>(SpaceObjectOf(wrapper)); }

}  // namespace zubo::world
