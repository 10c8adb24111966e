#pragma once

#include <cstdint>
#include <string>

namespace mirel2d::hal {

// Value types of a shader constant.
enum UniformType : int32_t {
    kUniformFloat = 0,
    kUniformVec2 = 1,
    kUniformVec3 = 2,
    kUniformVec4 = 3,
    kUniformMat2 = 4,
    kUniformMat3 = 8,
    kUniformMat4 = 12,
    kUniformInt = 13,
    // A texture the program state binds to its unit itself.
    kUniformTextureUnit = 17,
    // A texture handed to the device through its texture uniform.
    kUniformTexture = 19,
    kUniformUnknown = 20,
};

// The bytes a value of the type takes; 0 for textures and unknown types.
uint32_t uniformValueSize(int32_t type);

// One constant of a shader pair: its name, a first word (1 as the device reports it), its value
// type and its 1-based index in the pair's constant table (0: the pair does not have it).
struct Uniform {
    std::string name;
    int32_t size = 1;
    int32_t type = kUniformUnknown;
    int32_t index = 0;
};

enum class ShaderKind : int32_t {
    kVertex = 0,
    kPixel = 1,
};

// One stage of a program; the device compiles the pair when it is first used.
class Shader {
public:
    virtual ~Shader() = default;
    // The answer is whether the source was taken.
    virtual bool setSource(const std::string& text) = 0;
    // Reads the device's variant of the file; false leaves the shader unchanged.
    virtual bool loadSourceFile(const std::string& path) = 0;
    virtual void setName(const std::string& name) = 0;
    // "1" defines the macro as 1, any other text as 0; it takes effect at the next compile.
    virtual void addDefine(const std::string& name, const std::string& value) = 0;
};

// Work split between a loader thread (execute, touching only the job's own data) and the main
// thread (finish).
class AsyncJob {
public:
    virtual ~AsyncJob() = default;
    virtual void execute() = 0;
    virtual void finish() = 0;
};

}  // namespace mirel2d::hal
