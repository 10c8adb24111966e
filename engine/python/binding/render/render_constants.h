#pragma once

typedef struct _object PyObject;

namespace zubo::python::render_module {

// The integer constants (clear modes, screenshot formats, transparency modes, performance-graph
// curves, chart types, statistics items, extra technique types, weather element types, render
// target ids), in the order scripts have always seen them.
void AddRenderConstants(PyObject* module);
// The 45 compressed texture format descriptors as long integers: format number x 256 + 1, or + 3
// for the sRGB forms named with "s_".
void AddTextureFormatDescriptors(PyObject* module);

}  // namespace zubo::python::render_module
