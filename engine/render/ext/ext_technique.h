#pragma once

#include <array>
#include <cstdint>

#include "engine/device/device_caps.h"
#include "engine/render/i_ext_technique.h"

namespace zubo::render {

class ParamTable;
class SceneContext;

// The base of every technique extension: its type, name and description, the device requirements
// it is checked against, the kind to fall back to, and the parameter table its items start from.
class ExtTechnique : public virtual IExtTechnique {
public:
    static constexpr size_t kTextSize = 256;

    ExtTechnique(uint32_t type, const char* name, const char* description);
    ~ExtTechnique() override;
    ExtTechnique(const ExtTechnique&) = delete;
    ExtTechnique& operator=(const ExtTechnique&) = delete;

    uint32_t GetType() override { return type; }
    const char* GetName() override { return name.data(); }
    const char* GetDescription() override { return description.data(); }
    // Asks the device owner; false without one.
    bool CheckCaps() override;
    IParamTable* GetParamTable() override;
    void OnExtContext(ExtContext& context) override;
    // The kinds keep what scripts set in their parameter table.
    IMaterial* GetMaterial() override { return nullptr; }
    void ResetShaderTech(const char*, const char*) override {}

    virtual bool Init() { return true; }
    virtual void Uninit() {}
    // Draws the view's items of the kind; the view gives the camera and the view layer.
    virtual void Render(SceneContext& view) {}
    virtual void BeginFrame() {}
    // Gives the context a parameter table of its own.
    virtual bool PrepareContext(ExtContext& context, IMaterial* source) { return true; }

    bool IsInitialised() const { return initialised; }
    // The kind to use when this one fails CheckCaps; null for none.
    ExtTechnique* GetFallback() const { return fallback; }
    const device::CapsRequirement& GetCapsRequirement() const { return caps; }

protected:
    void SetInitialised(bool value) { initialised = value; }
    ParamTable* GetBaseTable() const { return baseTable; }
    // Takes the table; the old one is released.
    void SetBaseTable(ParamTable* table);

    device::CapsRequirement caps;
    ExtTechnique* fallback = nullptr;

private:
    uint32_t type;
    std::array<char, kTextSize> name{};
    std::array<char, kTextSize> description{};
    bool initialised = false;
    ParamTable* baseTable = nullptr;
};

}  // namespace zubo::render
