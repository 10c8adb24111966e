#pragma once

namespace zubo::device {
class DeviceTexture;
}

namespace zubo::render {

// A counted texture resource, as materials, shader parameters and documents hold it.
class ITexture {
public:
    virtual void AddRef() = 0;
    virtual void Release() = 0;
    // The path it was made from, or its generated name.
    virtual const char* GetName() = 0;
    // The device's texture, null until it is made.
    virtual device::DeviceTexture* GetDeviceTexture() = 0;

protected:
    virtual ~ITexture() = default;
};

}  // namespace zubo::render
