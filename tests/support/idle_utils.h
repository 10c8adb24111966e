#pragma once

#include <cstdint>

#include "engine/utils/i_utils.h"

namespace zubo::testing {

// A utilities service that answers every operation with nothing: no timers, no documents, no
// processor facts, a clock at 0. Test doubles derive from it and override what they watch.
class IdleUtils : public utils::IUtils {
public:
    void Init(const utils::XmlDocHandle*) override {}
    utils::ITimer* CreateTimer() override { return nullptr; }
    double GetTimeMs() override { return 0.0; }
    utils::ITimer* CreateFrameTimer() override { return nullptr; }
    utils::IXmlDoc* CreateXmlDoc() override { return nullptr; }
    bool IsSseUsable() override { return false; }
    bool IsSse2Usable() override { return false; }
    const utils::ProcessorInfo* GetCpuInfo() override { return nullptr; }
    const char* GetCpuName() override { return ""; }
    const char* FindArgument(const char*, const char*) override { return nullptr; }
    utils::ITimer* CreateTimer2() override { return nullptr; }
    utils::ITimer* CreateTimer3() override { return nullptr; }
    uint32_t GetParentProcessId() override { return 0; }
    uint32_t CreateTraceEvent(const char*) override { return 0; }
    void BeginTraceEvent(uint32_t) override {}
    void EndTraceEvent(uint32_t) override {}
    void PauseTracing() override {}
    void ResumeTracing() override {}
    utils::MemMonitor* CreateMemMonitor(const char*) override { return nullptr; }
    void MemProfilerCommand(int32_t) override {}
    void SetScriptThreadInfo(const void*) override {}
    bool Evaluate(const char*, utils::EvalVariable*, double*) override { return false; }
};

}  // namespace zubo::testing
