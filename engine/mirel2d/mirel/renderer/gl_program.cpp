/*
 * Pairs a vertex and a pixel shader and feeds their constants through the device layer. A program
 * is given its defines, then its source, and then updateUniforms sorts the constants the device
 * reports into built-ins by index and user constants by name. From the built-ins it derives a set
 * of flags, and setUniformsForBuiltins reads those flags at draw time to send only the groups of
 * values the pair uses. The setters all end in the device layer and do nothing without one.
 */
#include "engine/mirel2d/mirel/renderer/gl_program.h"

#include <cmath>
#include <vector>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/random.h"
#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"

namespace mirel2d {
namespace {

// Bits of builtInUniformFlags. updateUniforms derives them from the constants found, and
// setUniformsForBuiltins tests them, so a matrix product or random draw that no shader reads is
// never computed.
constexpr int32_t kFlagProjection = 0x10;
constexpr int32_t kFlagModelView = 0x08;
constexpr int32_t kFlagModelViewProjection = 0x04;
constexpr int32_t kFlagNormal = 0x02;
constexpr int32_t kFlagTime = 0x01;
constexpr int32_t kFlagRandom = 0x20;
constexpr int32_t kFlagViewportSize = 0x40;

// Shaders made from source are numbered across the process, vertex first.
int32_t g_shaderCounter = 0;

// Matches the full name exactly and answers -1 for anything else, which sends the constant to the
// user map. Samplers 1 and 2 are written as offsets because the enum names only the first and the
// last of the four.
int32_t BuiltInIndex(const std::string& name) {
    static const std::unordered_map<std::string, int32_t> table = {
        {"CC_PMatrix", GLProgram::UNIFORM_P_MATRIX},      {"CC_MVMatrix", GLProgram::UNIFORM_MV_MATRIX},
        {"CC_MVPMatrix", GLProgram::UNIFORM_MVP_MATRIX},  {"CC_Time", GLProgram::UNIFORM_TIME},
        {"CC_SinTime", GLProgram::UNIFORM_SIN_TIME},      {"CC_CosTime", GLProgram::UNIFORM_COS_TIME},
        {"CC_Random01", GLProgram::UNIFORM_RANDOM01},     {"CC_Texture0", GLProgram::UNIFORM_SAMPLER0},
        {"CC_Texture1", GLProgram::UNIFORM_SAMPLER0 + 1}, {"CC_Texture2", GLProgram::UNIFORM_SAMPLER0 + 2},
        {"CC_Texture3", GLProgram::UNIFORM_SAMPLER3},     {"CC_ViewPortSize", GLProgram::UNIFORM_VIEWPORT_SIZE},
    };
    const auto found = table.find(name);
    return found != table.end() ? found->second : -1;
}

}  // namespace

// Without a device layer both shaders stay null, and the init methods then answer false.
GLProgram::GLProgram() {
    if (hal::Renderer* renderer = hal::getRenderer()) {
        vertexShader = renderer->createShader(hal::ShaderKind::kVertex);
        fragmentShader = renderer->createShader(hal::ShaderKind::kPixel);
    }
}

GLProgram::~GLProgram() {
    logWithLevel(20, "%s %d deallocing GLProgram: %p", "mirel2d::GLProgram::~GLProgram", 170, static_cast<void*>(this));
    if (separateAlphaProgram != nullptr) {
        separateAlphaProgram->release();
    }
}

// Takes over the reference that new gave. On failure it is released, which destroys the program;
// on success it goes to the autorelease pool, so a caller that keeps the program must retain it.
// Constants are read here because the init methods leave them alone.
GLProgram* GLProgram::finishCreate(GLProgram* program, bool initialised) {
    if (!initialised) {
        program->release();
        return nullptr;
    }
    program->updateUniforms();
    program->autorelease();
    return program;
}

GLProgram* GLProgram::createWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    auto* program = new GLProgram();
    return finishCreate(program, program->initWithByteArrays(vertexSource, fragmentSource));
}

