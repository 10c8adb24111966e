#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/protected_node.h"
#include "tests/engine/mirel2d/mirel/nodes/director_stage.h"

namespace {

using mirel2d::Mat4;
using mirel2d::Node;
using zubo::testing::DirectorStage;

using Log = std::vector<std::string>;

// A node of any kind that writes each traversal step it is given into a shared log.
class StandIn : public mirel2d::ProtectedNode {
public:
    // The kind goes into the visit flags from bit 24 upwards, above the fixed low bits: kind 10
    // gives 0x0A00007D. The log is borrowed and must outlive the node's last step.
    static StandIn* create(Log* log, const std::string& name, uint8_t kind = 0) {
        auto* node = new StandIn(log, name);
        node->setVisitFlags(0x7D | (static_cast<uint32_t>(kind) << 24));
        node->autorelease();
        return node;
    }
    void draw(mirel2d::IRenderer*, const Mat4&, uint32_t) override {
        note("draw");
        // The draw is logged before the hook runs, so a hook that changes the tree, or ends this
        // very node, comes after the node's own entry.
        if (onDraw) {
            onDraw();
        }
    }
    std::function<void()> onDraw;
    bool skip = false;
    bool drawAllowed = true;

protected:
    void visitHelper_preVisit(mirel2d::IRenderer*, const Mat4&, uint32_t) override { note("pre"); }
    void visitHelper_before_children(mirel2d::IRenderer*, const Mat4&, uint32_t) override { note("before"); }
    void visitHelper_after_stencil(mirel2d::IRenderer*, const Mat4&, uint32_t) override { note("after stencil"); }
    void visitHelper_after_children(mirel2d::IRenderer*, const Mat4&, uint32_t) override { note("after"); }
    Node* getKindChild() const override { return kindChild; }
    void visitHelper_visitImpl(mirel2d::IRenderer*, const Mat4&, uint32_t) override { note("impl"); }
    bool isVisitSkipped() const override { return skip; }
    // The traversal calls this once it has honoured a skip, so setting skip misses one step and
    // not all that follow.
    void clearVisitSkipped() override { skip = false; }
    bool isDrawAllowed() const override { return drawAllowed; }
    void visitHelper_nineSliceBefore(mirel2d::IRenderer*, const Mat4&, uint32_t) override { note("slices"); }
    void visitHelper_nineSliceRefresh(mirel2d::IRenderer*, const Mat4&, uint32_t) override { note("refresh"); }
    mirel2d::Vector<Node*> getNineSliceRenderers() const override { return slices; }

public:
    mirel2d::Vector<Node*> slices;
    // Not retained: the test's node lives in the pool.
    Node* kindChild = nullptr;

private:
    StandIn(Log* log, std::string name) : log(log), name(std::move(name)) {}
    void note(const char* step) { log->push_back(name + " " + step); }

    Log* log;
    std::string name;
};

// A root the director runs, walked both ways.
struct Walks {
    DirectorStage stage;
    Log log;
    StandIn* root = StandIn::create(&log, "root");

