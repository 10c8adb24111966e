#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/ref_map.h"
#include "engine/mirel2d/mirel/renderer/hal_shader.h"

namespace mirel2d {

namespace hal {
class Texture2D;
}

class GLProgram;
class Mat4;
class Texture2D;
class Vec2;
class Vec3;
class Vec4;

// The values a node wants one program's constants to have, applied when the node is drawn. A
// program with a separate-alpha companion gives the state a companion state that every value
// set here reaches too, so that a draw can switch programs without losing them.
class GLProgramState : public Ref {
public:
    static GLProgramState* create(GLProgram* program);
    // The shared state of the program.
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
    // Null, with a log line, when the program cache has no such program.
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& name);

    GLProgramState() = default;
    ~GLProgramState() override;

    bool init(GLProgram* program);
    // A different program: the values start again from its constants.
    void setGLProgram(GLProgram* program);
    void resetGLProgram();
    GLProgram* getGLProgram() const { return glprogram; }
    GLProgramState* getSeparateAlphaProgramState() const { return separateAlphaProgramState; }

    void setUniformFloat(const std::string& name, float value);
    void setUniformInt(const std::string& name, int32_t value);
    void setUniformVec2(const std::string& name, const Vec2& value);
    void setUniformVec3(const std::string& name, const Vec3& value);
    void setUniformVec4(const std::string& name, const Vec4& value);
    void setUniformMat4(const std::string& name, const Mat4& value);
    // A name ending in a digit that the program lacks becomes a texture on that unit.
    void setUniformTexture(const std::string& name, Texture2D* texture);

    void apply(const Mat4& modelView);
    void applyGLProgram(const Mat4& modelView);
    void applyUniforms();

    // Appends every value's bytes in application order, for the material identity (textures:
    // the unit, then the device texture's address in 64 bits); false when one cannot be written.
    bool writeUniformValues(std::vector<uint8_t>* buffer);
    bool hasUniformValues() const { return !uniforms.empty(); }
    size_t getUniformCount() const { return uniforms.size(); }
    // Set by every value change; the commands clear it.
    bool isValuesChanged() const { return valuesChanged; }
    void setValuesChanged(bool value) { valuesChanged = value; }

private:
    struct UniformValue {
        UniformValue(const hal::Uniform& uniform, GLProgram* program) : uniform(uniform), program(program) {}
        ~UniformValue();
        UniformValue(const UniformValue&) = delete;
        UniformValue& operator=(const UniformValue&) = delete;
        UniformValue(UniformValue&& other) noexcept;
        UniformValue& operator=(UniformValue&& other) noexcept;

        void setBytes(const void* data, uint32_t size);
        // Whether it holds another texture (or unit) than before.
        bool setTexture(Texture2D* texture, int32_t unit);
        // What the texture draws with now: it may have been given another device texture since.
        hal::Texture2D* halTexture() const;
        void apply() const;

        // A copy: the program's records move when it reads its constants again.
        hal::Uniform uniform;
        GLProgram* program = nullptr;
        alignas(8) uint8_t bytes[64] = {};
        // Texture values: the texture is retained.
        int32_t unit = -1;
        Texture2D* texture = nullptr;
    };

    void rebindIfDirty();
    UniformValue* findValue(const std::string& name);
    void addValue(const hal::Uniform& uniform);
    void setValue(const std::string& name, const void* data, uint32_t size);

    bool uniformsDirty = true;
    // By name, so that the values are applied and hashed in one order.
    std::map<std::string, UniformValue> uniforms;
    std::unordered_map<std::string, int32_t> boundTextureUnits;
    int32_t textureUnitIndex = 1;
    GLProgram* glprogram = nullptr;
    GLProgramState* separateAlphaProgramState = nullptr;
    bool valuesChanged = false;
};

// The shared program states by program; holds one reference to each. A counted object, so that a
// script's wrapper learns when the cache is destroyed.
class GLProgramStateCache : public Ref {
public:
    static GLProgramStateCache* getInstance();
    static void destroyInstance();

    GLProgramState* getGLProgramState(GLProgram* program);
    // Drops the states nobody else holds.
    void removeUnusedGLProgramState();
    size_t size() const { return states.size(); }

private:
    Map<GLProgram*, GLProgramState*> states;
};

}  // namespace mirel2d
