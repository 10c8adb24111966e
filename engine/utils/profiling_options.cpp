#include "engine/utils/profiling_options.h"

namespace zubo::utils {
namespace {

// The documentation texts are GBK bytes, the encoding every option text is listed in.
constexpr const char* kWidthDoc = "\xd6\xb8\xb6\xa8windows\xcf\xc2\xb4\xb0\xbf\xda\xbf\xed\xb6\xc8";
constexpr const char* kHeightDoc = "\xd6\xb8\xb6\xa8windows\xcf\xc2\xb4\xb0\xbf\xda\xb8\xdf\xb6\xc8";
constexpr const char* kPlaceholderDoc = "\xc9\xd0\xce\xb4\xb2\xb9\xb3\xe4\xce\xc4\xb5\xb5";

}  // namespace

ZuboConfigItem<bool> memoryMonitorOption("profiling", "MemoryMonitor", false, kWidthDoc);
ZuboConfigItem<int> memoryProfilerOption("profiling", "MemoryProfiler", 0, kHeightDoc);
ZuboConfigItem<bool> objectMemoryOption("profiling", "ObjectMemory", false, kPlaceholderDoc);

namespace {

// Listed for the scripts' options listing; nothing on this platform reads them.
ZuboConfigItem<int> g_debugPort("profiling", "DebugPort", 0, kPlaceholderDoc);
ZuboConfigItem<bool> g_perfSystem("profiling", "PerfSystem", false, kPlaceholderDoc);
ZuboConfigItem<int> g_timingOutput("profiling", "TimingOutput", 0, kPlaceholderDoc);
ZuboConfigItem<int> g_vTuneStart("profiling", "VTuneStart", 0, kPlaceholderDoc);
ZuboConfigItem<int> g_vTuneStop("profiling", "VTuneStop", 0, kPlaceholderDoc);
ZuboConfigItem<bool> g_xPerfEvent("profiling", "XPerfEvent", false, kPlaceholderDoc);

}  // namespace

}  // namespace zubo::utils
