/*
 * Keeps the program's constants on the CPU and sends them at draw time. A state's map of values is
 * filled from the program's user uniforms by init, overwritten by name through the setters, and
 * sent by apply, which makes the program current first. Setters go through findValue, which first
 * refreshes the copied uniform records once, and pass the value on to the companion state when
 * there is one. Material code reads the same map through writeUniformValues and learns of edits
 * from the changed flag. The cache at the end shares one state per program.
 */
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/math/vec2.h"
#include "engine/mirel2d/mirel/math/vec3.h"
#include "engine/mirel2d/mirel/math/vec4.h"
#include "engine/mirel2d/mirel/renderer/gl_program.h"
#include "engine/mirel2d/mirel/renderer/gl_program_cache.h"
#include "engine/mirel2d/mirel/renderer/hal_resources.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"

namespace mirel2d {
namespace {

bool IsTextureType(int32_t type) { return type == hal::kUniformTextureUnit || type == hal::kUniformTexture; }

// Tells which values live in the byte array: these are read back from the program by addValue and
// sent by UniformValue::apply. The range check relies on the enum keeping the float and vector
// types next to each other. A type that is neither here nor a texture is skipped when applying,
// even if a setter stored bytes for it.
bool HasInitialValue(int32_t type) {
    return (type >= hal::kUniformFloat && type <= hal::kUniformVec4) || type == hal::kUniformMat4 ||
           type == hal::kUniformInt;
}

// Null until getInstance first runs, and again after destroyInstance, so a later getInstance
// starts with an empty cache.
GLProgramStateCache* g_stateCache = nullptr;

}  // namespace

// Gives back the reference taken in setTexture. The program pointer is only borrowed; the state
// that owns this value holds the program's reference.
GLProgramState::UniformValue::~UniformValue() {
    if (texture != nullptr) {
        texture->release();
    }
}

// The source is left with a null texture, so the one reference moves along and is released once,
// not by both destructors.
GLProgramState::UniformValue::UniformValue(UniformValue&& other) noexcept
    : uniform(std::move(other.uniform)),
      program(other.program),
      unit(other.unit),
      texture(std::exchange(other.texture, nullptr)) {
    std::memcpy(bytes, other.bytes, sizeof(bytes));
}

GLProgramState::UniformValue& GLProgramState::UniformValue::operator=(UniformValue&& other) noexcept {
    // Without this check a self-move would release the texture and then go on using it.
    if (this != &other) {
        if (texture != nullptr) {
            texture->release();
        }
        uniform = std::move(other.uniform);
        program = other.program;
        std::memcpy(bytes, other.bytes, sizeof(bytes));
        unit = other.unit;
        texture = std::exchange(other.texture, nullptr);
    }
    return *this;
}

void GLProgramState::UniformValue::setBytes(const void* data, uint32_t size) {
    // Never writes past the 64 bytes, which is exactly one matrix of 16 four-byte floats. A
    // shorter value leaves the rest as it was: a Vec2 replaces the first 8 bytes only.
    std::memcpy(bytes, data, std::min<size_t>(size, sizeof(bytes)));
}

bool GLProgramState::UniformValue::setTexture(Texture2D* value, int32_t textureUnit) {
    if (value == texture && textureUnit == unit) {
        return false;
    }
    // Retain comes before release because both may be the same texture, when only the unit
    // changes; releasing first could destroy it.
    if (value != nullptr) {
        value->retain();
    }
    if (texture != nullptr) {
        texture->release();
    }
    texture = value;
    unit = textureUnit;
    return true;
}

hal::Texture2D* GLProgramState::UniformValue::halTexture() const {
    return texture != nullptr ? texture->getHalTexture().get() : nullptr;
}

void GLProgramState::UniformValue::apply() const {
    switch (uniform.type) {
        case hal::kUniformTextureUnit:
            // With no device texture nothing is bound, and the unit keeps whatever it had. The
            // other texture type below passes the null on to the program instead.
            if (hal::Texture2D* bound = halTexture()) {
                bound->bind(unit);
            }
            break;
        case hal::kUniformTexture:
            program->setUniformTexture(&uniform, halTexture());
            break;
        default:
            if (HasInitialValue(uniform.type)) {
                program->setUniformWithData(&uniform, bytes);
            }
            break;
    }
}

// The caller gets an autoreleased state and must retain it to keep it.
GLProgramState* GLProgramState::create(GLProgram* program) {
    auto* state = new GLProgramState();
    state->init(program);
    state->autorelease();
    return state;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) {
    return GLProgramStateCache::getInstance()->getGLProgramState(program);
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& name) {
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(name);
    if (program == nullptr) {
        logWithLevel(0, "mirel2d: warning: GLProgram '%s' not found", name.c_str());
        return nullptr;
    }
    return getOrCreateWithGLProgram(program);
}

GLProgramState::~GLProgramState() {
    uniforms.clear();
    if (glprogram != nullptr) {
        glprogram->release();
    }
    if (separateAlphaProgramState != nullptr) {
        separateAlphaProgramState->release();
    }
}

// Needs a non-null program and a state that holds none yet, either new or just reset, since
// earlier references are overwritten without a release. The result is always true.
bool GLProgramState::init(GLProgram* program) {
    program->retain();
    glprogram = program;
    for (const auto& [name, uniform] : program->getUserUniforms()) {
        addValue(uniform);
    }
    if (GLProgram* companion = program->getSeparateAlphaProgram()) {
        separateAlphaProgramState = create(companion);
        // create returned an autoreleased state, so this retain is what keeps the companion until
        // the reset or the destructor.
        separateAlphaProgramState->retain();
    }
    return true;
}

// Starts the value from what the program holds now, so applying a state nobody has edited sends
// the program's own values back. An entry of the same name is replaced.
void GLProgramState::addValue(const hal::Uniform& uniform) {
    UniformValue value(uniform, glprogram);
    if (HasInitialValue(uniform.type)) {
        glprogram->getUniformValue(&uniform, value.bytes);
    }
    uniforms.insert_or_assign(uniform.name, std::move(value));
}

void GLProgramState::setGLProgram(GLProgram* program) {
    if (program != glprogram) {
        resetGLProgram();
        init(program);
    }
}

// Leaves no program and no values: until init runs again the setters only log, and applying sends
// nothing.
void GLProgramState::resetGLProgram() {
    if (glprogram != nullptr) {
        glprogram->release();
        glprogram = nullptr;
    }
    if (separateAlphaProgramState != nullptr) {
        separateAlphaProgramState->release();
        separateAlphaProgramState = nullptr;
    }
    uniforms.clear();
    textureUnitIndex = 1;
}

// Copies the program's current records over the stored ones by name; the values themselves are
// untouched, and a name the program lacks keeps its old record. Without a program the flag stays
// set, so the pass waits until there is one.
void GLProgramState::rebindIfDirty() {
    if (!uniformsDirty || glprogram == nullptr) {
        return;
    }
    for (auto& [name, value] : uniforms) {
        const auto& userUniforms = glprogram->getUserUniforms();
        if (const auto found = userUniforms.find(name); found != userUniforms.end()) {
            value.uniform = found->second;
        }
    }
    uniformsDirty = false;
}

// Null for an unknown name. The pointer stays good while other names are added, since map nodes do
// not move, but not past a reset.
GLProgramState::UniformValue* GLProgramState::findValue(const std::string& name) {
    rebindIfDirty();
    const auto found = uniforms.find(name);
    return found != uniforms.end() ? &found->second : nullptr;
}

void GLProgramState::setValue(const std::string& name, const void* data, uint32_t size) {
    // The companion comes first, so it gets the value even when this program lacks the name and
    // the function returns early.
    if (separateAlphaProgramState != nullptr) {
        separateAlphaProgramState->setValue(name, data, size);
    }
    UniformValue* value = findValue(name);
    if (value == nullptr) {
        logWithLevel(0, "mirel2d: warning: hal::Uniform not found: %s", name.c_str());
        return;
    }
    value->setBytes(data, size);
    // Set even when the bytes are the same as before, as nothing is compared.
    valuesChanged = true;
}

void GLProgramState::setUniformFloat(const std::string& name, float value) { setValue(name, &value, sizeof(value)); }

void GLProgramState::setUniformInt(const std::string& name, int32_t value) { setValue(name, &value, sizeof(value)); }

void GLProgramState::setUniformVec2(const std::string& name, const Vec2& value) {
    const float values[] = {value.x, value.y};
    setValue(name, values, sizeof(values));
}

void GLProgramState::setUniformVec3(const std::string& name, const Vec3& value) {
    const float values[] = {value.x, value.y, value.z};
    setValue(name, values, sizeof(values));
}

void GLProgramState::setUniformVec4(const std::string& name, const Vec4& value) {
    const float values[] = {value.x, value.y, value.z, value.w};
    setValue(name, values, sizeof(values));
}

void GLProgramState::setUniformMat4(const std::string& name, const Mat4& value) {
    setValue(name, value.m, sizeof(value.m));
}

void GLProgramState::setUniformTexture(const std::string& name, Texture2D* texture) {
    if (separateAlphaProgramState != nullptr) {
        separateAlphaProgramState->setUniformTexture(name, texture);
    }
    UniformValue* value = findValue(name);
    // Only the last character counts: "tex3" gives '3' - '0' = 3, and "tex12" gives 2. The cast is
    // needed because isdigit is undefined for negative char values.
    if (value == nullptr && glprogram != nullptr && !name.empty() &&
        std::isdigit(static_cast<unsigned char>(name.back())) != 0) {
        const int32_t unit = name.back() - '0';
        const hal::Uniform uniform{name, 1, hal::kUniformTextureUnit, unit};
        glprogram->addUserUniform(uniform);
        addValue(uniform);
        // Recorded before the lookup below, which would otherwise hand the name the next counter
        // value instead of its digit.
        boundTextureUnits[name] = unit;
        value = findValue(name);
    }
    if (value == nullptr) {
        logWithLevel(0, "mirel2d: warning: hal::Uniform not found: %s", name.c_str());
        return;
    }
    // Another texture is another material: the commands that draw with the state hash it again.
    if (value->uniform.type == hal::kUniformTextureUnit) {
        // A name keeps the unit it first received. The counter starts at 1, so the first two new
        // names get units 1 and 2.
        auto bound = boundTextureUnits.find(name);
        if (bound == boundTextureUnits.end()) {
            bound = boundTextureUnits.emplace(name, textureUnitIndex++).first;
        }
        // setTexture has to stand on the left: with the operands swapped, a flag that is already
        // set would skip the call and the texture would not change.
        valuesChanged = value->setTexture(texture, bound->second) || valuesChanged;
    } else if (value->uniform.type == hal::kUniformTexture) {
        value->setTexture(texture, -1);
        valuesChanged = true;
    }
}

void GLProgramState::apply(const Mat4& modelView) {
    applyGLProgram(modelView);
    applyUniforms();
}

void GLProgramState::applyGLProgram(const Mat4& modelView) {
    // A state whose program was reset draws with whatever program is current.
    if (glprogram == nullptr) {
        return;
    }
    rebindIfDirty();
    glprogram->use();
    glprogram->setUniformsForBuiltins(modelView);
}

void GLProgramState::applyUniforms() {
    rebindIfDirty();
    for (const auto& [name, value] : uniforms) {
        value.apply();
    }
}

// Names are not written, only values. On false the buffer may already hold the values that came
// earlier, so the caller must not use it as a complete identity.
bool GLProgramState::writeUniformValues(std::vector<uint8_t>* buffer) {
    rebindIfDirty();
    for (const auto& [name, value] : uniforms) {
        if (IsTextureType(value.uniform.type)) {
            // Widened to 64 bits so that a texture takes 4 + 8 = 12 bytes whatever the pointer
            // size.
            const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(value.halTexture()));
            const auto* unit = reinterpret_cast<const uint8_t*>(&value.unit);
            buffer->insert(buffer->end(), unit, unit + sizeof(value.unit));
            const auto* bytes = reinterpret_cast<const uint8_t*>(&address);
            buffer->insert(buffer->end(), bytes, bytes + sizeof(address));
            continue;
        }
        // A size of 0 makes the whole call fail, so a program with a mat2 or mat3 constant gets no
        // identity from its values.
        const uint32_t size = value.uniform.type == hal::kUniformMat2 || value.uniform.type == hal::kUniformMat3
                                  ? 0
                                  : hal::uniformValueSize(value.uniform.type);
        if (size == 0) {
            return false;
        }
        buffer->insert(buffer->end(), value.bytes, value.bytes + size);
    }
    return true;
}

