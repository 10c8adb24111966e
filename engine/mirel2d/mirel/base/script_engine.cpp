#include "engine/mirel2d/mirel/base/script_engine.h"

#include <atomic>

namespace mirel2d {
namespace {

// Every object's destructor asks for the holder, also on loader threads that drop the images they
// could not load: the first request from either thread makes it, once.
std::atomic<ScriptEngineManager*> g_manager{nullptr};

}  // namespace

ScriptEngineManager* ScriptEngineManager::getInstance() {
    ScriptEngineManager* manager = g_manager.load(std::memory_order_acquire);
    if (manager == nullptr) {
        auto* made = new ScriptEngineManager();
        if (g_manager.compare_exchange_strong(manager, made, std::memory_order_acq_rel)) {
            manager = made;
        } else {
            delete made;
        }
    }
    return manager;
}

void ScriptEngineManager::destroyInstance() { delete g_manager.exchange(nullptr, std::memory_order_acq_rel); }

ScriptEngineManager::~ScriptEngineManager() { removeScriptEngine(); }

void ScriptEngineManager::setScriptEngine(ScriptEngineProtocol* newEngine) {
    if (newEngine == engine) {
        return;
    }
    removeScriptEngine();
    engine = newEngine;
}

void ScriptEngineManager::removeScriptEngine() {
    ScriptEngineProtocol* old = engine;
    engine = nullptr;
    delete old;
}

}  // namespace mirel2d
