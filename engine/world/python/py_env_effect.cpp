/*
 * Exposes environment effects to scripts as handles that own nothing. A handle stores an id, a
 * kind and a serial. Methods on a handle start at GuardedEffect, which looks the effect up in
 * EnvironmentEffectMgr again and raises RuntimeError when it is gone or replaced. Creation hands a
 * finished effect to that registry, which owns it from then on, and wraps the raw pointer only
 * after the registry accepted it. AddEnvEffectType has to succeed first: until then wrapping
 * answers None and no handle resolves.
 */
#include "engine/world/python/py_env_effect.h"

#include <Python.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/python/bind/call.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/binding/script_texture.h"
#include "engine/python/type_object_init.h"
#include "engine/render/per_frame_semantic_mgr.h"
#include "engine/utils/log_front.h"
#include "engine/world/effects/environment_effect_mgr.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/python/py_model.h"
#include "engine/world/python/py_space_object.h"
#include "engine/world/effects/weather_apply_effect.h"
#include "engine/world/service/weather_model_tasks.h"
#include "engine/world/effects/weather_particle_effect.h"
#include "engine/world/service/world.h"

namespace zubo::world {
namespace {

using python::bind::LogOnMismatch;
using python::bind::NoTarget;
using python::bind::TargetFunction;
using python::bind::TargetFunctionRaising;

// The effect's id, its kind (a drawing and a shader-value effect may share a name) and its serial (a
// later effect of the name is another).
struct PyEnvEffect {
    // The head has to stay first, because the code casts between PyObject and PyEnvEffect in both
    // directions.
    PyObject_HEAD uint32_t id;
    bool drawing;
    uint64_t serial;
};

PyTypeObject g_envEffectType;
// Set only after the type was added to a module. WrapEnvEffect and EnvEffectOfScript both test it,
// so neither touches the type object before it is filled in.
bool g_envEffectMade = false;

constexpr const char* kTestEffectName = "Test particle";
constexpr const char* kTestModel = "editor\\models\\box.gim";
constexpr uint32_t kTestInstances = 1000;
constexpr uint32_t kTestFormat = 2;

// The effect when it is the one of the serial.
template <typename Interface>
Interface* OfSerial(Interface* effect, uint64_t serial) {
    // A null effect casts to null, so a failed registry lookup can be passed straight in. An
    // effect not built on EnvironmentEffect of this interface is treated as not found.
    const auto* made = dynamic_cast<const EnvironmentEffect<Interface>*>(effect);
    return made != nullptr && made->GetEffectSerial() == serial ? effect : nullptr;
}

// Tries both kinds of effect, since the serial lives in the template and not in IEnvEffect. An
// effect of neither kind gets 0, and its handle will never resolve because OfSerial makes the same
// cast.
uint64_t SerialOf(IEnvEffect* effect) {
    if (const auto* drawing = dynamic_cast<const EnvironmentEffect<IEnvironmentRenderEffect>*>(effect))
        return drawing->GetEffectSerial();
    if (const auto* feeding = dynamic_cast<const EnvironmentEffect<IEnvironmentApplyParamsEffect>*>(effect))
        return feeding->GetEffectSerial();
    return 0;
}

// The entry check of the handle's methods. On null the exception is already set, so a caller only
// has to return null.
IEnvEffect* GuardedEffect(PyObject* self) {
    IEnvEffect* effect = EnvEffectOfScript(self);
    if (effect == nullptr)
        PyErr_SetString(PyExc_RuntimeError, "Invalid EnvEffect which has been destroy!");
    return effect;
}

// Copies the value's bytes in the machine's own byte order, so T has to be a plain number type.
// The width appended is that of T, which is why the callers cast to a 4-byte type first.
template <typename T>
void Append(std::vector<uint8_t>& bytes, T value) {
    const auto* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof value);
}

// A bool, int, long, float or tuple of floats as the bytes a data effect hands on; false for anything
// else or a conversion that fails.
bool ValueToBytes(PyObject* value, std::vector<uint8_t>& bytes) {
    bytes.clear();
    // Bool is tested before int because Python's bool derives from int: True would otherwise
    // become four bytes instead of one.
    if (PyBool_Check(value)) {
        bytes.push_back(value == Py_True ? 1 : 0);
    } else if (PyInt_Check(value)) {
        Append(bytes, static_cast<int32_t>(PyInt_AsLong(value)));
    } else if (PyLong_Check(value)) {
        // The mask conversion wraps instead of raising: -1L is stored as 0xFFFFFFFF, and bits
        // above the low 32 are dropped.
        Append(bytes, static_cast<uint32_t>(PyLong_AsUnsignedLongMask(value)));
    } else if (PyFloat_Check(value)) {
        Append(bytes, static_cast<float>(PyFloat_AsDouble(value)));
    } else if (PyTuple_Check(value) && PyTuple_Size(value) > 0 && PyFloat_Check(PyTuple_GET_ITEM(value, 0))) {
        // Only the first item had to be a float; later ones are converted. (1.0, 2) gives 8 bytes,
        // while (1, 2.0) is refused by the test above. An empty tuple is refused too.
        for (Py_ssize_t i = 0; i < PyTuple_Size(value); ++i) {
            const double item = PyFloat_AsDouble(PyTuple_GET_ITEM(value, i));
            // -1.0 is also a legal value, so the error indicator decides whether the conversion
            // failed. Bytes appended so far stay in the buffer, so its content counts only when
            // the function returns true.
            if (item == -1.0 && PyErr_Occurred()) {
                PyErr_Clear();
                return false;
            }
            Append(bytes, static_cast<float>(item));
        }
    } else {
        return false;
    }
    // Catches a failed conversion in the scalar branches. The error is cleared because callers
    // report the failure in their own way.
    if (PyErr_Occurred()) {
        PyErr_Clear();
        return false;
    }
    return true;
}

// A dead handle raises, but a bad argument is only logged and answers None. The "b" format takes
// integers from 0 to 255, and any value other than 0 switches the effect on.
PyObject* EnvEnable(PyObject* self, PyObject* args) {
    IEnvEffect* effect = GuardedEffect(self);
    if (effect == nullptr)
        return nullptr;
    unsigned char on = 0;
    if (!PyArg_ParseTuple(args, "b", &on)) {
        // Returning a result with an exception still pending would make it surface at some
        // unrelated later point in the script.
        PyErr_Clear();
        common::LogError("Invalid params for env_effect.enable");
        Py_RETURN_NONE;
    }
    effect->Enable(on != 0);
    Py_RETURN_NONE;
}

PyObject* EnvGetId(PyObject* self, PyObject*) {
    IEnvEffect* effect = GuardedEffect(self);
    return effect != nullptr ? PyLong_FromUnsignedLong(effect->GetEffectId()) : nullptr;
}

PyObject* EnvGetName(PyObject* self, PyObject*) {
    IEnvEffect* effect = GuardedEffect(self);
    return effect != nullptr ? PyString_FromString(effect->GetEffectName()) : nullptr;
}

// The effect's class, not the value, decides how the argument is read: a data effect takes
// numbers, a texture effect takes a texture. A mismatch is logged, leaves the effect as it was and
// still answers None.
PyObject* EnvSetVar(PyObject* self, PyObject* args) {
    IEnvEffect* effect = GuardedEffect(self);
    if (effect == nullptr)
        return nullptr;
    PyObject* value = nullptr;
    if (!PyArg_ParseTuple(args, "O", &value)) {
        PyErr_Clear();
        common::LogError("WeatherParamsSetVar: params incorrect");
        Py_RETURN_NONE;
    }
    if (auto* data = dynamic_cast<WeatherApplyDataEffect*>(effect)) {
        std::vector<uint8_t> bytes;
        if (ValueToBytes(value, bytes))
            data->SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        else
            common::LogError("WeatherParamsSetVar: params incorrect");
    } else if (auto* texture = dynamic_cast<WeatherApplyTextureEffect*>(effect)) {
        // Without an engine texture behind the value, SetTexture is not called and the effect
        // keeps the one it has.
        render::ITexture* engineTexture = python::GetScriptTexture(value);
        if (engineTexture != nullptr)
            texture->SetTexture(engineTexture);
        else
            common::LogError("WeatherParamsSetVar: texture incorrect");
    } else {
        common::LogError("WeatherParamsSetVar: param incorrect");
    }
    Py_RETURN_NONE;
}

PyObject* EnvGetModel(PyObject* self, PyObject*) {
    IEnvEffect* effect = GuardedEffect(self);
    if (effect == nullptr)
        return nullptr;
    auto* particles = dynamic_cast<WeatherParticleEffect*>(effect);
    if (particles == nullptr) {
        common::LogError("A weather particle effect is needed.");
        Py_RETURN_NONE;
    }
    // The effect keeps and destroys its template: the script's handle only borrows it.
    if (auto* model = dynamic_cast<Model*>(particles->GetTemplateModel())) {
        // Has to be read before WrapModel, since afterwards a wrapper made here could not be told
        // from one that scripts already held.
        const bool madeNow = model->GetScriptObject() == nullptr;
        PyObject* wrapper = WrapModel(*model);
        BorrowFor(wrapper, madeNow);
        return wrapper;
    }
    Py_RETURN_NONE;
}

// Serves both repr and str. It goes through the same guard, so even printing a handle raises once
// its effect is gone.
PyObject* RepresentEnvEffect(PyObject* self) {
    IEnvEffect* effect = GuardedEffect(self);
    return effect != nullptr ? PyString_FromString(effect->GetEffectName()) : nullptr;
}

// Stands in the tp_new slot, so calling the type from a script ends here. WrapEnvEffect allocates
// directly and does not pass through it.
PyObject* RefuseConstruction(PyTypeObject*, PyObject*, PyObject*) {
    PyErr_SetString(PyExc_TypeError, "Environment effect should be instantiated by world.create_xxxx_effect()!");
    return nullptr;
}

PyMethodDef g_envEffectMethods[] = {
    {"enable", EnvEnable, METH_VARARGS, "enable(on): switches the effect on or off."},
    {"get_effect_id", EnvGetId, METH_NOARGS, "The effect's id, the hash of its name."},
    {"get_effect_name", EnvGetName, METH_NOARGS, "The effect's name."},
    {"weather_params_set_var", EnvSetVar, METH_VARARGS,
     "weather_params_set_var(value): a parameter effect's value, or a texture effect's render.texture."},
    {"weather_particle_effect_get_model", EnvGetModel, METH_NOARGS,
     "The world.model a weather particle effect draws, or None."},
    {nullptr, nullptr, 0, nullptr},
};

// The value picks the effect's class: whatever ValueToBytes accepts makes a data effect, a render
// texture makes a texture effect. An unsupported type raises TypeError, whereas a missing id or a
// refusal by the registry answers None.
PyObject* CreateWeatherParamsEffect(NoTarget&, const char* name, const char* parameter, PyObject* value) {
    // The parameter's per-frame id, held by the effect from here on.
    const uint32_t id = render::PerFrameSemanticMgr::Instance().AcquireNamedId(parameter);
    // Zero means that no id was handed out, so there is nothing to give back on this path.
    if (id == 0) {
        common::LogError("CreateWeatherParamsEffect: can not alloc perframe semantic type.");
        Py_RETURN_NONE;
    }
    std::unique_ptr<IEnvironmentApplyParamsEffect> effect;
    std::vector<uint8_t> bytes;
    if (ValueToBytes(value, bytes)) {
        effect = std::make_unique<WeatherApplyDataEffect>(name, parameter, bytes.data(),
                                                          static_cast<uint32_t>(bytes.size()), id);
    } else if (python::render_texture_Check(value)) {
        effect = std::make_unique<WeatherApplyTextureEffect>(name, parameter, python::GetScriptTexture(value), id);
    } else {
        // No effect exists yet to hold the id, so it has to be released by hand here; otherwise it
        // would stay taken.
        render::PerFrameSemanticMgr::Instance().Remove(id);
        PyErr_SetString(PyExc_TypeError, "Var type unsupported!");
        return nullptr;
    }
    // Taken before the move, which leaves the unique_ptr empty. It may be used only after the
    // registry accepted the effect.
    IEnvEffect* made = effect.get();
    // A refused effect gives its id back as it goes.
    if (!EnvironmentEffectMgr::Instance().AddApplyEffect(std::move(effect)))
        Py_RETURN_NONE;
    return WrapEnvEffect(made);
}

// When a drawing and a shader-value effect share the id, the drawing one is returned. An id found
// in neither list reaches WrapEnvEffect as null and becomes None.
PyObject* GetEnvEffect(NoTarget&, unsigned int id) {
    EnvironmentEffectMgr& registry = EnvironmentEffectMgr::Instance();
    if (IEnvEffect* drawing = registry.FindRenderEffect(id))
        return WrapEnvEffect(drawing);
    return WrapEnvEffect(registry.FindApplyEffect(id));
}

// Removes at most one effect per call, the drawing one first. With a shared id, a second call is
// needed to remove the shader-value effect.
void RemoveEnvEffect(NoTarget&, unsigned int id) {
    EnvironmentEffectMgr& registry = EnvironmentEffectMgr::Instance();
    if (!registry.RemoveRenderEffect(id) && !registry.RemoveApplyEffect(id))
        common::LogError("RemoveWeatherRenderEffect: effect not found.");
}

// Box models in a column, each instance's second float its height.
void TestWeatherParticle(NoTarget&) {
    auto effect = std::make_unique<WeatherParticleEffectHWInstancing>(kTestEffectName);
    effect->SetModel(World::Instance().CreateModel(kTestModel, 0), kTestInstances, kTestFormat);
    for (uint32_t i = 0; i < kTestInstances; ++i) {
        // Eight floats per instance, so instance 3 fills indices 24 to 31. The heights run from 2
        // for the first box to 1001 for the last.
        const float values[8] = {0.0f, 2.0f + static_cast<float>(i), 0.0f, 0.0f, 0.0f, 0.0f, 10.0f, 10.0f};
        for (uint32_t k = 0; k < 8; ++k)
            effect->SetInstanceFloat(8 * i + k, values[k]);
    }
    // Comes after the loop so that the floats of all instances are in place when they are
    // committed.
    effect->CommitInstanceData();
    effect->Enable(true);
    EnvironmentEffectMgr::Instance().AddRenderEffect(std::move(effect));
}

// Bad arguments are logged and answer None, as the weather functions all do.
const PyMethodDef kEnvEffectFunctions[] = {
    TargetFunctionRaising<"create_weather_params_effect", "ssO", NoTarget, &CreateWeatherParamsEffect,
                          LogOnMismatch<"CreateWeatherParamsEffect: params incorrect">>(
        "create_weather_params_effect(name, param_name, default_var): an effect feeding a shader value or texture."),
    TargetFunctionRaising<"get_env_effect", "I", NoTarget, &GetEnvEffect,
                          LogOnMismatch<"GetEnvEffect: hash id is needed.">>(
        "get_env_effect(id): the environment effect of the id, or None."),
    TargetFunctionRaising<"remove_env_effect", "I", NoTarget, &RemoveEnvEffect,
                          LogOnMismatch<"RemoveWeatherRenderEffect: hash id is needed.">>(
        "remove_env_effect(id): removes the environment effect."),
    TargetFunction<"test_weather_particle", "", NoTarget, &TestWeatherParticle>(
        "test_weather_particle(): adds the instanced weather test effect \"Test particle\"."),
    python::bind::kEndOfTable,
};

}  // namespace

