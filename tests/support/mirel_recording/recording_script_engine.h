#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/mirel2d/mirel/base/script_engine.h"

namespace zubo::testing {

// What a script wrapper looks like to the recording engine: the object it stands for.
struct RecordedWrapper {
    mirel2d::Ref* object = nullptr;
};

// A script engine of a chosen kind (the Python engine's, 3, by default) that records every
// request. Like the Python engine, dropping an object detaches its wrapper, when the object's
// wrapper word holds a RecordedWrapper.
class RecordingScriptEngine : public mirel2d::ScriptEngineProtocol {
public:
    explicit RecordingScriptEngine(int32_t kind = mirel2d::kScriptTypePython) : kind(kind) {}

    int32_t getScriptType() override { return kind; }
    void removeScriptObjectByObject(mirel2d::Ref* object) override;
    void removeScriptHandler(int32_t handler) override { removedHandlers.push_back(handler); }
    int32_t reallocateScriptHandler(int32_t) override { return 0; }
    int32_t executeString(const char*) override { return -1; }
    int32_t executeScriptFile(const char*) override { return -1; }
    int32_t executeGlobalFunction(const char*) override { return -1; }
    int32_t sendEvent(mirel2d::ScriptEvent* event) override;
    bool handleAssert(const char*) override { return false; }
    void setCalledFromScript(bool called) override { calledFromScript = called; }
    bool isCalledFromScript() override { return calledFromScript; }
    void retainScriptObject(void* scriptObject) override { retainedScriptObjects.push_back(scriptObject); }
    void releaseScriptObject(void* scriptObject) override { releasedScriptObjects.push_back(scriptObject); }
    // Records the configuration and, like the Python engine, takes none.
    bool parseConfig(int32_t type, const std::string& text) override {
        configs.emplace_back(type, text);
        return false;
    }

    const int32_t kind;
    // Addresses only: the objects are gone by the time a test reads them.
    std::vector<const void*> droppedObjects;
    std::vector<int32_t> removedHandlers;
    std::vector<std::pair<int32_t, std::string>> configs;
    std::vector<mirel2d::ScriptEventType> events;
    std::vector<void*> retainedScriptObjects;
    std::vector<void*> releasedScriptObjects;
    int32_t eventAnswer = -1;
    // Sees each event while its record, which lives on the sender's stack, is still there.
    std::function<void(const mirel2d::ScriptEvent&)> inspectEvent;
    bool calledFromScript = false;
};

// Installs a recording engine for its lifetime; the holder owns it and deletes it at the end.
class ScopedScriptEngine {
public:
    explicit ScopedScriptEngine(int32_t kind = mirel2d::kScriptTypePython);
    ~ScopedScriptEngine();
    ScopedScriptEngine(const ScopedScriptEngine&) = delete;
    ScopedScriptEngine& operator=(const ScopedScriptEngine&) = delete;

    RecordingScriptEngine& engine() const { return *installed; }

private:
    RecordingScriptEngine* installed;
};

}  // namespace zubo::testing
