#pragma once

#include <cstddef>

#include "engine/client/tm_pluvex.h"

namespace zubo::client {

// The platform SDK's own allocation functions, for buffers that cross into the SDK and back;
// both null while the SDK is absent.
void SetPluvexMemoryFunctions(TmPluvex::PluvexMallocFunction allocate, TmPluvex::PluvexFreeFunction release);
// Null while the SDK is absent.
void* PluvexAllocate(size_t bytes);
void PluvexRelease(void* block);

}  // namespace zubo::client
