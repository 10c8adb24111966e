/*
 * Drives a leading effect, a set of crossed ribbons stretched from its node to an end point, and
 * checks the geometry, vertices, end tracking and ownership it yields. A test usually fills the
 * shared description, calls Start to initialise and activate the effect, then moves the group's
 * clock with At or Frame and reads the result back through the getters. The fixture holds the
 * node, group, model and texture that these steps share, and its destructor gives them back. Tests
 * that change the world's units or load effect files through the singletons put the units back and
 * drop the loaded descriptions at their end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <cstring>
#include <vector>

#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/leading_fx.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/space/space_node.h"
#include "engine/world/service/world.h"
#include "engine/world/sfx/sfx_data_mgr.h"
#include "engine/world/sfx/leading_fx_data.h"
#include "tests/engine/world/sfx_test_support.h"
#include "tests/engine/world/texture_giver.h"
#include "tests/engine/world/sfx/sfx_files_folder.h"
#include "tests/support/null_texture.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

#include "leading_expectations.inc"

// A counted texture that loads.
class CountedTexture final : public zubo::testing::NullTexture {
public:
    // Counting replaces any deletion here: the texture is a plain member of the fixture, so a
    // release that reaches zero must not free it.
    void AddRef() override { ++references; }
    void Release() override { --references; }

    // Starts at 1 for the test's own hold, so a count of 2 means exactly one other holder.
    int references = 1;
};

// Row 2 is the forward axis and row 3 the position. The followed bone or socket hands row 2 to the
// effect as its end direction, with its length kept: a forward of (0, 0, 2) is read back as (0, 0,
// 2).
Matrix Placed(const Vector3& forward, const Vector3& at) {
    Matrix out;
    out.SetRow(2, forward);
    out.SetRow(3, at);
    return out;
}

// A leading effect of a group of its own, the group on a node of its own, in a recording scene.
class LeadingFxTest : public ::testing::Test {
protected:
    // The effect and its group sit on separate nodes, so a test can move one without the other and
    // tell node-relative end offsets from group-relative ones.
    LeadingFxTest() {
        root->AddChild(groupNode, false);
        groupNode->AttachObject(group);
        root->AddChild(node, false);
        node->AttachObject(effect);
        root->AddChild(modelNode, false);
        effect->SetGroup(group);
        // A fixed seed keeps draws from the group's generator the same from run to run, so checks
        // on random values don't pass or fail by chance.
        group->random.SetSeed(7);
        // Longer than 2.5, the latest time that a test here steps to.
        data.fxLifeSpan = 4.0f;
        std::strcpy(data.texture, "fx/lead.dds");
        renderer.give = &texture;
    }
    // A null pointer means the test has already let that object go, on its own or through the node
    // that owned it; a test that does so must clear the pointer, or this would release it twice.
    // The effect goes first, ahead of the node and group it was set up with.
    ~LeadingFxTest() override {
        if (effect != nullptr)
            effect->Release();
        // The description holds its own reference to the texture it loaded, apart from the
        // effect's.
        data.loadedTexture.Release();
        if (modelNode != nullptr)
            modelNode->Release();
        if (node != nullptr)
            node->Release();
        group->Release();
        groupNode->Release();
    }
    // Can be called again on the same effect to take up a changed description. A failed ASSERT
    // leaves only this helper, skipping the activation, and the calling test carries on.
    void Start() {
        ASSERT_TRUE(effect->InitFromData(&data, 0));
        effect->SetActive(true);
    }
    // Recomputes the effect at one moment through UpdateFrame alone. Checks that depend on the
    // time passed between two updates, such as scrolling and torque intervals, use Frame instead.
    void At(float seconds) {
        group->SetCurTimeDirectly(seconds);
        effect->UpdateFrame();
    }
    // Steps as a frame does, so the next update sees this one's time as the previous.
    void Frame(float seconds) {
        group->SetCurTimeDirectly(seconds);
        effect->Update();
    }

    zubo::testing::EngineWideLog log;
    testing::TextureGiver renderer;
    testing::RecordingSfxSettings settings;
    testing::Journal journal;
    // Members are built in the order they are declared: the scene takes the journal and the root
    // takes the scene, so these three must keep this order.
    testing::RecordingSfxScene scene{journal};
    testing::SceneRootStandIn root{scene};
    CountedTexture texture;
    FxGroup* group = FxGroup::Create();
    SpaceNode* groupNode = SpaceNode::Create("group");
    SpaceNode* node = SpaceNode::Create("leading");
    SpaceNode* modelNode = SpaceNode::Create("model");
    testing::RecordingHostModel model;
    // Made directly and not through the factory, so the factory's live count covers only the
    // effects made besides this one.
    LeadingFx* effect = new LeadingFx();
    LeadingFxData data;
};

TEST_F(LeadingFxTest, RibbonsAsNumpyBuildsThem) {
    // One bone is enough for every case; its matrix is overwritten in the loop before the effect
    // is updated.
    model.bones.emplace_back("hand", Matrix{});
    for (const LeadingRibbonCase& c : kLeadingRibbonCases) {
        SCOPED_TRACE(::testing::Message()
                     << c.pieces << " pieces, " << c.segs << " segments, curved "
                     << (c.alongStart != 0.0f || c.alongEnd != 0.0f) << ", facing " << c.faceCamera);
        data.pieceCount = c.pieces;
        data.segCount = c.segs;
        data.width = c.width;
        data.startAngle = c.startAngle;
        data.rotSpeed = c.rotSpeed;
        data.twistAngle = c.twist;
        data.faceCamera = c.faceCamera;
        data.alongStartDir = c.alongStart;
        data.alongEndDir = c.alongEnd;
        data.endPos = {c.end[0], c.end[1], c.end[2]};
        scene.cameraRotation = testing::Rows(c.camera);
        node->SetRotation(testing::Rows(c.nodeRot));
        node->SetPosition({c.start[0], c.start[1], c.start[2]});
        // The bone stands at the origin, so the case's end offset is also the final end point and
        // the bone adds nothing but its direction.
        model.bones[0].second = Placed({c.endDir[0], c.endDir[1], c.endDir[2]}, {});
        Start();
        // A direction can only come from a followed bone or socket. Cases without one must detach,
        // since the same effect runs through every case and would otherwise still follow the bone
        // of an earlier one.
        if (c.endDir[0] != 0.0f || c.endDir[1] != 0.0f || c.endDir[2] != 0.0f)
            effect->EndPosBoneAttach(&model, modelNode, 0, false);
        else
            effect->EndPosDetach();
        At(0.5f);
        // Each ribbon has segs + 2 columns, and each column six floats: inner x, y, z, then outer
        // x, y, z. Two ribbons of 3 segments need 6 * 2 * 5 = 60. The check is fatal because the
        // loops below index by these sizes.
        ASSERT_EQ(c.vertices.size(), 6u * c.pieces * (c.segs + 2));
        for (uint32_t r = 0; r < c.pieces; ++r) {
            for (uint32_t j = 0; j < c.segs + 2; ++j) {
                // Ribbons are stored one after another. With 3 segments, ribbon 1 column 2 is
                // column 1 * 5 + 2 = 7, so its floats start at 42.
                const float* inner = &c.vertices[6 * (r * (c.segs + 2) + j)];
                const Vector3& gotInner = effect->GetInner(r, j);
                const Vector3& gotOuter = effect->GetOuter(r, j);
                EXPECT_NEAR(gotInner.x, inner[0], 2e-4f) << r << " " << j;
                EXPECT_NEAR(gotInner.y, inner[1], 2e-4f) << r << " " << j;
                EXPECT_NEAR(gotInner.z, inner[2], 2e-4f) << r << " " << j;
                EXPECT_NEAR(gotOuter.x, inner[3], 2e-4f) << r << " " << j;
                EXPECT_NEAR(gotOuter.y, inner[4], 2e-4f) << r << " " << j;
                EXPECT_NEAR(gotOuter.z, inner[5], 2e-4f) << r << " " << j;
            }
        }
    }
}

TEST_F(LeadingFxTest, CrossedRibbonsStandAtEvenAnglesAndTheEndsNarrowToAThird) {
    // Ribbons share out half a turn, 180 / pieces: 90 degrees for two and 60 for three. A further
    // half turn would lay a ribbon on itself.
    const std::pair<uint32_t, float> crossings[] = {{2, 90.0f}, {3, 60.0f}};
    for (const auto& [pieces, degrees] : crossings) {
        data.pieceCount = pieces;
        data.segCount = 2;
        data.width = 2.0f;
        data.endPos = {6.0f, 0.0f, 0.0f};
        Start();
        At(0.5f);
        for (uint32_t r = 1; r < pieces; ++r) {
            // Column 1 is the first interior one; the vector from inner to outer edge gives the
            // ribbon's direction across. For three pieces the angles to ribbon 0 are 60 and 120,
            // both within the 0 to 180 that acos can return.
            const Vector3 a = effect->GetOuter(0, 1) - effect->GetInner(0, 1);
            const Vector3 b = effect->GetOuter(r, 1) - effect->GetInner(r, 1);
            const float angle = std::acos(a.Dot(b) / (a.Length() * b.Length())) * 180.0f / 3.14159265f;
            EXPECT_NEAR(angle, degrees * static_cast<float>(r), 1e-3f) << pieces;
        }
        // The width counts to each side of the centre line, so a width of 2 gives 4 from edge to
        // edge, and the end columns 4 / 3. With 2 segments the columns run from 0 to 3, so column
        // 3 is the end.
        const float middle = (effect->GetOuter(0, 1) - effect->GetInner(0, 1)).Length();
        EXPECT_NEAR(middle, 4.0f, 1e-5f);
        EXPECT_NEAR((effect->GetOuter(0, 0) - effect->GetInner(0, 0)).Length(), middle / 3.0f, 1e-5f);
        EXPECT_NEAR((effect->GetOuter(0, 3) - effect->GetInner(0, 3)).Length(), middle / 3.0f, 1e-5f);
        EXPECT_NEAR(effect->GetInner(0, 3).x, 6.0f, 1e-5f) << "the end point stays at the end";
    }
}

TEST_F(LeadingFxTest, FacingTheCameraIgnoresTheStartAngleAndSpin) {
    data.faceCamera = true;
    data.segCount = 1;
    data.endPos = {2.0f, 5.0f, -1.0f};
    scene.cameraRotation = testing::Rows({0.8f, 0.0f, -0.6f, 0.0f, 1.0f, 0.0f, 0.6f, 0.0f, 0.8f});
    Start();
    At(0.5f);
    // Taken by value, because the getter refers to the effect's own vertex, which the second run
    // rebuilds.
    const Vector3 plain = effect->GetOuter(0, 1);
    data.startAngle = 70.0f;
    data.rotSpeed = 90.0f;
    Start();
    At(0.5f);
    EXPECT_NEAR((effect->GetOuter(0, 1) - plain).Length(), 0.0f, 1e-6f);
}

TEST_F(LeadingFxTest, TorqueJittersTheInteriorOnItsIntervalAndTheEndsStay) {
    data.segCount = 4;
    data.torquePercent = 0.5f;
    // An interval of 0 has run out at each frame, so both frames below draw afresh.
    data.torqueInterval = 0.0f;
    Start();
    Frame(0.1f);
    const std::vector<float> first = effect->GetTorqueOffsets();
    Frame(0.2f);
    const std::vector<float> second = effect->GetTorqueOffsets();
    // Four segments give 4 + 2 columns with one offset each. The first and last stay 0 so that the
    // ribbon keeps meeting its start and end points; only columns 1 to 4 move.
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first.front(), 0.0f);
    EXPECT_EQ(first.back(), 0.0f);
    EXPECT_EQ(second.front(), 0.0f);
    EXPECT_EQ(second.back(), 0.0f);
    for (size_t j = 1; j < 5; ++j) {
        // The torque percent bounds the draw on both sides, with the lower bound included and the
        // upper one not.
        EXPECT_GE(first[j], -0.5f);
        EXPECT_LT(first[j], 0.5f);
        EXPECT_NE(first[j], second[j]) << "an interval of 0 draws new offsets every frame";
    }
    EXPECT_FLOAT_EQ(effect->GetBoundsRadius(), 1.5f);

    // The interval is in milliseconds while the clock is in seconds. Offsets drawn at 0.1 survive
    // the frame at 0.15, 50 ms later, and are replaced at 0.25, 150 ms after the draw.
    data.torqueInterval = 100.0f;
    Start();
    Frame(0.1f);
    const std::vector<float> kept = effect->GetTorqueOffsets();
    Frame(0.15f);
    EXPECT_EQ(effect->GetTorqueOffsets(), kept) << "50 ms is within the interval";
    Frame(0.25f);
    EXPECT_NE(effect->GetTorqueOffsets(), kept);
}

TEST_F(LeadingFxTest, TheTextureScrollsAndWrapsAfterOne) {
    data.uvSpeed = 0.5f;
    Start();
    // Each frame adds 0.5 * 0.5 = 0.25. Exactly 1 is kept and only a value past it wraps, so time
    // 2.0 gives 1.0, and 2.5 gives 1.25 - 1 = 0.25.
    const std::pair<float, float> steps[] = {{0.5f, 0.25f}, {1.0f, 0.5f}, {1.5f, 0.75f}, {2.0f, 1.0f}, {2.5f, 0.25f}};
    for (const auto& [time, scroll] : steps) {
        Frame(time);
        EXPECT_NEAR(effect->GetScroll(), scroll, 1e-6f) << time;
    }
}

TEST_F(LeadingFxTest, StartAtTheEndKeepsThePreviousGeometry) {
    data.endPos = {3.0f, 0.0f, 0.0f};
    data.endPosType = 1;
    Start();
    // Start only initialises and activates; the ribbons are first built by an update.
    EXPECT_FALSE(effect->HasGeometry()) << "nothing until start and end are apart";
    EXPECT_EQ(effect->GetQuadCount(), 0u) << "no quads to draw before the ribbons are built";
    // With no quads nothing may be written, so even a null target has to be fine; a single write
    // would crash the test.
    effect->FillVertices(nullptr, math3d::_Rect<float>{0.0f, 0.0f, 1.0f, 1.0f});
    At(0.5f);
    const Vector3 kept = effect->GetOuter(0, 1);
    data.endPos = {};
    // The gap is not zero but too short to give the ribbons a direction, so it must count as start
    // and end coinciding.
    effect->SetEndPos({0.00005f, 0.0f, 0.0f});
    // Changed so that a rebuild at the next update would show as a turned ribbon; equal vertices
    // then prove that the old geometry was kept.
    data.rotSpeed = 90.0f;
    At(1.0f);
    EXPECT_EQ(effect->GetOuter(0, 1), kept);
}

TEST_F(LeadingFxTest, EndPositionTypesAndFollowedBonesAndSockets) {
    node->SetPosition({1.0f, 2.0f, 3.0f});
    // This quarter turn sends the node's x axis to world y, so an offset that wrongly skips or
    // gains the rotation lands on a different point.
    node->SetRotation(testing::Rows({0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}));
    groupNode->SetPosition({10.0f, 0.0f, 0.0f});
    struct Case {
        uint32_t type;
        Vector3 offset;
        Vector3 world;
    };
    // Type 0 takes the offset as a world point, except that a zero offset means the node's own
    // position. Type 1 goes through the node: (2, 0, 0) turns into (0, 2, 0), and adding (1, 2, 3)
    // gives (1, 4, 3). Type 2 is relative to the group's node: (10, 0, 0) + (2, 1, 0) = (12, 1,
    // 0).
    const Case cases[] = {
        {0, {}, {1.0f, 2.0f, 3.0f}},
        {0, {4.0f, 5.0f, 6.0f}, {4.0f, 5.0f, 6.0f}},
        {1, {2.0f, 0.0f, 0.0f}, {1.0f, 4.0f, 3.0f}},
        {2, {2.0f, 1.0f, 0.0f}, {12.0f, 1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        data.endPosType = c.type;
        data.endPos = c.offset;
        Start();
        At(0.5f);
        EXPECT_EQ(effect->GetWorldEndPos(), c.world) << c.type;
        EXPECT_TRUE(effect->GetEndDir().IsZero());
    }
    model.bones.emplace_back("hand", Placed({0.0f, 0.0f, 2.0f}, {7.0f, 7.0f, 7.0f}));
    model.sockets.emplace_back("tip", Placed({0.0f, 3.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}));
    // A false last argument keeps the offset left by the last case, (2, 1, 0), which is added to
    // the bone's position: (7, 7, 7) + (2, 1, 0) = (9, 8, 7).
    effect->EndPosBoneAttach(&model, modelNode, 0, false);
    At(0.6f);
    EXPECT_EQ(effect->GetWorldEndPos(), (Vector3{9.0f, 8.0f, 7.0f}));
    EXPECT_EQ(effect->GetEndDir(), (Vector3{0.0f, 0.0f, 2.0f}));
    // A true last argument clears the offset, so the end lands exactly on the socket.
    effect->EndPosAttach(&model, modelNode, 0, true);
    At(0.7f);
    EXPECT_EQ(effect->GetWorldEndPos(), (Vector3{-1.0f, 0.0f, 0.0f})) << "the offset was reset";
    EXPECT_EQ(effect->GetEndDir(), (Vector3{0.0f, 3.0f, 0.0f}));
}

// The end's followed target, socket and bone after a sequence of attaches and detaches.
TEST_F(LeadingFxTest, AttachingAndDetachingTheEndKeepTheIndicesTheyShould) {
    // The offset is added to the bone or socket position without being turned by its matrix: (7,
    // 7, 7) + (1, 1, 1) = (8, 8, 8), although the bone's forward row has length 2.
    model.bones.emplace_back("hand", Placed({0.0f, 0.0f, 2.0f}, {7.0f, 7.0f, 7.0f}));
    model.sockets.emplace_back("tip", Placed({0.0f, 3.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}));
    data.endPos = {1.0f, 1.0f, 1.0f};
    struct Case {
        const char* name;
        std::function<void(LeadingFx&, testing::RecordingHostModel&, SpaceNode*)> steps;
        bool following;
        int32_t socket;
        int32_t bone;
        Vector3 end;
        Vector3 direction;
    };
    const Case cases[] = {
        {"socket, then bone: only the bone",
         [](LeadingFx& e, auto& m, SpaceNode* n) {
             // The end follows a socket or a bone, not both: each attach sets its own index and
             // puts the other back to -1.
             e.EndPosAttach(&m, n, 0, false);
             e.EndPosBoneAttach(&m, n, 0, false);
         },
         true,
         -1,
         0,
         {8.0f, 8.0f, 8.0f},
         {0.0f, 0.0f, 2.0f}},
        {"bone, then socket: only the socket",
         [](LeadingFx& e, auto& m, SpaceNode* n) {
             e.EndPosBoneAttach(&m, n, 0, false);
             e.EndPosAttach(&m, n, 0, false);
         },
         true,
         0,
         -1,
         {0.0f, 1.0f, 1.0f},
         {0.0f, 3.0f, 0.0f}},
        {"neither index: the offset alone",
         [](LeadingFx& e, auto& m, SpaceNode* n) { e.EndPosAttach(&m, n, -1, false); },
         true,
         -1,
         -1,
         {1.0f, 1.0f, 1.0f},
         {}},
        {"an index the model lacks: the offset alone",
         [](LeadingFx& e, auto& m, SpaceNode* n) { e.EndPosAttach(&m, n, 5, false); },
         true,
         5,
         -1,
         {1.0f, 1.0f, 1.0f},
         {}},
        {"detached: the bone index stays",
         [](LeadingFx& e, auto& m, SpaceNode* n) {
             // Detaching drops the model but leaves the bone index at 0, so an index alone doesn't
             // show that the end is following something; the model pointer does.
             e.EndPosBoneAttach(&m, n, 0, false);
             e.EndPosDetach();
         },
         false,
         -1,
         0,
         {1.0f, 1.0f, 1.0f},
         {}},
        {"detached without a target",
         [](LeadingFx& e, auto&, SpaceNode*) { e.EndPosDetach(); },
         false,
         -1,
         -1,
         {1.0f, 1.0f, 1.0f},
         {}},
        {"a target without a node is refused",
         [](LeadingFx& e, auto& m, SpaceNode*) {
             // A refused attach returns false and leaves the model and both indices as they were,
             // and logs the message looked for after the loop.
             EXPECT_FALSE(e.EndPosAttach(&m, nullptr, 0, false));
             EXPECT_FALSE(e.EndPosBoneAttach(&m, nullptr, 0, true));
         },
         false,
         -1,
         -1,
         {1.0f, 1.0f, 1.0f},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        effect->EndPosDetach();
        c.steps(*effect, model, modelNode);
        EXPECT_EQ(effect->GetFollowedModel() != nullptr, c.following);
        EXPECT_EQ(effect->GetSocketIndex(), c.socket);
        EXPECT_EQ(effect->GetBoneIndex(), c.bone);
        At(0.5f);
        // The end and direction of a row are compared only when it follows a model.
        if (c.following) {
            EXPECT_EQ(effect->GetWorldEndPos(), c.end);
            EXPECT_EQ(effect->GetEndDir(), c.direction);
        }
        effect->EndPosDetach();
        // Since a detach keeps the bone index, attaching with -1 is what clears it. Without this
        // an index of 0 would carry over into the next row, which may expect -1.
        effect->EndPosBoneAttach(&model, modelNode, -1, false);
        effect->EndPosDetach();
    }
    EXPECT_TRUE(log.Contains("the end cannot follow an object without a node"));
    EXPECT_EQ(effect->GetEndEffect(), nullptr) << "no \"EndPosSfx\", no end effect";
    effect->Shutdown(false);
    EXPECT_EQ(effect->GetState(), ISfxBase::kShutdown);
}

// "EndPosSfx" is made through the world's effect creation as a child of the effect's node, kept at the
// world end, restarted and shut down with the lead, and given back with it or with the node.
TEST_F(LeadingFxTest, TheEndEffectStaysAtTheEndAndFollowsTheLeadsLife) {
    testing::SfxFilesFolder folder;
    folder.Write("fx/tip.sfx", "<Effect><Dummy Name=\"tip\"/></Effect>");
    // The world is a singleton shared with other tests, so its units are saved here and restored
    // at the end.
    const WorldUnits previous = World::Instance().GetUnits();
    World::Instance().SetUnits(World::DefaultUnits());
    std::strcpy(data.endPosSfx, "fx/tip.sfx");
    data.endPos = {3.0f, 1.0f, -2.0f};
    Start();
    ISfxBase* tip = effect->GetEndEffect();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetSpaceNode()->GetParent(), node);
    // Only the end effect is counted, as the lead did not come from the factory.
    EXPECT_EQ(SfxFactory::Instance().GetLiveCount(), 1u);
    At(0.5f);
    EXPECT_EQ(tip->GetSpaceNode()->GetWorldPosition(), (Vector3{3.0f, 1.0f, -2.0f}));
    // Puts the end effect into a state that only a restart would take it out of here, so the next
    // check shows that the lead's Restart reached it.
    tip->SetState(SfxBase::kShuttingDown);
    effect->Restart();
    EXPECT_NE(tip->GetState(), SfxBase::kShuttingDown) << "restarted with the lead";
    effect->Shutdown(false);
    EXPECT_EQ(tip->GetState(), SfxBase::kShutdown);
    // Made again at the next start; the first one goes.
    Start();
    EXPECT_NE(effect->GetEndEffect(), nullptr);
    // Still one: starting again replaces the end effect and doesn't add a second.
    EXPECT_EQ(SfxFactory::Instance().GetLiveCount(), 1u);
    effect->ReleaseResources();
    EXPECT_EQ(effect->GetEndEffect(), nullptr);
    EXPECT_EQ(SfxFactory::Instance().GetLiveCount(), 0u);
    // Released with the effect's node, the end effect is forgotten before the lead is.
    Start();
    ASSERT_NE(effect->GetEndEffect(), nullptr);
    // The node takes the attached lead and the child node of the end effect with it. Both pointers
    // are cleared so that the destructor doesn't release them again.
    node->Release();
    node = nullptr;
    effect = nullptr;
    EXPECT_EQ(SfxFactory::Instance().GetLiveCount(), 0u);
    // Drops the descriptions loaded from the temporary folder, so they don't outlast this test in
    // the shared manager.
    SfxDataMgr::Instance().DeleteAll();
    World::Instance().SetUnits(previous);
}

// A file whose end effect makes that file again, directly or through a carried effect, would be made
// without end: the inner making is refused and the outer lead draws without its end effect.
TEST_F(LeadingFxTest, AnEndEffectThatMakesItsOwnFileIsRefused) {
    testing::SfxFilesFolder folder;
    folder.Write("fx/loop.sfx",
                 "<Effect><Leading Name=\"l\" Texture=\"fx/lead.dds\" EndPosSfx=\"fx/loop.sfx\"/></Effect>");
    folder.Write("fx/carrier.sfx",
                 "<Effect><ParticleRes Name=\"p\" SfxName=\"fx/tipped.sfx\" ParticlesPerSecond=\"1\" "
                 "EmissionLifeSpan=\"10\" FxLifeSpan=\"10\"/></Effect>");
    folder.Write("fx/tipped.sfx",
                 "<Effect><Leading Name=\"l\" Texture=\"fx/lead.dds\" EndPosSfx=\"fx/carrier.sfx\"/></Effect>");
    const WorldUnits previous = World::Instance().GetUnits();
    World::Instance().SetUnits(World::DefaultUnits());
    // The first file names itself as its end effect. The second comes back to itself in two steps:
    // carrier carries tipped, whose end effect is carrier.
    for (const char* name : {"fx/loop.sfx", "fx/carrier.sfx"}) {
        SCOPED_TRACE(name);
        // Cleared on each pass, or the message from the first file would satisfy the check for the
        // second.
        folder.files.log.Clear();
        SfxBase* made = SfxFactory::Instance().CreateSfx(name, false, 0);
        // Only the inner making fails; the outer effect is still returned, and releasing its node
        // must bring the live count back to zero.
        EXPECT_NE(made, nullptr);
        EXPECT_TRUE(folder.files.log.Contains("makes itself again"));
        if (made != nullptr)
            made->GetSpaceNode()->Release();
        EXPECT_EQ(SfxFactory::Instance().GetLiveCount(), 0u);
    }
    SfxDataMgr::Instance().DeleteAll();
    World::Instance().SetUnits(previous);
}

TEST_F(LeadingFxTest, AFollowedModelThatGoesDetachesTheEnd) {
    // The node owns its model.
    auto* held = new testing::RecordingHostModel;
    modelNode->AttachObject(held);
    effect->EndPosAttach(held, modelNode, 0, false);
    // Leaving the scene is enough to end the following, even though the model still exists. The
    // node is then put back so that its destruction can be tried separately.
    root->RemoveChild(modelNode);
    EXPECT_EQ(effect->GetFollowedModel(), nullptr) << "leaving the scene";
    root->AddChild(modelNode, false);
    effect->EndPosAttach(held, modelNode, 0, false);
    // This destroys the model too, so an effect that kept its pointer would read freed memory at
    // the update below.
    modelNode->Release();
    modelNode = nullptr;
    EXPECT_EQ(effect->GetFollowedModel(), nullptr) << "the node destroyed";
    At(0.5f);
    EXPECT_EQ(effect->GetWorldEndPos(), data.endPos);
}

TEST_F(LeadingFxTest, VerticesCarryTheFourTextureRotations) {
    data.segCount = 1;
    data.texStyle = 0;
    data.uvSpeed = 0.5f;
    data.color.AddKey(0.0f, 0x80FF2010u);
    const math3d::_Rect<float> rect{0.1f, 0.2f, 0.6f, 0.9f};
    // How far along the ribbon the first quad's two columns lie, less the scroll. One segment
    // makes two quads, so they lie at 0 and 0.5; the scroll is 0.5 * 0.5 = 0.25, which gives -0.25
    // and 0.25. This distance is added as it is, not scaled by the rectangle.
    const float a = -0.25f;
    const float b = 0.25f;
    // (u, v) of the first quad's four vertices, per rotation.
    const float expected[4][8] = {
        {0.1f + a, 0.9f, 0.1f + b, 0.9f, 0.1f + b, 0.2f, 0.1f + a, 0.2f},
        {0.6f, 0.9f - a, 0.6f, 0.9f - b, 0.1f, 0.9f - b, 0.1f, 0.9f - a},
        {0.6f - a, 0.2f, 0.6f - b, 0.2f, 0.6f - b, 0.9f, 0.6f - a, 0.9f},
        {0.1f, 0.2f + a, 0.1f, 0.2f + b, 0.6f, 0.2f + b, 0.6f, 0.2f + a},
    };
    for (uint32_t rotation = 0; rotation < 4; ++rotation) {
        data.textureClockRotate = rotation;
        Start();
        Frame(0.5f);
        // Nine 4-byte words per vertex and four vertices per quad: position in words 0 to 2,
        // packed colour in word 6, texture coordinates in words 7 and 8.
        std::vector<float> words(9 * 4 * effect->GetQuadCount());
        effect->FillVertices(words.data(), rect);
        // Vertices go round the quad: along the inner edge from column 0 to column 1, then back
        // along the outer edge.
        const Vector3* corners[4] = {&effect->GetInner(0, 0), &effect->GetInner(0, 1), &effect->GetOuter(0, 1),
                                     &effect->GetOuter(0, 0)};
        for (int k = 0; k < 4; ++k) {
            const float* v = &words[9 * k];
            EXPECT_EQ(v[0], corners[k]->x);
            EXPECT_EQ(v[2], corners[k]->z);
            uint32_t color;
            // The word holds the colour's bits, not a number, so they are copied out; a conversion
            // from float would change them.
            std::memcpy(&color, &v[6], 4);
            EXPECT_EQ(color, 0x80FF2010u);
            EXPECT_NEAR(v[7], expected[rotation][2 * k], 1e-6f) << rotation << " " << k;
            EXPECT_NEAR(v[8], expected[rotation][2 * k + 1], 1e-6f) << rotation << " " << k;
        }
    }
}

TEST_F(LeadingFxTest, FailuresAndBoundedSizes) {
    // Without a renderer nothing loads; a renderer that gives no texture leaves the description none.
    SetEngineInterface(EngineInterface::kRenderer, nullptr);
    EXPECT_FALSE(effect->InitFromData(&data, 0));
    SetEngineInterface(EngineInterface::kRenderer, static_cast<render::IRenderer*>(&renderer));
    EXPECT_TRUE(log.Contains("Failed to create Leading-fx, no virtual texture!"));
    renderer.give = nullptr;
    EXPECT_FALSE(effect->InitFromData(&data, 0));
    EXPECT_TRUE(log.Contains("Failed to create Leading-fx, no texture!"));
    data.loadedTexture.Release();
    renderer.give = &texture;
    // A ribbon takes segments + 1 quads, and 2048 is the limit: 1 * 2049 and 64 * 33 = 2112 are
    // over it. Zero pieces are refused too, and with UINT32_MAX segments the + 1 wraps to 0 in 32
    // bits, so the bound has to hold without relying on that sum.
    const std::pair<uint32_t, uint32_t> sizes[] = {{0, 3}, {1, 2048}, {64, 32}, {2, UINT32_MAX}};
    for (const auto& [pieces, segments] : sizes) {
        data.pieceCount = pieces;
        data.segCount = segments;
        EXPECT_FALSE(effect->InitFromData(&data, 0)) << pieces << " x " << segments;
    }
    EXPECT_TRUE(log.Contains("Failed to create Leading-fx"));
    data.pieceCount = 2;
    // 2 * (1023 + 1) = 2048, the largest size that is accepted.
    data.segCount = 1023;
    EXPECT_TRUE(effect->InitFromData(&data, 0)) << "2048 quads fill a pool exactly";
    effect->ReleaseResources();
    EXPECT_EQ(texture.references, 2) << "the description's and the test's";
}

}  // namespace
}  // namespace zubo::world
