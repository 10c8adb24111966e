#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/d3d_device.h"
#include "engine/render/shader_macro.h"
#include "tests/engine/render/recording_back_ends.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/drawing_stand_in/stand_in_technique.h"
#include "tests/support/null_renderer.h"
#include "tests/support/null_texture.h"

namespace zubo::render::ext_test {

// A technique whose macro set declares the macros the variant cache sets, and a counted reference.
class MacroTechnique final : public testing::NullTechnique {
public:
    explicit MacroTechnique(bool separateAlpha) : macros(ShaderMacro::Create()) {
        for (const char* key : {"GPU_SKIN_ENABLE", "ALPHA_TEST_ENABLE", "INSTANCE_TYPE"}) {
            macros->DeclareMacro(key, "");
        }
        if (separateAlpha) {
            macros->DeclareMacro("SEPARATE_ALPHA_TEX", "FALSE");
        }
    }
    ~MacroTechnique() override { macros->Release(); }
    void AddRef() override { ++references; }
    void Release() override { --references; }
    ShaderMacro* GetMacros() override { return macros; }

    ShaderMacro* macros;
    int references = 1;
};

// A texture that keeps its size, format and texels and counts its references.
class KeptTexture final : public testing::NullTexture {
public:
    KeptTexture(uint32_t width, uint32_t height, uint64_t format)
        : width(width), height(height), format(format), texels(width * height * 4, 0) {}
    void AddRef() override { ++references; }
    void Release() override { --references; }
    void GetSize(uint32_t* outWidth, uint32_t* outHeight) override {
        *outWidth = width;
        *outHeight = height;
    }
    bool Lock(void** data, uint32_t* pitch, bool, uint32_t, uint32_t, const math3d::_Rect<int32_t>*,
              uint32_t) override {
        *data = texels.data();
        *pitch = width * 4;
        return true;
    }
    bool HasSeparateAlpha() override { return separateAlpha; }

    uint32_t width;
    uint32_t height;
    uint64_t format;
    std::vector<uint8_t> texels;
    int references = 1;
    bool separateAlpha = false;
};

// One technique load: the file, the technique and the variant macros it was asked with ("" when the
// set did not hold one, "-" for a load without a set).
struct Load {
    std::string file;
    std::string technique;
    std::map<std::string, std::string> macros;
};

// The renderer of the extension tests: every technique load, material and texture it makes is kept.
class ExtTestRenderer final : public testing::NullRenderer {
public:
    ITechnique* CreateTechnique(const char* file, const char* technique, ShaderMacro* set, bool, const char*) override {
        Load& load = loads.emplace_back(Load{file, technique, {}});
        for (const char* key : {"GPU_SKIN_ENABLE", "ALPHA_TEST_ENABLE", "INSTANCE_TYPE", "SEPARATE_ALPHA_TEX"}) {
            const char* value = set != nullptr ? set->GetMacro(key) : "-";
            load.macros[key] = value != nullptr ? value : "";
        }
        if (failLoads) {
            return nullptr;
        }
        return &techniques.emplace_back(separateAlpha);
    }
    IMaterial* CreateMaterialFromTechnique(ITechnique* technique) override {
        return &materials.emplace_back(technique);
    }
    ITexture* CreateEmptyTexture(const char*, int32_t width, int32_t height, uint64_t format, bool, int32_t, int32_t,
                                 int32_t) override {
        if (failTextures) {
            return nullptr;
        }
        return &textures.emplace_back(static_cast<uint32_t>(width), static_cast<uint32_t>(height), format);
    }
    bool GetViewportSize(int32_t* width, int32_t* height) override {
        *width = viewportWidth;
        *height = viewportHeight;
        return true;
    }

    std::vector<Load> loads;
    std::deque<MacroTechnique> techniques;
    std::deque<stand_in::StandInMaterial> materials;
    std::deque<KeptTexture> textures;
    bool failLoads = false;
    bool failTextures = false;
    bool separateAlpha = false;
    int32_t viewportWidth = 640;
    int32_t viewportHeight = 480;
};

// A recording device of an adapter kind whose capability record the tests fill.
class KindDevice final : public testing::RecordingDevice {
public:
    explicit KindDevice(uint32_t kind) { adapters.apiKind = kind; }
};

// A device owner made on a created recording device of the adapter kind, through the back end asked for.
struct KindOwner {
    KindOwner(uint32_t kind, bool useD3D9, int width = 1920, int height = 1080) {
        auto ends = std::make_unique<testing::RecordingBackEnds>();
        ends->makeDevice = [kind] { return std::make_unique<KindDevice>(kind); };
        devices = ends->devices;
        DeviceOwnerSettings settings;
        settings.useD3D9 = useD3D9;
        owner = std::make_unique<D3DDevice>(settings, std::move(ends));
        RenderMode mode;
        mode.width = width;
        mode.height = height;
        mode.colorDepth = 32;
        int window = 0;
        created = owner->Create(&window, false, mode);
    }
    testing::RecordingDevice& Device() { return *devices->back(); }

    std::shared_ptr<std::vector<testing::RecordingDevice*>> devices;
    std::unique_ptr<D3DDevice> owner;
    bool created = false;
};

}  // namespace zubo::render::ext_test
