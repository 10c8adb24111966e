#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/material/material_tex_trans_controller.h"
#include "engine/render/shader_macro.h"

namespace zubo::render {

class IRenderer;
class ISerializer;
class ITechnique;
class ParamTable;

// A named material read from and written to its document: the technique with its macro set, the
// parameter table cloned from the technique's defaults, the render states and the texture
// transforms.
class Material {
public:
    // Macro pairs a material group lays over the document's own macros.
    using ForcedMacros = std::map<std::string, std::string>;
    static constexpr uint32_t kVersion = 0x103;
    static constexpr uint8_t kModeNone = 0;
    static constexpr uint8_t kModeOpaque = 1;
    static constexpr uint8_t kModeAlphaTest = 3;

    // The hook hears that the manager's list of animated materials is stale (null: nobody).
    explicit Material(IRenderer& renderer, IAnimatedListHook* animatedListHook = nullptr);
    ~Material();
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    // Reads the document of the resource name: 0 on success, -1 for a missing file (logged), a document
    // that does not parse, or a failed read.
    int32_t Load();
    // Resets, then reads the "Material" element; false, with no technique or parameters kept, for a
    // technique type it does not know or a technique that cannot be made.
    bool Read(ISerializer& serializer);
    bool Write(ISerializer& serializer);
    // Declares here, with their values, the other's declared macros this set lacks.
    void MergeMacrosFrom(const Material& other);
    // Releases the technique and the parameter table; the render states go back to their defaults.
    void Reset();

    // The normalised path of a material loaded from a file; empty for one made in memory.
    const std::string& GetResName() const { return resName; }
    void SetResName(std::string path) { resName = std::move(path); }
    const char* GetName() const { return name; }
    // At most 63 characters are kept.
    void SetName(const char* text);
    // Not owned; null when no group reads the material.
    void SetForcedMacros(const ForcedMacros* macros) { forcedMacros = macros; }

    ITechnique* GetTechnique() const { return technique; }
    ShaderMacro* GetMacros() const { return macros.get(); }
    ParamTable* GetParamTable() const { return table; }
    MaterialTexTransController& GetTexTransController() { return texTrans; }

    // False when the value was never set.
    bool GetAlphaRef(uint8_t& out) const;
    void SetAlphaRef(uint8_t value);
    bool GetAlphaVal(uint8_t& out) const;
    void SetAlphaVal(uint8_t value);
    bool GetCullBack() const { return cullBack; }
    void SetCullBack(bool on) { cullBack = on; }
    uint8_t GetTransparentMode() const { return transparentMode; }
    // Alpha test follows mode 3 through ALPHA_TEST_ENABLE; a changed mode remakes the technique.
    void SetTransparentMode(uint8_t mode);

private:
    // The technique of "file::technique" with the current macro set; false when it cannot be made.
    bool CreateTechnique(const std::string& fullName);
    void ReleaseTechnique();
    // The children of "Material" under the cursor.
    bool ReadMaterialElement(ISerializer& serializer);
    void ReadRenderStates(ISerializer& serializer, uint8_t& mode, bool& alphaTest);
    // False when the technique cannot be made again with the read macros.
    bool ReadMacros(ISerializer& serializer, const std::string& techniqueName);
    void WriteMacros(ISerializer& serializer) const;
    void WriteRenderStates(ISerializer& serializer) const;

    IRenderer& renderer;
    IAnimatedListHook* animatedListHook;
    const ForcedMacros* forcedMacros = nullptr;
    std::string resName;
    char name[64] = {};
    ITechnique* technique = nullptr;
    // As the document named it: the technique is remade under this name.
    std::string techniqueName;
    ShaderMacroPtr macros;
    ParamTable* table = nullptr;
    uint8_t alphaRef = 0;
    uint8_t alphaVal = 255;
    bool alphaRefSet = false;
    bool alphaValSet = false;
    bool cullBack = true;
    uint8_t transparentMode = kModeNone;
    MaterialTexTransController texTrans;
};

}  // namespace zubo::render
