#pragma once

struct PyMethodDef;

namespace zubo::world {

// create_res_object, create_model_async and create_sfx_async of the module world
// (py_world_async.cpp), ending with an empty entry.
const PyMethodDef* AsyncCreationFunctions();

}  // namespace zubo::world
