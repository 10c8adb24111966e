/*
 * Turns shader text or a saved program blob into a linked GL program and records what the linker
 * left in it. Sources pass through AssembleSource and Compile once per stage, then Link fixes the
 * attribute locations and links; LoadBinary skips those steps and asks the loaded program for its
 * locations instead. Both paths go through CheckLink and end in Reflect, which lists the uniforms
 * and gives uniform blocks their binding points. ToBinary writes the blob that LoadBinary reads. A
 * second Link or LoadBinary is refused while the object holds a program. The include opener is
 * shared by all programs and guarded by a lock.
 */
#include "engine/gl/device/gles2_program.h"

#include <cstring>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/device/device_caps.h"
#include "engine/device/zubo_device.h"
#include "engine/fx/i_pipeline.h"
#include "engine/fx/include_opener.h"
#include "engine/fx/shader_source.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_context_mgr.h"
#include "engine/gl/gl_enum_names.h"
#include "engine/utils/log_front.h"

namespace zubo::device {

using namespace gl;

namespace {

// Indexed by vertex usage number, so the order of the entries is the numbering: TEXCOORD0 sits at
// 8 and TANGENT at 16, the same numbers FixedLocation switches on. An entry stops before its
// number and closing bracket, which SemanticsHeader appends.
constexpr const char* kUsagePrefixes[kVertexUsageCount] = {
    "#define POSITION\t\tUseLayout(",  "#define BLENDWEIGHT\tUseLayout(",  "#define NORMAL\t\tUseLayout(",
    "#define COLOR0\t\tUseLayout(",    "#define COLOR1\t\tUseLayout(",     "#define COLOR2\t\tUseLayout(",
    "#define FOG\t\t\tUseLayout(",     "#define BLENDINDICES\tUseLayout(", "#define TEXCOORD0\t\tUseLayout(",
    "#define TEXCOORD1\t\tUseLayout(", "#define TEXCOORD2\t\tUseLayout(",  "#define TEXCOORD3\t\tUseLayout(",
    "#define TEXCOORD4\t\tUseLayout(", "#define TEXCOORD5\t\tUseLayout(",  "#define TEXCOORD6\t\tUseLayout(",
    "#define TEXCOORD7\t\tUseLayout(", "#define TANGENT\t\tUseLayout(",    "#define BINORMAL\t\tUseLayout(",
    "#define POSITIONT\tUseLayout("};

// A function-local static is built at its first use, so the lock exists even if SetIncludeOpener
// is called while other globals are still being constructed. Hold it for each access to
// ShaderIncludeOpener.
std::mutex& OpenerLock() {
    static std::mutex lock;
    return lock;
}

std::shared_ptr<fx::IncludeOpener>& ShaderIncludeOpener() {
    static std::shared_ptr<fx::IncludeOpener> opener = fx::DefaultIncludeOpener::Instance();
    return opener;
}

GLint ProgramValue(GLuint program, GLenum name) {
    GLint value = 0;
    GL.glGetProgramiv(program, name, &value);
    return value;
}

// GL reads shader and program logs through separate calls, so isProgram must match the kind of
// object. The result is empty when GL has no log.
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        GL.glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        GL.glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    if (length <= 0) {
        return {};
    }
    std::string log(static_cast<size_t>(length), '\0');
    if (isProgram) {
        GL.glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        GL.glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    // GL's length counts the terminating zero, which the string would otherwise keep as a
    // character of its own.
    log.resize(std::strlen(log.c_str()));
    return log;
}

// The fixed location of a usage, or -1 for the second pass.
GLint FixedLocation(unsigned usage, GLint attributeCount) {
    // Locations 0 to 7 are given without looking at attributeCount, because GL ES 2 already
    // guarantees eight vertex attributes.
    switch (usage) {
        case 0:
            return 0;
        case 1:
            return 1;
        case 2:
            return 2;
        case 3:
            return 3;
        case 7:
            return 4;
        case 16:
            return 5;
        case 8:
            return 6;
        case 9:
            return 7;
        default:
            // Usages 10 to 15 take locations 8 to 13 if the device has them. Usage 10 maps to 8
            // and needs a count of at least 9; usage 15 maps to 13 and needs 14. With a count of 8
            // they all fall to the second pass.
            if (usage >= 10 && usage <= 15 && attributeCount >= static_cast<GLint>(usage) - 1) {
                return static_cast<GLint>(usage) - 2;
            }
            return -1;
    }
}

// The limit is asked once and kept for the process, so a context must be current at the first
// call.
GLint MaxVertexAttributes() {
    static const GLint count = [] {
        GLint value = 0;
        GL.glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &value);
        return value;
    }();
    return count;
}

}  // namespace

