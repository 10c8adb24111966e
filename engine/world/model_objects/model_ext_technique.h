#pragma once

#include <cstdint>

#include "engine/world/sfx/sfx_mtl_variables.h"

namespace zubo::render {
class IParamTable;
}

namespace zubo::world {

// The variables one model sets on one of its extra techniques (its outline colour, its glow strength):
// a copy of the technique's parameter table that the model's items of that pass carry in place of the
// technique's own. Ids are the engine's string hash of the variable names. A setter answers false when
// the table has no variable of that id and type; nothing changes then. The effects reach it as a
// parameter target by id (names are not the table's). Main thread.
class ModelExtTechnique final : public ISfxPassTarget {
public:
    // Takes the table.
    explicit ModelExtTechnique(render::IParamTable& table) : table(table) {}
    virtual ~ModelExtTechnique();
    ModelExtTechnique(const ModelExtTechnique&) = delete;
    ModelExtTechnique& operator=(const ModelExtTechnique&) = delete;

    bool SetBool(uint32_t id, bool value);
    bool SetInt(uint32_t id, int32_t value);
    bool SetFloat(uint32_t id, float value);
    // A vector variable of three or four values, or a float array of at least count values.
    bool SetFloatArray(uint32_t id, const float* values, uint32_t count);

    render::IParamTable& GetTable() const { return table; }

    bool SetColor(uint32_t id, const float* rgba, const char*) override { return SetFloatArray(id, rgba, 4); }
    void SetPackedColor(uint32_t id, uint32_t argb, const char*) override { SetInt(id, static_cast<int32_t>(argb)); }
    void SetFloat(uint32_t id, float value, const char*) override { SetFloat(id, value); }
    void SetBool(uint32_t id, bool value, const char*) override { SetBool(id, value); }
    void SetVector(uint32_t id, const Vector3& value, const char*) override;
    void SetTexture(uint32_t id, render::ITexture* texture, const char*) override;
    void SetInt(uint32_t id, int32_t value, const char*) override { SetInt(id, value); }

private:
    render::IParamTable& table;
};

}  // namespace zubo::world
