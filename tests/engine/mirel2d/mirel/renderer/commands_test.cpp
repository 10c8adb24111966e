/*
 * Checks how render commands turn their init arguments into a material, an index count and a
 * depth, using a recording device in place of a real one. Quad and triangle commands take a
 * texture, a program state and a blend function, and choose from them the state and the texture
 * units they draw with. The material id is derived from these inputs and from the state's uniform
 * values, so equal materials share an id. Every command must be initialised before it is queried
 * or used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/renderer/custom_command.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/gl_program.h"
#include "engine/mirel2d/mirel/renderer/gl_program_cache.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/quad_command.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/triangles_command.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace {

using mirel2d::BlendFunc;
using mirel2d::GLProgram;
using mirel2d::GLProgramState;
using mirel2d::Mat4;
using mirel2d::QuadCommand;
using mirel2d::Texture2D;
using mirel2d::TrianglesCommand;
using zubo::testing::CapturedMirelLog;
using zubo::testing::DrawingScope;
using zubo::testing::RecordingHalTexture;

// Looks the state up by program name; repeated calls with one name give the same shared state,
// which lets the id comparisons below vary one input at a time.
GLProgramState* StateOf(const char* name) { return GLProgramState::getOrCreateWithGLProgramName(name); }

TEST(MirelQuadCommandTest, MaterialIdsTellMaterialsApart) {
    DrawingScope scope;
    Texture2D* texture = scope.makeTexture();
    Texture2D* other = scope.makeTexture();
    mirel2d::V3F_C4B_T2F_Quad quads[2] = {};
    // Every id comes from a new command, so it can depend only on the arguments and not on what an
    // earlier init left behind.
    auto idOf = [&](Texture2D* t, GLProgramState* state, BlendFunc blend) {
        QuadCommand command;
        command.init(0.0f, t, state, blend, quads, 2, Mat4::IDENTITY, 0);
        return command.getMaterialID();
    };
    GLProgramState* sprite = StateOf("ShaderPositionTextureColor_noMVP");
    const uint32_t base = idOf(texture, sprite, BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_NE(base, 0u);
    // Two separate commands with equal inputs must agree on the id; each of the next three lines
    // changes just one input and must get a different id.
    EXPECT_EQ(idOf(texture, sprite, BlendFunc::ALPHA_PREMULTIPLIED), base);
    EXPECT_NE(idOf(other, sprite, BlendFunc::ALPHA_PREMULTIPLIED), base);
    EXPECT_NE(idOf(texture, sprite, BlendFunc::ADDITIVE), base);
    EXPECT_NE(idOf(texture, StateOf("ShaderPositionTextureColor"), BlendFunc::ALPHA_PREMULTIPLIED), base);

    // A value that cannot be written keeps the command out of every batch.
    scope.hal.constants = {{"u_normal", 1, mirel2d::hal::kUniformMat3, 1}};
    GLProgramState* unwritable = GLProgramState::create(GLProgram::createWithByteArrays("v", "f"));
    // A Mat3 value has no byte form in the state, so there is nothing to build an id from and it
    // becomes 0, the value that a normal material was shown above not to have.
    EXPECT_EQ(idOf(texture, unwritable, BlendFunc::ALPHA_PREMULTIPLIED), 0u);
}

TEST(MirelQuadCommandTest, TheIdFollowsChangedValuesOfTheState) {
    DrawingScope scope;
    scope.hal.constants = {{"u_alpha", 1, mirel2d::hal::kUniformFloat, 1}};
    GLProgramState* state = GLProgramState::create(GLProgram::createWithByteArrays("v", "f"));
    Texture2D* texture = scope.makeTexture();
    mirel2d::V3F_C4B_T2F_Quad quad = {};
    QuadCommand command;
    command.init(0.0f, texture, state, BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1, Mat4::IDENTITY, 0);
    const uint32_t first = command.getMaterialID();
    // init has taken the current values into the id and cleared the mark, so a later init can tell
    // whether the values moved since.
    EXPECT_FALSE(state->isValuesChanged());
    state->setUniformFloat("u_alpha", 0.5f);
    command.init(0.0f, texture, state, BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1, Mat4::IDENTITY, 0);
    EXPECT_NE(command.getMaterialID(), first);
    EXPECT_FALSE(state->isValuesChanged());
    state->setUniformFloat("u_alpha", 0.0f);
    command.init(0.0f, texture, state, BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1, Mat4::IDENTITY, 0);
    // 0 is the value the uniform started with, so the id returns to the first one: it follows the
    // values themselves, not the number of changes.
    EXPECT_EQ(command.getMaterialID(), first);
}

TEST(MirelQuadCommandTest, AlphaAtlasesGoWhereTheProgramReadsThem) {
    DrawingScope scope;
    Texture2D* texture = scope.makeTexture();
    Texture2D* alpha = scope.makeTexture(5);
    texture->setSeparateAlphaTexture(alpha);
    mirel2d::V3F_C4B_T2F_Quad quad = {};
    struct Case {
        const char* program;
        bool triangles;
        Texture2D* unit0;
        Texture2D* unit1;
        // True when the command must switch to the state's separate alpha companion instead of
        // using the state it was given.
        bool companion;
    };
    // With a companion the alpha atlas normally goes to unit 1. The companion of ShaderLabelNormal
    // reads only alpha, so the atlas takes unit 0 and unit 1 stays empty. ShaderPositionTexture
    // has no companion: the quad command still puts the atlas on unit 1, while the triangles
    // command leaves that unit empty.
    const Case cases[] = {
        {"ShaderPositionTextureColor", false, texture, alpha, true},
        {"ShaderLabelNormal", false, alpha, nullptr, true},
        {"ShaderPositionTexture", false, texture, alpha, false},
        {"ShaderPositionTextureColor", true, texture, alpha, true},
        {"ShaderPositionTexture", true, texture, nullptr, false},
    };
    for (const Case& c : cases) {
        GLProgramState* state = StateOf(c.program);
        GLProgramState* expected = c.companion ? state->getSeparateAlphaProgramState() : state;
        ASSERT_NE(expected, nullptr) << c.program;
        mirel2d::MaterialCommand* command;
        // Both commands are declared outside the branches so that the pointer to the chosen one is
        // still valid in the checks after them.
        QuadCommand quadCommand;
        TrianglesCommand trianglesCommand;
        if (c.triangles) {
            // Empty triangles are enough here, since only the choice of state and textures is
            // examined.
            trianglesCommand.init(0.0f, texture, state, BlendFunc::ALPHA_PREMULTIPLIED, {}, Mat4::IDENTITY, 0);
            command = &trianglesCommand;
        } else {
            quadCommand.init(0.0f, texture, state, BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1, Mat4::IDENTITY, 0);
            command = &quadCommand;
        }
        EXPECT_EQ(command->getGLProgramState(), expected) << c.program << c.triangles;
        EXPECT_EQ(command->getTexture(0), c.unit0) << c.program << c.triangles;
        EXPECT_EQ(command->getTexture(1), c.unit1) << c.program << c.triangles;
        EXPECT_EQ(command->getTexture(2), nullptr);
    }
}

TEST(MirelQuadCommandTest, UsingTheMaterialBindsTexturesSetsBlendAndAppliesTheState) {
    DrawingScope scope;
    Texture2D* texture = scope.makeTexture();
    Texture2D* alpha = scope.makeTexture(5);
    texture->setSeparateAlphaTexture(alpha);
    GLProgramState* state = StateOf("ShaderPositionTextureColor");
    mirel2d::V3F_C4B_T2F_Quad quad = {};
    QuadCommand command;
    command.init(0.0f, texture, state, BlendFunc::ADDITIVE, &quad, 1, Mat4::IDENTITY, 0);
    command.useMaterial();
    // Texture and alpha atlas are each bound exactly once, to stages 0 and 1.
    EXPECT_EQ(static_cast<RecordingHalTexture*>(texture->getHalTexture().get())->boundStages, std::vector<int32_t>{0});
    EXPECT_EQ(static_cast<RecordingHalTexture*>(alpha->getHalTexture().get())->boundStages, std::vector<int32_t>{1});
    EXPECT_TRUE(scope.hal.states->blend.enabled);
    EXPECT_EQ(scope.hal.states->blend.sourceFactor, BlendFunc::ADDITIVE.src);
    EXPECT_EQ(scope.hal.states->blend.destinationFactor, BlendFunc::ADDITIVE.dst);
    ASSERT_FALSE(scope.hal.programsUsed.empty());
    // The shader in use belongs to the companion, although init was given the plain state: the
    // switch made for the alpha atlas carries through to drawing.
    EXPECT_EQ(scope.hal.programsUsed.back().first,
              state->getSeparateAlphaProgramState()->getGLProgram()->getVertexShader().get());
}

TEST(MirelTrianglesCommandTest, IndexCountsAreCutToWholeTriangles) {
    DrawingScope scope;
    struct Case {
        size_t given;
        size_t kept;
        bool logged;
    };
    // The count is rounded down to a multiple of 3: 10 keeps 9 and 2 keeps 0. A count that is
    // already a multiple, 0 included, logs nothing.
    for (const Case& c : {Case{10, 9, true}, Case{9, 9, false}, Case{2, 0, true}, Case{0, 0, false}}) {
        // A new capture for each case keeps the line of one case from satisfying the next.
        CapturedMirelLog log;
        TrianglesCommand command;
        TrianglesCommand::Triangles triangles;
        triangles.indexCount = c.given;
        // A null texture is accepted by init.
        command.init(0.0f, nullptr, StateOf("ShaderPositionColor"), BlendFunc::DISABLE, triangles, Mat4::IDENTITY, 0);
        EXPECT_EQ(command.getIndexCount(), c.kept);
        const std::string line = "Resize indexCount from " + std::to_string(c.given) + " to " + std::to_string(c.kept) +
                                 ", size must be multiple times of 3";
        EXPECT_EQ(log.Contains(line), c.logged) << c.given;
    }
}

TEST(MirelRenderCommandTest, TheThreeDFlagTakesTheCameraDepth) {
    DrawingScope scope;
    Mat4 modelView;
    Mat4::createTranslation(1.0f, 2.0f, -30.0f, &modelView);
    mirel2d::CustomCommand command;
    // The extra bit shows that the 3D flag is tested as a bit and not by comparing the whole
    // value.
    command.init(2.0f, modelView, mirel2d::RenderCommand::kFlagRenderAs3D | 1);
    EXPECT_TRUE(command.is3D());
    // The test has set no depth source yet, and the depth is the negated z of the model view: -30
    // gives 30.
    EXPECT_EQ(command.getDepth(), 30.0f);
    EXPECT_EQ(command.getGlobalOrder(), 2.0f);
    // Element 12 is the x translation, here 1, so this source answers 10. That differs from the 30
    // above and proves that the source was asked.
    mirel2d::setCameraDepthSource([](const Mat4& transform) { return transform.m[12] * 10.0f; });
    command.init(2.0f, modelView, mirel2d::RenderCommand::kFlagRenderAs3D);
    EXPECT_EQ(command.getDepth(), 10.0f);
    command.init(3.0f, modelView, 1);
    EXPECT_FALSE(command.is3D());
    // Without the flag the depth is 0, even though a source is set and the same command held 10
    // before; init leaves nothing over from the previous use.
    EXPECT_EQ(command.getDepth(), 0.0f);
    command.init(-1.0f);
    EXPECT_EQ(command.getGlobalOrder(), -1.0f);
}

}  // namespace
