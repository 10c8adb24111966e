#pragma once

#include <cstdint>

namespace zubo {
class IInterfaceMgr;
}

namespace zubo::utils {

class ITimer;
class IXmlDoc;
class MemMonitor;
class XmlDocHandle;
struct EvalVariable;
struct ProcessorInfo;

// The utilities service, published as "IUtils_1.2": timers, the engine clock, new XML
// documents, processor facts, command-line lookup, tracing events, memory tools and expression
// evaluation. Whatever it creates belongs to the caller.
class IUtils {
public:
    virtual ~IUtils() = default;
    // Reads the profiling options (loaded before) and switches the performance system off.
    virtual void Init(const XmlDocHandle* config) = 0;
    virtual ITimer* CreateTimer() = 0;
    // The engine clock in milliseconds.
    virtual double GetTimeMs() = 0;
    virtual ITimer* CreateFrameTimer() = 0;
    // An empty text document; the caller releases it.
    virtual IXmlDoc* CreateXmlDoc() = 0;
    virtual bool IsSseUsable() = 0;
    virtual bool IsSse2Usable() = 0;
    virtual const ProcessorInfo* GetCpuInfo() = 0;
    virtual const char* GetCpuName() = 0;
    // The value after "key " in text, the end of text when text ends with the key, else null.
    virtual const char* FindArgument(const char* key, const char* text) = 0;
    virtual ITimer* CreateTimer2() = 0;
    virtual ITimer* CreateTimer3() = 0;
    // 0 when unknown.
    virtual uint32_t GetParentProcessId() = 0;
    // 0 without a tracing collector.
    virtual uint32_t CreateTraceEvent(const char* name) = 0;
    virtual void BeginTraceEvent(uint32_t id) = 0;
    virtual void EndTraceEvent(uint32_t id) = 0;
    virtual void PauseTracing() = 0;
    virtual void ResumeTracing() = 0;
    // Null unless profiling/MemoryMonitor is on.
    virtual MemMonitor* CreateMemMonitor(const char* label) = 0;
    virtual void MemProfilerCommand(int32_t value) = 0;
    // Where the game hands the script host's main-thread description; nothing here uses it.
    virtual void SetScriptThreadInfo(const void* info) = 0;
    virtual bool Evaluate(const char* expression, EvalVariable* variables, double* result) = 0;
};

}  // namespace zubo::utils
