/*
 * Declares the set of operations through which engine code builds and reads script values, raises
 * script errors and creates events that hold script callables, all without naming a Python type.
 * Callers reach the single instance through the published script factory or through Instance.
 */
#pragma once

#include "engine/python/i_script_factory.h"

namespace zubo::python {

// The script host's value factory; stateless, one instance.
class PythonFactory final : public script::IScriptFactory {
public:
    static PythonFactory& Instance();

    // This and the other New methods for values return a new reference owned by the caller, or
    // null with an exception pending.
    script::ScriptObject* NewInt(int32_t value) override;
    script::ScriptObject* NewLong(int64_t value) override;
    script::ScriptObject* NewBool(uint8_t value) override;
    script::ScriptObject* NewFloat(float value) override;
    script::ScriptObject* NewString(const char* text) override;
    // The slots start out empty; fill each one with SetSequenceItem before scripts can see the
    // sequence.
    script::ScriptObject* NewSequence(int32_t size, uint8_t asList) override;
    int32_t SetSequenceItem(script::ScriptObject* sequence, int32_t index, script::ScriptObject* item) override;
    int32_t AppendToList(script::ScriptObject* list, script::ScriptObject* item) override;
    // Only marks the error as pending; the calling native function must still return its failure
    // value.
    void RaiseError(const char* text) override;
    common::IEvent* NewDelayEvent(float delay, uint8_t frameScaled, script::ScriptObject* callable,
                                  script::ScriptObject* arguments) override;
    common::IEvent* NewTimerEvent(float interval, script::ScriptObject* callable) override;
    // Needs the audio module's sound operations (host_extensions.h); null without them.
    common::IEvent* NewSoundEndEvent(audio::ISound* sound) override;
    common::IEvent* NewGestureEvent(uint32_t gesture, script::ScriptObject* callable) override;
    script::ICallableScriptObject* NewCallable(script::ScriptObject* object) override;
    bool LoadPlugin(const char* library) override;
    void SetTimerActive(common::IEvent* timer, uint8_t active) override;
    int32_t GetIntValue(script::ScriptObject* object) override;
    float GetFloatValue(script::ScriptObject* object) override;
};

}  // namespace zubo::python
