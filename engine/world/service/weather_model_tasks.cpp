#include <Python.h>

#include <utility>

#include "engine/python/i_python.h"
#include "engine/utils/log_front.h"
#include "engine/world/interface/i_weather_particle_effect.h"
#include "engine/world/interface/i_world_units.h"
#include "engine/world/effects/env_effect.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/service/script_numbers.h"
#include "engine/world/service/weather_model_tasks.h"
#include "engine/world/service/world.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {
namespace {

// The record kind of the model tasks.
constexpr uint32_t kModelTaskRecordType = 8;

EnvEffectWrapper g_wrapEnvEffect = nullptr;

PyObject* WrapForScript(IEnvEffect* effect) {
    if (g_wrapEnvEffect != nullptr)
        return g_wrapEnvEffect(effect);
    Py_RETURN_NONE;
}

}  // namespace

void SetEnvEffectWrapper(EnvEffectWrapper wrapper) { g_wrapEnvEffect = wrapper; }

CreateUniqueModelAsyncData::CreateUniqueModelAsyncData(const common::SharedString& effectName, uint64_t effectSerial,
                                                       const char* modelPath)
    : AsyncRecordTask(effectName), effectSerial(effectSerial), modelPath(modelPath != nullptr ? modelPath : "") {
    SetRecordDataType(kModelTaskRecordType);
}

IWeatherParticleEffect* CreateUniqueModelAsyncData::FindEffect() {
    IEnvironmentEffects* effects = World::Instance().GetUnits().environmentEffects;
    return effects != nullptr ? effects->FindWeatherParticle(GetName().c_str(), effectSerial) : nullptr;
}

void CreateUniqueModelAsyncData::RemoveEffect() {
    if (IEnvironmentEffects* effects = World::Instance().GetUnits().environmentEffects)
        effects->RemoveWeatherParticle(GetName().c_str(), effectSerial);
}

void CreateUniqueModelAsyncData::LoadModel() {
    IModelFactory* models = World::Instance().GetUnits().modelFactory;
    // The factory makes an empty model of an empty path: a weather effect has no template then.
    if (!modelPath.empty() && models != nullptr)
        model = models->CreateModel(modelPath.c_str(), 0);
}

int32_t CreateUniqueModelAsyncData::Load() {
    LoadModel();
    Finish();
    return 0;
}

FillInstanceDataAsynData::FillInstanceDataAsynData(const common::SharedString& effectName, uint64_t effectSerial,
                                                   const char* modelPath, uint32_t first, uint32_t second,
                                                   PyObject* numbers)
    : CreateUniqueModelAsyncData(effectName, effectSerial, modelPath),
      first(first),
      second(second),
      values(ScriptNumbersToFloats(numbers)) {}

int32_t FillInstanceDataAsynData::Load() {
    LoadModel();
    Finish();
    return 0;
}

WeatherParticleLoaderCallBack::WeatherParticleLoaderCallBack(CreateUniqueModelAsyncData* task, PyObject* callable)
    : task(task), callable(callable) {
    Py_XINCREF(callable);
}

WeatherParticleLoaderCallBack::~WeatherParticleLoaderCallBack() { Py_XDECREF(callable); }

WeatherParticleLoaderCallBack::WeatherParticleLoaderCallBack(const WeatherParticleLoaderCallBack& other)
    : task(other.task), callable(other.callable) {
    Py_XINCREF(callable);
}

WeatherParticleLoaderCallBack::WeatherParticleLoaderCallBack(WeatherParticleLoaderCallBack&& other) noexcept
    : task(other.task), callable(std::exchange(other.callable, nullptr)) {}

WeatherParticleLoaderCallBack& WeatherParticleLoaderCallBack::operator=(const WeatherParticleLoaderCallBack& other) {
    if (this != &other) {
        Py_XINCREF(other.callable);
        Py_XDECREF(callable);
        task = other.task;
        callable = other.callable;
    }
    return *this;
}

WeatherParticleLoaderCallBack& WeatherParticleLoaderCallBack::operator=(
    WeatherParticleLoaderCallBack&& other) noexcept {
    if (this != &other) {
        Py_XDECREF(callable);
        task = other.task;
        callable = std::exchange(other.callable, nullptr);
    }
    return *this;
}

IWeatherParticleEffect* WeatherParticleLoaderCallBack::TakeEffect() {
    if (task == nullptr)
        return nullptr;
    if (task->GetModel() == nullptr) {
        common::LogError("Weather particle effect model not found.");
        task->RemoveEffect();
        return nullptr;
    }
    IWeatherParticleEffect* effect = task->FindEffect();
    if (effect == nullptr) {
        if (auto* object = dynamic_cast<ISpaceObject*>(task->GetModel()))
            object->Release();
    }
    return effect;
}

void WeatherParticleLoaderCallBack::CallScript(IWeatherParticleEffect& effect) {
    if (callable == nullptr)
        return;
    PyObject* effectObject = WrapForScript(dynamic_cast<IEnvEffect*>(&effect));
    PyObject* result =
        effectObject != nullptr ? PyObject_CallFunctionObjArgs(callable, effectObject, nullptr) : nullptr;
    Py_XDECREF(effectObject);
    if (result != nullptr) {
        Py_DECREF(result);
        return;
    }
    if (python::IPython* host = GetWorldServices().python)
        host->PrintError();
    PyErr_Clear();
}

void CreateUniqueModelCallBack::operator()() {
    IWeatherParticleEffect* effect = TakeEffect();
    if (effect == nullptr)
        return;
    effect->SetModel(task->GetModel());
    task->GetModel()->Show(true, false, false);
    CallScript(*effect);
}

void FillInstanceDataCallBack::operator()() {
    IWeatherParticleEffect* effect = TakeEffect();
    if (effect == nullptr)
        return;
    auto* fill = static_cast<FillInstanceDataAsynData*>(task);
    effect->SetModel(fill->GetModel(), fill->GetFirst(), fill->GetSecond());
    effect->SetInstanceData(fill->GetValues().data(), fill->GetValues().size());
    effect->FinishInstanceData();
    fill->GetModel()->Show(true, false, false);
    CallScript(*effect);
}

}  // namespace zubo::world