void GLES2Program::SetIncludeOpener(std::shared_ptr<fx::IncludeOpener> opener) {
    std::lock_guard<std::mutex> guard(OpenerLock());
    // Null selects the default opener; ResolveIncludes calls through this pointer without a null
    // check.
    ShaderIncludeOpener() = opener ? std::move(opener) : fx::DefaultIncludeOpener::Instance();
}

GLES2Program::~GLES2Program() {
    if (GetCurrentGLContextId() == 0) {
        return;
    }
    if (program != 0) {
        GL.glDeleteProgram(program);
    }
    // A handle is still non-zero here when its stage was compiled but no link succeeded, since a
    // successful Link zeroes both.
    for (GLuint shader : shaders) {
        if (shader != 0) {
            GL.glDeleteShader(shader);
        }
    }
}

// Because UseLayout is defined as nothing, a semantic written in a shader vanishes in
// preprocessing: TEXCOORD0 becomes UseLayout(8) and then empty text. The string is built on the
// first call and shared afterwards, so the returned reference stays valid.
const std::string& GLES2Program::SemanticsHeader() {
    static const std::string header = [] {
        std::string text = "#define UseLayout(x)\n";
        for (unsigned usage = 0; usage < kVertexUsageCount; ++usage) {
            text += kUsagePrefixes[usage] + std::to_string(usage) + ")\n";
        }
        return text;
    }();
    return header;
}

// Gives the bytes of one array element, tightly packed: a 3x3 matrix is nine floats, so 36.
// Samplers and unknown types both give 0, and the sampler flag tells them apart. Reflect
// multiplies this by the element count, so a zero takes no room in the loose area.
uint32_t GLES2Program::ElementSize(GLenum type, bool* sampler) {
    *sampler = false;
    switch (type) {
        case GL_INT:
        case GL_FLOAT:
            return 4;
        case GL_FLOAT_VEC2:
        case GL_INT_VEC2:
            return 8;
        case GL_FLOAT_VEC3:
        case GL_INT_VEC3:
            return 12;
        case GL_FLOAT_VEC4:
        case GL_INT_VEC4:
        case GL_FLOAT_MAT2:
            return 16;
        case GL_BOOL:
            return 1;
        case GL_FLOAT_MAT3:
            return 36;
        case GL_FLOAT_MAT4:
            return 64;
        default:
            break;
    }
    if (IsSamplerType(type)) {
        *sampler = true;
    } else {
        common::LogError("[shader] Unknwon gl type %d", static_cast<int>(type));
    }
    return 0;
}

bool GLES2Program::IsSamplerType(GLenum type) {
    switch (type) {
        case GL_SAMPLER_1D:
        case GL_SAMPLER_2D:
        case GL_SAMPLER_3D:
        case GL_SAMPLER_CUBE:
        case GL_SAMPLER_2D_SHADOW:
        case GL_SAMPLER_CUBE_SHADOW:
        case GL_SAMPLER_2D_ARRAY_SHADOW:
        case GL_SAMPLER_EXTERNAL_OES:
            return true;
        default:
            return false;
    }
}

// The suffix goes before the first dot of the file name, so "lib.v2/light.inc.h" becomes
// "lib.v2/light_gl.inc.h". A name without an extension, or one that already contains "_gl.", comes
// back unchanged, which lets a shader name the variant directly.
std::string GLES2Program::GLVariantName(const std::string& name) {
    if (name.find("_gl.") != std::string::npos) {
        return name;
    }
    // Only the file name's extension: a dot in a directory name stays.
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.find('.', slash == std::string::npos ? 0 : slash + 1);
    if (dot == std::string::npos) {
        return name;
    }
    return name.substr(0, dot) + "_gl" + name.substr(dot);
}

