#pragma once

// The script module "render_step": world scenes drawn with the UI, each into a screen view of its
// own, over the whole frame or inside a rectangle relative to it.
typedef struct _object PyObject;

namespace zubo::mirelui {

// Creates the module and adds it to the parent (mirelui) as "render_step".
void InitRenderStepScriptModule(PyObject* parent);

}  // namespace zubo::mirelui
