#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/vertex_declaration.h"
#include "engine/gl/gl_interface.h"

namespace zubo::fx {
class IncludeOpener;
struct AttributeList;
struct ShaderSource;
}  // namespace zubo::fx

namespace zubo::device {

// One active uniform of a linked program.
struct GLESUniformRecord {
    std::string name;
    gl::GLenum type = 0;
    uint32_t count = 0;
    uint32_t size = 0;
    gl::GLint location = -1;
    gl::GLint blockIndex = -1;
    // Inside its block, or inside the loose staging area.
    uint32_t offset = 0;
    uint32_t binding = 0;
    bool sampler = false;
    uint32_t paramIndex = 0;
    std::unique_ptr<uint8_t[]> shadow;
};

struct GLESUniformBlockRecord {
    gl::GLuint index = 0;
    uint32_t dataSize = 0;
    uint32_t binding = 0;
    gl::GLuint buffer = 0;
    uint32_t offset = 0;
};

// A linked GL program made of one vertex and one pixel shader, from sources or from a program-binary
// blob, with the attribute locations, uniforms and blocks it was found to have.
class GLES2Program {
public:
    static constexpr size_t kBlobHeader = 24;
    static constexpr int kIncludeDepthLimit = 33;
    // The four arrays through which uniform expressions reach a program.
    static constexpr const char* kExpressionArrays[4] = {"ScalarUniformExpressions", "VectorUniformExpressions",
                                                         "ScalarUniformExpressionsPS", "VectorUniformExpressionsPS"};

    GLES2Program() = default;
    GLES2Program(const GLES2Program&) = delete;
    GLES2Program& operator=(const GLES2Program&) = delete;
    // Deletes the GL objects when a context is current on the calling thread.
    ~GLES2Program();

    // Where included shader files are read from; the plain file system until set.
    static void SetIncludeOpener(std::shared_ptr<fx::IncludeOpener> opener);
    // The header of vertex-usage names put in front of every vertex shader.
    static const std::string& SemanticsHeader();
    // Stage 0 vertex, 1 pixel: the pieces handed to GL, in order; empty after logging when the
    // interface kind is unknown.
    static std::vector<std::string> AssembleSource(int stage, const fx::ShaderSource& source);
    // Replaces each include line by the file it names, read through the include opener.
    static std::string ResolveIncludes(const std::string& text, const std::string& currentFile, int depth);
    // The file an include line names, as this back end's variant: "x.h" becomes "x_gl.h".
    static std::string GLVariantName(const std::string& name);
    static uint32_t ElementSize(gl::GLenum type, bool* sampler);
    // The sampler types a program may declare, shadow samplers of every kind among them.
    static bool IsSamplerType(gl::GLenum type);

    bool Compile(int stage, const fx::ShaderSource& source);
    bool Link(const fx::AttributeList& attributes);
    bool LoadBinary(const char* data, size_t size, const fx::AttributeList& attributes);
    // The blob of the linked program; empty when GL keeps none.
    std::shared_ptr<char> ToBinary(unsigned* size);

    gl::GLuint GetProgram() const { return program; }
    gl::GLint GetAttributeLocation(unsigned usage) const { return attributeLocations[usage]; }
    const std::array<gl::GLint, kVertexUsageCount>& GetAttributeLocations() const { return attributeLocations; }
    std::vector<GLESUniformRecord>& GetUniforms() { return uniforms; }
    std::array<GLESUniformRecord, 4>& GetExpressionArrays() { return expressionArrays; }
    std::vector<GLESUniformBlockRecord>& GetBlocks() { return blocks; }
    gl::GLint GetGlobalBlockIndex() const { return globalBlockIndex; }
    uint32_t GetGlobalBlockSize() const { return globalBlockSize; }
    uint32_t GetLooseSize() const { return looseSize; }
    uint64_t GetReadMask() const { return readMask; }
    // Bit n for every attribute location n the program reads.
    void UpdateReadMask();

    std::array<uint8_t, 16> identity{};

private:
    bool BindAttributeLocations(const fx::AttributeList& attributes);
    bool CheckLink();
    void Reflect();
    // Every active attribute's name.
    std::vector<std::string> ActiveAttributeNames() const;

    gl::GLuint shaders[2] = {};
    gl::GLuint program = 0;
    std::array<gl::GLint, kVertexUsageCount> attributeLocations{};
    std::vector<GLESUniformRecord> uniforms;
    uint32_t looseSize = 0;
    std::array<GLESUniformRecord, 4> expressionArrays;
    uint64_t readMask = 0;
    std::vector<GLESUniformBlockRecord> blocks;
    gl::GLint globalBlockIndex = -1;
    uint32_t globalBlockSize = 0;
};

}  // namespace zubo::device
