// The UI renderer on the recording device layer: queue order, batching, flushes, the buffer pools
// and the batch optimiser.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/renderer/batch_command.h"
#include "engine/mirel2d/mirel/renderer/batch_optimizer.h"
#include "engine/mirel2d/mirel/renderer/buffer_pools.h"
#include "engine/mirel2d/mirel/renderer/custom_command.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/gl_program_cache.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/group_command.h"
#include "engine/mirel2d/mirel/renderer/quad_command.h"
#include "engine/mirel2d/mirel/renderer/renderer.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_atlas.h"
#include "engine/mirel2d/mirel/renderer/triangles_command.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"
#include "tests/support/command_output.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/temp_path.h"

#include "buffer_buckets.inc"

namespace mirel2d {
namespace {

using zubo::testing::CapturedMirelLog;
using zubo::testing::DrawingScope;

// A command the renderer does not know.
class StrangeCommand : public RenderCommand {
public:
    StrangeCommand() : RenderCommand(Type::UNKNOWN_COMMAND) {}
};

// Quads side by side from (x, 0), each 10 wide and 10 high.
std::vector<V3F_C4B_T2F_Quad> QuadsAt(float x, size_t count) {
    std::vector<V3F_C4B_T2F_Quad> quads(count);
    for (size_t i = 0; i < count; ++i) {
        const float left = x + 10.0f * static_cast<float>(i);
        const Color4B white(255, 255, 255, 255);
        quads[i].tl = {Vec3(left, 10, 0), white, {0, 0}};
        quads[i].bl = {Vec3(left, 0, 0), white, {0, 1}};
        quads[i].tr = {Vec3(left + 10, 10, 0), white, {1, 0}};
        quads[i].br = {Vec3(left + 10, 0, 0), white, {1, 1}};
    }
    return quads;
}

std::string XxhsumOf(const std::vector<uint8_t>& bytes) {
    const std::string path = zubo::testing::TempPath("material_key.bin");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::string output = zubo::testing::CommandOutput(std::string(ZUBO_XXHSUM) + " -H0 " + path);
    return output.substr(0, output.find(' '));
}

// Lines of the level that reached the level sink with the fragment.
size_t CountAt(const CapturedMirelLog& log, int32_t level, const std::string& fragment) {
    size_t count = 0;
    for (const CapturedMirelLog::Entry& entry : log.Entries()) {
        count += entry.sink == CapturedMirelLog::Sink::kLevelSink && entry.level == level &&
                         entry.text.find(fragment) != std::string::npos
                     ? 1
                     : 0;
    }
    return count;
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%08x", value);
    return text;
}

class UiRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        facts.winSize = Size(480, 320);
        facts.renderer = &renderer;
        setDirectorFactsSource([this] { return facts; });
        renderer.attachView();
        program = GLProgramCache::getInstance()->getGLProgram("ShaderPositionTextureColor_noMVP");
        state = GLProgramState::create(program);
        first = scope.makeTexture();
        second = scope.makeTexture();
    }
    void TearDown() override {
        destroyBufferPools();
        uiSwitches() = UISwitches();
        Renderer::setBatchesDropped(false);
    }

    // A quad command of count quads at x with the texture, kept for the test's length.
    QuadCommand* Quads(Texture2D* texture, float x, size_t count, float z = 0.0f) {
        quadStore.push_back(std::make_unique<std::vector<V3F_C4B_T2F_Quad>>(QuadsAt(x, count)));
        commands.push_back(std::make_unique<QuadCommand>());
        auto* command = static_cast<QuadCommand*>(commands.back().get());
        command->init(z, texture, state, BlendFunc::ALPHA_PREMULTIPLIED, quadStore.back()->data(), count,
                      Mat4::IDENTITY, 0);
        renderer.addCommand(command);
        return command;
    }

    TrianglesCommand* Triangles(Texture2D* texture, std::vector<V3F_C4B_T2F> vertices, std::vector<uint16_t> indices) {
        vertexStore.push_back(std::make_unique<std::vector<V3F_C4B_T2F>>(std::move(vertices)));
        indexStore.push_back(std::make_unique<std::vector<uint16_t>>(std::move(indices)));
        commands.push_back(std::make_unique<TrianglesCommand>());
        auto* command = static_cast<TrianglesCommand*>(commands.back().get());
        TrianglesCommand::Triangles triangles{vertexStore.back()->data(), indexStore.back()->data(),
                                              vertexStore.back()->size(), indexStore.back()->size()};
        command->init(0, texture, state, BlendFunc::ALPHA_PREMULTIPLIED, triangles, Mat4::IDENTITY, 0);
        renderer.addCommand(command);
        return command;
    }