// Works line by line and calls itself on each included file, passing that file's path so that
// nested includes are located relative to their own includer's name. A directive counts only when
// "#include" starts in the first column; an indented one is copied as ordinary text.
std::string GLES2Program::ResolveIncludes(const std::string& text, const std::string& currentFile, int depth) {
    // The shader itself is depth 0, so depths 0 to 32 are expanded. At 33 the text is returned
    // with its include lines still in place, which ends a cycle of headers that include each
    // other.
    if (depth >= kIncludeDepthLimit) {
        common::LogError("header inclusion depth limit reached, might be caused by cyclic header inclusion");
        return text;
    }
    std::shared_ptr<fx::IncludeOpener> opener;
    {
        // The pointer is copied and the lock released before any file is read. The recursion below
        // takes the same non-recursive mutex again, so holding it further would deadlock; the copy
        // also keeps the opener alive if another thread replaces it meanwhile.
        std::lock_guard<std::mutex> guard(OpenerLock());
        opener = ShaderIncludeOpener();
    }
    std::string result;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("#include", 0) == 0) {
            const size_t open = line.find('"');
            // For #include "a.h" the quotes are at 9 and 13, and the name is the 3 characters from
            // 10. Without an opening quote, as with angle brackets, close also becomes npos and
            // the include counts as failed.
            const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
            std::string path;
            std::string included;
            if (close == std::string::npos ||
                !opener->Locate(currentFile, GLVariantName(line.substr(open + 1, close - open - 1)), &path) ||
                !opener->Open(path, &included)) {
                // One failed include gives up the whole expansion of this file: the partial result
                // is dropped and the original text returned, so the GL compiler meets the raw
                // include line.
                return text;
            }
            result += ResolveIncludes(included, path, depth + 1);
            // Expanded text already ends in a newline, but text returned raw by the depth limit or
            // a failed include may not. Without this the includer's next line would be glued to
            // the last included one.
            if (result.empty() || result.back() != '\n') {
                result += '\n';
            }
            continue;
        }
        result += line;
        result += '\n';
    }
    return result;
}

// The order of the pieces matters: GLSL wants the version line before anything else, and the
// defines must precede the text that uses them. Includes are expanded here, since GL receives
// plain text.
std::vector<std::string> GLES2Program::AssembleSource(int stage, const fx::ShaderSource& source) {
    std::vector<std::string> pieces;
    switch (GetGLInterfaceKind()) {
        case GLInterfaceKind::Desktop:
            pieces.emplace_back("#version 130\n");
            break;
        case GLInterfaceKind::ES2:
            pieces.emplace_back("#version 100\n");
            break;
        case GLInterfaceKind::ES3:
            pieces.emplace_back(source.profile == "es300" ? "#version 300 es\n" : "#version 100\n");
            break;
        default:
            common::LogError("[shader] Unkown gl interface %d", static_cast<int>(GetGLInterfaceKind()));
            return {};
    }
    if (stage == 0) {
        pieces.push_back(SemanticsHeader());
    }
    for (const auto& [name, value] : source.macros) {
        pieces.push_back("#define " + name + " " + value + "\t\n");
    }
    // GL starts a shader at main, so another entry point is renamed by the preprocessor: an
    // entryPoint of "VSMain" adds "#define VSMain main".
    if (!source.entryPoint.empty() && source.entryPoint != "main") {
        pieces.push_back("#define " + source.entryPoint + " main\t\n");
    }
    pieces.push_back(ResolveIncludes(source.text, source.name, 0));
    return pieces;
}

