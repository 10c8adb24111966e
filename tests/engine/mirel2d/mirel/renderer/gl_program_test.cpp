/*
 * Checks how programs are built from source, files and effect files, how their constants are
 * sorted and filled, and how the cache names, pairs, replaces and reloads them. The recording
 * device keeps the file, source and defines of each shader and each uniform write, and the helpers
 * read those records back. The device's lists of constants, rejected sources and missing files act
 * when a program is made or reloaded, so a test must fill them before that step. The cache tests
 * start from the default set that is present when the cache is first asked for.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/gl_program.h"
#include "engine/mirel2d/mirel/renderer/gl_program_cache.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace {

using mirel2d::GLProgram;
using mirel2d::GLProgramCache;
using mirel2d::hal::Uniform;
using zubo::testing::CapturedMirelLog;
using zubo::testing::DrawingScope;
using zubo::testing::RecordingShader;

// The cast is unchecked and relies on the drawing scope's device, which makes recording shaders.
// The reference is good only as long as the program keeps the shader.
const RecordingShader& Shader(const std::shared_ptr<mirel2d::hal::Shader>& shader) {
    return static_cast<const RecordingShader&>(*shader);
}

std::vector<float> Floats(const std::vector<uint8_t>& bytes) {
    // The count rounds down, so a tail shorter than one float is ignored instead of being read
    // past its end.
    std::vector<float> values(bytes.size() / sizeof(float));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
    return values;
}

// The last value written to the constant of that name.
std::vector<uint8_t> LastWrite(const DrawingScope& scope, const std::string& name) {
    // Walks from the newest write to the oldest, because a constant may be written at creation and
    // again later.
    for (auto write = scope.hal.uniformWrites.rbegin(); write != scope.hal.uniformWrites.rend(); ++write) {
        if (write->name == name) {
            return write->bytes;
        }
    }
    // No write gives an empty vector, which the size checks of the callers turn into a plain test
    // failure.
    return {};
}

TEST(MirelGLProgramTest, ShadersMadeFromSourceAreNumberedAcrossTheProcessVertexFirst) {
    DrawingScope scope;
    GLProgram* first = GLProgram::createWithByteArrays("v", "f");
    GLProgram* second = GLProgram::createWithByteArrays("v", "f");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const std::string name = Shader(first->getVertexShader()).name;
    ASSERT_EQ(name.rfind("mirelui-", 0), 0u);
    // The counter runs for the whole process, so the start depends on the tests that ran before
    // and is taken from the first name. The prefix is 8 characters long, and the conversion stops
    // at the dot before the extension.
    const int n = std::stoi(name.substr(8));
    EXPECT_EQ(name, "mirelui-" + std::to_string(n) + ".vs");
    // The numbers are shared by both kinds of shader: with n = 4 the two programs get 4.vs, 5.ps,
    // 6.vs and 7.ps.
    EXPECT_EQ(Shader(first->getFragmentShader()).name, "mirelui-" + std::to_string(n + 1) + ".ps");
    EXPECT_EQ(Shader(second->getVertexShader()).name, "mirelui-" + std::to_string(n + 2) + ".vs");
    EXPECT_EQ(Shader(second->getFragmentShader()).name, "mirelui-" + std::to_string(n + 3) + ".ps");
    EXPECT_EQ(Shader(first->getFragmentShader()).source, "f");
}

TEST(MirelGLProgramTest, CreationFailuresLogAndAnswerNull) {
    struct Case {
        const char* vertex;
        const char* fragment;
        // Null means that no log line is expected by name; only the null result is checked then.
        const char* line;
    };
    const Case cases[] = {
        {"bad", "f", "mirel2d: ERROR: Failed to compile vertex shader"},
        {"v", "bad", "mirel2d: ERROR: Failed to compile fragment shader"},
        {nullptr, "f", nullptr},
    };
    for (const Case& c : cases) {
        // A new scope for each case starts with an empty list of rejected sources.
        DrawingScope scope;
        scope.hal.rejectedSources = {"bad"};
        CapturedMirelLog log;
        EXPECT_EQ(GLProgram::createWithByteArrays(c.vertex, c.fragment), nullptr);
        if (c.line != nullptr) {
            EXPECT_EQ(log.Count(c.line), 1u) << c.line;
        }
    }
    DrawingScope scope;
    scope.hal.missingFiles = {"b.ps", "e.qrx"};
    CapturedMirelLog log;
    // The vertex file loads and only the fragment file is missing, yet the whole program is
    // refused.
    EXPECT_EQ(GLProgram::createWithFilenames("a.vs", "b.ps"), nullptr);
    EXPECT_TRUE(log.Contains("mirel2d: ERROR: Failed to compile fragment shader: b.ps"));
    EXPECT_EQ(GLProgram::createWithEffectFile("e.qrx"), nullptr);
    EXPECT_TRUE(log.Contains("mirel2d: ERROR: Failed to load shaders from quorlin shader map: e.qrx"));
    // The same call with a file that exists succeeds, so the failure above came from the missing
    // file.
    EXPECT_NE(GLProgram::createWithEffectFile("ui.qrx"), nullptr);
}

TEST(MirelGLProgramTest, ConstantsSplitIntoBuiltInsAndUserUniformsByBaseName) {
    DrawingScope scope;
    // Names that start with CC_ are built-ins and the rest are user uniforms. An array name such
    // as u_weights[0] is stored without its index, as u_weights.
    scope.hal.constants = {
        {"CC_PMatrix", 1, mirel2d::hal::kUniformMat4, 1},      {"CC_Texture1", 1, mirel2d::hal::kUniformInt, 2},
        {"u_weights[0]", 1, mirel2d::hal::kUniformFloat, 3},   {"CC_SinTime", 1, mirel2d::hal::kUniformVec4, 4},
        {"CC_ViewPortSize", 1, mirel2d::hal::kUniformVec4, 5}, {"u_color", 1, mirel2d::hal::kUniformVec4, 6},
    };
    GLProgram* program = GLProgram::createWithByteArrays("v", "f");
    ASSERT_NE(program, nullptr);
    // Four built-in constants are declared but only three bits are set, so not every built-in has
    // a flag.
    EXPECT_EQ(program->getBuiltInUniformFlags(), 0x10 | 0x01 | 0x40);
    EXPECT_EQ(program->getBuiltInUniform(GLProgram::UNIFORM_SAMPLER0 + 1).index, 2);
    // Sampler 0 is not declared, so its entry keeps index 0, while the declared sampler 1 has the
    // device index 2.
    EXPECT_EQ(program->getBuiltInUniform(GLProgram::UNIFORM_SAMPLER0).index, 0);
    int32_t unit = -1;
    // Nothing has been drawn yet, so this write was made while the program was created: a sampler
    // built-in receives its own unit number, 1 for CC_Texture1.
    const std::vector<uint8_t> written = LastWrite(scope, "CC_Texture1");
    ASSERT_EQ(written.size(), sizeof(unit));
    std::memcpy(&unit, written.data(), sizeof(unit));
    EXPECT_EQ(unit, 1);
    ASSERT_EQ(program->getUserUniforms().size(), 2u);
    EXPECT_EQ(program->getUserUniforms().at("u_weights").index, 3);
    EXPECT_EQ(program->getUniform("u_color")->index, 6);
}

TEST(MirelGLProgramTest, AMissingUniformLogsOnEveryCallAndAnswersTheEmptyOne) {
    DrawingScope scope;
    GLProgram* program = GLProgram::createWithByteArrays("v", "f");
    CapturedMirelLog log;
    // Two rounds show that the error is not held back after the first time.
    for (int call = 0; call < 2; ++call) {
        const Uniform* uniform = program->getUniform("u_missing");
        // The answer is an empty uniform and never null here, so callers can pass it on without a
        // check; its unknown type and index 0 mark it as missing.
        ASSERT_NE(uniform, nullptr);
        EXPECT_EQ(uniform->type, mirel2d::hal::kUniformUnknown);
        EXPECT_EQ(uniform->index, 0);
    }
    EXPECT_EQ(log.Count("mirel2d: ERROR: shader uniform u_missing not found"), 2u);
}

TEST(MirelGLProgramTest, BuiltInsFollowTheDirectorFactsAndMatchGlm) {
    DrawingScope scope;
    scope.hal.constants = {
        {"CC_PMatrix", 1, mirel2d::hal::kUniformMat4, 1},   {"CC_MVMatrix", 1, mirel2d::hal::kUniformMat4, 2},
        {"CC_MVPMatrix", 1, mirel2d::hal::kUniformMat4, 3}, {"CC_Time", 1, mirel2d::hal::kUniformVec4, 4},
        {"CC_CosTime", 1, mirel2d::hal::kUniformVec4, 5},   {"CC_ViewPortSize", 1, mirel2d::hal::kUniformVec4, 6},
        {"CC_Random01", 1, mirel2d::hal::kUniformVec4, 7},
    };
    const glm::mat4 projection = glm::ortho(0.0f, 960.0f, 0.0f, 640.0f, -1024.0f, 1024.0f);
    // The translation is applied to the matrix first, so a point is rotated and then moved. A mix
    // of both makes a swapped multiplication visible in the product below.
    const glm::mat4 modelView =
        glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(10.0f, 20.0f, 0.0f)), 0.5f, glm::vec3(0.0f, 0.0f, 1.0f));
    mirel2d::setDirectorFactsSource([&] {
        mirel2d::DirectorFacts facts;
        facts.projection = mirel2d::Mat4(glm::value_ptr(projection));
        facts.totalFrames = 120;
        facts.animationInterval = 0.5f;
        facts.viewportWidth = 960.0f;
        facts.viewportHeight = 640.0f;
        return facts;
    });
    GLProgram* program = GLProgram::createWithByteArrays("v", "f");
    program->setUniformsForBuiltins(mirel2d::Mat4(glm::value_ptr(modelView)));

    // The size check comes first because a failed assertion leaves the lambda, and the loop would
    // otherwise read past the end of a short or missing write.
    auto near = [](const std::vector<float>& actual, const float* expected, size_t count) {
        ASSERT_EQ(actual.size(), count);
        for (size_t i = 0; i < count; ++i) {
            EXPECT_NEAR(actual[i], expected[i], 1e-5f) << i;
        }
    };
    near(Floats(LastWrite(scope, "CC_PMatrix")), glm::value_ptr(projection), 16);
    near(Floats(LastWrite(scope, "CC_MVMatrix")), glm::value_ptr(modelView), 16);
    // The projection stands on the left: a point passes through the model view first.
    const glm::mat4 product = projection * modelView;
    near(Floats(LastWrite(scope, "CC_MVPMatrix")), glm::value_ptr(product), 16);
    // Time is frames multiplied by the interval: 120 * 0.5 = 60.
    const float time = 60.0f;
    // Gives 6, 60, 120 and 240.
    const float timeValues[] = {time / 10, time, time * 2, time * 4};
    near(Floats(LastWrite(scope, "CC_Time")), timeValues, 4);
    // Only the last component is a cosine. The others are plain fractions of the time: 7.5, 15 and
    // 30.
    const float cosValues[] = {time / 8, time / 4, time / 2, std::cos(time)};
    near(Floats(LastWrite(scope, "CC_CosTime")), cosValues, 4);
    // The size is followed by its reciprocals, so a shader can turn pixels into fractions without
    // dividing.
    const float viewport[] = {960.0f, 640.0f, 1.0f / 960.0f, 1.0f / 640.0f};
    near(Floats(LastWrite(scope, "CC_ViewPortSize")), viewport, 4);
    for (float value : Floats(LastWrite(scope, "CC_Random01"))) {
        // The values are random, so only their range can be checked.
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
    }
}

TEST(MirelGLProgramCacheTest, DefaultProgramsWithTheirCompanionsAndVariants) {
    DrawingScope scope;
    GLProgramCache* cache = GLProgramCache::getInstance();
    // 35 entries in all. Adding a default program, a companion or a variant has to change this
    // sum.
    EXPECT_EQ(cache->size(), 19u + 8u + 4u + 4u);
    struct Case {
        const char* name;
        const char* vertexFile;
        const char* fragmentFile;
        bool separateAlpha;
        bool noModelView;
    };
    // The suffixes _SeparateAlpha and _NoMV do not lead to other files: the same sources are
    // compiled with another define, and with both defines when the name carries both suffixes.
    const Case cases[] = {
        {"ShaderPositionTextureColor", "positiontexturecolor.vs", "positiontexturecolor.ps", false, false},
        {"ShaderPositionTexture", "positiontexture.vs", "positiontexture.ps", false, false},
        {"ShaderGray", "gray.vs", "gray.ps", false, false},
        {"ShaderLabelNormal_SeparateAlpha", "labelnormal.vs", "labelnormal.ps", true, false},
        {"ShaderLabelDFGlow_NoMV", "labeldistancefieldglow.vs", "labeldistancefieldglow.ps", false, true},
        {"ShaderLabelOutline_SeparateAlpha_NoMV", "labeloutline.vs", "labeloutline.ps", true, true},
    };
    for (const Case& c : cases) {
        GLProgram* program = cache->getGLProgram(c.name);
        ASSERT_NE(program, nullptr) << c.name;
        const RecordingShader& vertex = Shader(program->getVertexShader());
        EXPECT_EQ(vertex.file, std::string("common/shader/mirelui/") + c.vertexFile) << c.name;
        EXPECT_EQ(Shader(program->getFragmentShader()).file, std::string("common/shader/mirelui/") + c.fragmentFile);
        // Compares in both directions, so a define that is present where it should not be fails as
        // well.
        EXPECT_EQ(vertex.defines.count("USE_SEPARATE_ALPHA") == 1, c.separateAlpha) << c.name;
        EXPECT_EQ(vertex.defines.count("USE_NO_MV") == 1, c.noModelView) << c.name;
    }
    for (const char* absent : {"Shader3DPosition", "Shader3DSkinPositionNormalTexture", "ShaderGray_SeparateAlpha"}) {
        EXPECT_EQ(cache->getGLProgram(absent), nullptr) << absent;
    }
    struct Companion {
        const char* name;
        // True when the companion reads nothing but alpha; a quad command then puts the alpha
        // atlas on unit 0 instead of unit 1.
        bool onlyAlpha;
    };
    for (const Companion& c :
         {Companion{"ShaderLabelNormal", true}, Companion{"ShaderLabelDFGlow", true},
          Companion{"ShaderPositionTextureColor", false}, Companion{"ShaderLabelNormal_NoMV", true},
          Companion{"ShaderLabelOutline_NoMV", false}}) {
        // The lookup is used without a null check, so each name in the list must be in the default
        // set.
        GLProgram* companion = cache->getGLProgram(c.name)->getSeparateAlphaProgram();
        ASSERT_NE(companion, nullptr) << c.name;
        EXPECT_EQ(companion->isTextureUseOnlyAlpha(), c.onlyAlpha) << c.name;
    }
    // Not every program has a companion, so callers must expect null here.
    EXPECT_EQ(cache->getGLProgram("ShaderPositionTexture")->getSeparateAlphaProgram(), nullptr);
}

TEST(MirelGLProgramCacheTest, AddingTheSameProgramChangesNoCountAndAnotherReplacesIt) {
    DrawingScope scope;
    GLProgramCache* cache = GLProgramCache::getInstance();
    GLProgram* gray = cache->getGLProgram("ShaderGray");
    const uint32_t count = gray->getReferenceCount();
    // Adding a program under the key it already holds must neither leak a reference nor drop the
    // last one.
    cache->addGLProgram(gray, "ShaderGray");
    EXPECT_EQ(gray->getReferenceCount(), count);
    // Keeps the program alive after the cache lets go of it. The count rises by one here and falls
    // by one on replacement, which is why it equals the starting count again.
    gray->retain();
    GLProgram* replacement = GLProgram::createWithByteArrays("v", "f");
    cache->addGLProgram(replacement, "ShaderGray");
    EXPECT_EQ(gray->getReferenceCount(), count);
    EXPECT_EQ(cache->getGLProgram("ShaderGray"), replacement);
    gray->release();

    CapturedMirelLog log;
    // 25 is not a type that the loader knows; it logs an error and the call returns normally.
    cache->loadDefaultGLProgram(replacement, 25);
    EXPECT_TRUE(log.Contains("mirel2d: mirel2d::GLProgramCache::loadDefaultGLProgram:561, error shader type"));
}

TEST(MirelGLProgramCacheTest, CustomProgramsAreKeyedByNameAndDefinesAndReloaded) {
    DrawingScope scope;
    GLProgramCache* cache = GLProgramCache::getInstance();
    // The key is the name followed by each define and its value, so gray with USE_NO_MV set to 1
    // is stored as grayUSE_NO_MV1.
    GLProgram* custom = cache->getOrCreateCustomGLProgram("gray", {{"USE_NO_MV", "1"}});
    // The second request finds that key and returns the same program instead of compiling again.
    EXPECT_EQ(cache->getOrCreateCustomGLProgram("gray", {{"USE_NO_MV", "1"}}), custom);
    EXPECT_EQ(cache->getGLProgram("grayUSE_NO_MV1"), custom);
    GLProgram* companion = custom->getSeparateAlphaProgram();
    ASSERT_NE(companion, nullptr);
    // The companion is compiled with one define more, while the program that was asked for stays
    // without it.
    EXPECT_EQ(Shader(companion->getVertexShader()).defines.count("USE_SEPARATE_ALPHA"), 1u);
    EXPECT_EQ(Shader(custom->getVertexShader()).defines.count("USE_SEPARATE_ALPHA"), 0u);
    // The bare name is completed with the shader folder and the extension.
    EXPECT_EQ(Shader(custom->getVertexShader()).file, "common/shader/mirelui/gray.vs");

    // A reload reads the files again: a program whose files went away keeps what it had.
    scope.hal.constants = {{"u_reloaded", 1, mirel2d::hal::kUniformFloat, 1}};
    cache->reloadDefaultGLPrograms();
    // The constant was added to the device after all programs were made, so it can appear only in
    // those that the reload compiled again; custom programs are among them.
    EXPECT_EQ(custom->getUserUniforms().count("u_reloaded"), 1u);
    EXPECT_EQ(cache->getGLProgram("ShaderLabelNormal_SeparateAlpha_NoMV")->getUserUniforms().count("u_reloaded"), 1u);
    // Types 2 and 3 are not reloaded.
    EXPECT_EQ(cache->getGLProgram("ShaderPositionTextureColorGray_noMVP")->getUserUniforms().count("u_reloaded"), 0u);
}

}  // namespace
