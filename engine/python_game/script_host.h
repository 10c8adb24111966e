#pragma once

#include "engine/game/engine_interfaces.h"
#include "engine/python/i_python.h"

namespace zubo::pyclient {

// The script host the game found at start-up, or null when the program runs without one.
inline python::IPython* ScriptHost() { return GetEngineInterface<python::IPython>(EngineInterface::kPython); }

// The script host only once its interpreter runs: script values can be built then and not before.
inline python::IPython* RunningScriptHost() {
    python::IPython* host = ScriptHost();
    return host != nullptr && host->IsInitialized() ? host : nullptr;
}

// Holds the interpreter lock for its lifetime; nothing without a script host.
class ScriptLock {
public:
    explicit ScriptLock(python::IPython* host) : host(host), state(host != nullptr ? host->EnsureGIL() : 0) {}
    ~ScriptLock() {
        if (host != nullptr)
            host->ReleaseGIL(state);
    }
    ScriptLock(const ScriptLock&) = delete;
    ScriptLock& operator=(const ScriptLock&) = delete;

private:
    python::IPython* host;
    int32_t state;
};

}  // namespace zubo::pyclient