    CustomCommand* Custom(float z, std::vector<std::string>* order, std::string name) {
        commands.push_back(std::make_unique<CustomCommand>());
        auto* command = static_cast<CustomCommand*>(commands.back().get());
        command->init(z);
        command->func = [order, name] { order->push_back(name); };
        renderer.addCommand(command);
        return command;
    }

    // The draws as (first index, triangles).
    std::vector<std::pair<int32_t, int32_t>> Draws() const {
        std::vector<std::pair<int32_t, int32_t>> draws;
        for (const auto& draw : scope.hal.draws) {
            draws.emplace_back(draw.start, draw.count);
        }
        return draws;
    }

    // The indices a draw reads.
    std::vector<uint16_t> IndicesOf(size_t draw) const {
        const auto& recorded = scope.hal.draws.at(draw);
        const auto* buffer =
            dynamic_cast<const zubo::testing::RecordingDeviceBuffer<hal::IndexBuffer>*>(recorded.indices.get());
        std::vector<uint16_t> indices(static_cast<size_t>(recorded.count) * 3);
        std::memcpy(indices.data(), buffer->bytes.data() + recorded.start * 2, indices.size() * 2);
        return indices;
    }

    DrawingScope scope;
    Renderer renderer;
    DirectorFacts facts;
    GLProgram* program = nullptr;
    GLProgramState* state = nullptr;
    Texture2D* first = nullptr;
    Texture2D* second = nullptr;
    std::vector<std::unique_ptr<RenderCommand>> commands;
    std::vector<std::unique_ptr<std::vector<V3F_C4B_T2F_Quad>>> quadStore;
    std::vector<std::unique_ptr<std::vector<V3F_C4B_T2F>>> vertexStore;
    std::vector<std::unique_ptr<std::vector<uint16_t>>> indexStore;
};

// Negative, zero (NaN with it, in arrival order) and positive global Z, each signed run sorted.
TEST_F(UiRendererTest, QueuesDrawByGlobalOrder) {
    std::vector<std::string> order;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Custom(1, &order, "1");
    Custom(0, &order, "0");
    Custom(-1, &order, "-1");
    Custom(nan, &order, "nan");
    Custom(-3, &order, "-3");
    Custom(0.5f, &order, "0.5");
    renderer.render();
    EXPECT_EQ(order, (std::vector<std::string>{"-3", "-1", "0", "nan", "0.5", "1"}));
    order.clear();
    renderer.render();
    EXPECT_TRUE(order.empty());
}

// Neighbours of one nonzero material share a draw; another material, a triangles command or a
// material id of 0 start another.
TEST_F(UiRendererTest, MaterialRunsShareDraws) {
    Quads(first, 0, 2);
    Quads(first, 20, 1);
    Quads(second, 40, 1);
    Triangles(second, {{Vec3(0, 0, 0), {}, {}}, {Vec3(1, 0, 0), {}, {}}, {Vec3(0, 1, 0), {}, {}}}, {0, 1, 2});
    Quads(second, 60, 2);
    renderer.render();
    EXPECT_EQ(Draws(), (std::vector<std::pair<int32_t, int32_t>>{{0, 6}, {18, 2}, {0, 1}, {24, 4}}));
    // The triangles' vertices sit at the end of the flush's buffer, after the 24 of the quads: its
    // indices are raised by 24.
    EXPECT_EQ(IndicesOf(2), (std::vector<uint16_t>{24, 25, 26}));
    EXPECT_EQ(renderer.getDrawnBatches(), 4);
    EXPECT_EQ(renderer.getDrawnVertices(), 3 * 6 + 6 + 3 + 2 * 6);

    // A value that cannot be hashed takes the command out of every batch.
    scope.hal.constants = {{"u_normal", 1, hal::kUniformMat3, 1}};
    GLProgram* custom = GLProgram::createWithByteArrays("v", "f");
    state = GLProgramState::create(custom);
    scope.hal.draws.clear();
    QuadCommand* alone = Quads(first, 0, 1);
    Quads(first, 10, 1);
    EXPECT_EQ(alone->getMaterialID(), 0u);
    renderer.render();
    EXPECT_EQ(Draws(), (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {6, 2}}));
}

