#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/python/py_object_plus.h"
#include "engine/utils/watcher_object.h"

namespace zubo::world {

class AnimationBaseHandler;

// A typed parameter of an animation tree that scripts and the tree document set. It tells the
// handlers bound to it of each real change, as long as their owners are active. Owned by the
// animator's parameter table; handlers hold counted references to the parameters they read.
class BaseParameter : public python::PyObjectPlus, public WatcherObject {
public:
    // The comparison value of a condition: one 32-bit word, read as the parameter's type.
    static uint32_t IntWord(int32_t value);
    static uint32_t FloatWord(float value);
    static uint32_t BoolWord(bool value) { return value ? 1u : 0u; }

    BaseParameter(PyTypeObject* type, std::string name);
    ~BaseParameter() override;

    virtual bool Equals(uint32_t word) = 0;
    virtual bool Greater(uint32_t word) = 0;
    virtual void ResetToDefault() = 0;

    const std::string& GetName() const { return name; }
    void AddListener(uint32_t index, AnimationBaseHandler* handler);
    void RemoveListener(AnimationBaseHandler* handler);

protected:
    // Tells every listener whose owner is active.
    void Notify();

private:
    std::string name;
    std::vector<std::pair<uint32_t, AnimationBaseHandler*>> listeners;
    int32_t notifying = 0;
};

class IntParameter final : public BaseParameter {
public:
    IntParameter(std::string name, int32_t initial);
    bool Equals(uint32_t word) override { return value == static_cast<int32_t>(word); }
    bool Greater(uint32_t word) override { return value > static_cast<int32_t>(word); }
    void ResetToDefault() override { SetValue(defaultValue); }
    int32_t GetValue() const { return value; }
    void SetValue(int32_t next);

private:
    int32_t value;
    int32_t defaultValue;
};

class FloatParameter final : public BaseParameter {
public:
    // Changes up to this size are not changes.
    static constexpr float kThreshold = 1e-5f;

    FloatParameter(std::string name, float initial);
    bool Equals(uint32_t word) override;
    bool Greater(uint32_t word) override;
    void ResetToDefault() override { SetValue(defaultValue); }
    float GetValue() const { return value; }
    void SetValue(float next);

private:
    float value;
    float defaultValue;
};

class BoolParameter : public BaseParameter {
public:
    BoolParameter(std::string name, bool initial, PyTypeObject* type = nullptr);
    bool Equals(uint32_t word) override { return value == (word != 0); }
    bool Greater(uint32_t word) override { return (value ? 1u : 0u) > (word != 0 ? 1u : 0u); }
    void ResetToDefault() override { SetValue(defaultValue); }
    virtual void SetValue(bool next);
    virtual bool GetValue() const { return value; }

private:
    bool value;
    bool defaultValue;
};

// A bool that a condition consumes: an equality check resets it.
class TriggerParameter final : public BoolParameter {
public:
    TriggerParameter(std::string name, bool initial);
    bool Equals(uint32_t word) override;
};

// The script types of the parameters.
PyTypeObject* BaseParameterType();
PyTypeObject* IntParameterType();
PyTypeObject* FloatParameterType();
PyTypeObject* BoolParameterType();
PyTypeObject* TriggerParameterType();

}  // namespace zubo::world