// May be called again: a type already made is not filled in a second time, only added to the given
// module.
bool AddEnvEffectType(PyObject* module) {
    if (!g_envEffectMade) {
        python::InitTypeObject(g_envEffectType, "world.enveffect", sizeof(PyEnvEffect));
        g_envEffectType.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE | Py_TPFLAGS_CHECKTYPES;
        g_envEffectType.tp_doc = "world.env_effect weather.";
        g_envEffectType.tp_methods = g_envEffectMethods;
        g_envEffectType.tp_new = RefuseConstruction;
        g_envEffectType.tp_repr = RepresentEnvEffect;
        g_envEffectType.tp_str = RepresentEnvEffect;
    }
    if (!python::AddTypeToModule(module, "env_effect", &g_envEffectType)) {
        common::LogError("Unable to register world.env_effect module!");
        return false;
    }
    // Set after the add succeeded, so a failed attempt leaves wrapping off and the next call fills
    // the type in again.
    g_envEffectMade = true;
    SetEnvEffectWrapper(&WrapEnvEffect);
    return true;
}

// Allocates a new handle on each call, so two handles to one effect are different Python objects.
// None is also the answer before the type was added.
PyObject* WrapEnvEffect(IEnvEffect* effect) {
    if (effect == nullptr || !g_envEffectMade)
        Py_RETURN_NONE;
    PyObject* object = PyType_GenericAlloc(&g_envEffectType, 0);
    if (object == nullptr)
        return nullptr;
    auto* handle = reinterpret_cast<PyEnvEffect*>(object);
    // The three fields together identify the effect: the kind selects the registry list, the id
    // finds the entry, and the serial rejects a later effect under the same id.
    handle->id = effect->GetEffectId();
    handle->drawing = dynamic_cast<IEnvironmentRenderEffect*>(effect) != nullptr;
    handle->serial = SerialOf(effect);
    return object;
}

// Unlike GuardedEffect it sets no exception, so callers that need one have to raise it themselves.
// Instances of Python subclasses pass the type check as well.
IEnvEffect* EnvEffectOfScript(PyObject* wrapper) {
    if (!g_envEffectMade || wrapper == nullptr || !PyObject_TypeCheck(wrapper, &g_envEffectType))
        return nullptr;
    const auto* handle = reinterpret_cast<const PyEnvEffect*>(wrapper);
    EnvironmentEffectMgr& registry = EnvironmentEffectMgr::Instance();
    if (handle->drawing)
        return OfSerial(registry.FindRenderEffect(handle->id), handle->serial);
    return OfSerial(registry.FindApplyEffect(handle->id), handle->serial);
}

const PyMethodDef* EnvEffectFunctions() { return kEnvEffectFunctions; }

}  // namespace zubo::world