GLProgramStateCache* GLProgramStateCache::getInstance() {
    if (g_stateCache == nullptr) {
        g_stateCache = new GLProgramStateCache();
    }
    return g_stateCache;
}

void GLProgramStateCache::destroyInstance() {
    delete g_stateCache;
    g_stateCache = nullptr;
}

GLProgramState* GLProgramStateCache::getGLProgramState(GLProgram* program) {
    if (GLProgramState* state = states.at(program)) {
        return state;
    }
    auto* state = new GLProgramState();
    state->init(program);
    states.insert(program, state);
    // Drops the creating reference only after the map has taken its own; the other way round would
    // destroy the state. Callers get a borrowed pointer and must retain it to outlast a cleanup.
    state->release();
    return state;
}

void GLProgramStateCache::removeUnusedGLProgramState() {
    std::vector<GLProgram*> unused;
    for (const auto& [program, state] : states) {
        // A count of 1 means the map is the sole holder. Programs are collected first because
        // erasing inside the loop would invalidate its iterator.
        if (state->getReferenceCount() == 1) {
            unused.push_back(program);
        }
    }
    for (GLProgram* program : unused) {
        logWithLevel(0, "mirel2d: GLProgramStateCache: removing unused GLProgramState");
        states.erase(program);
    }
}

}  // namespace mirel2d