// The material id is XXH32 of its key bytes, as Debian's xxhsum computes it.
TEST_F(UiRendererTest, MaterialIdsAreTheKeysXxh32) {
    state->setUniformFloat("nothing", 1.0f);
    scope.hal.constants = {{"u_alpha", 1, hal::kUniformFloat, 1}};
    GLProgram* valued = GLProgram::createWithByteArrays("v", "f");
    GLProgramState* withValue = GLProgramState::create(valued);
    withValue->setUniformFloat("u_alpha", 0.75f);
    for (GLProgramState* given : {state, withValue}) {
        QuadCommand command;
        std::vector<V3F_C4B_T2F_Quad> quads = QuadsAt(0, 1);
        command.init(0, first, given, BlendFunc::ALPHA_NON_PREMULTIPLIED, quads.data(), 1, Mat4::IDENTITY, 0);
        std::vector<uint8_t> key;
        ASSERT_TRUE(command.getMaterialKey(&key));
        EXPECT_EQ(Hex(command.getMaterialID()), XxhsumOf(key));
    }
}

// Quads a node hands over one by one are placed and joined in the queue; what they draw (the
// draws, their blend states and the flush's vertices) is what one quad command for each draws,
// with the same breaks: another texture, blend, program state, a triangles or custom command
// between them, and the order of their global Z.
TEST_F(UiRendererTest, HandedQuadsDrawAsTheirOwnCommandsWould) {
    // q: a quad (texture 0 or 1, blend 0 premultiplied or 1 additive, program state 0 or 1,
    // global Z); t: a triangles command; c: a custom command.
    struct Step {
        char kind;
        int texture = 0;
        int blend = 0;
        int program = 0;
        float z = 0;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::pair<int32_t, int32_t>> draws;
    };
    const Step q{'q'};
    const Step t{'t'};
    const Step c{'c'};
    auto with = [](int texture, int blend, int program, float z) { return Step{'q', texture, blend, program, z}; };
    const std::vector<Case> cases = {
        {"one material", {q, q, q, q}, {{0, 8}}},
        {"texture", {q, q, with(1, 0, 0, 0), q}, {{0, 4}, {12, 2}, {18, 2}}},
        {"blend", {q, with(0, 1, 0, 0), with(0, 1, 0, 0), q}, {{0, 2}, {6, 4}, {18, 2}}},
        {"program state", {q, with(0, 0, 1, 0), q}, {{0, 2}, {6, 2}, {12, 2}}},
        {"triangles between", {q, q, t, q}, {{0, 4}, {0, 1}, {12, 2}}},
        {"custom between", {q, c, q, q}, {{0, 2}, {0, 4}}},
        {"global Z",
         {with(0, 0, 0, 1), with(1, 0, 0, 0), with(0, 0, 0, -1), with(0, 0, 0, 1)},
         {{0, 2}, {6, 2}, {12, 4}}},
    };
    // Another program: a state of the same program without values of its own has the same material.
    GLProgramState* states[2] = {
        state, GLProgramState::create(GLProgramCache::getInstance()->getGLProgram("ShaderPositionTextureColor"))};
    const BlendFunc blends[2] = {BlendFunc::ALPHA_PREMULTIPLIED, BlendFunc::ADDITIVE};
    Texture2D* textures[2] = {first, second};
    const std::vector<V3F_C4B_T2F_Quad> quads = QuadsAt(0, 8);
    std::vector<Mat4> placements;
    for (size_t i = 0; i < quads.size(); ++i) {
        Mat4 moved;
        Mat4 turned;
        Mat4::createTranslation(7.5f * static_cast<float>(i), 3.25f, 0.5f, &moved);
        Mat4::createRotationZ(0.3f * static_cast<float>(i), &turned);
        placements.push_back(moved * turned);
    }
    std::vector<std::unique_ptr<QuadCommand>> own;
    std::vector<std::string> order;
    // The frame's draws as (first index, triangles), their blend sources and the last flush's vertex
    // bytes.
    struct Drawn {
        std::vector<std::pair<int32_t, int32_t>> draws;
        std::vector<uint32_t> blendSources;
        std::vector<uint8_t> vertices;
    };
    auto frame = [&](const Case& item, bool handed) {
        size_t quad = 0;
        for (const Step& step : item.steps) {
            if (step.kind == 't') {
                Triangles(first, {{Vec3(0, 0, 0), {}, {}}, {Vec3(1, 0, 0), {}, {}}, {Vec3(0, 1, 0), {}, {}}},
                          {0, 1, 2});
                continue;
            }
            if (step.kind == 'c') {
                Custom(0, &order, "custom");
                continue;
            }
            Texture2D* texture = textures[step.texture];
            GLProgramState* given = states[step.program];
            const BlendFunc& blend = blends[step.blend];
            if (handed) {
                EXPECT_TRUE(renderer.addQuad(step.z, texture, given, blend, quads[quad], placements[quad], 0));
            } else {
                own.push_back(std::make_unique<QuadCommand>());
                own.back()->init(step.z, texture, given, blend, const_cast<V3F_C4B_T2F_Quad*>(&quads[quad]), 1,
                                 placements[quad], 0);
                renderer.addCommand(own.back().get());
            }
            ++quad;
        }
        scope.hal.draws.clear();
        renderer.render();
        Drawn drawn;
        drawn.draws = Draws();
        for (const auto& draw : scope.hal.draws) {
            drawn.blendSources.push_back(draw.blend.sourceFactor);
        }
        const auto* slots =
            dynamic_cast<const zubo::testing::RecordingBufferSlots*>(scope.hal.draws.back().slots.get());
        const auto* buffer =
            dynamic_cast<const zubo::testing::RecordingDeviceBuffer<hal::VertexBuffer>*>(slots->buffers.at(0).get());
        drawn.vertices = buffer->bytes;
        return drawn;
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        const Drawn handed = frame(item, true);
        const Drawn commanded = frame(item, false);
        EXPECT_EQ(handed.draws, item.draws);
        EXPECT_EQ(handed.draws, commanded.draws);
        EXPECT_EQ(handed.blendSources, commanded.blendSources);
        EXPECT_EQ(handed.vertices, commanded.vertices) << "placed to the bit as the flush places a command's";
    }
    EXPECT_EQ(order.size(), 2u);

    // Joined: three quads of one material are one entry of the optimiser's flush, and a 3D quad is
    // left to its caller's own command.
    uiSwitches().batchOptimize = true;
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(renderer.addQuad(0, first, state, blends[0], quads[i], placements[i], 0));
    }
    renderer.render();
    EXPECT_EQ(renderer.getBatchOptimizer().getEntries().size(), 1u);
    EXPECT_FALSE(renderer.addQuad(0, first, state, blends[0], quads[0], placements[0], RenderCommand::kFlagRenderAs3D));
    EXPECT_FALSE(renderer.hasQueuedCommands());
}

