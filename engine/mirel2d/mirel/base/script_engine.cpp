#include "engine/mirel2d/mirel/base/script_engine.h"

namespace mirel2d {
namespace {

ScriptEngineManager* g_manager = nullptr;

}  // namespace

ScriptEngineManager* ScriptEngineManager::getInstance() {
    if (g_manager == nullptr) {
        g_manager = new ScriptEngineManager();
    }
    return g_manager;
}

void ScriptEngineManager::destroyInstance() {
    delete g_manager;
    g_manager = nullptr;
}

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