// Stores the shader handle for Link only on success. After a failure the slot is still 0, so the
// same stage may be compiled again, while a stage that already has a shader is refused.
bool GLES2Program::Compile(int stage, const fx::ShaderSource& source) {
    if (shaders[stage] != 0) {
        common::LogError("[shader] Shader has already been compiled.");
        return false;
    }
    const std::vector<std::string> pieces = AssembleSource(stage, source);
    if (pieces.empty()) {
        return false;
    }
    // These pointers refer into pieces, which must therefore stay unchanged until glShaderSource
    // has copied the text. The explicit lengths mean GL doesn't look for terminators.
    std::vector<const GLchar*> texts;
    std::vector<GLint> lengths;
    for (const std::string& piece : pieces) {
        texts.push_back(piece.data());
        lengths.push_back(static_cast<GLint>(piece.size()));
    }
    const GLuint shader = GL.glCreateShader(stage == 0 ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    GL.glShaderSource(shader, static_cast<GLsizei>(texts.size()), texts.data(), lengths.data());
    GL.glCompileShader(shader);
    GLint compiled = 0;
    GL.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled) {
        shaders[stage] = shader;
        return true;
    }
    std::string whole;
    for (const std::string& piece : pieces) {
        whole += piece;
    }
    std::string numbered;
    std::istringstream lines(whole);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        numbered += "line: " + std::to_string(number) + " " + line + "\n";
    }
    common::LogError("[shader] \n%s", numbered.c_str());
    const std::string log = InfoLog(shader, false);
    if (!log.empty()) {
        common::LogError("[shader] Compile %s Shader Error %s", stage == 0 ? "vertex" : "pixel", log.c_str());
    }
    GL.glDeleteShader(shader);
    return false;
}

// Must run before glLinkProgram, as bound locations take effect at the next link. The first pass
// places usages with a fixed location, the second puts the rest into the lowest free ones. With
// usages 0, 3, 4 and 17, the first pass gives 0 and 3 their own numbers and sets used to binary
// 1001; then 4 gets location 1 and 17 gets 2.
bool GLES2Program::BindAttributeLocations(const fx::AttributeList& attributes) {
    const GLint count = MaxVertexAttributes();
    // This check also bounds the second pass: with no more attributes than locations, the lowest
    // free location is below the limit.
    if (static_cast<GLint>(attributes.attributes.size()) > count) {
        common::LogError("Total Attributes Exceed GL_MAX_VERTEX_ATTRIBS %d", count);
        return false;
    }
    attributeLocations.fill(-1);
    uint64_t used = 0;
    for (const auto& [usage, name] : attributes.attributes) {
        if (usage >= kVertexUsageCount) {
            continue;
        }
        const GLint location = FixedLocation(usage, count);
        if (location >= 0) {
            attributeLocations[usage] = location;
            used |= 1ull << location;
            GL.glBindAttribLocation(program, location, name.c_str());
        }
    }
    GLint next = 0;
    for (const auto& [usage, name] : attributes.attributes) {
        if (usage >= kVertexUsageCount || attributeLocations[usage] >= 0) {
            continue;
        }
        // The test against 64 comes first because shifting a 64-bit value by 64 is undefined.
        while (next < 64 && (used >> next & 1) != 0) {
            ++next;
        }
        attributeLocations[usage] = next;
        GL.glBindAttribLocation(program, next, name.c_str());
        ++next;
    }
    attributeLocations[kUsagePosition2] = attributeLocations[kUsagePosition];
    return true;
}

// On failure the program is deleted and its handle zeroed, so callers just return false and the
// object can link or load again.
bool GLES2Program::CheckLink() {
    GLint linked = 0;
    GL.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) {
        return true;
    }
    GLint length = 0;
    GL.glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    // A length of 1 is an empty log holding just its terminator.
    if (length > 1) {
        common::LogError("[shader] Error linking program: [ %s ]", InfoLog(program, true).c_str());
    }
    GL.glDeleteProgram(program);
    program = 0;
    return false;
}

