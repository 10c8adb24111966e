#pragma once

#include "tests/support/null_texture.h"

namespace zubo::render::stand_in {

// A texture that only counts its references.
class StandInTexture final : public testing::NullTexture {
public:
    void AddRef() override { ++references; }
    void Release() override { --references; }
    const char* GetName() override { return "stand_in_texture"; }
    int references = 1;
};

}  // namespace zubo::render::stand_in