// A command of more quads than a flush holds is drawn over several flushes, each within its pooled
// buffer; the commands after it join the last one.
TEST_F(UiRendererTest, LargeCommandsSpanFlushes) {
    Quads(first, 0, 20000);
    Quads(first, 0, 10);
    renderer.render();
    ASSERT_EQ(scope.hal.draws.size(), 2u);
    EXPECT_EQ(Draws(), (std::vector<std::pair<int32_t, int32_t>>{{0, 16383 * 2}, {0, (20000 - 16383 + 10) * 2}}));
    for (const auto& draw : scope.hal.draws) {
        const auto* slots = dynamic_cast<const zubo::testing::RecordingBufferSlots*>(draw.slots.get());
        ASSERT_NE(slots, nullptr);
        EXPECT_LE(slots->buffers.at(0)->getSize(), 65536u * 24u);
    }
    // A command that does not fit what is left of a flush fills it and goes on in the next.
    scope.hal.draws.clear();
    Quads(first, 0, 16000);
    Quads(second, 0, 500);
    renderer.render();
    EXPECT_EQ(Draws(), (std::vector<std::pair<int32_t, int32_t>>{{0, 16000 * 2}, {16000 * 6, 383 * 2}, {0, 117 * 2}}));
}

// A triangles command past what a flush holds, or with an index past its vertices, is refused.
TEST_F(UiRendererTest, OversizedOrBrokenTrianglesAreRefused) {
    CapturedMirelLog log;
    std::vector<V3F_C4B_T2F> many(70000);
    Triangles(first, many, {0, 1, 2});
    Triangles(first, {{}, {}, {}}, {0, 1, 3});
    renderer.render();
    EXPECT_TRUE(scope.hal.draws.empty());
    EXPECT_EQ(CountAt(log, 40, "a triangles command of 70000 vertices passes the 65535 of a flush"), 1u);
    EXPECT_EQ(CountAt(log, 40, "a triangles command's index passes its 3 vertices"), 1u);
}

