/*
 * Writes a failed Direct3D call to the error log and returns its code unchanged, so callers can
 * test it.
 */
#include "engine/d3d9device/d3d9errors.h"

#include "engine/utils/log_front.h"

namespace zubo::device {

d3d9api::HRESULT LogDx9Error(d3d9api::HRESULT result, const char* function, int line, const char* file) {
    common::LogError("Dx9 Error 0x%08x in %s at line %i in %s", static_cast<unsigned>(result), function, line, file);
    return result;
}

}  // namespace zubo::device
