// The weather particle effects whose template model loads in the background: the effect is registered
// at once, its model and instance values reach it when the load's event runs on the main thread.
#include <Python.h>

#include <memory>

#include "engine/game/async_event.h"
#include "engine/game/i_game.h"
#include "engine/python/bind/call.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/utils/log_front.h"
#include "engine/world/effects/environment_effect_mgr.h"
#include "engine/world/python/py_env_effect.h"
#include "engine/world/service/weather_model_tasks.h"
#include "engine/world/effects/weather_particle_effect.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {
namespace {

using python::bind::LogOnMismatch;
using python::bind::NoTarget;
using python::bind::TargetFunctionRaising;

// Registers the effect and answers its serial; 0 (logged, the effect deleted) when its name is taken.
template <typename Effect>
uint64_t Register(std::unique_ptr<Effect> effect) {
    const uint64_t serial = effect->GetSerial();
    if (EnvironmentEffectMgr::Instance().AddRenderEffect(std::move(effect)))
        return serial;
    common::LogError("CreateWeatherParticleEffect: effect name exists.");
    return 0;
}

// Hands the task to the game's queue, whose event owns it, and to the loader.
template <typename Callback, typename Task>
void PostLoad(Task* task, PyObject* callback) {
    game::IGame* game = GetWorldServices().game;
    if (game == nullptr) {
        task->RemoveEffect();
        task->Release();
        return;
    }
    game->PostEvent(new common::AsyncEventForRefTask<Callback, Task>(task, Callback(task, callback), true));
    task->Start();
}

PyObject* CreateWeatherParticleEffect(NoTarget&, PyObject* name, PyObject* model, int count, int format,
                                      PyObject* values, PyObject* callback) {
    if (!PyString_Check(name)) {
        common::LogError("CreateWeatherParticleEffect: incorrect params for effect name.");
        Py_RETURN_NONE;
    }
    if (PyString_Size(name) == 0) {
        common::LogError("CreateWeatherParticleEffect: incorrect effect name for instance data.");
        Py_RETURN_NONE;
    }
    if (!PyString_Check(model)) {
        common::LogError("CreateWeatherParticleEffect: incorrect params for model path.");
        Py_RETURN_NONE;
    }
    if (!PyList_Check(values) || PyList_Size(values) == 0 || !PyFloat_Check(PyList_GET_ITEM(values, 0))) {
        common::LogError("CreateWeatherParticleEffect: incorrect params for instance data.");
        Py_RETURN_NONE;
    }
    // A format below 1 holds no values: the count cannot match (and is never divided by).
    if (format < 1 || count < 0 || PyList_Size(values) / (Py_ssize_t{format} * 4) != count) {
        common::LogError("CreateWeatherParticleEffect: incorrect params size for instance data.");
        Py_RETURN_NONE;
    }
    // An effect of another format, of no instances or of more than the device takes would never draw.
    if (!WeatherParticleEffectHWInstancing::CanHold(static_cast<uint32_t>(count), static_cast<uint32_t>(format))) {
        common::LogError("CreateWeatherParticleEffect: %d particles of instance data format %d cannot be drawn.", count,
                         format);
        Py_RETURN_NONE;
    }
    if (!PyCallable_Check(callback)) {
        PyErr_SetString(PyExc_TypeError, "Invalid callback!");
        return nullptr;
    }
    const char* effectName = PyString_AsString(name);
    const uint64_t serial = Register(std::make_unique<WeatherParticleEffectHWInstancing>(effectName));
    if (serial == 0)
        Py_RETURN_NONE;
    auto* task = new FillInstanceDataAsynData(common::SharedString(effectName), serial, PyString_AsString(model),
                                              static_cast<uint32_t>(count), static_cast<uint32_t>(format), values);
    PostLoad<FillInstanceDataCallBack>(task, callback);
    Py_RETURN_NONE;
}

PyObject* CreateWeatherUniqueModel(NoTarget&, const char* name, const char* model, PyObject* callback) {
    if (name[0] == '\0') {
        common::LogError("CreateWeatherParticleEffect: incorrect effect name for instance data.");
        Py_RETURN_NONE;
    }
    const uint64_t serial = Register(std::make_unique<WeatherParticleEffectUniqueModel>(name));
    if (serial == 0)
        Py_RETURN_NONE;
    auto* task = new CreateUniqueModelAsyncData(common::SharedString(name), serial, model);
    PostLoad<CreateUniqueModelCallBack>(task, callback);
    Py_RETURN_NONE;
}

using BadLoadArguments = LogOnMismatch<"CreateWeatherParticleEffect: incorrect params.">;

// Bad arguments are logged and answer None; only a callback that cannot be called raises.
const PyMethodDef kWeatherLoadFunctions[] = {
    TargetFunctionRaising<"create_weather_particle_effect_asyn", "OOiiOO", NoTarget, &CreateWeatherParticleEffect,
                          BadLoadArguments>(
        "create_weather_particle_effect_asyn(name, template_model, particle_num, instance_data_format, "
        "instance_data, callback): an instanced weather effect; the callback gets it once its model loaded."),
    TargetFunctionRaising<"create_weather_particle_unique_model_asyn", "ssO", NoTarget, &CreateWeatherUniqueModel,
                          BadLoadArguments>(
        "create_weather_particle_unique_model_asyn(name, template_model, callback): a weather effect drawing "
        "one model; the callback gets it once the model loaded."),
    python::bind::kEndOfTable,
};

}  // namespace

const PyMethodDef* WeatherLoadFunctions() { return kWeatherLoadFunctions; }

}  // namespace zubo::world
