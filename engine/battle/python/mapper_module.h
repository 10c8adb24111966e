#pragma once

namespace zubo::mapper {

// Creates the script module `mapper` ("mapper_interface") with its functions, its constants and
// the type mapper_object; false with the script exception set when a step failed (a type that
// cannot be readied is logged, and the module stays without it).
bool InitMapperModule();

}  // namespace zubo::mapper
