/*
 * Declares the one service object through which the engine reaches its timers, XML documents,
 * tracing and profiling. Its own state is small: a registry pointer, set before Init, and a flag
 * that Init fills in.
 */
#pragma once

#include "engine/utils/i_utils.h"

namespace zubo::utils {

// The utilities service of the "utils.dll" module.
class Utils final : public IUtils {
public:
    // The log channel that Init names "UTILS".
    static constexpr int32_t kChannel = 17;

    // Returns the same object on each call, created at the first.
    static Utils& Instance();

    // The registry the module was initialised with; Init looks the log up in it.
    void SetRegistry(IInterfaceMgr* newRegistry) { registry = newRegistry; }
    bool MemoryMonitorEnabled() const { return memoryMonitorEnabled; }

    void Init(const XmlDocHandle* config) override;
    ITimer* CreateTimer() override;
    double GetTimeMs() override;
    ITimer* CreateFrameTimer() override;
    IXmlDoc* CreateXmlDoc() override;
    bool IsSseUsable() override;
    bool IsSse2Usable() override;
    const ProcessorInfo* GetCpuInfo() override;
    const char* GetCpuName() override;
    const char* FindArgument(const char* key, const char* text) override;
    ITimer* CreateTimer2() override;
    ITimer* CreateTimer3() override;
    uint32_t GetParentProcessId() override;
    uint32_t CreateTraceEvent(const char* name) override;
    void BeginTraceEvent(uint32_t id) override;
    void EndTraceEvent(uint32_t id) override;
    void PauseTracing() override;
    void ResumeTracing() override;
    MemMonitor* CreateMemMonitor(const char* label) override;
    void MemProfilerCommand(int32_t value) override;
    // Accepted and ignored, as the interface requires the call.
    void SetScriptThreadInfo(const void*) override {}
    bool Evaluate(const char* expression, EvalVariable* variables, double* result) override;

private:
    // Not owned; it has to be valid when Init uses it.
    IInterfaceMgr* registry = nullptr;
    // False until Init copies the option, so CreateMemMonitor returns null before then.
    bool memoryMonitorEnabled = false;
};

}  // namespace zubo::utils