GLProgram* GLProgram::createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile) {
    auto* program = new GLProgram();
    return finishCreate(program, program->initWithFilenames(vertexFile, fragmentFile));
}

GLProgram* GLProgram::createWithEffectFile(const std::string& effectFile) {
    auto* program = new GLProgram();
    return finishCreate(program, program->initWithEffectFile(effectFile));
}

bool GLProgram::initWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    if (vertexSource == nullptr || fragmentSource == nullptr || !vertexShader || !fragmentShader) {
        return false;
    }
    // Each pair uses up two numbers, even if its source is then refused: the first pair is
    // mirelui-0.vs and mirelui-1.ps, the next mirelui-2.vs and mirelui-3.ps.
    vertexShader->setName(formatText("mirelui-%d.vs", g_shaderCounter++));
    fragmentShader->setName(formatText("mirelui-%d.ps", g_shaderCounter++));
    if (!vertexShader->setSource(vertexSource)) {
        log("mirel2d: ERROR: Failed to compile vertex shader");
        return false;
    }
    if (!fragmentShader->setSource(fragmentSource)) {
        log("mirel2d: ERROR: Failed to compile fragment shader");
        return false;
    }
    return true;
}

// Works on the shaders the program already has, so calling it again reloads the program in place.
// The pixel shader is not tried when the vertex shader fails. After a success the caller must run
// updateUniforms.
bool GLProgram::initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile) {
    if (!vertexShader || !fragmentShader) {
        return false;
    }
    if (!vertexShader->loadSourceFile(vertexFile)) {
        log("mirel2d: ERROR: Failed to compile vertex shader: %s", vertexFile.c_str());
        return false;
    }
    if (!fragmentShader->loadSourceFile(fragmentFile)) {
        log("mirel2d: ERROR: Failed to compile fragment shader: %s", fragmentFile.c_str());
        return false;
    }
    return true;
}

// Here one file serves both shaders, and a missing device layer ends in the same log line as a
// failed load.
bool GLProgram::initWithEffectFile(const std::string& effectFile) {
    hal::Renderer* renderer = hal::getRenderer();
    if (renderer == nullptr || !vertexShader || !fragmentShader ||
        !renderer->createShaderWithEffectFile(effectFile, vertexShader, fragmentShader)) {
        log("mirel2d: ERROR: Failed to load shaders from quorlin shader map: %s", effectFile.c_str());
        return false;
    }
    return true;
}

std::string GLProgram::getDescription() const {
    return formatText("<GLProgram = %08lX | VertexShader = %p, FragmentShader = %p>",
                      static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this)),
                      static_cast<void*>(vertexShader.get()), static_cast<void*>(fragmentShader.get()));
}

void GLProgram::addDefine(const std::string& name, const std::string& value) {
    if (vertexShader) {
        vertexShader->addDefine(name, value);
    }
    if (fragmentShader) {
        fragmentShader->addDefine(name, value);
    }
}

void GLProgram::use() {
    if (hal::Renderer* renderer = hal::getRenderer()) {
        renderer->useProgram(vertexShader, fragmentShader);
    }
}

