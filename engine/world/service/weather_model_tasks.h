#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/game/async_record_task.h"
#include "engine/utils/shared_string.h"

typedef struct _object PyObject;

namespace zubo::world {

class IEnvEffect;
class IModel;
class IWeatherParticleEffect;

// Makes the script object a loaded effect is handed to its callback as (a new reference). The world's
// script module installs it once it has made its effect type; until then the callbacks are handed None.
using EnvEffectWrapper = PyObject* (*)(IEnvEffect* effect);
void SetEnvEffectWrapper(EnvEffectWrapper wrapper);

// Loads the template model of a weather particle effect on a loader thread: the model factory's model
// of the file (none for an empty path). Its event hands the model to the effect that started the load
// (the task's name and the effect's serial) on the main thread, found again in the environment effects
// then: a script may have removed it meanwhile, and made another of the name.
class CreateUniqueModelAsyncData : public common::AsyncRecordTask {
public:
    CreateUniqueModelAsyncData(const common::SharedString& effectName, uint64_t effectSerial, const char* modelPath);

    // Loader thread: touches only the task's own fields and the model factory.
    int32_t Load() override;

    // The effect that started the load, null once it is gone. Main thread.
    IWeatherParticleEffect* FindEffect();
    // Drops that effect when it is still held. Main thread.
    void RemoveEffect();
    const std::string& GetModelPath() const { return modelPath; }
    // Null until Load has run, and when no model could be made.
    IModel* GetModel() const { return model; }

protected:
    ~CreateUniqueModelAsyncData() override = default;
    // Makes the model; the rest of a derived Load runs before the task is finished.
    void LoadModel();

private:
    uint64_t effectSerial;
    std::string modelPath;
    IModel* model = nullptr;
};

// The same, for an effect drawn with per-instance data: two parameters handed over with the model and
// one float per item of a script list. The list is read when the task is made, on the main thread
// under the interpreter lock; the loader thread never touches it.
class FillInstanceDataAsynData final : public CreateUniqueModelAsyncData {
public:
    FillInstanceDataAsynData(const common::SharedString& effectName, uint64_t effectSerial, const char* modelPath,
                             uint32_t first, uint32_t second, PyObject* numbers);

    int32_t Load() override;

    uint32_t GetFirst() const { return first; }
    uint32_t GetSecond() const { return second; }
    const std::vector<float>& GetValues() const { return values; }

private:
    ~FillInstanceDataAsynData() override = default;

    uint32_t first;
    uint32_t second;
    std::vector<float> values;
};

// The completions of the two tasks, run by their events on the main thread. Each holds its task and an
// optional script callable (a counted reference: copying adds one, moving hands it on), which is
// called with the effect's script object once the effect has its model; its errors are printed and
// cleared. Copies, moves and destruction need the interpreter lock.
class WeatherParticleLoaderCallBack {
public:
    WeatherParticleLoaderCallBack(CreateUniqueModelAsyncData* task, PyObject* callable);
    ~WeatherParticleLoaderCallBack();
    WeatherParticleLoaderCallBack(const WeatherParticleLoaderCallBack& other);
    WeatherParticleLoaderCallBack(WeatherParticleLoaderCallBack&& other) noexcept;
    WeatherParticleLoaderCallBack& operator=(const WeatherParticleLoaderCallBack& other);
    WeatherParticleLoaderCallBack& operator=(WeatherParticleLoaderCallBack&& other) noexcept;

    // Scripts run in the callback.
    static constexpr bool kIsScript = true;

protected:
    // The effect that takes the model. Null (the missing model reported and the effect dropped from the
    // environment effects) when the task made no model, and null (the model released) when the effect
    // that started the load is gone.
    IWeatherParticleEffect* TakeEffect();
    void CallScript(IWeatherParticleEffect& effect);

    CreateUniqueModelAsyncData* task;

private:
    PyObject* callable;
};

class CreateUniqueModelCallBack final : public WeatherParticleLoaderCallBack {
public:
    using WeatherParticleLoaderCallBack::WeatherParticleLoaderCallBack;
    void operator()();
};

class FillInstanceDataCallBack final : public WeatherParticleLoaderCallBack {
public:
    FillInstanceDataCallBack(FillInstanceDataAsynData* task, PyObject* callable)
        : WeatherParticleLoaderCallBack(task, callable) {}
    void operator()();
};

}  // namespace zubo::world
