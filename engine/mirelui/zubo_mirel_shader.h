#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/mirel2d/mirel/renderer/hal_shader.h"

namespace zubo::fx {
class DefineMap;
struct ShaderSource;
}  // namespace zubo::fx

namespace zubo::mirelui {

class PipelineCache;

// One stage of a UI program as the engine device compiles it: its source text, file name, entry
// point "main", profile "es100" and macro values. Every change of what would compile gives the
// shader a new identity, never one another shader had, so a cached pipeline always belongs to the
// text it was compiled from; a shader that goes takes its pipelines with it.
class ZuboMirelShader final : public mirel2d::hal::Shader {
public:
    // deviceType picks the variant files loadSourceFile reads (2 "_gl.", 3 "_metal."); the defines
    // start as the device's.
    ZuboMirelShader(mirel2d::hal::ShaderKind kind, int deviceType, const fx::DefineMap* deviceDefines,
                    std::weak_ptr<PipelineCache> pipelines);
    ~ZuboMirelShader() override;
    ZuboMirelShader(const ZuboMirelShader&) = delete;
    ZuboMirelShader& operator=(const ZuboMirelShader&) = delete;

    bool setSource(const std::string& text) override;
    // Reads the device's variant of the path from the resource files; false, the shader unchanged,
    // when there is no such file.
    bool loadSourceFile(const std::string& path) override;
    void setName(const std::string& name) override;
    void addDefine(const std::string& name, const std::string& value) override;

    mirel2d::hal::ShaderKind GetKind() const { return kind; }
    uint32_t GetIdentity() const { return identity; }
    // A copy for the device to compile, with the macro values; the shader keeps its own.
    std::shared_ptr<fx::ShaderSource> MakeSource() const;
    // Takes over a stage an effect compiled.
    void SetDescription(const fx::ShaderSource& source);
    const fx::DefineMap& GetDefines() const;
    const std::string& GetText() const;
    const std::string& GetName() const;

    // The path a device of the type reads for a shader file.
    static std::string VariantPath(const std::string& path, int deviceType);

private:
    void Changed();

    const mirel2d::hal::ShaderKind kind;
    const int deviceType;
    std::weak_ptr<PipelineCache> pipelines;
    std::shared_ptr<fx::ShaderSource> description;
    uint32_t identity;
};

}  // namespace zubo::mirelui