void GLProgram::updateUniforms() {
    // Constants put in with addUserUniform are dropped too and must be added again after this
    // call. Pointers that getUniform returned earlier no longer hold.
    userUniforms.clear();
    // Index 0 marks a built-in as absent. Only the index is cleared, so the other fields may be
    // left from an earlier query and say nothing about presence.
    for (hal::Uniform& record : builtInUniforms) {
        record.index = 0;
    }
    std::vector<hal::Uniform> active;
    if (hal::Renderer* renderer = hal::getRenderer()) {
        renderer->queryShaderConstantInfo(vertexShader, fragmentShader, &active);
    }
    for (const hal::Uniform& uniform : active) {
        const int32_t builtIn = BuiltInIndex(uniform.name);
        if (builtIn >= 0) {
            builtInUniforms[static_cast<size_t>(builtIn)] = uniform;
            continue;
        }
        hal::Uniform user = uniform;
        // An array reported as bones[0] is stored as bones. A name without a bracket makes find
        // return npos, and substr then keeps all of it.
        user.name = uniform.name.substr(0, uniform.name.find('['));
        userUniforms[user.name] = user;
    }
    auto present = [this](int32_t index) { return builtInUniforms[static_cast<size_t>(index)].index > 0; };
    // The normal bit is carried over from the old flags, since no name in the built-in table leads
    // to the normal matrix; the other bits are worked out afresh.
    int32_t flags = builtInUniformFlags & kFlagNormal;
    flags |= present(UNIFORM_P_MATRIX) ? kFlagProjection : 0;
    flags |= present(UNIFORM_MV_MATRIX) ? kFlagModelView : 0;
    flags |= present(UNIFORM_MVP_MATRIX) ? kFlagModelViewProjection : 0;
    flags |= present(UNIFORM_TIME) || present(UNIFORM_SIN_TIME) || present(UNIFORM_COS_TIME) ? kFlagTime : 0;
    flags |= present(UNIFORM_RANDOM01) ? kFlagRandom : 0;
    flags |= present(UNIFORM_VIEWPORT_SIZE) ? kFlagViewportSize : 0;
    builtInUniformFlags = flags;
    // Ties each sampler that is present to the unit of its own number, so CC_Texture2 reads unit
    // 2. This is done here, once per query, and not at every draw.
    for (int32_t unit = 0; unit <= UNIFORM_SAMPLER3 - UNIFORM_SAMPLER0; ++unit) {
        if (present(UNIFORM_SAMPLER0 + unit)) {
            setUniformWith1i(&builtInUniforms[static_cast<size_t>(UNIFORM_SAMPLER0 + unit)], unit);
        }
    }
}

bool GLProgram::usesModelView() const {
    return (builtInUniformFlags & (kFlagModelView | kFlagModelViewProjection)) != 0;
}

void GLProgram::setUniformsForBuiltins(const Mat4& modelView) {
    // One copy of the facts serves the whole call, so the matrices and the time come from the same
    // state of the director.
    const DirectorFacts facts = currentDirectorFacts();
    auto record = [this](int32_t index) { return &builtInUniforms[static_cast<size_t>(index)]; };
    if ((builtInUniformFlags & kFlagProjection) != 0) {
        setUniformWithData(record(UNIFORM_P_MATRIX), facts.projection.m);
    }
    if ((builtInUniformFlags & kFlagModelView) != 0) {
        setUniformWithData(record(UNIFORM_MV_MATRIX), modelView.m);
    }
    if ((builtInUniformFlags & kFlagModelViewProjection) != 0) {
        // The model-view matrix stands on the right so that it applies to a vertex before the
        // projection does.
        const Mat4 product = facts.projection * modelView;
        setUniformWithData(record(UNIFORM_MVP_MATRIX), product.m);
    }
    if ((builtInUniformFlags & kFlagTime) != 0) {
        // Time follows the frame count and not a clock. After 600 frames at an interval of 1/60 it
        // is about 10, and CC_Time receives 1, 10, 20 and 40.
        const float time = static_cast<float>(facts.totalFrames) * facts.animationInterval;
        setUniformWith4f(record(UNIFORM_TIME), time / 10.0f, time, time * 2.0f, time * 4.0f);
        setUniformWith4f(record(UNIFORM_SIN_TIME), time / 8.0f, time / 4.0f, time / 2.0f, std::sin(time));
        setUniformWith4f(record(UNIFORM_COS_TIME), time / 8.0f, time / 4.0f, time / 2.0f, std::cos(time));
    }
    if ((builtInUniformFlags & kFlagRandom) != 0) {
        auto draw = [] { return static_cast<float>(mirel2d::rand() / 32767.0); };
        // The draws go into named values because C++ leaves the order of evaluating arguments
        // open; this way the first number drawn is always the first component. Each call takes
        // four numbers from the generator.
        const float r1 = draw();
        const float r2 = draw();
        const float r3 = draw();
        const float r4 = draw();
        setUniformWith4f(record(UNIFORM_RANDOM01), r1, r2, r3, r4);
    }
    if ((builtInUniformFlags & kFlagViewportSize) != 0) {
        const float width = facts.viewportWidth;
        const float height = facts.viewportHeight;
        // The reciprocals let a shader turn pixels into fractions of the viewport by multiplying:
        // a width of 1000 sends 0.001.
        setUniformWith4f(record(UNIFORM_VIEWPORT_SIZE), width, height, 1.0f / width, 1.0f / height);
    }
}

