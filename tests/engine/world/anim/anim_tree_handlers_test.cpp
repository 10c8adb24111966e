/*
 * Builds small nodes by hand, changes their bound parameters, and compares the resulting slot
 * weights, source fields or condition results with known values. Some cases call the handler's
 * Update before reading the weights. The select, direct and source cases read straight after
 * setting a value, so there the change itself has to reach the node. Engine messages go to a
 * recorder owned by the fixture, which lets a test check what was reported as well as what was
 * returned.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math3d/random.h"
#include "engine/world/anim/anim_condition_handlers.h"
#include "engine/world/anim/anim_parameters.h"
#include "engine/world/anim/select_node.h"
#include "engine/world/anim/source_node.h"
#include "anim_tree_expectations.inc"
#include "tests/engine/world/anim/anim_tree_support.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

// Installs its own log as the engine's log for the length of one test. The destructor must take it
// out again, because the log is a member and dies with the fixture.
class TreeHandlers : public testing::TreeTest {
protected:
    TreeHandlers() { common::SetEngineLog(&log); }
    ~TreeHandlers() override { common::SetEngineLog(nullptr); }

    // A blend node of the handler type with one slot per position list, bound to new parameters.
    BlendNode* Handled(const std::string& type, const std::vector<std::vector<float>>& positions,
                       const std::vector<std::pair<const char*, const char*>>& parameters) {
        // The handler type is set first, then slots and parameters are added, and Initialize comes
        // last, when the handler can see them all. Parameters are bound in list order, and that
        // order gives them their meaning: for a directional node the first is x and the second y.
        BlendNode* blend = Blend();
        blend->SetBlendType(type);
        for (const auto& at : positions) {
            BlendNodeChildState* slot = blend->AddChild(Fixed());
            for (float value : at) {
                slot->AppendParameterPosition(value);
            }
        }
        for (const auto& [kind, name] : parameters) {
            animator->AddParameter(kind, name, "0");
            blend->BindParameter(name);
        }
        blend->Initialize();
        // Sets the field directly instead of calling Activate, which would make a random handler
        // pick once more.
        blend->active = 1;
        return blend;
    }
    // Reads the weights in the node's present slot order. For a handler that sorts its slots, this
    // is not the order in which the positions were passed in.
    std::vector<float> Targets(const BlendNode& blend) const {
        std::vector<float> out;
        for (const BlendNodeChildState* slot : blend.children) {
            out.push_back(slot->targetWeight);
        }
        return out;
    }
    void SetFloat(const char* name, float value) {
        // The cast is unchecked, so the name must belong to a parameter that was added as a Float.
        static_cast<FloatParameter*>(animator->GetParameter(name))->SetValue(value);
    }

    zubo::testing::RecordingLog log;
};

TEST_F(TreeHandlers, OneDimensionalWeightsOfTheTwoNeighbours) {
    // The positions are passed out of order so that the sorting shows.
    BlendNode* blend = Handled("Simple1D", {{2.0f}, {0.0f}, {1.0f}}, {{"Float", "v"}});
    // Prepare sorted the slots by position.
    EXPECT_EQ(blend->children[0]->positions[0], 0.0f);
    EXPECT_EQ(blend->children[2]->positions[0], 2.0f);
    EXPECT_TRUE(blend->handler->IsValid());
    struct Case {
        float v;
        std::vector<float> targets;
    };
    // After sorting, the slots stand at 0, 1 and 2. An input of 1.5 lies halfway between the last
    // two and gives each 0.5, while -1 and 5 lie outside the range and give the nearest end slot
    // everything. 1.000001 must count as exactly 1: plain interpolation would leave a trace of
    // weight on the third slot, and the comparison is exact.
    for (const Case& c :
         {Case{0.5f, {0.5f, 0.5f, 0.0f}}, Case{-1.0f, {1.0f, 0.0f, 0.0f}}, Case{5.0f, {0.0f, 0.0f, 1.0f}},
          Case{1.000001f, {0.0f, 1.0f, 0.0f}}, Case{1.5f, {0.0f, 0.5f, 0.5f}}}) {
        SetFloat("v", c.v);
        blend->handler->Update();
        EXPECT_EQ(Targets(*blend), c.targets) << c.v;
    }
}

TEST_F(TreeHandlers, HandlersWithoutSlotsOrPositionsSetNothing) {
    for (const char* type : {"Simple1D", "____Select__", "Random", "SimpleDirectional2D"}) {
        BlendNode* empty = Handled(type, {}, {});
        // With no slots and no parameters there is nothing to index, so Update has to return
        // without touching either.
        empty->handler->Update();
        EXPECT_TRUE(empty->children.empty()) << type;
    }
    // A slot without positions reads 0; a directional node of centre slots alone has no rim.
    BlendNode* bare = Handled("Simple1D", {{}, {1.0f}}, {{"Float", "w"}});
    SetFloat("w", 0.25f);
    bare->handler->Update();
    EXPECT_EQ(Targets(*bare), (std::vector<float>{0.75f, 0.25f}));
    BlendNode* centre = Handled("SimpleDirectional2D", {{0.0f, 0.0f}}, {{"Float", "x"}, {"Float", "y"}});
    centre->handler->Update();
    EXPECT_EQ(Targets(*centre), std::vector<float>{0.0f});
}

TEST_F(TreeHandlers, DirectionalAnglesAgainstNumpy) {
    std::vector<std::vector<float>> positions;
    // Each table row holds four numbers: the two coordinates of a slot, then the two values the
    // handler is expected to append to its positions, the first of them the slot's angle.
    for (size_t i = 0; i < std::size(kDirectionalSlots) / 4; ++i) {
        positions.push_back({kDirectionalSlots[4 * i], kDirectionalSlots[4 * i + 1]});
    }
    BlendNode* blend = Handled("SimpleDirectional2D", positions, {{"Float", "x"}, {"Float", "y"}});
    for (size_t i = 0; i < positions.size(); ++i) {
        EXPECT_NEAR(blend->children[i]->positions[2], kDirectionalSlots[4 * i + 2], 1e-6f) << i;
        EXPECT_NEAR(blend->children[i]->positions[3], kDirectionalSlots[4 * i + 3], 1e-6f) << i;
    }
    // Every input splits its weight between the two rim slots around numpy's angle for it.
    for (size_t k = 0; k < std::size(kDirectionalInputs) / 4; ++k) {
        SetFloat("x", kDirectionalInputs[4 * k]);
        SetFloat("y", kDirectionalInputs[4 * k + 1]);
        blend->handler->Update();
        const float angle = kDirectionalInputs[4 * k + 2];
        float sum = 0.0f;
        for (const BlendNodeChildState* slot : blend->children) {
            sum += slot->targetWeight;
            if (slot->targetWeight > 0.0f) {
                float gap = std::fabs(slot->positions[2] - angle);
                // Takes the shorter way round the circle: angles of 0.1 and 6.2 differ by 6.1, but
                // the real gap is about 0.18.
                gap = std::fmin(gap, 6.2831855f - gap);
                // The bound is just above a quarter turn (about 1.571), so no slot farther than
                // that from the input may carry weight.
                EXPECT_LT(gap, 1.58f) << k;
            }
        }
        EXPECT_NEAR(sum, 1.0f, 1e-5f) << k;
    }
}

TEST_F(TreeHandlers, DirectionalCasesWithAndWithoutACentre) {
    BlendNode* ring =
        Handled("SimpleDirectional2D", {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, {{"Float", "x"}, {"Float", "y"}});
    SetFloat("x", 1.0f);
    SetFloat("y", 1.0f);
    ring->handler->Update();
    // The input points at 45 degrees, midway between the slots at 0 and 90, so they share equally.
    // Its length, about 1.41, does not matter.
    EXPECT_EQ(Targets(*ring), (std::vector<float>{0.5f, 0.5f, 0.0f, 0.0f}));
    SetFloat("y", -0.0001f);
    ring->handler->Update();
    // Just below the x axis the neighbours are the slots at 270 and 0 degrees, so the search has
    // to wrap from the last slot to the first. Nearly all the weight stays on slot 0.
    const auto below = Targets(*ring);
    EXPECT_GT(below[0], 0.99f);
    EXPECT_GT(below[3], 0.0f);
    EXPECT_EQ(below[1] + below[2], 0.0f);

    BlendNode* hub =
        Handled("SimpleDirectional2D", {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}}, {{"Float", "u"}, {"Float", "w"}});
    SetFloat("u", 0.5f);
    hub->handler->Update();
    // With a centre slot the length of the input counts: 0.5 along x is halfway to the rim, so
    // centre and rim slot get half each. At 2.0 the input is past the rim, and the centre's share
    // stops at 0.
    EXPECT_EQ(Targets(*hub), (std::vector<float>{0.5f, 0.5f, 0.0f, 0.0f, 0.0f}));
    SetFloat("u", 2.0f);
    hub->handler->Update();
    EXPECT_EQ(Targets(*hub), (std::vector<float>{0.0f, 1.0f, 0.0f, 0.0f, 0.0f}));
}

TEST_F(TreeHandlers, SelectByValueAndByName) {
    BlendNode* blend = Handled("____Select__", {{0}, {1}, {2}, {2}}, {{"Int", "pick"}});
    static_cast<IntParameter*>(animator->GetParameter("pick"))->SetValue(2);
    // Two slots stand at position 2, and both are selected in full; the weights are not divided
    // between them.
    EXPECT_EQ(Targets(*blend), (std::vector<float>{0.0f, 0.0f, 1.0f, 1.0f}));
    auto* select = static_cast<SelectNode*>(animator->CreateNode("Select", ""));
    select->SetBlendType("____Select__");
    for (const char* name : {"idle", "walk"}) {
        IAnimationNode* leaf = Fixed();
        leaf->nodeName = name;
        // The position 0.7 is not a whole number on purpose: selecting "walk" must store 1 in the
        // integer parameter, so the position is rounded, not cut down to 0.
        select->AddChild(leaf)->AppendParameterPosition(name[0] == 'w' ? 0.7f : 0.0f);
    }
    // Without an integer parameter nothing changes.
    select->SelectChildByName("walk");
    EXPECT_EQ(Targets(*select), (std::vector<float>{0.0f, 0.0f}));
    animator->AddParameter("Int", "choice", "0");
    select->BindParameter("choice");
    select->active = 1;
    select->SelectChildByName("walk");
    EXPECT_EQ(static_cast<IntParameter*>(animator->GetParameter("choice"))->GetValue(), 1);
    // A name that no child has leaves the earlier choice in place.
    select->SelectChildByName("nobody");
    EXPECT_EQ(static_cast<IntParameter*>(animator->GetParameter("choice"))->GetValue(), 1);
}

TEST_F(TreeHandlers, RandomPicksOneSlotPerActivationFromTheAnimatorsSeed) {
    BlendNode* blend = Handled("Random", {{}, {}, {}}, {});
    // Handled left the node marked active; clearing this makes the first Activate below a real
    // activation.
    blend->active = 0;
    // A second generator with the same seed predicts the picks. It has to make exactly as many
    // draws as the handler, over the same range, or every later comparison is off by one pick.
    math3d::Random reference;
    reference.SetSeed(74568);
    // Initialising picked once already.
    reference.GetInt(0, 3);
    for (int i = 0; i < 6; ++i) {
        blend->Activate();
        const uint32_t expected = reference.GetInt(0, 3);
        const auto targets = Targets(*blend);
        for (uint32_t k = 0; k < 3; ++k) {
            EXPECT_EQ(targets[k], k == expected ? 1.0f : 0.0f) << i;
        }
        // Needed between rounds, so that the next Activate starts a new activation and draws
        // again.
        blend->Deactivate();
    }
}

TEST_F(TreeHandlers, DirectParametersDriveTheirSlots) {
    BlendNode* blend = Handled("Direct", {{}, {}}, {{"Float", "a"}, {"Float", "b"}, {"Float", "c"}});
    // Three parameters meet two slots: this is reported once, and the node still works.
    EXPECT_EQ(log.Count("[ParamHandler] Direct Blend Type's child number less than param number."), 1u);
    SetFloat("a", 0.2f);
    SetFloat("b", 0.7f);
    SetFloat("c", 0.9f);
    // Each parameter sets the slot with its own index, unscaled: the weights add up to 0.9, not 1.
    // The third value has no slot and is dropped.
    EXPECT_EQ(Targets(*blend), (std::vector<float>{0.2f, 0.7f}));
}

TEST_F(TreeHandlers, UnknownNamesMakeNoHandler) {
    BlendNode* blend = Blend();
    blend->SetBlendType("Spiral");
    EXPECT_EQ(blend->handler, nullptr);
    EXPECT_TRUE(log.Contains("[ParamHandler] Invalid Blend Handler type: Spiral"));
    // These two names do give a handler, and its Update must cope with a node that has no slots or
    // parameters.
    for (const char* type : {"FreeformDirectional2D", "FreeformCartesian2D"}) {
        blend->SetBlendType(type);
        ASSERT_NE(blend->handler, nullptr) << type;
        blend->handler->Update();
    }
    AnimCondition condition;
    // An unknown type is refused with a null handler and a message, here even with no parameter to
    // compare.
    EXPECT_EQ(CreateConditionHandler("Between", &condition, nullptr), nullptr);
    EXPECT_TRUE(log.Contains("[ParamHandler] Invalid Condition Handler type: Between"));
}

TEST_F(TreeHandlers, ASourceHandlerMapsItsParametersToTheClock) {
    auto* source = static_cast<SourceNode*>(animator->CreateNode("Source", ""));
    // The binding order decides what each parameter drives, not its name: the second one sets
    // timeScale and the third sets yaw. Changing the order of this list would break the checks
    // below.
    for (const char* name : {"duration", "scale", "turn", "at"}) {
        animator->AddParameter("Float", name, "0");
        source->BindParameter(name);
    }
    SetFloat("scale", 2.5f);
    EXPECT_FLOAT_EQ(source->timeScale, 2.5f);
    SetFloat("turn", 0.3f);
    EXPECT_FLOAT_EQ(source->yaw, 0.3f);
}

// A transition that counts the changes of its conditions.
struct RecordingTransition final : IConditionTransition {
    void OnConditionChanged() override { ++changes; }
    int changes = 0;
};

TEST_F(TreeHandlers, ConditionTables) {
    animator->AddParameter("Int", "i", "3");
    animator->AddParameter("Float", "f", "0.5");
    animator->AddParameter("Bool", "b", "True");
    animator->AddParameter("Trigger", "t", "True");
    struct Case {
        const char* type;
        const char* parameter;
        uint32_t comparison;
        bool holds;
    };
    // Comparison values are stored as 32-bit words, so each one must be encoded for the kind of
    // parameter it is compared with.
    const uint32_t three = BaseParameter::IntWord(3);
    const uint32_t half = BaseParameter::FloatWord(0.5f);
    // Greater is strict, so 3 against 3 fails, but Less also accepts equality: 3 against 3 holds
    // and 3 against 2 does not. A set trigger answers to IsTrue and not to True, while the Bool
    // row uses True. Rows for these two kinds carry 0 because they need no comparison value.
    for (const Case& c :
         {Case{"Greater", "i", BaseParameter::IntWord(2), true}, Case{"Greater", "i", three, false},
          Case{"Less", "i", three, true}, Case{"Less", "i", BaseParameter::IntWord(2), false},
          Case{"Equal", "i", three, true}, Case{"NotEqual", "i", three, false}, Case{"Equal", "f", half, true},
          Case{"Greater", "f", BaseParameter::FloatWord(0.25f), true}, Case{"True", "b", 0, true},
          Case{"IsFalse", "b", 0, false}, Case{"IsTrue", "t", 0, true}, Case{"True", "t", 0, false}}) {
        AnimCondition condition{c.comparison, nullptr};
        auto handler = CreateConditionHandler(c.type, &condition, animator->GetParameter(c.parameter));
        ASSERT_NE(handler, nullptr) << c.type;
        EXPECT_TRUE(handler->IsValid());
        EXPECT_EQ(handler->Evaluate(), c.holds) << c.type << " " << c.parameter;
    }
    // Declared in this order so that the handler is destroyed before the condition and transition
    // it was given pointers to.
    RecordingTransition transition;
    AnimCondition condition{three, &transition};
    auto handler = CreateConditionHandler("Equal", &condition, animator->GetParameter("i"));
    static_cast<IntParameter*>(animator->GetParameter("i"))->SetValue(4);
    // Going from 3 to 4 notifies the transition once, without any call to Evaluate.
    EXPECT_EQ(transition.changes, 1);
    EXPECT_FALSE(handler->Evaluate());
}

}  // namespace
}  // namespace zubo::world
