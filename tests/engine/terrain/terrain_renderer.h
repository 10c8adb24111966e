/*
 * Registers itself as the engine's renderer on construction and answers creation calls with
 * objects a test can inspect. Techniques and materials collect in two deques behind one mutex and
 * stay owned there until the renderer is destroyed, so callers borrow plain pointers and must not
 * delete them. Contexts and overrides are not kept here; the caller hands them back through the
 * matching release call.
 */
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/game/engine_interfaces.h"
#include "engine/render/render_context.h"
#include "engine/render/render_overrides.h"
#include "tests/engine/terrain/named_textures.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/drawing_stand_in/stand_in_technique.h"
#include "tests/support/null_renderer.h"

namespace zubo::terrain::testing {

// Techniques of every effect whose path does not say "missing", materials that keep what is set on them,
// named textures and real pooled draw items. Installed while it lives; loader threads load textures too.
class TerrainRenderer final : public zubo::testing::NullRenderer {
public:
    TerrainRenderer() { SetEngineInterface(EngineInterface::kRenderer, static_cast<render::IRenderer*>(this)); }
    // Leaves the slot null rather than putting an earlier renderer back, so lifetimes of two
    // instances should not overlap.
    ~TerrainRenderer() override { SetEngineInterface(EngineInterface::kRenderer, nullptr); }

    render::ITechnique* CreateSimpleTechnique(int32_t screenMode, int32_t blendMode) override {
        return Technique("simple " + std::to_string(screenMode) + " " + std::to_string(blendMode));
    }
    render::ITechnique* CreateTechnique(const char* file, const char* technique, render::ShaderMacro*, bool,
                                        const char*) override {
        if (std::string(file).find("missing") != std::string::npos)
            return nullptr;
        // File "a.fx" with technique "T" is named "a.fx::T"; the macros play no part in the name.
        return Technique(std::string(file) + "::" + technique);
    }
    render::IMaterial* CreateMaterialFromTechnique(render::ITechnique* technique) override {
        std::lock_guard<std::mutex> guard(lock);
        auto& made = materials.emplace_back(std::make_unique<render::stand_in::StandInMaterial>(technique));
        // Reads the name through the pointer, so the null that a "missing" effect yields must not
        // be passed in.
        made->name = technique->GetName();
        return made.get();
    }
    render::ITexture* LoadTexture(const char* name, int32_t, int32_t, int32_t, common::AsyncData**, int32_t) override {
        return LoadNamedTexture(name);
    }
    render::RenderContext* CreateRenderContext() override { return render::RenderContext::New(); }
    bool ReleaseRenderContext(render::RenderContext* item) override { return render::RenderContext::Delete(item); }
    render::RenderOverrides* CreateOverrides() override { return new render::RenderOverrides; }
    void DestroyOverrides(render::RenderOverrides* overrides) override { delete overrides; }
    // What a test makes for an effect; none without.
    render::IRenderEffect* CreateRenderEffect(uint32_t type, int32_t flag) override {
        return makeEffect ? makeEffect(type, flag) : nullptr;
    }
    std::function<render::IRenderEffect*(uint32_t, int32_t)> makeEffect;

    std::mutex lock;
    std::deque<std::unique_ptr<render::stand_in::StandInTechnique>> techniques;
    // Declared after the techniques and so destroyed first, while the techniques the materials
    // were built on still exist.
    std::deque<std::unique_ptr<render::stand_in::StandInMaterial>> materials;

private:
    render::ITechnique* Technique(const std::string& name) {
        // The mutex is not recursive, so a caller must not already hold it. Each call adds a new
        // technique, even for a repeated name.
        std::lock_guard<std::mutex> guard(lock);
        auto& made = techniques.emplace_back(std::make_unique<render::stand_in::StandInTechnique>());
        made->SetName(name.c_str());
        return made.get();
    }
};

}  // namespace zubo::terrain::testing