// Searches the user constants only, so a built-in name such as CC_Time counts as missing. The
// pointer leads into the map and holds until updateUniforms clears it; the answer for a missing
// name is one static record shared by all callers.
const hal::Uniform* GLProgram::getUniform(const std::string& name) {
    const auto found = userUniforms.find(name);
    if (found != userUniforms.end()) {
        return &found->second;
    }
    log("mirel2d: ERROR: shader uniform %s not found", name.c_str());
    static const hal::Uniform kEmpty;
    return &kEmpty;
}

void GLProgram::setUniformWith1f(const hal::Uniform* uniform, float value) { setUniformWithData(uniform, &value); }

void GLProgram::setUniformWith2f(const hal::Uniform* uniform, float v1, float v2) {
    const float values[] = {v1, v2};
    setUniformWithData(uniform, values);
}

void GLProgram::setUniformWith3f(const hal::Uniform* uniform, float v1, float v2, float v3) {
    const float values[] = {v1, v2, v3};
    setUniformWithData(uniform, values);
}

void GLProgram::setUniformWith4f(const hal::Uniform* uniform, float v1, float v2, float v3, float v4) {
    const float values[] = {v1, v2, v3, v4};
    setUniformWithData(uniform, values);
}

void GLProgram::setUniformWith1i(const hal::Uniform* uniform, int32_t value) { setUniformWithData(uniform, &value); }

// No size is passed along, so the data must cover everything the constant holds. The typed setters
// pass the address of a local value, which lives only until this call returns.
void GLProgram::setUniformWithData(const hal::Uniform* uniform, const void* data) {
    if (hal::Renderer* renderer = hal::getRenderer()) {
        renderer->setUniformValue(vertexShader, fragmentShader, uniform, data);
    }
}

void GLProgram::setUniformTexture(const hal::Uniform* uniform, hal::Texture2D* texture) {
    if (hal::Renderer* renderer = hal::getRenderer()) {
        renderer->setUniformTexture(vertexShader, fragmentShader, uniform, texture);
    }
}

// Without a device layer the output is left untouched, so the caller should give it a starting
// value.
void GLProgram::getUniformValue(const hal::Uniform* uniform, void* out) {
    if (hal::Renderer* renderer = hal::getRenderer()) {
        renderer->getUniformValue(vertexShader, fragmentShader, uniform, out);
    }
}

hal::HighLevelLanguage GLProgram::getShaderLanguage() const {
    hal::Renderer* renderer = hal::getRenderer();
    return renderer != nullptr ? renderer->getShaderLanguage() : hal::HighLevelLanguage::kHlsl;
}

void GLProgram::setSeparateAlphaProgram(GLProgram* program) {
    // Retaining before releasing keeps the program alive when the same one is set again. Null just
    // drops the present companion.
    if (program != nullptr) {
        program->retain();
    }
    if (separateAlphaProgram != nullptr) {
        separateAlphaProgram->release();
    }
    separateAlphaProgram = program;
}

}  // namespace mirel2d
