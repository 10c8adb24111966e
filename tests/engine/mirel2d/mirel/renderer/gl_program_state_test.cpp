/*
 * Covers the state that holds uniform values on top of a program: how it is shared through the
 * cache, how values start, change and reach the device, and how they are turned into bytes. A
 * state copies its starting values from the program, passes each set value on to its separate
 * alpha companion, and marks itself changed. The bytes from writeUniformValues are laid out in
 * name order, and several tests read them at fixed offsets. Programs take their constants when
 * they are made, so the tests fill the device's list first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/renderer/gl_program.h"
#include "engine/mirel2d/mirel/renderer/gl_program_cache.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace {

using mirel2d::GLProgram;
using mirel2d::GLProgramState;
using mirel2d::GLProgramStateCache;
using mirel2d::Texture2D;
using zubo::testing::CapturedMirelLog;
using zubo::testing::DrawingScope;

// Reads the first four bytes as a float; the caller must make sure that they are there. Copying
// avoids any demand on the alignment of the byte buffer.
float FloatOf(const std::vector<uint8_t>& bytes) {
    float value = 0.0f;
    std::memcpy(&value, bytes.data(), sizeof(value));
    return value;
}

TEST(MirelGLProgramStateTest, ProgramsShareOneStateUntilNobodyHoldsIt) {
    DrawingScope scope;
    GLProgram* program = mirel2d::GLProgramCache::getInstance()->getGLProgram("ShaderPositionColor");
    GLProgramState* shared = GLProgramState::getOrCreateWithGLProgram(program);
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName("ShaderPositionColor"), shared);
    EXPECT_EQ(shared->getGLProgram(), program);
    GLProgramState* other = GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTexture");
    // This extra reference is the only difference between the two states: the sweep below keeps
    // this one and removes the other, which only the cache holds.
    shared->retain();

    CapturedMirelLog log;
    // The other state may be destroyed by this call, so its pointer must not be followed
    // afterwards.
    GLProgramStateCache::getInstance()->removeUnusedGLProgramState();
    EXPECT_EQ(log.Count("mirel2d: GLProgramStateCache: removing unused GLProgramState"), 1u);
    EXPECT_EQ(GLProgramStateCache::getInstance()->size(), 1u);
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgram(program), shared);
    // Gives back the reference taken above, once the cache has been shown to still hand out the
    // same state.
    shared->release();
    (void)other;

    // An unknown program name gives null and a warning; no state is made for it.
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName("NoSuchProgram"), nullptr);
    EXPECT_TRUE(log.Contains("mirel2d: warning: GLProgram 'NoSuchProgram' not found"));
}

TEST(MirelGLProgramStateTest, ValuesReachTheCompanionFirstAndStartFromTheProgram) {
    DrawingScope scope;
    scope.hal.constants = {{"u_alpha", 1, mirel2d::hal::kUniformFloat, 1}};
    GLProgram* program = mirel2d::GLProgramCache::getInstance()->getGLProgram("ShaderPositionTextureColor");
    GLProgram* companionProgram = program->getSeparateAlphaProgram();
    const float initial = 0.25f;
    // The value is put into the program before the state exists, because the state copies its
    // starting values at creation.
    program->setUniformWith1f(program->getUniform("u_alpha"), initial);

    GLProgramState* state = GLProgramState::create(program);
    GLProgramState* companion = state->getSeparateAlphaProgramState();
    ASSERT_NE(companion, nullptr);
    // The companion is a state of its own, built on the program's separate alpha program.
    EXPECT_EQ(companion->getGLProgram(), companionProgram);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(state->writeUniformValues(&bytes));
    EXPECT_EQ(FloatOf(bytes), initial);

    state->setUniformFloat("u_alpha", 0.75f);
    EXPECT_TRUE(state->isValuesChanged());
    // One call marks both states, so an id computed from either of them will be renewed.
    EXPECT_TRUE(companion->isValuesChanged());
    bytes.clear();
    ASSERT_TRUE(companion->writeUniformValues(&bytes));
    EXPECT_EQ(FloatOf(bytes), 0.75f);

    // Forgets the writes made so far, so that the checks below see only what apply sends.
    scope.hal.uniformWrites.clear();
    state->apply(mirel2d::Mat4::IDENTITY);
    ASSERT_FALSE(scope.hal.programsUsed.empty());
    // apply uses the state's own program; switching to the companion is left to the caller.
    EXPECT_EQ(scope.hal.programsUsed.back().first, program->getVertexShader().get());
    ASSERT_FALSE(scope.hal.uniformWrites.empty());
    EXPECT_EQ(scope.hal.uniformWrites.back().name, "u_alpha");
    EXPECT_EQ(FloatOf(scope.hal.uniformWrites.back().bytes), 0.75f);

    CapturedMirelLog log;
    state->setUniformFloat("u_missing", 1.0f);
    // The name is looked up in the companion and in the state itself, and each lookup logs its own
    // line.
    EXPECT_EQ(log.Count("mirel2d: warning: hal::Uniform not found: u_missing"), 2u);
}

TEST(MirelGLProgramStateTest, TextureUnitsAreHandedOutByNameAndDigit) {
    DrawingScope scope;
    scope.hal.constants = {{"u_mask", 1, mirel2d::hal::kUniformTextureUnit, 1},
                           {"u_normal", 1, mirel2d::hal::kUniformTextureUnit, 2},
                           {"u_lookup", 1, mirel2d::hal::kUniformTexture, 3}};
    GLProgram* program = GLProgram::createWithByteArrays("v", "f");
    GLProgramState* state = GLProgramState::create(program);
    Texture2D* first = scope.makeTexture();
    Texture2D* second = scope.makeTexture();

    state->setUniformTexture("u_mask", first);
    state->setUniformTexture("u_normal", first);
    EXPECT_TRUE(state->isValuesChanged());
    // The same texture again is the same material; another one is not.
    state->setValuesChanged(false);
    // The mark was cleared just before, so it stays clear only if setting an equal texture is
    // recognised as no change.
    state->setUniformTexture("u_mask", first);
    EXPECT_FALSE(state->isValuesChanged());
    // The program declares no constant of this name. The call still succeeds and adds a user
    // uniform whose index, 3, is the digit at the end of the name.
    state->setUniformTexture("u_extra3", first);
    EXPECT_TRUE(state->isValuesChanged());
    state->setUniformTexture("u_extra3", second);
    EXPECT_EQ(program->getUserUniforms().at("u_extra3").index, 3);
    state->setUniformTexture("u_lookup", second);
    EXPECT_TRUE(state->isValuesChanged());
    // One reference was there from the start, and u_extra3 and u_lookup hold one each. Replacing
    // the first texture under u_extra3 therefore moved a reference to the second.
    EXPECT_EQ(second->getReferenceCount(), 3u);

    // Bytes in name order: unit and device texture of u_extra3, u_lookup, u_mask, u_normal.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(state->writeUniformValues(&bytes));
    // Each of the four values takes 12 bytes: a 4-byte unit followed by an 8-byte device texture
    // address.
    ASSERT_EQ(bytes.size(), 4u * 12u);
    // u_lookup is a texture constant without a unit, which the bytes show as -1.
    const int32_t expectedUnits[] = {3, -1, 1, 2};
    for (size_t i = 0; i < 4; ++i) {
        int32_t unit = 0;
        std::memcpy(&unit, bytes.data() + i * 12, sizeof(unit));
        EXPECT_EQ(unit, expectedUnits[i]) << i;
    }

    state->applyUniforms();
    auto* firstDevice = static_cast<zubo::testing::RecordingHalTexture*>(first->getHalTexture().get());
    auto* secondDevice = static_cast<zubo::testing::RecordingHalTexture*>(second->getHalTexture().get());
    // The first texture sits under u_mask and u_normal and is bound twice. The second is bound
    // once, for u_extra3; under u_lookup it reaches the device as a uniform write and not as a
    // stage.
    EXPECT_EQ(firstDevice->boundStages.size(), 2u);
    EXPECT_EQ(secondDevice->boundStages, std::vector<int32_t>{3});
    ASSERT_FALSE(scope.hal.uniformWrites.empty());
    EXPECT_EQ(scope.hal.uniformWrites.back().texture, secondDevice);
}

// A texture given a new device texture after it was set draws with the new one, and the material
// bytes name the new one.
TEST(MirelGLProgramStateTest, TextureValuesFollowTheirTexturesDeviceTexture) {
    DrawingScope scope;
    scope.hal.constants = {{"u_mask", 1, mirel2d::hal::kUniformTextureUnit, 1},
                           {"u_lookup", 1, mirel2d::hal::kUniformTexture, 2}};
    GLProgram* program = GLProgram::createWithByteArrays("v", "f");
    GLProgramState* state = GLProgramState::create(program);
    Texture2D* texture = scope.makeTexture();
    state->setUniformTexture("u_mask", texture);
    state->setUniformTexture("u_lookup", texture);
    // Holding the old device texture keeps its address from being reused by the new one, which
    // would defeat the comparison below, and lets its recorded stages be read at the end.
    const std::shared_ptr<mirel2d::hal::Texture2D> before = texture->getHalTexture();
    const uint8_t pixel[4] = {1, 2, 3, 4};
    // Loading new pixels gives the same texture object another device texture, while the state is
    // not told about it.
    ASSERT_TRUE(
        texture->initWithRawData(pixel, sizeof(pixel), Texture2D::PixelFormat::RGBA8888, 1, 1, mirel2d::Size(1, 1)));
    auto* now = static_cast<zubo::testing::RecordingHalTexture*>(texture->getHalTexture().get());
    ASSERT_NE(now, before.get());
    state->applyUniforms();
    EXPECT_EQ(now->boundStages, std::vector<int32_t>{1});
    EXPECT_TRUE(static_cast<zubo::testing::RecordingHalTexture*>(before.get())->boundStages.empty());
    EXPECT_EQ(scope.hal.uniformWrites.back().texture, now);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(state->writeUniformValues(&bytes));
    uint64_t address = 0;
    // u_lookup sorts before u_mask, so its unit fills bytes 0 to 3 and its address starts at byte
    // 4.
    std::memcpy(&address, bytes.data() + 4, sizeof(address));
    EXPECT_EQ(address, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(now)));
}

TEST(MirelGLProgramStateTest, ResetAndSetAgainRebuildsFromTheProgram) {
    DrawingScope scope;
    scope.hal.constants = {{"u_alpha", 1, mirel2d::hal::kUniformFloat, 1}};
    GLProgram* program = GLProgram::createWithByteArrays("v", "f");
    GLProgramState* state = GLProgramState::create(program);
    state->setUniformFloat("u_alpha", 0.5f);
    // The program now holds 0.125 and the state its own 0.5, so the last check can tell which of
    // the two survives.
    program->setUniformWith1f(program->getUniform("u_alpha"), 0.125f);
    state->resetGLProgram();
    EXPECT_EQ(state->getGLProgram(), nullptr);
    EXPECT_FALSE(state->hasUniformValues());
    const size_t used = scope.hal.programsUsed.size();
    // Applying a state without a program is allowed and does nothing: the number of program uses
    // stays the same.
    state->apply(mirel2d::Mat4::IDENTITY);
    EXPECT_EQ(scope.hal.programsUsed.size(), used);
    // Setting the program again copies its values afresh; the 0.5 set before the reset is gone.
    state->setGLProgram(program);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(state->writeUniformValues(&bytes));
    EXPECT_EQ(FloatOf(bytes), 0.125f);
}

TEST(MirelGLProgramStateTest, ValuesThatCannotBeWrittenRefuseTheBytes) {
    DrawingScope scope;
    for (int32_t type : {mirel2d::hal::kUniformMat3, mirel2d::hal::kUniformUnknown}) {
        // The list is replaced before the program is made, so each pass tests a program with just
        // this one type.
        scope.hal.constants = {{"u_value", 1, type, 1}};
        GLProgramState* state = GLProgramState::create(GLProgram::createWithByteArrays("v", "f"));
        std::vector<uint8_t> bytes;
        // One value that cannot be written is enough to make the whole call answer false.
        EXPECT_FALSE(state->writeUniformValues(&bytes)) << type;
    }
}

}  // namespace
