#pragma once

struct PyMethodDef;

namespace zubo::python::game3d {

// Each family's functions, ended by an entry with a null name; the module joins them in this
// order, and a later entry of the same name takes effect over an earlier one.
const PyMethodDef* TimerFunctions();
const PyMethodDef* ResourceFunctions();
const PyMethodDef* SettingsFunctions();
const PyMethodDef* EnvironmentFunctions();
const PyMethodDef* WindowFunctions();
const PyMethodDef* CrashReportFunctions();
const PyMethodDef* PlatformFunctions();

}  // namespace zubo::python::game3d