// Needs both stages compiled. Attribute locations, the retrievable hint and the feedback varyings
// are all set before glLinkProgram because GL applies them at link time. If linking fails the
// shaders are kept, so the call may be repeated with other attributes.
bool GLES2Program::Link(const fx::AttributeList& attributes) {
    if (program != 0) {
        common::LogError("[shader] Program has already been linked");
        return false;
    }
    if (shaders[0] == 0 || shaders[1] == 0) {
        return false;
    }
    program = GL.glCreateProgram();
    if (!BindAttributeLocations(attributes)) {
        GL.glDeleteProgram(program);
        program = 0;
        return false;
    }
    const GLStateRecord* state = GetCurrentGLContextState();
    // The masks of used and read locations have 64 bits, so higher locations can't be recorded in
    // them.
    if (state != nullptr && state->bindings.vertexAttribCount > 64) {
        common::LogWarning("[shader] MaxVertexAttribs greater than 64");
    }
    GL.glAttachShader(program, shaders[0]);
    GL.glAttachShader(program, shaders[1]);
    // Asks the driver to keep a binary that ToBinary can fetch later. Either pointer is null where
    // GL lacks the function.
    if (GL.glGetProgramBinary != nullptr && GL.glProgramParameteri != nullptr) {
        GL.glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, 1);
    }
    if (!attributes.feedbackVaryings.empty()) {
        std::vector<const GLchar*> names;
        for (const std::string& name : attributes.feedbackVaryings) {
            names.push_back(name.c_str());
        }
        GL.glTransformFeedbackVaryings(program, static_cast<GLsizei>(names.size()), names.data(),
                                       GL_INTERLEAVED_ATTRIBS);
    }
    GL.glLinkProgram(program);
    if (!CheckLink()) {
        return false;
    }
    ZuboDevice* device = ZuboDevice::GetInstance();
    if (device == nullptr || device->GetCaps().FurtherFlag(kCapDeleteShadersAfterLink)) {
        for (GLuint& shader : shaders) {
            // Detached first, since GL merely marks a shader for deletion while it is attached to
            // a program.
            GL.glDetachShader(program, shader);
            GL.glDeleteShader(shader);
        }
    }
    shaders[0] = shaders[1] = 0;
    Reflect();
    return true;
}

std::vector<std::string> GLES2Program::ActiveAttributeNames() const {
    GLint count = ProgramValue(program, GL_ACTIVE_ATTRIBUTES);
    if (GetGLFeatures().Has(GLFeature::BugActiveAttributeCount)) {
        ++count;
    }
    // The extra character and the minimum of 1 keep the buffer from being empty, so buffer[0]
    // below can be written even when the program has no attributes.
    const GLint longest = ProgramValue(program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH) + 1;
    std::vector<std::string> names;
    std::vector<GLchar> buffer(static_cast<size_t>(longest > 1 ? longest : 1));
    for (GLint index = 0; index < count; ++index) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        // If GL rejects an index, as it may for the one added above, it writes no name. The
        // cleared buffer then yields an empty name instead of repeating the previous one.
        buffer[0] = '\0';
        GL.glGetActiveAttrib(program, static_cast<GLuint>(index), static_cast<GLsizei>(buffer.size()), &length, &size,
                             &type, buffer.data());
        names.emplace_back(buffer.data());
    }
    return names;
}

// Asks the program for its locations, so it needs a linked program. Locations 0 and 3 give a mask
// of 9. Link and LoadBinary don't call this; the mask stays as it was until a caller does.
void GLES2Program::UpdateReadMask() {
    readMask = 0;
    for (const std::string& name : ActiveAttributeNames()) {
        const GLint location = GL.glGetAttribLocation(program, name.c_str());
        // Built-in inputs such as gl_VertexID are active attributes with location -1 and must not
        // reach the shift.
        if (location >= 0 && location < 64) {
            readMask |= 1ull << location;
        }
    }
}