// Custom, batch and group commands flush what waits, then run in place; an unknown one is skipped
// with a line.
TEST_F(UiRendererTest, CustomBatchAndGroupCommandsRunInPlace) {
    CapturedMirelLog log;
    std::vector<std::string> order;
    Quads(first, 0, 1);
    Custom(0, &order, "custom");
    GroupCommand group(&renderer);
    group.init(0);
    renderer.addCommand(&group);
    renderer.pushGroup(group.getRenderQueueID());
    Custom(0, &order, "in group");
    Quads(second, 0, 1);
    renderer.popGroup();
    TextureAtlas* atlas = TextureAtlas::createWithTexture(second, 4);
    const std::vector<V3F_C4B_T2F_Quad> quads = QuadsAt(0, 2);
    atlas->updateQuad(&quads[0], 0);
    atlas->updateQuad(&quads[1], 1);
    BatchCommand batch;
    batch.init(0, state, BlendFunc::ALPHA_PREMULTIPLIED, atlas, Mat4::IDENTITY, 0);
    renderer.addCommand(&batch);
    StrangeCommand strange;
    renderer.addCommand(&strange);
    renderer.render();
    EXPECT_EQ(order, (std::vector<std::string>{"custom", "in group"}));
    ASSERT_EQ(scope.hal.draws.size(), 3u);
    EXPECT_EQ(Draws().back(), (std::pair<int32_t, int32_t>{0, 4}));
    EXPECT_EQ(CountAt(log, 40, "Unknown commands in renderQueue"), 1u);
    EXPECT_EQ(renderer.getDrawnBatches(), 3);
}

// Before the view is attached a render only empties the queues.
TEST_F(UiRendererTest, RenderBeforeTheViewOnlyCleans) {
    Renderer detached;
    std::vector<std::string> order;
    CustomCommand custom;
    custom.func = [&order] { order.push_back("ran"); };
    detached.addCommand(&custom);
    detached.render();
    detached.attachView();
    detached.render();
    EXPECT_TRUE(order.empty());
}

// While the clipping switch is set, flushes draw nothing.
TEST_F(UiRendererTest, DroppedBatchesDrawNothing) {
    Renderer::setBatchesDropped(true);
    Quads(first, 0, 3);
    renderer.render();
    EXPECT_TRUE(scope.hal.draws.empty());
}

// A node is visible while its transformed box reaches into the window.
TEST_F(UiRendererTest, VisibilityOfTransformedBoxes) {
    struct Case {
        float x, y, angle;
        bool visible;
    };
    const Case cases[] = {{100, 100, 0, true},  {-50, 0, 0, false},    {-49, 0, 0, true},
                          {480, 10, 0, false},  {470, 10, 0, true},    {0, 330, 0, false},
                          {500, 100, 90, true}, {530, 100, 90, false}, {200, -60, 45, true}};
    for (const Case& c : cases) {
        Mat4 transform;
        Mat4::createTranslation(c.x, c.y, 0, &transform);
        Mat4 turn;
        Mat4::createRotationZ(c.angle * 3.14159265f / 180.0f, &turn);
        transform = transform * turn;
        EXPECT_EQ(renderer.checkVisibility(transform, Size(50, 50)), c.visible) << c.x << "," << c.y << " " << c.angle;
    }
}

