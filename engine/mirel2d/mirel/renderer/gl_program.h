#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/renderer/hal_shader.h"

namespace mirel2d {

namespace hal {
class Texture2D;
enum class HighLevelLanguage : int32_t;
}  // namespace hal

class Mat4;

// A vertex and a pixel shader of the device layer with the bookkeeping of their constants. The
// device compiles; the program only names, feeds and sets.
class GLProgram : public Ref {
public:
    // Indices of the built-in constants.
    enum BuiltInUniform : int32_t {
        UNIFORM_P_MATRIX = 1,
        UNIFORM_MV_MATRIX = 2,
        UNIFORM_MVP_MATRIX = 3,
        UNIFORM_NORMAL_MATRIX = 4,
        UNIFORM_TIME = 5,
        UNIFORM_SIN_TIME = 6,
        UNIFORM_COS_TIME = 7,
        UNIFORM_RANDOM01 = 8,
        UNIFORM_SAMPLER0 = 9,
        UNIFORM_SAMPLER3 = 12,
        UNIFORM_VIEWPORT_SIZE = 13,
        UNIFORM_MAX = 14,
    };

    GLProgram();
    ~GLProgram() override;

    // Null, with a log line, when a shader does not take its source.
    static GLProgram* createWithByteArrays(const char* vertexSource, const char* fragmentSource);
    static GLProgram* createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
    static GLProgram* createWithEffectFile(const std::string& effectFile);
    bool initWithByteArrays(const char* vertexSource, const char* fragmentSource);
    bool initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
    bool initWithEffectFile(const std::string& effectFile);

    std::string getDescription() const;
    // Takes effect at the shaders' next compile.
    void addDefine(const std::string& name, const std::string& value);
    void use();
    // Nothing to reset: the pair keeps its shaders and constants.
    void reset() {}
    // Reads the pair's constants again: built-ins by index, the others by name (an array by the
    // name before its "[").
    void updateUniforms();
    void setUniformsForBuiltins(const Mat4& modelView);
    int32_t getBuiltInUniformFlags() const { return builtInUniformFlags; }
    // The pair reads the model-view or the model-view-projection matrix.
    bool usesModelView() const;
    const hal::Uniform& getBuiltInUniform(int32_t index) const {
        return builtInUniforms.at(static_cast<size_t>(index));
    }
    const std::unordered_map<std::string, hal::Uniform>& getUserUniforms() const { return userUniforms; }
    // Adds a constant the pair does not report (a texture on a named unit).
    void addUserUniform(const hal::Uniform& uniform) { userUniforms[uniform.name] = uniform; }
    // A missing name logs and answers an empty uniform (type unknown, index 0), never null.
    const hal::Uniform* getUniform(const std::string& name);

    void setUniformWith1f(const hal::Uniform* uniform, float value);
    void setUniformWith2f(const hal::Uniform* uniform, float v1, float v2);
    void setUniformWith3f(const hal::Uniform* uniform, float v1, float v2, float v3);
    void setUniformWith4f(const hal::Uniform* uniform, float v1, float v2, float v3, float v4);
    void setUniformWith1i(const hal::Uniform* uniform, int32_t value);
    // Matrices and other packed values.
    void setUniformWithData(const hal::Uniform* uniform, const void* data);
    void setUniformTexture(const hal::Uniform* uniform, hal::Texture2D* texture);
    void getUniformValue(const hal::Uniform* uniform, void* out);
    hal::HighLevelLanguage getShaderLanguage() const;

    GLProgram* getSeparateAlphaProgram() const { return separateAlphaProgram; }
    void setSeparateAlphaProgram(GLProgram* program);
    bool isTextureUseOnlyAlpha() const { return textureUseOnlyAlpha; }
    void setTextureUseOnlyAlpha(bool value) { textureUseOnlyAlpha = value; }
    const std::shared_ptr<hal::Shader>& getVertexShader() const { return vertexShader; }
    const std::shared_ptr<hal::Shader>& getFragmentShader() const { return fragmentShader; }

private:
    static GLProgram* finishCreate(GLProgram* program, bool initialised);

    std::shared_ptr<hal::Shader> vertexShader;
    std::shared_ptr<hal::Shader> fragmentShader;
    int32_t builtInUniformFlags = 0;
    std::unordered_map<std::string, hal::Uniform> userUniforms;
    std::array<hal::Uniform, UNIFORM_MAX> builtInUniforms;
    GLProgram* separateAlphaProgram = nullptr;
    bool textureUseOnlyAlpha = false;
};

}  // namespace mirel2d
