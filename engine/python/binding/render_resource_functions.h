#pragma once

struct PyMethodDef;

namespace zubo::python {

// The render module's families of functions on textures, fonts, the display mode and device facts,
// and debug output; each table ends with an empty entry.
const PyMethodDef* RenderTextureFunctions();
const PyMethodDef* RenderFontFunctions();
const PyMethodDef* RenderDeviceFunctions();
const PyMethodDef* RenderDebugFunctions();

}  // namespace zubo::python