// The pools' buckets follow the rule; a request past the last bucket is logged and used as it is.
TEST_F(UiRendererTest, PoolBucketsFollowTheirRule) {
    EXPECT_EQ(vertexBufferPool().getBuckets(),
              std::vector<uint32_t>(std::begin(kVertexBuckets), std::end(kVertexBuckets)));
    EXPECT_EQ(indexBufferPool().getBuckets(),
              std::vector<uint32_t>(std::begin(kIndexBuckets), std::end(kIndexBuckets)));
    EXPECT_EQ(vertexBufferPool().getBuckets().size(), 127u);
    EXPECT_EQ(indexBufferPool().getBuckets().size(), 108u);
    struct Case {
        uint32_t asked;
        uint32_t vertexBucket;
        uint32_t indexBucket;
    };
    const Case cases[] = {{1, 4, 6}, {81, 88, 84}, {4, 4, 6}, {62393, 65536, 64446}};
    for (const Case& c : cases) {
        EXPECT_EQ(vertexBufferPool().bucketOf(c.asked), c.vertexBucket) << c.asked;
        EXPECT_EQ(indexBufferPool().bucketOf(c.asked), c.indexBucket) << c.asked;
    }
    CapturedMirelLog log;
    auto large = vertexBufferPool().take(65537);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->getSize(), 65537u * 24u);
    EXPECT_EQ(
        CountAt(log, 40, "VertexBufferPool::getRealVertexNum desiredVertexNum(65537) should not greater than 65536"),
        1u);
    EXPECT_EQ(indexBufferPool().take(200001)->getSize(), 400002u);
    EXPECT_EQ(
        CountAt(log, 40, "IndexBufferPool::getRealVertexNum desiredIndexNum(200001) should not greater than 200000"),
        1u);
}

// Buffers come back each frame; one idle for more than 100 frames beside a bucket in use goes.
TEST_F(UiRendererTest, PoolsRecycleAndDropIdleBuffers) {
    VertexBufferPool& pool = vertexBufferPool();
    auto one = pool.take(10);
    auto two = pool.take(10);
    EXPECT_NE(one, two);
    EXPECT_EQ(pool.getInUseCount(12), 2u);
    pool.recycle();
    EXPECT_EQ(pool.getFreeCount(12), 2u);
    EXPECT_EQ(pool.take(12), one);
    facts.totalFrames = 100;
    pool.recycle();
    EXPECT_EQ(pool.getFreeCount(12), 2u);
    facts.totalFrames = 102;
    pool.take(12);
    pool.recycle();
    // The buffer taken at frame 0 was idle 102 frames; the one taken at 102 stays.
    EXPECT_EQ(pool.getFreeCount(12), 1u);
    EXPECT_EQ(pool.getInUseCount(12), 0u);
}

// With the optimiser, batches out of the screen are culled, and a later batch of a material that
// nothing between overlaps joins the earlier one; the indices run v+1, v+3, v+2, v+2, v, v+1 per quad.
TEST_F(UiRendererTest, TheOptimiserCullsAndMerges) {
    uiSwitches().batchOptimize = true;
    Quads(first, 0, 1);
    Quads(second, 100, 1);
    Quads(first, 200, 1);
    Quads(second, 1000, 1);
    renderer.render();
    const BatchOptimizer& optimizer = renderer.getBatchOptimizer();
    ASSERT_EQ(optimizer.getEntries().size(), 4u);
    EXPECT_FALSE(optimizer.getEntries()[3].drawable);
    EXPECT_EQ(optimizer.getEntries()[0].next, 2);
    EXPECT_EQ(Draws(), (std::vector<std::pair<int32_t, int32_t>>{{0, 4}, {12, 2}}));
    EXPECT_EQ(IndicesOf(0), (std::vector<uint16_t>{1, 3, 2, 2, 0, 1, 9, 11, 10, 10, 8, 9}));
    EXPECT_EQ(IndicesOf(1), (std::vector<uint16_t>{5, 7, 6, 6, 4, 5}));
    EXPECT_FALSE(optimizer.wasLastHit());
    EXPECT_EQ(Hex(optimizer.getLastHash()), XxhsumOf(optimizer.getLastKey()));
    EXPECT_EQ(optimizer.getLastKey().size(), 4u * 20u);

    // The same screen again takes the cached plan.
    scope.hal.draws.clear();
    for (auto& command : commands) {
        renderer.addCommand(command.get());
    }
    renderer.render();
    EXPECT_TRUE(optimizer.wasLastHit());
    EXPECT_EQ(Draws(), (std::vector<std::pair<int32_t, int32_t>>{{0, 4}, {12, 2}}));
    EXPECT_EQ(optimizer.getPlanCount(), 1u);
}

