#include "engine/world/anim/ik_chain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/utils/log_front.h"
#include "tests/engine/world/anim/ik_cases.h"
#include "tests/support/command_output.h"
#include "tests/support/recording_log.h"
#include "tests/support/temp_path.h"

namespace zubo::world::testing {
namespace {

constexpr int32_t kJT = IKChain::kMethodJacobianTranspose;
constexpr int32_t kCCD = IKChain::kMethodCyclicCoordinateDescent;

IKJoint Joint(const Vector3& position, const Quaternion& rotation = {}) {
    IKJoint joint;
    joint.localPosition = position;
    joint.localRotation = rotation;
    return joint;
}

std::vector<IKJoint> JointsOf(const IKChainCase& c) {
    std::vector<IKJoint> joints;
    for (int j = 0; j < c.count; ++j) {
        const float* q = c.rotations[j];
        joints.push_back(Joint({c.positions[j][0], c.positions[j][1], c.positions[j][2]}, {q[0], q[1], q[2], q[3]}));
    }
    return joints;
}

bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// numpy's end position and worst rotation length error of each chain
// (tests/fixtures/anim/ik_chain_fk.py).
struct NumpyEnd {
    Vector3 end;
    float lengthError;
};
std::vector<NumpyEnd> NumpyForwardKinematics(const std::vector<const IKChain*>& chains) {
    const std::string file = zubo::testing::TempPath("ik_chains.txt");
    {
        std::ofstream out(file);
        out.precision(9);
        for (const IKChain* chain : chains) {
            out << chain->GetJoints().size();
            for (const IKJoint& j : chain->GetJoints()) {
                out << ' ' << j.localPosition.x << ' ' << j.localPosition.y << ' ' << j.localPosition.z;
            }
            for (const IKJoint& j : chain->GetJoints()) {
                out << ' ' << j.localRotation.x << ' ' << j.localRotation.y << ' ' << j.localRotation.z << ' '
                    << j.localRotation.w;
            }
            out << '\n';
        }
    }
    std::istringstream lines(zubo::testing::CommandOutput(std::string(ZUBO_PYTHON3) +
                                                          " " ZUBO_ANIM_FIXTURE_SCRIPTS "/ik_chain_fk.py " + file));
    std::vector<NumpyEnd> ends;
    NumpyEnd e;
    while (lines >> e.end.x >> e.end.y >> e.end.z >> e.lengthError) {
        ends.push_back(e);
    }
    return ends;
}

class IKChainTest : public ::testing::Test {
protected:
    IKChainTest() { common::SetEngineLog(&log); }
    ~IKChainTest() override { common::SetEngineLog(nullptr); }

    // The solver's lines at its level, in order.
    std::vector<std::string> SolverLines() const {
        std::vector<std::string> out;
        for (const auto& [level, text] : log.LevelledTexts()) {
            if (level == IKChain::kLogLevel) {
                out.push_back(text);
            }
        }
        return out;
    }

