#pragma once

struct PyMethodDef;

namespace zubo::world {

// create_res_object, create_model_async, create_sfx_async and set_render_quality of the module world
// (py_world_async.cpp), ending with an empty entry.
const PyMethodDef* AsyncCreationFunctions();

}  // namespace zubo::world
