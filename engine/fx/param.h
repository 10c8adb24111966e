#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/fx/i_pipeline.h"
#include "engine/fx/param_texture.h"

namespace zubo::fx {

class Annotation;

// Kinds of an effect parameter; Sampler is the texture kind.
enum class ParamKind : uint32_t { None = 0, Int = 1, Float = 2, Bool = 3, Sampler = 4, String = 5 };
using ParamType = ParamKind;

// The shape the pipelines read.
struct ParamInfo {
    uint32_t rows = 0;
    uint32_t columns = 0;
    uint32_t elementCount = 0;
};

// An effect parameter or annotation entry: a typed value buffer, a text for strings, or a texture
// reference for samplers.
struct Param {
    // Resets the parameter, then shapes it; on failure it stays reset and the reason is logged.
    bool Init(ParamKind type, uint32_t dimension, uint32_t count);
    void SetName(const std::string& text);
    // The value's bytes: the buffer of numbers and booleans, the text of a string, null otherwise.
    void* GetValue();

    ParamKind kind = ParamKind::None;
    uint32_t dimension = 0;
    uint32_t count = 0;
    // Bytes of the value buffer; 0 for textures and strings.
    uint32_t size = 0;
    std::vector<uint8_t> value;
    std::string text;
    std::string name;
    uint32_t nameHash = 0;
    std::string semantic;
    std::shared_ptr<Annotation> annotation;
    ParamTexture texture;
    ParamInfo info;
};

// Parameters by identifier, counting from 1, and the identifier of each name hash.
class ParamCollection {
public:
    // The new parameter's identifier; a name hash already present is pointed at the new one.
    uint32_t Append(std::shared_ptr<Param> param);
    // 0 when absent.
    uint32_t Find(uint32_t nameHash) const;
    // Null for 0 and past the end.
    Param* Get(uint32_t id) const;
    const ParamList& GetParams() const { return params; }

private:
    ParamList params;
    std::map<uint32_t, uint32_t> idByHash;
};

}  // namespace zubo::fx
