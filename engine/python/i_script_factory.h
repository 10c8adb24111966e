#pragma once

#include <cstdint>

namespace zubo::common {
class IEvent;
}
namespace zubo::audio {
class ISound;
}

namespace script {

// A value of the script language, opaque to modules that do not include its headers.
struct ScriptObject;

// A script callable that native code keeps.
class ICallableScriptObject {
public:
    // Calls it with the argument tuple (null: no arguments); a raised error is printed.
    virtual void Call(ScriptObject* arguments) = 0;
    // Destroys the holder, which drops its reference.
    virtual void Release() = 0;
    virtual ~ICallableScriptObject() = default;
};

// Builds script values, callables and script events for modules written without the
// interpreter's headers. Used on the main thread with the interpreter lock held. Every
// ScriptObject result is a new reference, null on failure.
class IScriptFactory {
public:
    virtual ~IScriptFactory() = default;
    virtual ScriptObject* NewInt(int32_t value) = 0;
    virtual ScriptObject* NewLong(int64_t value) = 0;
    virtual ScriptObject* NewBool(uint8_t value) = 0;
    virtual ScriptObject* NewFloat(float value) = 0;
    virtual ScriptObject* NewString(const char* text) = 0;
    // A list when asList, else a tuple.
    virtual ScriptObject* NewSequence(int32_t size, uint8_t asList) = 0;
    // Takes the item's reference over; 0 on success.
    virtual int32_t SetSequenceItem(ScriptObject* sequence, int32_t index, ScriptObject* item) = 0;
    virtual int32_t AppendToList(ScriptObject* list, ScriptObject* item) = 0;
    // Sets ValueError with the text.
    virtual void RaiseError(const char* text) = 0;
    // Events are plain heap objects for the caller to post to the game.
    virtual zubo::common::IEvent* NewDelayEvent(float delay, uint8_t frameScaled, ScriptObject* callable,
                                                ScriptObject* arguments) = 0;
    // Inactive until SetTimerActive.
    virtual zubo::common::IEvent* NewTimerEvent(float interval, ScriptObject* callable) = 0;
    virtual zubo::common::IEvent* NewSoundEndEvent(zubo::audio::ISound* sound) = 0;
    virtual zubo::common::IEvent* NewGestureEvent(uint32_t gesture, ScriptObject* callable) = 0;
    virtual ICallableScriptObject* NewCallable(ScriptObject* object) = 0;
    // On failure sets ValueError "Load plugin failed: <name>".
    virtual bool LoadPlugin(const char* library) = 0;
    virtual void SetTimerActive(zubo::common::IEvent* timer, uint8_t active) = 0;
    virtual int32_t GetIntValue(ScriptObject* object) = 0;
    virtual float GetFloatValue(ScriptObject* object) = 0;
};

// The one factory, published by the script host when its module initialises; null before.
IScriptFactory* GetScriptFactory();
void SetScriptFactory(IScriptFactory* factory);

}  // namespace script
