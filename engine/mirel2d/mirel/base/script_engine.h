#pragma once

#include <cstdint>
#include <string>

namespace mirel2d {

class Ref;

// The Python engine's kind.
inline constexpr int32_t kScriptTypePython = 3;

// Kinds of the events nodes hand to the script engine.
enum class ScriptEventType : int32_t {
    kNodeEvent = 0,
    kMenuClicked = 1,
    kSchedule = 3,
    kTouch = 4,
    kTouches = 5,
    kKeypad = 6,
    kAccelerometer = 7,
    kControl = 8,
    // An event named by the sender, for a handler of its own.
    kCommon = 9,
    kComponent = 10,
};

// The code of a node's clean-up in a node event.
inline constexpr int32_t kNodeOnCleanup = 4;

// A node event's data.
struct ScriptNodeEventData {
    Ref* node;
    const int32_t* code;
};

// A scheduled script handler's data.
struct ScriptScheduleData {
    int32_t handler;
    float elapsed;
    Ref* node;
};

struct ScriptEvent {
    ScriptEventType type;
    // A record of the event's kind, built by the sender.
    void* data;
};

// What the toolkit asks of the script language the host embeds.
class ScriptEngineProtocol {
public:
    virtual ~ScriptEngineProtocol() = default;
    virtual int32_t getScriptType() = 0;
    // The object is being destroyed: its script side must no longer reach it.
    virtual void removeScriptObjectByObject(Ref* object) = 0;
    virtual void removeScriptHandler(int32_t handler) = 0;
    virtual int32_t reallocateScriptHandler(int32_t handler) = 0;
    virtual int32_t executeString(const char* code) = 0;
    virtual int32_t executeScriptFile(const char* fileName) = 0;
    virtual int32_t executeGlobalFunction(const char* functionName) = 0;
    virtual int32_t sendEvent(ScriptEvent* event) = 0;
    virtual bool handleAssert(const char* message) = 0;
    virtual void setCalledFromScript(bool called) = 0;
    virtual bool isCalledFromScript() = 0;
    virtual void retainScriptObject(void* scriptObject) = 0;
    virtual void releaseScriptObject(void* scriptObject) = 0;
    virtual bool parseConfig(int32_t type, const std::string& text) = 0;
};

// The process-wide holder of the one script engine, which it owns. UI thread only.
class ScriptEngineManager {
public:
    static ScriptEngineManager* getInstance();
    // Deletes the engine and the holder; the next getInstance makes an empty one.
    static void destroyInstance();

    ScriptEngineProtocol* getScriptEngine() const { return engine; }
    // An engine other than the current one replaces it; the current one is deleted first.
    void setScriptEngine(ScriptEngineProtocol* newEngine);
    void removeScriptEngine();

private:
    ScriptEngineManager() = default;
    ~ScriptEngineManager();

    ScriptEngineProtocol* engine = nullptr;
};

}  // namespace mirel2d