// The blob holds the binary format in bytes 0 to 3, the binary's length in 4 to 7, the identity in
// 8 to 23 and GL's data from 24. Locations are already fixed inside the binary, so the attribute
// list serves just to match names to usages.
bool GLES2Program::LoadBinary(const char* data, size_t size, const fx::AttributeList& attributes) {
    if (program != 0) {
        common::LogError("[shader] Program has already been loaded!");
        return false;
    }
    if (GL.glProgramBinary == nullptr) {
        return false;
    }
    // Fetches an error left by earlier calls, which would otherwise be taken below for a failure
    // of glProgramBinary.
    GL.glGetError();
    if (size < 8) {
        common::LogError("GLES2Pipeline::Compile Error: input size less than 2 * sizeof(uint32_t), %d vs %d",
                         static_cast<int>(size), 8);
        return false;
    }
    uint32_t format = 0;
    uint32_t length = 0;
    std::memcpy(&format, data, 4);
    std::memcpy(&length, data + 4, 4);
    // In 64 bits: a stored length near 4 GiB must not wrap round below the size.
    if (static_cast<uint64_t>(size) < static_cast<uint64_t>(length) + kBlobHeader) {
        // The needed size is capped so that it prints as a positive int: a stored length of
        // 4294967295 would need 4294967319 bytes.
        common::LogError("GLES2Pipeline::Compile Error: input size less than total size, %d vs %d",
                         static_cast<int>(size),
                         static_cast<int>(std::min<uint64_t>(length + uint64_t{kBlobHeader}, INT32_MAX)));
        return false;
    }
    program = GL.glCreateProgram();
    if (program == 0) {
        return false;
    }
    std::memcpy(identity.data(), data + 8, identity.size());
    GL.glProgramBinary(program, format, data + kBlobHeader, static_cast<GLsizei>(length));
    const GLenum error = GL.glGetError();
    if (error != GL_NO_ERROR) {
        common::LogError("[shader] gl::ProgramBinary error : %s(0x%04x)", GLEnumNameOrEmpty(error), error);
        GL.glDeleteProgram(program);
        program = 0;
        return false;
    }
    // A driver may turn down a binary without raising a GL error, for instance after a driver
    // update, and report it just through the link status.
    if (!CheckLink()) {
        return false;
    }
    // A usage whose attribute isn't active in the binary stays at -1, whereas linking from sources
    // records a location for each listed usage in range.
    attributeLocations.fill(-1);
    for (const std::string& name : ActiveAttributeNames()) {
        const GLint location = GL.glGetAttribLocation(program, name.c_str());
        for (const auto& [usage, attributeName] : attributes.attributes) {
            if (usage < kVertexUsageCount && attributeName == name) {
                attributeLocations[usage] = location;
            }
        }
    }
    // As after linking from sources: the second position reads the first's location.
    attributeLocations[kUsagePosition2] = attributeLocations[kUsagePosition];
    Reflect();
    common::LogInfo("compile shader from binary cache..............");
    return true;
}

// Writes the layout LoadBinary expects. The size stays 0 on failure, and on success covers header
// and data: 1000 bytes written by GL give 1024.
std::shared_ptr<char> GLES2Program::ToBinary(unsigned* size) {
    *size = 0;
    if (GL.glGetProgramBinary == nullptr || program == 0) {
        return nullptr;
    }
    const GLint length = ProgramValue(program, GL_PROGRAM_BINARY_LENGTH);
    if (length <= 0) {
        return nullptr;
    }
    // A shared_ptr<char> would free with plain delete, so the array needs its own deleter.
    std::shared_ptr<char> blob(new char[static_cast<size_t>(length) + kBlobHeader], std::default_delete<char[]>());
    GLsizei written = 0;
    GLenum format = 0;
    GL.glGetProgramBinary(program, length, &written, &format, blob.get() + kBlobHeader);
    const GLenum error = GL.glGetError();
    if (error != GL_NO_ERROR) {
        common::LogError("[shader] glGetProgramBinary failed: %s(0x%04x)", GLEnumNameOrEmpty(error), error);
        return nullptr;
    }
    // Stores the count GL wrote, which may be below the length it announced.
    const uint32_t stored = static_cast<uint32_t>(written);
    std::memcpy(blob.get(), &format, 4);
    std::memcpy(blob.get() + 4, &stored, 4);
    std::memcpy(blob.get() + 8, identity.data(), identity.size());
    *size = stored + kBlobHeader;
    return blob;
}

