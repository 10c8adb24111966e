#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zubo::render {

class IMaterial;
class IRenderTarget;
class ITexture;

// A post-process stage as the stages built on it set it up: named pass records, each a material with
// up to eight input textures drawn into a target, and a quad geometry for its passes.
class IPipelineStage {
public:
    struct PassRecord {
        std::string name;
        // One reference held by the record.
        IMaterial* material = nullptr;
        // One reference held for each.
        std::array<ITexture*, 8> inputs{};
        IRenderTarget* target = nullptr;
    };

    virtual ~IPipelineStage() = default;
    virtual PassRecord& AddPassRecord(const char* name) = 0;
    // A quad of four vertices and six indices for each pass, in the vertex format of the code.
    virtual bool CreateQuadGeometry(uint32_t passCount, uint32_t vertexFormat) = 0;
    virtual bool Init() = 0;
};

}  // namespace zubo::render