    zubo::testing::RecordingLog log;
};

// Both methods on random chains of 3 to 6 joints toward targets another pose of the same chain
// reaches: whenever the solver says "success..." numpy's forward kinematics puts the end within
// epsilon of the target, and every rotation keeps unit length.
TEST_F(IKChainTest, RandomChainsReachTargetsByNumpyForwardKinematics) {
    constexpr float kEpsilon = 1e-3f;
    struct Run {
        int32_t method;
        int32_t iterations;
    };
    const Run runs[] = {{kCCD, 100}, {kJT, 400}};
    std::vector<std::unique_ptr<IKChain>> chains;
    std::vector<const IKChain*> solved;
    std::vector<bool> reached;
    std::vector<Vector3> targets;
    for (const Run& run : runs) {
        for (const IKChainCase& c : kIKChainCases) {
            chains.push_back(std::make_unique<IKChain>());
            chains.back()->SetChain(JointsOf(c));
            const Vector3 target(c.target[0], c.target[1], c.target[2]);
            reached.push_back(chains.back()->Solve(target, run.method, run.iterations, kEpsilon));
            solved.push_back(chains.back().get());
            targets.push_back(target);
        }
    }
    const std::vector<std::string> lines = SolverLines();
    ASSERT_EQ(lines.size(), solved.size());
    const std::vector<NumpyEnd> ends = NumpyForwardKinematics(solved);
    ASSERT_EQ(ends.size(), solved.size());
    size_t successes[2] = {0, 0};
    for (size_t i = 0; i < solved.size(); ++i) {
        const bool ccd = i < std::size(kIKChainCases);
        EXPECT_EQ(lines[i], reached[i] ? "success..." : "failed...") << i;
        EXPECT_LT(ends[i].lengthError, 1e-5f) << i;
        // The solver's own end agrees with numpy's.
        EXPECT_LT((ends[i].end - solved[i]->GetJoints().back().worldPosition).Length(), 1e-4f) << i;
        if (reached[i]) {
            ++successes[ccd ? 0 : 1];
            EXPECT_LT((ends[i].end - targets[i]).Length(), kEpsilon + 1e-4f) << i;
        }
    }
    // Every target is reachable: descent reaches them all, the transpose most.
    EXPECT_EQ(successes[0], std::size(kIKChainCases));
    EXPECT_GE(successes[1], std::size(kIKChainCases) * 7 / 10);
}

// One rotating joint, itself turned away, aims straight at the target in one descent iteration.
TEST_F(IKChainTest, OneJointAimsInOneDescentIteration) {
    Quaternion turned;
    turned.SetAxisAngle(Vector3(1, 2, 3).Normalized(), 1.1f);
    const Vector3 target(-0.3f, 1.2f, 0.9f);
    IKChain chain;
    chain.SetChain({Joint({0, 0, 0}, turned), Joint({0.5f, 0, 0})});
    chain.Solve(target, kCCD, 1, 1e-4f);
    const Vector3 end = chain.GetJoints().back().worldPosition;
    EXPECT_LT((end.Normalized() - target.Normalized()).Length(), 1e-5f);
    EXPECT_NEAR(end.Length(), 0.5f, 1e-5f);
    // The check comes at the start of an iteration: a second one finds the end aimed.
    IKChain reachable;
    reachable.SetChain({Joint({0, 0, 0}, turned), Joint({0.5f, 0, 0})});
    EXPECT_TRUE(reachable.Solve(target.Normalized() * 0.5f, kCCD, 2, 1e-4f));
}

// A target beyond the chain's length: "failed..." after every iteration, the chain stretched
// straight toward it. (The transpose's steps grow with the distance: it is given a target just
// out of reach.)
TEST_F(IKChainTest, UnreachableTargetStretchesTheChain) {
    const Vector3 target(2.0f, -2.5f, 1.0f);
    for (const int32_t method : {kCCD, kJT}) {
        Quaternion bent;
        bent.SetAxisAngle({0, 0, 1}, 0.9f);
        IKChain chain;
        chain.SetChain({Joint({0, 0, 0}), Joint({1, 0, 0}, bent), Joint({1, 0, 0}, bent), Joint({1, 0, 0})});
        log.Clear();
        EXPECT_FALSE(chain.Solve(target, method, 200, 1e-4f));
        EXPECT_EQ(SolverLines(), std::vector<std::string>{"failed..."});
        const Vector3 end = chain.GetJoints().back().worldPosition;
        EXPECT_NEAR(end.Length(), 3.0f, 1e-2f) << method;
        EXPECT_LT((end.Normalized() - target.Normalized()).Length(), 1e-2f) << method;
    }
}

// A target already within epsilon, 0 iterations and an unknown method leave the rotations alone;
// the unknown method says nothing.
TEST_F(IKChainTest, EarlyEndsLeaveTheChain) {
    Quaternion bent;
    bent.SetAxisAngle({0, 1, 0}, 0.4f);
    const std::vector<IKJoint> joints = {Joint({0, 0, 0}, bent), Joint({1, 0, 0}, bent), Joint({1, 0, 0})};
    struct Case {
        int32_t method;
        int32_t iterations;
        bool onTarget;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {kCCD, 20, true, {"success..."}},
        {kJT, 20, true, {"success..."}},
        {kCCD, 0, false, {"failed..."}},
        {kJT, 0, false, {"failed..."}},
        {2, 20, false, {}},
        {-1, 20, false, {}},
    };
    for (const Case& c : cases) {
        IKChain chain;
        chain.SetChain(joints);
        const Vector3 end = chain.GetJoints().back().worldPosition;
        log.Clear();
        chain.Solve(c.onTarget ? end + Vector3(0, 0, 5e-5f) : Vector3(0, 2, 0), c.method, c.iterations, 1e-4f);
        EXPECT_EQ(SolverLines(), c.lines) << c.method;
        for (size_t j = 0; j < joints.size(); ++j) {
            EXPECT_EQ(chain.GetJoints()[j].localRotation, joints[j].localRotation) << c.method;
        }
    }
}

// What a script may hand over: no joints, one joint, coincident joints, a target on a joint, an
// empty rotation, a target at infinity. Every rotation stays finite.
TEST_F(IKChainTest, MalformedChainsKeepFiniteRotations) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<IKJoint> bent = {Joint({0, 0, 0}), Joint({1, 0, 0}), Joint({0, 1, 0}), Joint({1, 0, 0})};
    struct Case {
        const char* name;
        std::vector<IKJoint> joints;
        Vector3 target;
    };
    const Case cases[] = {
        {"empty", {}, {1, 0, 0}},
        {"one joint", {Joint({1, 2, 3})}, {0, 0, 0}},
        {"coincident", {Joint({0, 0, 0}), Joint({0, 0, 0}), Joint({0, 0, 0})}, {1, 1, 0}},
        {"target on a joint", bent, {1, 0, 0}},
        {"target on the base", bent, {0, 0, 0}},
        {"zero rotation", {Joint({0, 0, 0}, {0, 0, 0, 0}), Joint({1, 0, 0})}, {0, 1, 0}},
        {"infinite target", bent, {inf, 0, 0}},
    };
    for (const Case& c : cases) {
        for (const int32_t method : {kCCD, kJT}) {
            IKChain chain;
            chain.SetChain(c.joints);
            log.Clear();
            chain.Solve(c.target, method, 20, 1e-4f);
            EXPECT_EQ(SolverLines().size(), 1u) << c.name;
            for (const IKJoint& j : chain.GetJoints()) {
                EXPECT_TRUE(IsFinite(j.localRotation) && IsFinite(j.worldRotation)) << c.name << " " << method;
            }
        }
    }
}

}  // namespace
}  // namespace zubo::world::testing
