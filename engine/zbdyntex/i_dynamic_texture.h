#pragma once

#include <memory>

namespace zubo::dyntex {

class IDataProvider;

// A texture that takes a provider's newest picture once per frame, on the thread that owns the device.
class IDynamicTexture {
public:
    virtual ~IDynamicTexture() = default;
    virtual void Update() = 0;
    // For device loss: the device texture goes and comes back with the next update.
    virtual void ReleaseDeviceTexture() = 0;
    // A provider of the wrong kind or format leaves the previous one bound.
    virtual void SetDataProvider(const std::shared_ptr<IDataProvider>& provider) = 0;
};

// The GL dynamic texture's texture, for binding.
class IDynamicTextureGL : public IDynamicTexture {
public:
    virtual void GetGLTexture(unsigned* name, unsigned* target) = 0;
};

}  // namespace zubo::dyntex
