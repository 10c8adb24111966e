#pragma once

namespace zubo::python {

// Creates the module "profiling" with "profiling.mem_profiler" and the type
// "profiling.cpu_profiler": frame statistics, machine and process facts and the object census.
// The host calls it through its table of built-in modules, where linking this library enters it.
void InitProfilingModule();

// The script profiler the socket debugger drives, over the interpreter's _hotshot extension
// (loaded from the interpreter's own library folder; when it is missing they log once and do
// nothing). Main thread, interpreter lock held.
void CreateScriptProfiler(const char* fileName);
void StartScriptProfiler();
void StopScriptProfiler();

}  // namespace zubo::python
