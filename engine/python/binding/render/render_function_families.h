#pragma once

struct PyMethodDef;

namespace zubo::python::render_module {

// Each family's functions, ended by an entry with a null name; the module joins them into its one
// function table in the order render_module.cpp lists them.
const PyMethodDef* FrameCallbackFunctions();
const PyMethodDef* RenderTargetFunctions();
const PyMethodDef* ScreenCaptureFunctions();
const PyMethodDef* PostProcessFunctions();
const PyMethodDef* ExtTechniqueFunctions();
const PyMethodDef* SceneSwitchFunctions();
const PyMethodDef* EffectCacheFunctions();
const PyMethodDef* TechniquePreloadFunctions();
const PyMethodDef* MacroStatisticFunctions();

}  // namespace zubo::python::render_module
