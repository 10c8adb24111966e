#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/i_param_item.h"

namespace zubo::render {

// The texture variants the texture manager may substitute when a texture parameter loads its file.
struct TextureLoadFlags {
    bool atlas = false;
    bool thumbnail = false;
    bool levelOfDetail = false;
};

// One parameter's description, shared by a master table and its copies.
class ParamItem final : public IParamItem {
public:
    static constexpr uint32_t kNameSize = 64;

    ParamItem(const char* name, uint32_t semantic, uint32_t type, uint32_t count);

    uint32_t SetName(const char* name) override;
    const char* GetName() const override { return name; }
    uint32_t GetNameHash() const override { return nameHash; }
    void SetSemantic(uint32_t value) override { semantic = value; }
    uint32_t GetSemantic() const override { return semantic; }
    uint32_t GetType() const override { return type; }
    const ParamEditorHints* GetEditorHints() const override { return editorHints.get(); }

    uint32_t GetCount() const { return count; }
    // The compiled effect's parameter index + 1; 0 when none.
    uint16_t GetEffectIndex() const { return effectIndex; }
    void SetEffectIndex(uint16_t index) { effectIndex = index; }
    const TextureLoadFlags& GetTextureFlags() const { return textureFlags; }
    void SetTextureFlags(const TextureLoadFlags& flags) { textureFlags = flags; }
    void SetEditorHints(const ParamEditorHints& hints);
    // Has hints whose control is not "None".
    bool IsUserEditable() const;

private:
    char name[kNameSize] = {};
    uint32_t nameHash = 0;
    uint32_t count;
    uint16_t effectIndex = 0;
    uint32_t semantic;
    uint32_t type;
    TextureLoadFlags textureFlags;
    std::unique_ptr<ParamEditorHints> editorHints;
};

}  // namespace zubo::render
