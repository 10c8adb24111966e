/*
 * Implements the utilities service mostly by forwarding to timers, processor information, tracing,
 * memory tools and the expression evaluator. Init applies the profiling options once the registry
 * has been set, and the memory monitor flag it stores decides what CreateMemMonitor returns. The
 * one piece of logic worked out here is the search for an argument in a command line.
 */
#include "engine/utils/utils.h"

#include <unistd.h>

#include <cstring>

#include "engine/utils/i_interface_mgr.h"
#include "engine/utils/elapsed_time.h"
#include "engine/utils/expression_evaluator.h"
#include "engine/utils/frame_timer.h"
#include "engine/utils/i_log.h"
#include "engine/utils/mem_monitor.h"
#include "engine/utils/mem_profiler.h"
#include "engine/utils/perf_system.h"
#include "engine/utils/processor_info.h"
#include "engine/utils/profiling_options.h"
#include "engine/utils/timer.h"
#include "engine/utils/timer3.h"
#include "engine/utils/tiny_xml_doc.h"
#include "engine/utils/trace_api.h"

namespace zubo::utils {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

Utils& Utils::Instance() {
    static Utils instance;
    return instance;
}

// The configuration is ignored. SetRegistry has to come first for the log channel to get its name;
// with no registry or log the rest still runs.
void Utils::Init(const XmlDocHandle*) {
    if (registry != nullptr) {
        if (auto* log = static_cast<common::ILog*>(registry->GetInterface("ILog_1.6"))) {
            log->SetChannelName(kChannel, "UTILS");
        }
    }
    memoryMonitorEnabled = memoryMonitorOption.value;
    // Zero means off; another value is also handed to the profiler as its start argument.
    if (memoryProfilerOption.value != 0) {
        MemProfiler::Instance().Start(memoryProfilerOption.value);
        PerfSystem::Instance().LoadOutputSettings();
    }
    MemProfiler::Instance().SetObjectMemory(objectMemoryOption.value);
    // Runs in either case, so Init leaves the performance system off even after loading its output
    // settings.
    PerfSystem::Instance().SetEnabled(false);
}

// A new object on each call, with the only pointer to it going to the caller.
ITimer* Utils::CreateTimer() { return new Timer(); }

double Utils::GetTimeMs() { return common::GetElapsedTimeMs(); }

ITimer* Utils::CreateFrameTimer() { return new FrameTimer(); }

IXmlDoc* Utils::CreateXmlDoc() { return new TinyXmlDoc(); }

bool Utils::IsSseUsable() { return (GetProcessorInfo().usableFeatures & kCpuFeatureSse) != 0; }

bool Utils::IsSse2Usable() { return (GetProcessorInfo().usableFeatures & kCpuFeatureSse2) != 0; }

const ProcessorInfo* Utils::GetCpuInfo() { return &GetProcessorInfo(); }

const char* Utils::GetCpuName() { return GetProcessorInfo().name; }

// Returns a pointer into text, not a copy. For key "-w" in "-width 5 -w 800" the first match is
// followed by "i" and skipped; the second gives "800". Null means not found.
const char* Utils::FindArgument(const char* key, const char* text) {
    if (key == nullptr || *key == '\0' || text == nullptr) {
        return nullptr;
    }
    const size_t keyLength = std::strlen(key);
    // Moves on by one character, so overlapping matches count: key "aa" in "aaa 1" fails at 0 and
    // succeeds at 1.
    for (const char* at = std::strstr(text, key); at != nullptr; at = std::strstr(at + 1, key)) {
        const char* after = at + keyLength;
        if (*after == '\0') {
            // A key at the very end gives an empty string, which differs from null: present, but
            // without a value.
            return after;
        }
        if (IsBlank(*after)) {
            // Skips a single blank; further ones stay at the front of the result.
            return after + 1;
        }
    }
    return nullptr;
}

ITimer* Utils::CreateTimer2() { return new Timer2(); }

ITimer* Utils::CreateTimer3() { return new Timer3(); }

uint32_t Utils::GetParentProcessId() { return static_cast<uint32_t>(getppid()); }

// The namespace is needed: the bare name would find this member and call it again without end.
uint32_t Utils::CreateTraceEvent(const char* name) { return utils::CreateTraceEvent(name); }

void Utils::BeginTraceEvent(uint32_t id) { utils::BeginTraceEvent(id); }

void Utils::EndTraceEvent(uint32_t id) { utils::EndTraceEvent(id); }

void Utils::PauseTracing() { utils::PauseTracing(); }

void Utils::ResumeTracing() { utils::ResumeTracing(); }

MemMonitor* Utils::CreateMemMonitor(const char* label) {
    // Callers get null while monitoring is off and have to expect it.
    return memoryMonitorEnabled ? new MemMonitor(label) : nullptr;
}

void Utils::MemProfilerCommand(int32_t value) { MemProfiler::Instance().Command(value); }

bool Utils::Evaluate(const char* expression, EvalVariable* variables, double* result) {
    return EvaluateExpression(expression, variables, result);
}

}  // namespace zubo::utils
