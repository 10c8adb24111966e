#pragma once

#include "engine/render/i_texture.h"

namespace zubo::render::stand_in {

// A texture that only counts its references.
class StandInTexture final : public ITexture {
public:
    void AddRef() override { ++references; }
    void Release() override { --references; }
    const char* GetName() override { return "stand_in_texture"; }
    device::DeviceTexture* GetDeviceTexture() override { return nullptr; }
    int references = 1;
};

}  // namespace zubo::render::stand_in
