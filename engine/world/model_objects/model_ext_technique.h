#pragma once

#include <cstdint>

namespace zubo::render {
class IParamTable;
}

namespace zubo::world {

// The variables one model sets on one of its extra techniques (its outline colour, its glow strength):
// a copy of the technique's parameter table that the model's items of that pass carry in place of the
// technique's own. Ids are the engine's string hash of the variable names. A setter answers false when
// the table has no variable of that id and type; nothing changes then. Main thread.
class ModelExtTechnique {
public:
    // Takes the table.
    explicit ModelExtTechnique(render::IParamTable& table) : table(table) {}
    ~ModelExtTechnique();
    ModelExtTechnique(const ModelExtTechnique&) = delete;
    ModelExtTechnique& operator=(const ModelExtTechnique&) = delete;

    bool SetBool(uint32_t id, bool value);
    bool SetInt(uint32_t id, int32_t value);
    bool SetFloat(uint32_t id, float value);
    // A vector variable of three or four values, or a float array of at least count values.
    bool SetFloatArray(uint32_t id, const float* values, uint32_t count);

    render::IParamTable& GetTable() const { return table; }

private:
    render::IParamTable& table;
};

}  // namespace zubo::world
