// The effect pixel suites' fixture: the scene pixel fixture with the particle shaders served, the effects'
// render resources started, a texture of coloured, part-transparent blocks loaded, a camera looking at the
// origin, a description's own material served, and the comparison of a frame against a numpy reference
// picture.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/i_camera_base.h"
#include "engine/render/i_texture.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/world/service/particle_render_service.h"
#include "engine/world/space/space_node.h"
#include "engine/world/sfx/sfx_vertex_pools.h"
#include "tests/engine/world/gl/scene_pixels_fixture.h"

namespace zubo::world {
namespace {

constexpr int kTextureSize = 64;
constexpr int kBlock = 16;
constexpr const char* kTextureName = "fx/blocks.dds";

class EffectPixelsTest : public ScenePixelsTest {
protected:
    void ServeFiles() override {
        ServeSampleFiles(*res, "common/shader",
                         {"blendadd.zfx", "blendadd_gl.vs", "blendadd_gl.ps", "softparticle.zfx", "softparticle_gl.vs",
                          "softparticle_gl.ps", "macro_const.xml"});
        ServeSampleFiles(*res, "shader", {"gpu_particle.zfx", "gpu_particle_gl.vs", "gpu_particle_gl.ps"});
        ServeSampleFiles(*res, "common/pipeline", {"gpu_polytube.zfx", "gpu_polytube_gl.vs", "gpu_polytube_gl.ps"});
        // A description's own material of the tests (fixtures/own_particle.zfx), as "fx/own_particle.zfx".
        ServeFixtureFiles(*res, "fx", {"own_particle.zfx", "own_particle.vs", "own_particle.ps"});
    }
    void SetUp() override {
        ScenePixelsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        WriteTexture();
        ASSERT_TRUE(ParticleRenderService::Instance().Start());
        scene->GetEnvironment().backgroundColor = 0xFF304050;
        camera->SetPerspective(60.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 50.0f);
        static_cast<SpaceNode*>(camera->GetSpaceNode())
            ->SetPlacement({0.0f, 0.5f, -6.0f}, Vector3{0.0f, -0.1f, 1.0f}.Normalized(), {0.0f, 1.0f, 0.0f});
    }
    // Suites give back their descriptions' textures first.
    void TearDown() override {
        scene.reset();
        if (texture != nullptr)
            texture->Release();
        SfxVertexPools::Instance().Release();
        ParticleRenderService::Instance().Shutdown();
        ScenePixelsTest::TearDown();
    }

    // 16-texel blocks of colours and alphas that differ from their neighbours'.
    void WriteTexture() {
        std::vector<uint8_t> texels(size_t{4} * kTextureSize * kTextureSize);
        const uint8_t alphas[4] = {255, 160, 96, 224};
        for (int y = 0; y < kTextureSize; ++y) {
            for (int x = 0; x < kTextureSize; ++x) {
                const int bx = x / kBlock, by = y / kBlock;
                uint8_t* texel = &texels[4 * (size_t{kTextureSize} * y + x)];
                texel[0] = static_cast<uint8_t>(40 + 60 * bx);
                texel[1] = static_cast<uint8_t>(230 - 60 * by);
                texel[2] = static_cast<uint8_t>(90 + 40 * ((bx + by) % 3));
                texel[3] = alphas[(bx + 2 * by) % 4];
            }
        }
        // One level: minified quads would sample smaller ones.
        raw = ServeTexture(*res, kTextureName, texels, kTextureSize, kTextureSize,
                           "-define dds:compression=none -define dds:mipmaps=0 ");
        ASSERT_FALSE(raw.empty());
        // The module took the registry's resource files, which has none, when it started: ours serve.
        render::TextureMgr::Instance().SetEngineServices(&res->resFiles, nullptr, nullptr);
        // The effects' load of one level shares this texture once it is in.
        texture = renderer->LoadTexture(kTextureName, 1, 0, 0, nullptr, 0);
        ASSERT_NE(texture, nullptr);
        for (int frame = 0; frame < 3 && !Loaded(); ++frame)
            Frame();
        ASSERT_TRUE(Loaded());
    }
    bool Loaded() {
        uint32_t w = 0, h = 0;
        texture->GetSize(&w, &h);
        return w == kTextureSize && h == kTextureSize;
    }

    // A reference's inputs file, its camera, window, background and texture lines written.
    std::ofstream BeginInputs(const std::string& path) {
        render::ICameraBase& view = *camera->GetRenderCamera();
        const float size[2] = {kWidth, kHeight};
        const float background[3] = {0x30, 0x40, 0x50};
        std::ofstream out(path);
        out << Line("view", view.GetViewMatrix().Data(), 16) << Line("projection", view.GetProjection(false).Data(), 16)
            << Line("size", size, 2) << Line("background", background, 3) << "texture " << kTextureSize << ' '
            << kTextureSize << ' ' << raw << "\n";
        return out;
    }
    // The frame against a reference picture: every pixel numpy is sure of within 3 levels, most of the
    // window compared and a good part of it covered by what was drawn over the base colour (the background's
    // unless given).
    static void ExpectComposition(const std::vector<uint8_t>& pixels, const std::vector<float>& reference,
                                  int minimumCovered = 2000, std::array<float, 2> base = {0x30, 0x40}) {
        int compared = 0, covered = 0, wrong = 0;
        for (size_t i = 0; i < reference.size(); i += 4) {
            if (reference[i + 3] == 0.0f)
                continue;
            ++compared;
            covered += std::abs(reference[i] - base[0]) + std::abs(reference[i + 1] - base[1]) > 2.0f ? 1 : 0;
            for (int c = 0; c < 3; ++c)
                wrong += std::abs(static_cast<float>(pixels[i + c]) - reference[i + c]) > 3.0f ? 1 : 0;
        }
        EXPECT_GT(compared, kWidth * kHeight * 8 / 10);
        EXPECT_GT(covered, minimumCovered);
        EXPECT_EQ(wrong, 0);
    }

    render::ITexture* texture = nullptr;
    std::string raw;
};

}  // namespace
}  // namespace zubo::world
