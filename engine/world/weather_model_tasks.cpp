/*
 * Two tasks make a weather effect's model on a loader thread, and two completions later hand it to
 * the effect on the main thread. A task carries everything across the threads: the effect, the
 * resource id, the resulting model and, for instanced effects, floats already converted from the
 * script list. A completion runs in a fixed order: check the task and its model, give the effect
 * its model and data, show the model, then call the script. The callable is reference-counted,
 * whereas the task is held as a plain pointer.
 */
#include <Python.h>

#include <utility>

#include "engine/python/i_python.h"
#include "engine/utils/log_front.h"
#include "engine/world_scene/i_weather_particle_effect.h"
#include "engine/world_scene/i_world_units.h"
#include "engine/world/script_numbers.h"
#include "engine/world/weather_model_tasks.h"
#include "engine/world/world.h"
#include "engine/world/world_services.h"

namespace zubo::world {
namespace {

// The record kind of the model tasks.
constexpr uint32_t kModelTaskRecordType = 8;

}  // namespace

CreateUniqueModelAsyncData::CreateUniqueModelAsyncData(const common::SharedString& effectName,
                                                       IWeatherParticleEffect* effect, uint32_t resourceId)
    : AsyncRecordTask(effectName), effect(effect), resourceId(resourceId) {
    SetRecordDataType(kModelTaskRecordType);
}

void CreateUniqueModelAsyncData::LoadModel() {
    IModelFactory* models = World::Instance().GetUnits().modelFactory;
    // For id 0 or without a factory the model stays null; HasModel reports that later on the main
    // thread.
    if (resourceId != 0 && models != nullptr)
        model = models->CreateModelFromResource(resourceId);
}

int32_t CreateUniqueModelAsyncData::Load() {
    LoadModel();
    // Comes after LoadModel so that the model is already stored when the task counts as finished.
    Finish();
    return 0;
}

FillInstanceDataAsynData::FillInstanceDataAsynData(const common::SharedString& effectName,
                                                   IWeatherParticleEffect* effect, uint32_t resourceId, uint32_t first,
                                                   uint32_t second, PyObject* numbers)
    : CreateUniqueModelAsyncData(effectName, effect, resourceId),
      first(first),
      second(second),
      values(ScriptNumbersToFloats(numbers)) {}

// The floats were converted in the constructor, so only the model is left to make here and no
// Python object is touched.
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

// The source is left with a null callable, so its destructor drops no reference and the count
// stays unchanged.
WeatherParticleLoaderCallBack::WeatherParticleLoaderCallBack(WeatherParticleLoaderCallBack&& other) noexcept
    : task(other.task), callable(std::exchange(other.callable, nullptr)) {}

WeatherParticleLoaderCallBack& WeatherParticleLoaderCallBack::operator=(const WeatherParticleLoaderCallBack& other) {
    if (this != &other) {
        // Taken before the old reference is dropped: if both sides hold the same callable, its
        // count cannot reach zero in between.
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

// Dereferences the task, so callers test it for null first.
bool WeatherParticleLoaderCallBack::HasModel() {
    if (task->GetModel() != nullptr)
        return true;
    common::LogError("Weather particle effect model not found.");
    if (IEnvironmentEffects* effects = World::Instance().GetUnits().environmentEffects)
        effects->Remove(task->GetName().c_str());
    return false;
}

void WeatherParticleLoaderCallBack::CallScript() {
    if (callable == nullptr)
        return;
    auto* effectObject = static_cast<PyObject*>(task->GetEffect()->GetScriptObject());
    // The argument list ends at the first null, so a null script object would make a call with no
    // arguments; None keeps it at one.
    PyObject* result =
        PyObject_CallFunctionObjArgs(callable, effectObject != nullptr ? effectObject : Py_None, nullptr);
    if (result != nullptr) {
        Py_DECREF(result);
        return;
    }
    if (python::IPython* host = GetWorldServices().python)
        host->PrintError();
    // Runs even without a script host, so that no pending exception leaks into later Python calls.
    PyErr_Clear();
}

void CreateUniqueModelCallBack::operator()() {
    // HasModel comes before the effect test, so a missing model is logged even for a task without
    // an effect.
    if (task == nullptr || !HasModel() || task->GetEffect() == nullptr)
        return;
    task->GetEffect()->SetModel(task->GetModel());
    task->GetModel()->Show(true, false, false);
    CallScript();
}

void FillInstanceDataCallBack::operator()() {
    if (task == nullptr || !HasModel() || task->GetEffect() == nullptr)
        return;
    // The constructor accepts only this task type, which is what makes the downcast valid.
    auto* fill = static_cast<FillInstanceDataAsynData*>(task);
    IWeatherParticleEffect* effect = fill->GetEffect();
    effect->SetModel(fill->GetModel(), fill->GetFirst(), fill->GetSecond());
    effect->SetInstanceData(fill->GetValues().data(), fill->GetValues().size());
    effect->FinishInstanceData();
    fill->GetModel()->Show(true, false, false);
    CallScript();
}

}  // namespace zubo::world
