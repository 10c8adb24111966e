#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/fx/i_pipeline.h"
#include "engine/utils/ref_ptr.h"

namespace zubo::device {
class DeviceTexture;
}

namespace zubo::fx {

// Kinds of an effect parameter.
enum class ParamKind : uint32_t { None = 0, Int = 1, Float = 2, Bool = 3, Sampler = 4 };

// The shape the pipelines read.
struct ParamInfo {
    uint32_t rows = 0;
    uint32_t columns = 0;
    uint32_t elementCount = 0;
};

// An effect parameter: a typed value buffer, or a texture reference for samplers.
struct Param {
    ParamKind kind = ParamKind::None;
    uint32_t size = 0;
    std::vector<uint8_t> value;
    std::string name;
    uint32_t nameHash = 0;
    RefPtr<device::DeviceTexture> texture;
    ParamInfo info;
};

// Parameters by identifier, counting from 1, and the identifier of each name hash.
class ParamCollection {
public:
    // The new parameter's identifier; a name hash already present is pointed at the new one.
    uint32_t Append(std::shared_ptr<Param> param);
    // 0 when absent.
    uint32_t Find(uint32_t nameHash) const;
    const ParamList& GetParams() const { return params; }

private:
    ParamList params;
    std::map<uint32_t, uint32_t> idByHash;
};

}  // namespace zubo::fx