// Queries the linked program in two steps: uniforms first, collecting the blocks they belong to,
// then those blocks, whose bindings are finally copied back to the uniforms.
void GLES2Program::Reflect() {
    uniforms.clear();
    blocks.clear();
    for (GLESUniformRecord& array : expressionArrays) {
        array = GLESUniformRecord{};
    }
    globalBlockIndex = -1;
    globalBlockSize = 0;
    looseSize = 0;
    std::vector<GLuint> blockIndices;
    const GLint count = ProgramValue(program, GL_ACTIVE_UNIFORMS);
    for (GLint i = 0; i < count; ++i) {
        const GLuint index = static_cast<GLuint>(i);
        GLint blockIndex = -1;
        GLint offset = 0;
        // Where GL has no uniform blocks this function is null; blockIndex then stays -1, all
        // uniforms count as loose, and the block calls further down aren't reached.
        if (GL.glGetActiveUniformsiv != nullptr) {
            GL.glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_BLOCK_INDEX, &blockIndex);
            GL.glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_OFFSET, &offset);
            if (blockIndex >= 0 && std::find(blockIndices.begin(), blockIndices.end(),
                                             static_cast<GLuint>(blockIndex)) == blockIndices.end()) {
                blockIndices.push_back(static_cast<GLuint>(blockIndex));
            }
        }
        GLchar name[200] = {};
        GLsizei length = 0;
        GLint elements = 0;
        GLenum type = 0;
        GL.glGetActiveUniform(program, index, sizeof(name), &length, &elements, &type, name);
        GLESUniformRecord record;
        record.name = name;
        // GL names an array by its first element, whatever its length: one of one element too.
        if (elements != 1 || record.name.ends_with("[0]")) {
            record.name = record.name.substr(0, record.name.find('['));
        }
        record.type = type;
        record.count = static_cast<uint32_t>(elements);
        record.location = GL.glGetUniformLocation(program, name);
        record.size = record.count * ElementSize(type, &record.sampler);
        record.blockIndex = blockIndex;
        // Loose uniforms are laid out one after another, each rounded up to 4 bytes: a bool at
        // offset 0 moves the next to 4, and a vec3 there moves it on to 16. Block members keep the
        // offset GL chose.
        if (blockIndex < 0) {
            record.offset = looseSize;
            looseSize += (record.size + 3) / 4 * 4;
        } else {
            record.offset = static_cast<uint32_t>(offset);
        }
        bool expression = false;
        for (unsigned array = 0; array < 4; ++array) {
            if (record.name == kExpressionArrays[array]) {
                // The record is moved from here, so the loop must stop at once. Expression arrays
                // stay out of the uniform list, though their bytes still count in looseSize.
                expressionArrays[array] = std::move(record);
                expression = true;
                break;
            }
        }
        if (!expression) {
            uniforms.push_back(std::move(record));
        }
    }
    static std::mutex globalLayoutLock;
    static uint32_t globalLayoutSize = 0;
    // Binding 0 is kept for the global block and the others count up from 1 in the order their
    // uniforms were met. If the global block comes second of three, the bindings are 1, 0 and 2.
    uint32_t nextBinding = 1;
    std::map<GLint, uint32_t> bindingOfBlock;
    for (GLuint blockIndex : blockIndices) {
        GLchar name[200] = {};
        GLsizei length = 0;
        GL.glGetActiveUniformBlockName(program, blockIndex, sizeof(name), &length, name);
        GLint dataSize = 0;
        GL.glGetActiveUniformBlockiv(program, blockIndex, GL_UNIFORM_BLOCK_DATA_SIZE, &dataSize);
        if (std::strcmp(name, "ZuboUBOGlobalParamsBlock") == 0) {
            globalBlockIndex = static_cast<GLint>(blockIndex);
            globalBlockSize = static_cast<uint32_t>(dataSize);
            bindingOfBlock[globalBlockIndex] = 0;
            std::lock_guard<std::mutex> guard(globalLayoutLock);
            if (globalLayoutSize == 0) {
                globalLayoutSize = globalBlockSize;
            }
            continue;
        }
        blocks.push_back({blockIndex, static_cast<uint32_t>(dataSize), nextBinding, 0, 0});
        bindingOfBlock[static_cast<GLint>(blockIndex)] = nextBinding++;
    }
    for (GLESUniformRecord& record : uniforms) {
        if (record.blockIndex >= 0) {
            record.binding = bindingOfBlock[record.blockIndex];
        }
    }
    if (globalBlockIndex >= 0) {
        GL.glUniformBlockBinding(program, static_cast<GLuint>(globalBlockIndex), 0);
    }
    for (const GLESUniformBlockRecord& block : blocks) {
        GL.glUniformBlockBinding(program, block.index, block.binding);
    }
}

}  // namespace zubo::device
