#pragma once

#include <utility>

#include "engine/utils/ref_ptr.h"

namespace zubo::device {
class DeviceTexture;
}

namespace zubo::fx {

// The device texture a sampler parameter holds, counted as the device counts its resources. The
// effect library makes and drops parameters without knowing the device's texture class, so the
// counting travels with the reference: it is taken over from a RefPtr where the class is known and
// given back as one.
class ParamTexture {
public:
    ParamTexture() = default;
    template <typename Texture>
    ParamTexture(const RefPtr<Texture>& texture)
        : object(texture.Get()),
          addRef([](device::DeviceTexture* held) { static_cast<Texture*>(held)->AddRef(); }),
          release([](device::DeviceTexture* held) { static_cast<Texture*>(held)->Release(); }) {
        Take();
    }
    ParamTexture(const ParamTexture& other) : object(other.object), addRef(other.addRef), release(other.release) {
        Take();
    }
    ParamTexture& operator=(ParamTexture other) noexcept {
        std::swap(object, other.object);
        std::swap(addRef, other.addRef);
        std::swap(release, other.release);
        return *this;
    }
    ~ParamTexture() {
        if (object != nullptr) {
            release(object);
        }
    }

    template <typename Texture>
    operator RefPtr<Texture>() const {
        return RefPtr<Texture>(static_cast<Texture*>(object));
    }
    device::DeviceTexture* Get() const { return object; }
    explicit operator bool() const { return object != nullptr; }

private:
    void Take() {
        if (object != nullptr) {
            addRef(object);
        }
    }

    device::DeviceTexture* object = nullptr;
    void (*addRef)(device::DeviceTexture*) = nullptr;
    void (*release)(device::DeviceTexture*) = nullptr;
};

}  // namespace zubo::fx
