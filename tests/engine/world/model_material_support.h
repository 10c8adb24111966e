#pragma once

#include <cstdint>
#include <string>

#include "engine/game/engine_interfaces.h"
#include "engine/render/i_shadow_map.h"
#include "engine/material/material_group_data.h"
#include "engine/material/material_services.h"
#include "tests/engine/material/recording_materials.h"

namespace zubo::world::testing {

// A recording renderer published while it lives, with the material module's own groups: every group
// file holds one recording material ("file <path>"), the n-th made (from 0) with the identifier 10n
// to 10n + 3. Models made meanwhile draw with instances of those materials.
class PublishedMaterialRenderer {
public:
    PublishedMaterialRenderer() {
        renderer.SetMaterialServices(&render::MaterialServices::Instance());
        renderer.groupDataMaker = [this](const std::string& path) {
            auto* data = new render::MaterialGroupData(path.c_str(), renderer);
            data->AddMaterial(&renderer.NewMaterial("file " + path));
            const uint32_t n = made++ * 10;
            data->ResetIds(1);
            data->SetId(0, render::MaterialId{{n, n + 1, n + 2, n + 3}});
            return static_cast<render::IMaterialGroupData*>(data);
        };
        SetEngineInterface(EngineInterface::kRenderer, static_cast<render::IRenderer*>(&renderer));
    }
    ~PublishedMaterialRenderer() { SetEngineInterface(EngineInterface::kRenderer, nullptr); }
    PublishedMaterialRenderer(const PublishedMaterialRenderer&) = delete;
    PublishedMaterialRenderer& operator=(const PublishedMaterialRenderer&) = delete;

    // What reached the material of that name since `from` calls of it, without its name.
    std::vector<std::string> CallsOf(const std::string& material, size_t from = 0) const {
        std::vector<std::string> calls;
        for (const std::string& line : renderer.journal.Of(material + " "))
            calls.push_back(line.substr(material.size() + 1));
        calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(std::min(from, calls.size())));
        return calls;
    }

    render::material_test::RecordingRenderer renderer;

private:
    uint32_t made = 0;
};

// The shadow-map manager models read their shadow macros from, installed while it lives, with the
// switches a test sets.
class InstalledShadowMaps final : public render::IShadowMapMgr {
public:
    InstalledShadowMaps() { render::SetShadowMapMgr(this); }
    ~InstalledShadowMaps() override { render::SetShadowMapMgr(nullptr); }
    void Start(bool, bool, bool) override {}
    render::IShadowMap* CreateShadowMap(uint32_t, render::LightBase*) override { return nullptr; }
    void RenderShadowMaps() override {}
    void SetRenderSkip(bool) override {}
    void EnableShadowMap(bool, bool, bool) override {}
    bool IsEnabled() const override { return enabled; }
    bool IsSoft() const override { return soft; }
    bool IsEsm() const override { return esm; }
    bool enabled = true;
    bool soft = false;
    bool esm = false;
};

}  // namespace zubo::world::testing
