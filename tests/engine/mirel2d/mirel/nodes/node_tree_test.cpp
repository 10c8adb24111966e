/*
 * Checks the node tree of mirel2d: names and their hashes, child order, life-cycle calls, lookup,
 * cloning, ownership and components. Most tests build a small tree by hand and drive it with
 * direct calls such as onEnter, with no scene or director. Tracer nodes and Probe components write
 * the calls they receive into a journal vector owned by the test, which then compares the whole
 * list, so a missing, extra or misplaced call fails alike. Nodes come autoreleased, and the
 * TreePool at the top of a test lets go of them when the test ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/filesystem/all_zpk_files_hash.h"
#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/nodes/component.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace {

using mirel2d::Component;
using mirel2d::Node;
using zubo::testing::CapturedMirelLog;

// Being the first local of a test, it is destroyed last, so the pool's references to the nodes
// last through the whole body. That is why the tests can still read a node after its parent has
// dropped it.
struct TreePool {
    ~TreePool() { mirel2d::PoolManager::getInstance()->getCurrentPool()->clear(); }
};

// Notes each life-cycle call as "<name>:<call>".
class Tracer : public Node {
public:
    // The journal is set before anyone can enter the node, because the overrides write through it
    // without a null check. The pool takes over the reference from new, so the caller owns nothing
    // unless it retains the node.
    static Tracer* create(const std::string& name, std::vector<std::string>* journal) {
        auto* node = new Tracer();
        node->setName(name);
        node->journal = journal;
        node->autorelease();
        return node;
    }
    // The entry is written before the base call, here and in the other overrides, so it marks the
    // start of the call and precedes whatever the base goes on to do. The base call must stay: the
    // tests also check the running state that Node keeps.
    void onEnter() override {
        journal->push_back(getName() + ":enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        journal->push_back(getName() + ":finished");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        journal->push_back(getName() + ":exitStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        journal->push_back(getName() + ":exit");
        Node::onExit();
    }
    void cleanup() override {
        journal->push_back(getName() + ":cleanup");
        Node::cleanup();
    }
    // Not owned. The vector must outlive every life-cycle call the node can still receive.
    std::vector<std::string>* journal = nullptr;
};

// Sorts explicitly before reading, so the result shows the final order even when an earlier add or
// reorder has only marked the list as unsorted.
std::vector<std::string> namesOf(Node* parent) {
    parent->sortAllChildren();
    std::vector<std::string> names;
    for (Node* child : parent->getChildren()) {
        names.push_back(child->getName());
    }
    return names;
}

Node* named(const std::string& name) {
    Node* node = Node::create();
    node->setName(name);
    return node;
}

// Pins the hash function to known FNV-1a results, then checks that a node hashes its name in the
// same way. For "a" the start value 0x811c9dc5 is xored with 0x61, giving 0x811c9da4, and
// multiplied by the prime 0x01000193, which leaves 0xe40c292c in 32 bits.
TEST(NodeNames, HashWithTheStandardFnv1a) {
    struct Case {
        const char* text;
        uint32_t hash;
    };
    for (const Case& c : {Case{"", 0x811c9dc5u}, Case{"a", 0xe40c292cu}, Case{"foobar", 0xbf9cf968u}}) {
        EXPECT_EQ(zubo::filesystem::Fnv1a32(c.text, std::char_traits<char>::length(c.text)), c.hash) << c.text;
    }
    TreePool pool;
    Node* node = named("foobar");
    EXPECT_EQ(node->getNameHash(), 0xbf9cf968u);
}

// Lower z comes first, and equal z falls back to arrival. Moving a child counts as a new arrival.
TEST(NodeChildren, OrderByZThenArrival) {
    TreePool pool;
    struct Step {
        const char* action;  // "add", "top" or "reorder"
        const char* child;
        int z;
    };
    struct Case {
        std::vector<Step> steps;
        std::vector<std::string> order;
    };
    // In the fourth case a, b and c all have z 0 and a is reordered to the z it already has. It
    // still goes behind its equals, giving b, c, a. In the last case z -2 brings b in front of a,
    // although it arrived later.
    const std::vector<Case> cases = {
        {{{"add", "a", 0}, {"add", "b", 0}, {"add", "c", 0}}, {"a", "b", "c"}},
        {{{"add", "a", 1}, {"add", "b", -1}, {"add", "c", 0}}, {"b", "c", "a"}},
        {{{"add", "a", 0}, {"add", "b", 0}, {"top", "a", 0}}, {"b", "a"}},
        {{{"add", "a", 0}, {"add", "b", 0}, {"add", "c", 0}, {"reorder", "a", 0}}, {"b", "c", "a"}},
        {{{"add", "a", 0}, {"add", "b", 0}, {"reorder", "b", -2}}, {"b", "a"}},
    };
    for (const Case& c : cases) {
        Node* parent = Node::create();
        for (const Step& step : c.steps) {
            std::string action = step.action;
            if (action == "add") {
                parent->addChild(named(step.child), step.z);
            } else if (action == "top") {
                // Takes no z, so the z written in a "top" step is ignored.
                parent->setChildTop(parent->getChildByName(step.child));
            } else {
                parent->reorderChild(parent->getChildByName(step.child), step.z);
            }
        }
        EXPECT_EQ(namesOf(parent), c.order);
    }
}

// A child added late catches up with the state its parent has already reached, and on removal it
// gets the exit calls in a fixed order, with cleanup last and only on request.
TEST(NodeChildren, EnterAndExitOrder) {
    TreePool pool;
    struct Case {
        bool parentRunning;
        bool transitionFinished;
        bool cleanup;
        std::vector<std::string> onAdd;
        std::vector<std::string> onRemove;
    };
    // The first row shows that cleanup does not depend on running: a child that never entered gets
    // no exit calls but is still cleaned up. In the second row the parent has entered without
    // finishing its transition, so the child gets enter alone, yet its exit still starts with
    // exitStart.
    const std::vector<Case> cases = {
        {false, false, true, {}, {"c:cleanup"}},
        {true, false, false, {"c:enter"}, {"c:exitStart", "c:exit"}},
        {true, true, true, {"c:enter", "c:finished"}, {"c:exitStart", "c:exit", "c:cleanup"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> journal;
        Node* parent = Node::create();
        if (c.parentRunning) {
            parent->onEnter();
        }
        if (c.transitionFinished) {
            parent->onEnterTransitionDidFinish();
        }
        Tracer* child = Tracer::create("c", &journal);
        parent->addChild(child);
        EXPECT_EQ(journal, c.onAdd);
        EXPECT_EQ(child->isRunning(), c.parentRunning);
        // Drops the entries made by adding, so that the next comparison sees only those of the
        // removal.
        journal.clear();
        // The removal takes away the parent's reference while the child is still read afterwards.
        // The release at the end of the loop balances this one.
        child->retain();
        parent->removeChild(child, c.cleanup);
        EXPECT_EQ(journal, c.onRemove);
        EXPECT_EQ(child->getParent(), nullptr);
        EXPECT_EQ(parent->getChildrenCount(), 0);
        child->release();
    }
}

TEST(NodeChildren, TagOnlyChildrenHaveNoName) {
    TreePool pool;
    Node* parent = Node::create();
    Node* tagged = Node::create();
    parent->addChild(tagged, 0, 7);
    EXPECT_EQ(parent->getChildByTag(7), tagged);
    // A node that was never named keeps hash 0, and a lookup by name must not take it for a match.
    EXPECT_EQ(tagged->getNameHash(), 0u);
    EXPECT_EQ(parent->getChildByName(""), nullptr);
    parent->addChild(named("x"), 0);
    Node* second = named("x");
    parent->addChild(second, 0);
    // Both children are called "x" with equal z, so the lookup has to settle on the one added
    // earlier.
    EXPECT_NE(parent->getChildByName("x"), second) << "the first in list order wins";
}

TEST(NodeChildren, MissingChildrenAreLoggedAndNothingIsRemoved) {
    TreePool pool;
    // Must exist before the failing calls, since their log lines are what is checked.
    CapturedMirelLog log;
    Node* parent = Node::create();
    parent->addChild(named("kept"));
    parent->removeChildByTag(42);
    parent->removeChildByName("gone");
    Node* stranger = Node::create();
    // Removing a node that belongs to no parent must leave the list alone; for this call only the
    // count is checked.
    parent->removeChild(stranger);
    EXPECT_TRUE(log.Contains("mirel2d: removeChildByTag(tag = 42): child not found!"));
    EXPECT_TRUE(log.Contains("mirel2d: removeChildByName(name = gone): child not found!"));
    EXPECT_EQ(parent->getChildrenCount(), 1);
}

// The chain is root, middle, leaf. Adding leaf to itself or root to leaf would close a loop, and
// adding leaf to other would give it two parents. Each attempt must leave both sides as they were
// and log one line, hence the count of 3.
TEST(NodeChildren, AddsThatWouldLoopOrShareAChildAreRefused) {
    TreePool pool;
    CapturedMirelLog log;
    Node* root = Node::create();
    Node* middle = Node::create();
    Node* leaf = Node::create();
    root->addChild(middle);
    middle->addChild(leaf);
    leaf->addChild(leaf);
    leaf->addChild(root);
    Node* other = Node::create();
    other->addChild(leaf);
    EXPECT_EQ(leaf->getChildrenCount(), 0);
    EXPECT_EQ(other->getChildrenCount(), 0);
    EXPECT_EQ(leaf->getParent(), middle);
    EXPECT_EQ(log.Count("mirel2d: addChild:"), 3u);
}

TEST(NodeChildren, RemoveAllDetachesEveryChild) {
    TreePool pool;
    std::vector<std::string> journal;
    Node* parent = Node::create();
    parent->onEnter();
    Tracer* a = Tracer::create("a", &journal);
    Tracer* b = Tracer::create("b", &journal);
    parent->addChild(a);
    parent->addChild(b);
    // Forgets the two enter entries, leaving only what the removal causes.
    journal.clear();
    parent->removeAllChildrenWithCleanup(false);
    // Each child goes through both exit calls before the next one starts. Without cleanup
    // requested, no cleanup entry may appear.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:exitStart", "a:exit", "b:exitStart", "b:exit"}));
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0);
}

TEST(NodeChildren, EnumerateChildrenByPattern) {
    TreePool pool;
    Node* root = Node::create();
    Node* panel = named("panel");
    root->addChild(panel);
    panel->addChild(named("item"));
    panel->addChild(named("item1"));
    Node* other = named("other");
    root->addChild(other);
    other->addChild(named("item"));
    root->addChild(named("item"));
    // Writes each match as "<parent>><name>"; root has no name, so its own item reads ">item".
    // Returning true from the callback ends the search, and the default of 100 is more than the
    // tree can reach.
    auto collect = [&](const std::string& pattern, size_t stopAfter = 100) {
        std::vector<std::string> found;
        root->enumerateChildren(pattern, [&](Node* node) {
            found.push_back((node->getParent() ? node->getParent()->getName() : "") + ">" + node->getName());
            return found.size() >= stopAfter;
        });
        return found;
    };
    using Names = std::vector<std::string>;
    // Root's own item comes first although it was added last: matches among the direct children
    // are reported before the search goes deeper.
    EXPECT_EQ(collect("//item"), (Names{">item", "panel>item", "other>item"}));
    EXPECT_EQ(collect("//item", 2), (Names{">item", "panel>item"}));
    EXPECT_EQ(collect("panel/item"), (Names{"panel>item"}));
    // The pattern is a regular expression that must match the whole name: "item" leaves item1 out,
    // "item.*" takes it in.
    EXPECT_EQ(collect("panel/item.*"), (Names{"panel>item", "panel>item1"}));
    // The trailing "/.." reports the items held by root's children, not their parents, and skips
    // root's own item.
    EXPECT_EQ(collect("item/.."), (Names{"panel>item", "other>item"}));
    CapturedMirelLog log;
    // The open bracket makes the expression ill-formed, which must end in a log line and no
    // matches instead of an exception.
    EXPECT_EQ(collect("//it[em"), Names{});
    EXPECT_TRUE(log.Contains("bad name pattern"));
}

TEST(NodeCloning, CloneCopiesChildrenAndCloneNodeDoesNot) {
    TreePool pool;
    Node* model = named("model");
    model->setPosition(3, 4);
    model->setTag(9);
    model->setOpacity(100);
    model->setContentSize(mirel2d::Size(10, 20));
    model->addChild(named("child"));
    model->getChildren().at(0)->addChild(named("grandchild"));

    Node* deep = model->clone();
    EXPECT_EQ(deep->getName(), "model");
    EXPECT_EQ(deep->getTag(), 9);
    EXPECT_EQ(deep->getPosition(), model->getPosition());
    EXPECT_EQ(deep->getOpacity(), 100);
    // The two kinds of copy differ here as well: clone leaves opacity cascading off, while
    // cloneNode below turns both cascades on.
    EXPECT_FALSE(deep->isCascadeOpacityEnabled());
    ASSERT_EQ(deep->getChildrenCount(), 1);
    EXPECT_NE(deep->getChildren().at(0), model->getChildren().at(0));
    // The grandchild was copied too, so clone goes down the whole tree and not just one level.
    EXPECT_EQ(deep->getChildren().at(0)->getChildrenCount(), 1);

    Node* shallow = model->cloneNode();
    EXPECT_EQ(shallow->getChildrenCount(), 0);
    EXPECT_EQ(shallow->getContentSize(), model->getContentSize());
    EXPECT_TRUE(shallow->isCascadeOpacityEnabled());
    EXPECT_TRUE(shallow->isCascadeColorEnabled());
}

// The child is held by the pool, by the test and by its parent. Clearing the pool drops the first,
// and the parent's destruction the last, so one reference is left. The parent must reset the
// child's back pointer as it goes, or getParent would return a dead node.
TEST(NodeLifetime, ADestroyedParentLeavesItsChildrenWithoutAParent) {
    TreePool pool;
    Node* parent = Node::create();
    parent->retain();
    Node* child = Node::create();
    child->retain();
    parent->addChild(child);
    parent->release();
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1u);
    child->release();
}

// Notes what its container tells it.
class Probe : public Component {
public:
    static Probe* create(const std::string& name, std::vector<std::string>* journal) {
        auto* probe = new Probe();
        probe->setName(name);
        probe->journal = journal;
        probe->autorelease();
        return probe;
    }
    // These overrides only write to the journal and leave out the base class, so the entries are
    // the whole effect of a call.
    void onEnter() override { journal->push_back(getName() + ":enter"); }
    void onExit() override { journal->push_back(getName() + ":exit"); }
    // Logs the time step in whole tenths, cut off: 0.5 becomes "update 5".
    void update(float dt) override { journal->push_back(getName() + ":update " + std::to_string(int(dt * 10))); }
    std::vector<std::string>* journal = nullptr;
};

TEST(NodeComponents, AddedFoundUpdatedAndRemoved) {
    TreePool pool;
    std::vector<std::string> journal;
    Node* node = Node::create();
    EXPECT_FALSE(node->removeComponent("none"));
    Probe* first = Probe::create("p", &journal);
    // The node never enters, yet the journal expects "p:enter": a component is entered by being
    // added, whether its node runs or not.
    EXPECT_TRUE(node->addComponent(first));
    EXPECT_FALSE(node->addComponent(Probe::create("p", &journal))) << "a second of one name is refused";
    EXPECT_TRUE(node->addComponent(Probe::create("q", &journal)));
    EXPECT_EQ(node->getComponent("p"), first);
    EXPECT_EQ(first->getOwner(), node);
    node->update(0.5f);
    EXPECT_TRUE(node->removeComponent("p"));
    EXPECT_EQ(first->getOwner(), nullptr);
    EXPECT_FALSE(node->removeComponent("p"));
    node->removeAllComponents();
    EXPECT_EQ(node->getComponent("q"), nullptr);
    // The refused second "p" leaves no trace here: there is one "p:enter" and one update for p.
    // The final "q:exit" comes from removeAllComponents, so removal in bulk informs components
    // just as removal by name does.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"p:enter", "q:enter", "p:update 5", "q:update 5", "p:exit", "q:exit"}));
}

}  // namespace

namespace {

// While a is being taken out, its exit callback removes b from the same child list. Both ways of
// removing must cope with the list shrinking under them and still end with no children.
TEST(NodeChildren, ExitCallbacksMayRemoveSiblings) {
    TreePool pool;
    for (bool removeAll : {false, true}) {
        Node* parent = Node::create();
        parent->onEnter();
        Node* a = named("a");
        Node* b = named("b");
        parent->addChild(a);
        parent->addChild(b);
        // The callback runs only because the parent has entered, which makes its children running
        // and gives them an exit to go through.
        a->setOnExitCallback([parent, b] { parent->removeChild(b); });
        if (removeAll) {
            parent->removeAllChildren();
        } else {
            parent->removeChild(a);
        }
        EXPECT_EQ(parent->getChildrenCount(), 0) << removeAll;
        parent->onExit();
    }
}

}  // namespace
