#pragma once

#include <cstdint>
#include <vector>

#include "engine/game/async_record_task.h"
#include "engine/utils/shared_string.h"

typedef struct _object PyObject;

namespace zubo::world {

class IModel;
class IWeatherParticleEffect;

// Loads the model of a weather particle effect on a loader thread: the model of the loaded mesh data
// of the resource id, made by the model factory (none for id 0). Its event hands the model to the
// effect on the main thread.
class CreateUniqueModelAsyncData : public common::AsyncRecordTask {
public:
    CreateUniqueModelAsyncData(const common::SharedString& effectName, IWeatherParticleEffect* effect,
                               uint32_t resourceId);

    // Loader thread: touches only the task's own fields and the model factory.
    int32_t Load() override;

    IWeatherParticleEffect* GetEffect() const { return effect; }
    uint32_t GetResourceId() const { return resourceId; }
    // Null until Load has run, and when no model could be made.
    IModel* GetModel() const { return model; }

protected:
    ~CreateUniqueModelAsyncData() override = default;
    // Makes the model; the rest of a derived Load runs before the task is finished.
    void LoadModel();

private:
    IWeatherParticleEffect* effect;
    uint32_t resourceId;
    IModel* model = nullptr;
};

// The same, for an effect drawn with per-instance data: two parameters handed over with the model and
// one float per item of a script list. The list is read when the task is made, on the main thread
// under the interpreter lock; the loader thread never touches it.
class FillInstanceDataAsynData final : public CreateUniqueModelAsyncData {
public:
    FillInstanceDataAsynData(const common::SharedString& effectName, IWeatherParticleEffect* effect,
                             uint32_t resourceId, uint32_t first, uint32_t second, PyObject* numbers);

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
    // False (the missing model reported and the effect dropped from the environment effects) when the
    // task made no model.
    bool HasModel();
    void CallScript();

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
