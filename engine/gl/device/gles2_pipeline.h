#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/fx/i_pipeline.h"
#include "engine/gl/device/gles2_program.h"

namespace zubo::device {

class GLES2Device;

// The values of one commit, in frame scratch memory: the loose uniforms, one area per block binding,
// the global stamp, and while parameter-fed samplers still wait for their units, the sampler list.
struct GLESUniformSnapshot {
    static constexpr unsigned kBlockSlots = 12;

    uint8_t* loose = nullptr;
    std::array<uint8_t*, kBlockSlots> blocks{};
    uint32_t stamp = 0;
    const uint32_t* samplerParams = nullptr;
    uint32_t samplerParamCount = 0;
};

struct GLESSamplerBinding {
    std::string name;
    gl::GLenum type = 0;
    gl::GLint location = -1;
    uint32_t unit = 0;
};

// The OpenGL pipeline: a linked program and how effect parameters reach it. Values are staged on the
// calling thread and sent to GL on the thread that owns the context.
class GLES2Pipeline final : public fx::IPipeline, public std::enable_shared_from_this<GLES2Pipeline> {
public:
    explicit GLES2Pipeline(GLES2Device& device);

    // Null (logged) when a stage does not compile or the program does not link.
    static std::shared_ptr<GLES2Pipeline> FromSource(GLES2Device& device, const fx::ShaderSource& vertex,
                                                     const fx::ShaderSource& pixel,
                                                     const fx::AttributeList& attributes);
    static std::shared_ptr<GLES2Pipeline> FromBinary(GLES2Device& device, const char* data, size_t size,
                                                     const fx::AttributeList& attributes);
    // The unit a sampler's name ends in ("tex12" 12, "a3" 3, "12" 2); -1 without a final digit.
    static int UnitFromName(const std::string& name);

    void LinkParams(const fx::ParamList& params) override;
    // The four blocks are the vertex scalar, vertex vector, pixel scalar and pixel vector expressions.
    void CommitParams(const fx::ParamList& params, const std::vector<uint32_t>& samplerParams, fx::UniformBlock scalars,
                      fx::UniformBlock vectors, fx::UniformBlock pixelScalars, fx::UniformBlock pixelVectors) override;
    void CreateEffectParams(fx::Effect& effect) override;
    const fx::ParamList& GetParams() const override { return reflected; }
    std::shared_ptr<char> ToBinary(unsigned* size) override;

    // The body of "ApplyUniformValues": on the context's thread.
    void Upload(const GLESUniformSnapshot& snapshot);
    // Binds the device's textures of the sampler units with their sampler states; null names print
    // as "(null)" and "null".
    void BindSamplerTextures(const char* model, const char* material);

    GLES2Program& GetProgram() { return program; }
    const std::vector<GLESSamplerBinding>& GetSamplerBindings() const { return samplerBindings; }

private:
    GLESUniformSnapshot TakeSnapshot(const fx::ParamList& params, const std::vector<uint32_t>& samplerParams,
                                     const std::array<fx::UniformBlock, 4>& expressions);
    uint8_t* AreaOf(const GLESUniformSnapshot& snapshot, const GLESUniformRecord& record) const;
    // Blocks bound beyond the staged slots are never written; each is logged once here.
    void ReportExtraBlocks();
    void AssignSamplerUnits(const uint32_t* samplerParams, uint32_t count);
    void BindUnitFromName(const GLESUniformRecord& record);
    void UploadBlocks(const GLESUniformSnapshot& snapshot);
    // Sends the record's bytes unless its shadow already holds them.
    void SetUniform(GLESUniformRecord& record, const uint8_t* bytes);

    GLES2Device& device;
    GLES2Program program;
    std::vector<GLESSamplerBinding> samplerBindings;
    // Parameter-fed samplers take their units from the first commit's sampler list, on the GL thread.
    std::atomic<bool> samplerUnitsPending{false};
    fx::ParamList reflected;
    // Where an upload at once stages its values.
    std::vector<uint8_t> staging;
};

}  // namespace zubo::device