// An overlapping batch between keeps the order; material 0 ends the search.
TEST(BatchOptimizerTest, MergesOnlyWhatNothingBetweenOverlaps) {
    struct Case {
        const char* name;
        std::vector<std::tuple<uint32_t, float>> entries;  // material, left edge
        std::vector<int32_t> next;
    };
    const Case cases[] = {
        {"A B A apart", {{1, 0}, {2, 20}, {1, 40}}, {2, -1, -1}},
        {"B over the second A", {{1, 0}, {2, 40}, {1, 45}}, {-1, -1, -1}},
        {"B over the first A only", {{1, 0}, {2, 5}, {1, 40}}, {2, -1, -1}},
        {"zero between", {{1, 0}, {0, 20}, {1, 40}}, {-1, -1, -1}},
        {"A A A", {{1, 0}, {1, 0}, {1, 0}}, {1, 2, -1}},
        {"A B A B", {{1, 0}, {2, 20}, {1, 40}, {2, 60}}, {2, 3, -1, -1}},
    };
    for (const Case& c : cases) {
        BatchOptimizer optimizer;
        std::vector<BatchOptimizer::Entry>& entries = optimizer.startFlush();
        for (const auto& [material, left] : c.entries) {
            BatchOptimizer::Entry& entry = entries.emplace_back();
            entry.materialId = material;
            entry.minX = left;
            entry.maxX = left + 10;
            entry.maxY = 10;
            entry.vertexCount = 4;
            entry.indexCount = 6;
        }
        optimizer.plan(1);
        std::vector<int32_t> next;
        for (const auto& entry : optimizer.getEntries()) {
            next.push_back(entry.next);
        }
        EXPECT_EQ(next, c.next) << c.name;
    }
}

// The merge rule taken literally: every later entry of A's material compared with each entry the
// search skipped. The optimiser's grid must give the same chains.
std::vector<BatchOptimizer::Entry> MergedByTheRule(std::vector<BatchOptimizer::Entry> entries) {
    const auto overlap = [](const BatchOptimizer::Entry& a, const BatchOptimizer::Entry& b) {
        return a.minX + 0.1f < b.maxX && b.minX + 0.1f < a.maxX && a.minY + 0.1f < b.maxY && b.minY + 0.1f < a.maxY;
    };
    for (size_t a = 0; a < entries.size(); ++a) {
        if (!entries[a].drawable || entries[a].materialId == 0) {
            continue;
        }
        size_t tail = a;
        std::vector<size_t> skipped;
        for (size_t b = a + 1; b < entries.size(); ++b) {
            if (!entries[b].drawable) {
                continue;
            }
            if (entries[b].materialId == 0) {
                break;
            }
            const bool merge = entries[b].materialId == entries[a].materialId &&
                               std::none_of(skipped.begin(), skipped.end(),
                                            [&](size_t between) { return overlap(entries[b], entries[between]); });
            if (!merge) {
                skipped.push_back(b);
                continue;
            }
            entries[b].drawable = false;
            entries[tail].next = static_cast<int32_t>(b);
            tail = b;
            entries[a].mergedVertices += entries[b].vertexCount;
            entries[a].mergedIndices += entries[b].indexCount;
        }
    }
    return entries;
}

