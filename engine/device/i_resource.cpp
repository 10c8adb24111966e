/*
 * Answers type queries by id: each class checks its own id, then defers to its base, ending in
 * null.
 */
#include "engine/device/i_resource.h"

#include "engine/device/pixel_format.h"

namespace zubo::device {

void* IResource::QueryType(int32_t typeId) {
    if (typeId == kTypeId) {
        return this;
    }
    // The result is untyped, so the base conversion must happen here.
    return typeId == foundation::IBase::kTypeId ? static_cast<foundation::IBase*>(this) : nullptr;
}

IRenderTarget::IRenderTarget() : colorFormat(PixelFormat::A8R8G8B8()), depthFormat(PixelFormat::D24S8()) {}

void* IRenderTarget::QueryType(int32_t typeId) { return typeId == kTypeId ? this : IResource::QueryType(typeId); }

}  // namespace zubo::device
