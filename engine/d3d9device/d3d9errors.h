#pragma once

#include "platform/d3d9/d3d9_types.h"

namespace zubo::device {

// Logs "Dx9 Error 0x%08x in %s at line %i in %s" for a failed call and hands the result back.
d3d9api::HRESULT LogDx9Error(d3d9api::HRESULT result, const char* function, int line, const char* file);

// Releases a Direct3D object held in a pointer and clears the pointer.
template <typename T>
void ReleaseAndClear(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

}  // namespace zubo::device

// Runs a Direct3D 9 call; a failure is logged with the calling function, line and source file.
#define ZUBO_DX9_CHECK(call, file)                                                                                  \
    [&](d3d9api::HRESULT result_) {                                                                                 \
        return d3d9api::FAILED(result_) ? ::zubo::device::LogDx9Error(result_, __PRETTY_FUNCTION__, __LINE__, file) \
                                        : result_;                                                                  \
    }(call)
