#pragma once

#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/render/i_texture.h"
#include "tests/support/null_renderer.h"

namespace zubo::world::testing {

// The engine's renderer while it lives: its texture loads give the texture the test chose (one more
// reference), none when it chose none, and note the names asked for.
class TextureGiver final : public zubo::testing::NullRenderer {
public:
    TextureGiver() { SetEngineInterface(EngineInterface::kRenderer, static_cast<render::IRenderer*>(this)); }
    ~TextureGiver() override { SetEngineInterface(EngineInterface::kRenderer, nullptr); }
    render::ITexture* LoadTexture(const char* name, int32_t, int32_t, int32_t, common::AsyncData**, int32_t) override {
        loads.emplace_back(name);
        if (give != nullptr)
            give->AddRef();
        return give;
    }

    render::ITexture* give = nullptr;
    std::vector<std::string> loads;
};

}  // namespace zubo::world::testing