    Walks() {
        stage.director->setRunningScene(root);
        // The flag and the list are static and outlive a test, so the flag is raised to keep the
        // first replay from using a list built for another tree.
        Node::setSceneGraphChanged(true);
    }
    ~Walks() { stage.director->setRunningScene(nullptr); }
    Log recursive() {
        log.clear();
        root->visit(nullptr, Mat4::IDENTITY, 0);
        return log;
    }
    Log replayed() {
        log.clear();
        Node::fast_visit_running_scene(nullptr, Mat4::IDENTITY, 0);
        return log;
    }
};

TEST(NodeTraversal, BothFormsQueueTheSameStepsForEveryKind) {
    Walks walks;
    for (uint8_t kind = 0; kind <= 13; ++kind) {
        if (kind == 10) {
            continue;  // its forms differ: below
        }
        StandIn* node = StandIn::create(&walks.log, "k" + std::to_string(kind), kind);
        node->addChild(StandIn::create(&walks.log, "k" + std::to_string(kind) + ".child"), -1);
        node->addProtectedChild(StandIn::create(&walks.log, "k" + std::to_string(kind) + ".part"), 2);
        // The order cycles through -1, 0 and 1 (kind 0 gives -1, kind 2 gives 1), so the nodes
        // fall on both sides of the root's own draw.
        walks.root->addChild(node, kind % 3 - 1);
    }
    Log recursive = walks.recursive();
    EXPECT_EQ(walks.replayed(), recursive);
    // The first replay built the list; this one reuses it, which shows that replaying does not use
    // it up.
    EXPECT_EQ(walks.replayed(), recursive) << "a second replay of the same list";
    // Exactly one occurrence is required, so a step that is run twice fails as well as one that is
    // missing. Two equal logs alone would not show that the kinds' special steps took place.
    auto has = [&](const std::string& step) { return std::count(recursive.begin(), recursive.end(), step) == 1; };
    EXPECT_TRUE(has("k12 pre") && has("k7 pre") && has("k6 pre") && has("k9 pre"));
    EXPECT_TRUE(has("k1 before") && has("k1 after") && has("k5 before") && has("k11 impl"));
    EXPECT_FALSE(has("k5 after"));
}

TEST(NodeTraversal, ProtectedChildrenInTheFiveGroupOrder) {
    Walks walks;
    walks.root->addChild(StandIn::create(&walks.log, "child+"), 3);
    walks.root->addChild(StandIn::create(&walks.log, "child-"), -2);
    walks.root->addProtectedChild(StandIn::create(&walks.log, "part+"), 0);
    walks.root->addProtectedChild(StandIn::create(&walks.log, "part-"), -1);
    // Children with a negative order come first, then negative protected children, the node
    // itself, the remaining protected children and the remaining children. The part of order 0 is
    // drawn after the node, so zero belongs to the later group.
    Log want{"child- draw", "part- draw", "root draw", "part+ draw", "child+ draw"};
    EXPECT_EQ(walks.recursive(), want);
    EXPECT_EQ(walks.replayed(), want);
}

// Kind 10 draws its renderer nodes between the protected children and itself; the replay runs the
// refresh where the visit runs the step before them, which the rebuild runs once.
TEST(NodeTraversal, ANineSliceNodeDrawsItsRenderersAroundItself) {
    Walks walks;
    StandIn* nine = StandIn::create(&walks.log, "nine", 10);
    nine->addChild(StandIn::create(&walks.log, "child+"), 1);
    nine->addChild(StandIn::create(&walks.log, "child-"), -1);
    nine->addProtectedChild(StandIn::create(&walks.log, "part+"), 1);
    nine->addProtectedChild(StandIn::create(&walks.log, "part-"), -1);
    StandIn* below = StandIn::create(&walks.log, "slice-");
    // The sign of the order decides the side: this slice is drawn before the node, while the other
    // keeps the default order and follows it.
    below->setLocalZOrder(-1);
    nine->slices.pushBack(below);
    nine->slices.pushBack(StandIn::create(&walks.log, "slice+"));
    walks.root->addChild(nine);
    EXPECT_EQ(walks.recursive(), (Log{"root draw", "child- draw", "part- draw", "nine slices", "slice- draw",
                                      "nine draw", "slice+ draw", "part+ draw", "child+ draw"}));
    const Log replayed{"root draw", "child- draw", "part- draw", "nine refresh", "slice- draw",
                       "nine draw", "slice+ draw", "part+ draw", "child+ draw"};
    // The replay that rebuilds the list logs "nine slices" once while building and then the full
    // frame; the replay after it logs the frame alone.
    Log rebuilt{"nine slices"};
    rebuilt.insert(rebuilt.end(), replayed.begin(), replayed.end());
    EXPECT_EQ(walks.replayed(), rebuilt) << "the rebuild runs the step once, before the replay";
    EXPECT_EQ(walks.replayed(), replayed);
}

// A clipping node's stencil, a render texture's sprite and a grid's target are traversed in place,
// right after the before-children step (the stencil followed by the after-stencil step), and the
// flat list holds their own steps.
TEST(NodeTraversal, KindChildrenStandInPlaceInBothForms) {
    Walks walks;
    for (uint8_t kind : {1, 4, 8}) {
        const std::string name = "k" + std::to_string(kind);
        StandIn* node = StandIn::create(&walks.log, name, kind);
        node->kindChild = StandIn::create(&walks.log, name + ".own");
        node->addChild(StandIn::create(&walks.log, name + ".child"));
        walks.root->addChild(node);
    }
    const Log want{"root draw",   "k1 before", "k1.own draw",   "k1 after stencil", "k1 draw",       "k1.child draw",
                   "k1 after",    "k4 before", "k4.own draw",   "k4 draw",          "k4.child draw", "k8 before",
                   "k8.own draw", "k8 draw",   "k8.child draw", "k8 after"};
    EXPECT_EQ(walks.recursive(), want);
    EXPECT_EQ(walks.replayed(), want);
    // Read after a replay, so it is the size of the list that still includes the three own nodes.
    const size_t withOwn = Node::getVisitListSize();
    for (Node* node : walks.root->getChildren()) {
        static_cast<StandIn*>(node)->kindChild = nullptr;
    }
    // Setting kindChild is a plain field write that notifies nobody, so the flag has to be raised
    // by hand for the list to be built without the own nodes.
    Node::setSceneGraphChanged(true);
    walks.replayed();
    EXPECT_EQ(Node::getVisitListSize() + 3, withOwn)
        << "each own node's four steps are in the list, joined into one entry: it has no children";
}

TEST(NodeTraversal, ZeroOpacityAndVisibleOutsideStopOnlyTheRecursiveForm) {
    Walks walks;
    StandIn* faded = StandIn::create(&walks.log, "faded");
    faded->addChild(StandIn::create(&walks.log, "under"));
    walks.root->addChild(faded);
    walks.recursive();
    faded->setOpacity(0);
    EXPECT_EQ(walks.recursive(), (Log{"root draw"}));
    // Replay ignores the zero opacity and draws both nodes, while the visit stops at the faded one
    // and never reaches its child.
    EXPECT_EQ(walks.replayed(), (Log{"root draw", "faded draw", "under draw"}));
    faded->setNeedRenderWhenNoOpacity(true);
    EXPECT_EQ(walks.recursive(), (Log{"root draw", "faded draw", "under draw"}));
    // Full opacity is restored first, so that only the outside flag can be what stops the visit.
    faded->setOpacity(255);
    faded->setVisibleOutside(false);
    EXPECT_EQ(walks.recursive(), (Log{"root draw"}));
    EXPECT_EQ(walks.replayed(), (Log{"root draw", "faded draw", "under draw"}));
}

TEST(NodeTraversal, ADrawForbiddenNodeSkipsItsSubtreeOnlyInTheRecursiveForm) {
    Walks walks;
    StandIn* gate = StandIn::create(&walks.log, "gate", 12);
    gate->addChild(StandIn::create(&walks.log, "inside"));
    walks.root->addChild(gate);
    gate->drawAllowed = false;
    EXPECT_EQ(walks.recursive(), (Log{"root draw"}));
    // In the replay the gate loses its own steps, but its child has separate entries in the list
    // and is still drawn.
    EXPECT_EQ(walks.replayed(), (Log{"root draw", "inside draw"}));
}

TEST(NodeTraversal, ASkippedVisitMissesOneEntryOfTheReplay) {
    Walks walks;
    StandIn* once = StandIn::create(&walks.log, "once", 7);
    walks.root->addChild(once);
    // Builds the list with skip unset, so the next replay meets the skip on a list that is already
    // complete.
    walks.replayed();
    once->skip = true;
    // A node of kind 7 has its pre-visit entry first, and that entry uses up the skip; its
    // remaining steps run as usual.
    EXPECT_EQ(walks.replayed(), (Log{"root draw", "once before", "once draw"})) << "the pre-visit entry is skipped";
    EXPECT_FALSE(once->skip);
}

TEST(NodeTraversal, AnInvisibleNodeLeavesTheListWhenItIsRebuilt) {
    Walks walks;
    StandIn* hidden = StandIn::create(&walks.log, "hidden");
    hidden->addChild(StandIn::create(&walks.log, "below"));
    walks.root->addChild(hidden);
    walks.replayed();
    size_t full = Node::getVisitListSize();
    hidden->setVisible(false);
    // Hiding the node raises the flag by itself, so the next replay rebuilds and leaves out both
    // the hidden node and its child.
    EXPECT_TRUE(Node::isSceneGraphChanged());
    EXPECT_EQ(walks.recursive(), (Log{"root draw"}));
    EXPECT_EQ(walks.replayed(), (Log{"root draw"}));
    EXPECT_LT(Node::getVisitListSize(), full);
}

TEST(NodeTraversal, TheListIsRebuiltOnlyAfterTheChangedFlag) {
    Walks walks;
    StandIn* first = StandIn::create(&walks.log, "first");
    StandIn* second = StandIn::create(&walks.log, "second");
    walks.root->addChild(first, 1);
    walks.root->addChild(second, 2);
    EXPECT_EQ(walks.replayed(), (Log{"root draw", "first draw", "second draw"}));
    Node::setSceneGraphChanged(false);
    first->setLocalZOrder(5);
    // Lowered again after the order change, so whatever the setter did to the flag, the replay
    // finds it down and keeps the old list.
    Node::setSceneGraphChanged(false);
    EXPECT_EQ(walks.replayed(), (Log{"root draw", "first draw", "second draw"})) << "the old order stands";
    Node::setSceneGraphChanged(true);
    // With the flag up, the new orders count: second at 2 now comes before first at 5.
    EXPECT_EQ(walks.replayed(), (Log{"root draw", "second draw", "first draw"}));
}

// A step that changes the tree mid-frame: the frame goes on from the list it started with, passing
// over the nodes that step destroyed, and the next frame walks the new tree.
TEST(NodeTraversal, AStepThatChangesTheTreeLeavesTheRestOfTheFrameDrawn) {
    Walks walks;
    StandIn* remover = StandIn::create(&walks.log, "remover");
    StandIn* doomed = StandIn::create(&walks.log, "doomed");
    StandIn* hidden = StandIn::create(&walks.log, "hidden");
    StandIn* last = StandIn::create(&walks.log, "last");
    walks.root->addChild(remover, 1);
    walks.root->addChild(doomed, 2);
    walks.root->addChild(hidden, 3);
    walks.root->addChild(last, 4);
    doomed->addChild(StandIn::create(&walks.log, "below"));
    // With the pool's references gone, the tree is what keeps these nodes alive, so removing one
    // during a draw destroys it at once instead of at the end of the test.
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    // Builds the list now, so that the frame under test starts from one that holds all four nodes.
    walks.replayed();
    StandIn* added = StandIn::create(&walks.log, "added");
    // Three kinds of change in one step: a subtree is destroyed, a node is hidden and a node is
    // added. In the same frame the first two are no longer drawn, and the added one waits for the
    // next frame.
    remover->onDraw = [&] {
        doomed->removeFromParent();
        hidden->setVisible(false);
        walks.root->addChild(added, 5);
    };
    size_t depth = walks.stage.director->getMatrixStackSize(mirel2d::Director::MATRIX_STACK_TYPE::MODELVIEW);
    EXPECT_EQ(walks.replayed(), (Log{"root draw", "remover draw", "last draw"}));
    // Equal depth before and after shows that pushes and pops still balance although some nodes
    // vanished between them.
    EXPECT_EQ(walks.stage.director->getMatrixStackSize(mirel2d::Director::MATRIX_STACK_TYPE::MODELVIEW), depth);
    // Without this, the hook would run again in the next frame and repeat the removal of a node
    // that is gone.
    remover->onDraw = nullptr;
    EXPECT_EQ(walks.replayed(), (Log{"root draw", "remover draw", "last draw", "added draw"}));
}

// A node destroyed between its matrix push and its pop leaves no matrix on the stack.
TEST(NodeTraversal, ANodeDestroyedInsideItsOwnStepsLeavesTheMatrixStackAsItWas) {
    Walks walks;
    StandIn* parent = StandIn::create(&walks.log, "parent");
    StandIn* child = StandIn::create(&walks.log, "child");
    walks.root->addChild(parent, 1);
    parent->addChild(child, 1);
    walks.root->addChild(StandIn::create(&walks.log, "after"), 2);
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    walks.replayed();
    // The child outlives its parent so that its own step can end the parent.
    child->retain();
    // The parent is destroyed after its matrix was pushed and before its closing steps, so the
    // replay has to balance the stack without it. The node after it must still be drawn.
    child->onDraw = [&] { parent->removeFromParent(); };
    size_t depth = walks.stage.director->getMatrixStackSize(mirel2d::Director::MATRIX_STACK_TYPE::MODELVIEW);
    EXPECT_EQ(walks.replayed(), (Log{"root draw", "parent draw", "child draw", "after draw"}));
    EXPECT_EQ(walks.stage.director->getMatrixStackSize(mirel2d::Director::MATRIX_STACK_TYPE::MODELVIEW), depth);
    child->onDraw = nullptr;
    // Gives back the reference taken above; the parent that held the child is already gone.
    child->release();

    // A leaf, whose four steps are one entry, that ends itself in its draw.
    StandIn* leaf = StandIn::create(&walks.log, "leaf");
    // Same order as the parent had, so the leaf is drawn before "after" and the frame must carry
    // on past its end.
    walks.root->addChild(leaf, 1);
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    walks.replayed();
    leaf->onDraw = [leaf] { leaf->removeFromParent(); };
    EXPECT_EQ(walks.replayed(), (Log{"root draw", "leaf draw", "after draw"}));
    EXPECT_EQ(walks.stage.director->getMatrixStackSize(mirel2d::Director::MATRIX_STACK_TYPE::MODELVIEW), depth);
    // The frame after the removal is built from the new tree, without an entry for the leaf.
    EXPECT_EQ(walks.replayed(), (Log{"root draw", "after draw"}));
}

}  // namespace
