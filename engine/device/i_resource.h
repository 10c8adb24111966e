#pragma once

#include <cstdint>
#include <memory>

#include "engine/utils/i_base.h"

namespace zubo::device {

class PixelFormat;

// Root of the swap-chain family, shared through std::shared_ptr.
class IResource : public foundation::IBase, public std::enable_shared_from_this<IResource> {
public:
    static constexpr int32_t kTypeId = 1042;

    void* QueryType(int32_t typeId) override;
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "IResource"; }

    bool IsInitialized() const { return initialized; }

protected:
    // Set once the back end has made the API objects behind it.
    bool initialized = false;
};

// Something to render into with its formats and size.
class IRenderTarget : public IResource {
public:
    static constexpr int32_t kTypeId = 1038;

    IRenderTarget();

    void* QueryType(int32_t typeId) override;
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "IRenderTarget"; }

    const std::shared_ptr<const PixelFormat>& GetColorFormat() const { return colorFormat; }
    const std::shared_ptr<const PixelFormat>& GetDepthFormat() const { return depthFormat; }
    uint32_t GetWidth() const { return width; }
    uint32_t GetHeight() const { return height; }
    uint8_t GetMultisample() const { return multisample; }

protected:
    std::shared_ptr<const PixelFormat> colorFormat;
    std::shared_ptr<const PixelFormat> depthFormat;
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t multisample = 0;
};

}  // namespace zubo::device