// Random screens of small, large, culled, material-0, infinite and NaN rectangles.
TEST(BatchOptimizerTest, TheGridMergesAsTheRuleDoes) {
    std::mt19937 random(7);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    for (int screen = 0; screen < 300; ++screen) {
        BatchOptimizer optimizer;
        std::vector<BatchOptimizer::Entry>& entries = optimizer.startFlush();
        const int count = 1 + static_cast<int>(random() % 400);
        for (int i = 0; i < count; ++i) {
            BatchOptimizer::Entry& entry = entries.emplace_back();
            const uint32_t kind = random() % 100;
            entry.materialId = kind < 3 ? 0 : 1 + random() % (1 + screen % 6);
            entry.drawable = kind >= 3 && kind < 8 ? false : true;
            const float size = kind < 12 ? 150.0f : 1.0f + static_cast<float>(random() % 30);
            entry.minX = static_cast<float>(random() % 200) - 20.0f;
            entry.minY = static_cast<float>(random() % 120) - 20.0f;
            entry.maxX = entry.minX + size;
            entry.maxY = entry.minY + size * 0.5f;
            if (kind == 13) {
                entry.maxX = infinity;
            } else if (kind == 14) {
                entry.minY = -infinity;
            } else if (kind == 15) {
                entry.minX = nan;
            }
            entry.vertexCount = 4;
            entry.indexCount = 6;
        }
        for (BatchOptimizer::Entry& entry : entries) {
            entry.mergedVertices = entry.vertexCount;
            entry.mergedIndices = entry.indexCount;
        }
        const std::vector<BatchOptimizer::Entry> expected = MergedByTheRule(entries);
        optimizer.plan(1);
        for (size_t i = 0; i < expected.size(); ++i) {
            const BatchOptimizer::Entry& got = optimizer.getEntries()[i];
            ASSERT_EQ(got.next, expected[i].next) << "screen " << screen << ", entry " << i;
            ASSERT_EQ(got.drawable, expected[i].drawable) << "screen " << screen << ", entry " << i;
            ASSERT_EQ(got.mergedVertices, expected[i].mergedVertices) << "screen " << screen << ", entry " << i;
            ASSERT_EQ(got.mergedIndices, expected[i].mergedIndices) << "screen " << screen << ", entry " << i;
        }
    }
}

// At most 30 plans: the one used longest ago (the first of equals) goes for the 31st.
TEST(BatchOptimizerTest, KeepsThirtyPlans) {
    BatchOptimizer optimizer;
    const auto planFor = [&optimizer](float left, uint32_t frame) {
        std::vector<BatchOptimizer::Entry>& entries = optimizer.startFlush();
        BatchOptimizer::Entry& entry = entries.emplace_back();
        entry.materialId = 1;
        entry.minX = left;
        entry.maxX = left + 1;
        optimizer.plan(frame);
        return optimizer.wasLastHit();
    };
    for (int i = 0; i < 30; ++i) {
        EXPECT_FALSE(planFor(static_cast<float>(i), 5));
    }
    EXPECT_TRUE(planFor(0, 6));
    EXPECT_EQ(optimizer.getPlanCount(), 30u);
    EXPECT_FALSE(planFor(100, 7));
    EXPECT_EQ(optimizer.getPlanCount(), 30u);
    EXPECT_TRUE(planFor(0, 8));
    EXPECT_FALSE(planFor(1, 8));
}

// Draws from an atlas upload what they reach and draw from their start; a range past the capacity
// draws nothing.
TEST_F(UiRendererTest, AtlasDrawsUploadWhatTheyDraw) {
    TextureAtlas* atlas = TextureAtlas::createWithTexture(first, 8);
    const std::vector<V3F_C4B_T2F_Quad> quads = QuadsAt(0, 6);
    for (size_t i = 0; i < quads.size(); ++i) {
        atlas->updateQuad(&quads[i], static_cast<ssize_t>(i));
    }
    atlas->drawNumberOfQuads(2, 4);
    ASSERT_EQ(scope.hal.draws.size(), 1u);
    EXPECT_EQ(Draws().front(), (std::pair<int32_t, int32_t>{24, 4}));
    const auto* slots = dynamic_cast<const zubo::testing::RecordingBufferSlots*>(scope.hal.draws[0].slots.get());
    const auto* vertices =
        dynamic_cast<const zubo::testing::RecordingDeviceBuffer<hal::VertexBuffer>*>(slots->buffers[0].get());
    ASSERT_EQ(vertices->bytes.size(), 8u * sizeof(V3F_C4B_T2F_Quad));
    EXPECT_EQ(std::memcmp(vertices->bytes.data() + 5 * sizeof(V3F_C4B_T2F_Quad), &quads[5], sizeof(quads[5])), 0);
    EXPECT_EQ(IndicesOf(0), (std::vector<uint16_t>{16, 17, 18, 19, 18, 17, 20, 21, 22, 23, 22, 21}));
    atlas->drawNumberOfQuads(4, 6);
    atlas->drawNumberOfQuads(1, -1);
    atlas->drawNumberOfQuads(0, 0);
    EXPECT_EQ(scope.hal.draws.size(), 1u);
    atlas->drawQuads();
    EXPECT_EQ(Draws().back(), (std::pair<int32_t, int32_t>{0, 12}));
}

}  // namespace
}  // namespace mirel2d
