#pragma once

namespace zubo::msgpack {

// A copy of an option's text in the interpreter's memory (free with PyMem_Free), so that it
// outlives the call that passed it; null stays null, and null with an exception when memory runs out.
char* CopyOptionText(const char* text);

}  // namespace zubo::msgpack
