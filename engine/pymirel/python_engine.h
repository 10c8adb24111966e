#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/script_engine.h"

namespace zubo::mirelui {

// The toolkit's script engine for the embedded Python: it cuts the wrappers of objects that go
// and counts the script objects the toolkit holds; it runs no code of its own. Main thread only,
// with the interpreter lock held.
class PythonEngine final : public mirel2d::ScriptEngineProtocol {
public:
    int32_t getScriptType() override { return mirel2d::kScriptTypePython; }
    void removeScriptObjectByObject(mirel2d::Ref* object) override;
    void removeScriptHandler(int32_t) override {}
    int32_t reallocateScriptHandler(int32_t) override { return 0; }
    int32_t executeString(const char*) override { return -1; }
    int32_t executeScriptFile(const char*) override { return -1; }
    int32_t executeGlobalFunction(const char*) override { return -1; }
    int32_t sendEvent(mirel2d::ScriptEvent*) override { return -1; }
    bool handleAssert(const char*) override { return false; }
    void setCalledFromScript(bool) override {}
    bool isCalledFromScript() override { return false; }
    // A script object (a PyObject) gains and loses one reference.
    void retainScriptObject(void* scriptObject) override;
    void releaseScriptObject(void* scriptObject) override;
    bool parseConfig(int32_t, const std::string&) override { return false; }
};

}  // namespace zubo::mirelui
