// The tree documents come from tests/fixtures/anim/make_anim_tree_documents.py (Python's
// ElementTree); xmllint checks them and tinyxml2 reads them again for their binary form.
#include <Python.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/world/anim/anim_parameters.h"
#include "engine/world/anim/anim_tree_reader.h"
#include "engine/world/anim/animation_tree_loader.h"
#include "engine/world/anim/face_to_world_twist_node.h"
#include "engine/world/anim/layer_node.h"
#include "engine/world/anim/machine_state.h"
#include "engine/world/anim/machine_transition.h"
#include "engine/world/anim/source_node.h"
#include "engine/world/anim/state_machine_node.h"
#include "engine/world/anim/twist_node.h"
#include "tests/engine/world/anim/anim_tree_documents.h"
#include "tests/engine/world/anim/anim_tree_support.h"

namespace zubo::world {
namespace {

namespace fs = std::filesystem;
using testing::TreeDocumentFiles;

// A text of a built tree: kinds, names and every value the documents set, child by child.
void Describe(IAnimationNode* node, std::ostringstream& out, int depth);

// Writes one slot and then its node one level deeper, so this function and Describe call each
// other until the tree ends. Floats print with the stream's default six significant digits, so
// values that differ only beyond that give the same text.
void DescribeSlot(const BlendNodeChildState& slot, std::ostringstream& out, int depth) {
    out << std::string(depth, ' ') << "slot w" << slot.targetWeight << " mask";
    for (int b = 0; b < 4; ++b) {
        out << ' ' << slot.boneWeights[b];
    }
    out << " pos";
    for (float p : slot.positions) {
        out << ' ' << p;
    }
    // Only slots that really are layer slots add a mode, so a slot built as the wrong kind changes
    // the text even when its weights and positions agree.
    if (const auto* layer = dynamic_cast<const LayerNodeChildState*>(&slot)) {
        out << " mode" << layer->blendingMode;
    }
    out << '\n';
    Describe(slot.childNode, out, depth + 1);
}

// The node must not be null, because its type name and title are read at once. The shared values
// come first, then the handler's parameters, a machine's states and transitions, and last the
// slots; a node that is no BlendNode ends after its first line.
void Describe(IAnimationNode* node, std::ostringstream& out, int depth) {
    out << std::string(depth, ' ') << node->GetTypeName() << " '" << node->nodeName << "' yaw" << node->yaw << " ts"
        << node->timeScale << '\n';
    auto* blend = dynamic_cast<BlendNode*>(node);
    if (blend == nullptr) {
        return;
    }
    out << std::string(depth, ' ') << "type '" << blend->blendType << "' sync" << blend->synchronized << " dz"
        << blend->deactivateZeroWeightChild << " sw" << blend->smoothWeightsDuration << " params";
    // A blend node may have no handler, and then the line simply ends after "params". Names are
    // written in binding order, so the same parameters bound in another order count as a
    // difference.
    if (blend->handler != nullptr) {
        for (BaseParameter* p : blend->handler->GetParameters()) {
            out << ' ' << p->GetName();
        }
    }
    out << '\n';
    if (auto* machine = dynamic_cast<StateMachineNode*>(node)) {
        out << std::string(depth, ' ') << "abs" << machine->absoluteTransitDuration << " start" << machine->startStateId
            << '\n';
        for (const auto& [id, state] : machine->states) {
            // The leave callback is optional. Without one the signal is written as an empty
            // string, which keeps the line's shape and avoids reading through a null pointer.
            out << std::string(depth, ' ') << "state " << state->id << " '" << state->name << "' signal '"
                << (state->leaveCallback != nullptr ? state->leaveCallback->GetSignal() : "") << "'\n";
            for (MachineTransition* t : state->transitions) {
                out << std::string(depth + 1, ' ') << "to " << t->dstStateId << " d" << t->duration << " exit"
                    << t->exitTime;
                for (const auto& c : t->conditions) {
                    out << " c" << c->comparison;
                }
                out << '\n';
            }
        }
    }
    for (BlendNodeChildState* slot : blend->children) {
        DescribeSlot(*slot, out, depth + 1);
    }
}

// Gives the whole tree as one string starting at depth 0. Two trees can then be compared after the
// first one's files and cache are gone, since the string holds no pointer into the tree.
std::string Describe(IAnimationNode* node) {
    std::ostringstream out;
    Describe(node, out, 0);
    return out.str();
}

// The loader is one shared instance, so its cache and its cache setting outlast a single test.
// Both are put into a known state before the body runs, and the cache is emptied again afterwards
// so that no document read here is served to a later test.
class AnimTreeLoaderTest : public testing::TreeTest {
protected:
    AnimTreeLoaderTest() {
        loader.EnableCache(true);
        loader.ClearCache();
    }
    ~AnimTreeLoaderTest() override { loader.ClearCache(); }

    // An index past the last slot throws through at(), while a child that is no BlendNode comes
    // back as null. Callers that use the result directly rely on the order of the children in the
    // fixture document.
    BlendNode* Child(BlendNode* node, size_t index) {
        return dynamic_cast<BlendNode*>(node->children.at(index)->childNode);
    }

    // Bound by its member initialiser, which runs before the constructor body; that body can
    // therefore already call the loader.
    AnimationTreeLoader& loader = AnimationTreeLoader::Instance();
};

// Runs xmllint once per document and takes exit status 0 as well formed. The loop alone would also
// pass on a folder without documents, so the count at the end has to match; it changes whenever a
// fixture document is added or removed.
TEST(AnimTreeDocuments, TheFixtureDocumentsAreWellFormed) {
    size_t documents = 0;
    for (const auto& entry : fs::recursive_directory_iterator(testing::TreeDocumentFolder())) {
        if (entry.path().extension() == ".xml") {
            const std::string command = std::string(ZUBO_XMLLINT) + " --noout " + entry.path().string();
            EXPECT_EQ(std::system(command.c_str()), 0) << entry.path();
            ++documents;
        }
    }
    EXPECT_EQ(documents, 11u);
}

TEST(AnimTreeDocuments, ReferencesResolveBesideTheirDocument) {
    const struct {
        const char* document;
        const char* href;
        const char* expected;
    } cases[] = {
        {"trees/main.xml", "sub/a.xml", "trees/sub/a.xml"},
        {"main.xml", "sub/a.xml", "sub/a.xml"},
        {"/main.xml", "a.xml", "a.xml"},
        {"a/b/c.xml", "d.xml", "a/b/d.xml"},
    };
    // The reference replaces what follows the last slash of the document's path: "a/b/c.xml" with
    // "d.xml" gives "a/b/d.xml". A document directly at the root has no folder to prepend, so
    // "/main.xml" gives "a.xml" without a leading slash.
    for (const auto& c : cases) {
        EXPECT_EQ(ResolveTreeReference(c.document, c.href), c.expected) << c.document;
    }
}

TEST_F(AnimTreeLoaderTest, TheMainDocumentBuildsEveryKindWithItsValues) {
    TreeDocumentFiles files;
    auto* top = dynamic_cast<BlendNode*>(loader.BuildTree(*animator, "trees/main.xml"));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(animator->fileName, "trees/main.xml");
    EXPECT_EQ(top->nodeName, "top");
    EXPECT_EQ(top->yaw, 0.25f);
    EXPECT_EQ(top->timeScale, 2.0f);
    EXPECT_EQ(top->smoothWeightsDuration, 0.5f);

    // Declared parameters, the referenced document's among them.
    auto* speed = dynamic_cast<FloatParameter*>(animator->GetParameters().FindParameter("speed"));
    // Stops the test here if it is null, since the pointer is used right away and is compared
    // again further down with what the handlers have bound.
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->GetValue(), 0.5f);
    for (const char* name : {"mode", "on", "jump", "fromSub"}) {
        EXPECT_NE(animator->GetParameters().FindParameter(name), nullptr) << name;
    }

    // The unknown operation is left out.
    std::vector<std::string> names;
    // Names are collected in slot order. The weight is checked on the way: directly after a build
    // every slot of this node stands at 0, before any blending has set it.
    for (BlendNodeChildState* slot : top->children) {
        names.push_back(slot->childNode->nodeName);
        EXPECT_EQ(slot->targetWeight, 0.0f);
    }
    // The indices used from here on are positions in this list, from 0 for "walk" to 13 for "aim".
    // A node put into the middle of the fixture document moves every later index in this test.
    EXPECT_EQ(names,
              (std::vector<std::string>{"walk", "masked", "flagsAbsent", "flagsFalse", "flagsOne", "fromSub", "layers",
                                        "syncSelect", "handled", "random", "twist", "machine", "look", "aim"}));

    auto* walk = dynamic_cast<SourceNode*>(top->children[0]->childNode);
    ASSERT_NE(walk, nullptr);
    EXPECT_TRUE(walk->allowMissingAsset);
    // The clip cannot be found, yet the node is built and keeps the clip's name. Being allowed to
    // miss its asset does not hide the fact that it is missing.
    EXPECT_TRUE(walk->IsMissing());
    EXPECT_EQ(walk->clipName, "Missing");
    EXPECT_TRUE(walk->GetClock().Looping());
    EXPECT_TRUE(walk->ignoreEvent);
    // "0.5, 1,,2": neighbouring separators give empty items, which read as 0.
    EXPECT_EQ(top->children[0]->positions, (std::vector<float>{0.5f, 0.0f, 1.0f, 0.0f, 2.0f}));

    // subtreeWeight2 has three parts and is skipped; subtreeWeight5 lies past the gap at 4.
    const BlendNodeChildState& masked = *top->children[1];
    EXPECT_EQ(masked.boneWeights[0], 1.0f);
    EXPECT_EQ(masked.boneWeights[1], 0.5f);
    EXPECT_EQ(masked.boneWeights[2], 0.5f);
    EXPECT_EQ(masked.boneWeights[3], 0.75f);

    const struct {
        size_t index;
        bool deactivate;
        bool sync;
    } flags[] = {{2, true, false}, {3, false, true}, {4, false, false}};
    // The rows use the names at 2, 3 and 4 in the list above. Between them each flag is seen both
    // set and cleared, so neither can pass by having one fixed value.
    for (const auto& f : flags) {
        EXPECT_EQ(Child(top, f.index)->deactivateZeroWeightChild, f.deactivate) << f.index;
        EXPECT_EQ(Child(top, f.index)->synchronized, f.sync) << f.index;
    }

    // The reference's own top node stands in for the referring element, title and all.
    EXPECT_EQ(top->children[5]->childNode->GetTypeName(), "[Dummy]");

    auto* layers = dynamic_cast<LayerNode*>(top->children[6]->childNode);
    ASSERT_NE(layers, nullptr);
    // The size has to hold before the slots are indexed. The static casts that follow also rely on
    // a LayerNode filling its list with layer slots only, as they do no check of their own.
    ASSERT_EQ(layers->children.size(), 2u);
    EXPECT_EQ(static_cast<LayerNodeChildState*>(layers->children[0])->blendingMode, LayerNodeChildState::kOverride);
    EXPECT_EQ(static_cast<LayerNodeChildState*>(layers->children[1])->blendingMode, LayerNodeChildState::kAdditive);

    EXPECT_EQ(Child(top, 7)->blendType, "____Select__");
    EXPECT_TRUE(Child(top, 7)->synchronized);
    BlendNode* handled = Child(top, 8);
    EXPECT_EQ(handled->blendType, "Simple1D");
    ASSERT_NE(handled->handler, nullptr);
    ASSERT_EQ(handled->handler->GetParameters().size(), 2u);
    // Only the text before the comma names the parameter. Comparing pointers shows that the
    // handler is bound to the animator's own parameter, so a later change to "speed" reaches it.
    EXPECT_EQ(handled->handler->GetParameters()[0], speed);  // "speed, ignored"
    EXPECT_EQ(handled->handler->GetParameters()[1]->GetName(), "mode");
    EXPECT_EQ(Child(top, 9)->blendType, "Random");

    auto* twist = dynamic_cast<SimpleTwistNode*>(top->children[10]->childNode);
    ASSERT_NE(twist, nullptr);
    EXPECT_EQ(twist->startBone, "spine");
    EXPECT_EQ(twist->endBone, "hand");
    EXPECT_EQ(twist->setAngleMethod, 2);
    EXPECT_EQ(twist->halflife, 0.125f);
    // The bound parameter drives the angle once the tree is initialised.
    EXPECT_EQ(twist->twistAngle, 0.5f);
    EXPECT_EQ(twist->coordinate, 1);
    EXPECT_FALSE(twist->isAdditive);
    // The axis is kept with its length of 2 and is not normalised on loading.
    EXPECT_EQ(twist->twistAxis, Vector3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(twist->smoothDuration, 0.5f);
    ASSERT_NE(twist->Input(), nullptr);
    EXPECT_EQ(twist->Input()->nodeName, "twisted");
    ASSERT_EQ(twist->handler->GetParameters().size(), 1u);
    EXPECT_EQ(twist->handler->GetParameters()[0], speed);

    auto* machine = dynamic_cast<StateMachineNode*>(top->children[11]->childNode);
    ASSERT_NE(machine, nullptr);
    EXPECT_TRUE(machine->absoluteTransitDuration);
    EXPECT_TRUE(machine->deactivateZeroWeightChild);
    // State 0 and the second state 2 are refused with their transitions; the any-state holds id 0.
    ASSERT_EQ(machine->states.size(), 3u);
    // One message for each refused state: the one that asks for id 0 and the second one that asks
    // for id 2. The three entries that remain have the ids 0, 1 and 2.
    EXPECT_EQ(files.log.Count("conflict"), 2u);
    MachineState* one = machine->states.at(1);
    EXPECT_EQ(one->Node()->nodeName, "one");
    ASSERT_NE(one->leaveCallback, nullptr);
    EXPECT_EQ(one->leaveCallback->GetSignal(), "oneDone");
    // Order matters as well as number, since the two transitions are told apart below only by
    // their position.
    ASSERT_EQ(one->transitions.size(), 2u);
    const MachineTransition& first = *one->transitions[0];
    EXPECT_EQ(first.dstStateId, 2);
    EXPECT_EQ(first.exitTime, -1.0f);  // ExitTime 1e-6
    EXPECT_FLOAT_EQ(first.duration, 0.3f);
    ASSERT_EQ(first.conditions.size(), 1u);
    // A comparison is stored as a bare word without its type. The document's "2" must give an int
    // word and the "2.0" further down a float word, because the word alone does not say how it was
    // encoded.
    EXPECT_EQ(first.conditions[0]->comparison, BaseParameter::IntWord(2));  // "2"
    const MachineTransition& second = *one->transitions[1];
    // An exit time well above zero is kept as it stands, whereas the 1e-6 of the first transition
    // and the 0 of state 2 are both stored as -1.
    EXPECT_EQ(second.exitTime, 1.5f);
    EXPECT_FLOAT_EQ(second.duration, 0.1f);
    ASSERT_EQ(second.conditions.size(), 2u);
    EXPECT_EQ(second.conditions[0]->comparison, BaseParameter::FloatWord(2.0f));  // "2.0"
    EXPECT_EQ(second.conditions[1]->comparison, BaseParameter::BoolWord(true));
    MachineState* two = machine->states.at(2);
    // The node is the one from the first state with id 2, so on a duplicate id the earlier state
    // stays and the later one replaces nothing.
    EXPECT_EQ(two->Node()->nodeName, "leaf");
    ASSERT_EQ(two->transitions.size(), 1u);
    EXPECT_EQ(two->transitions[0]->exitTime, -1.0f);  // ExitTime 0
    // A state without a node is the any-state.
    ASSERT_EQ(machine->GetAnyState()->transitions.size(), 1u);
    EXPECT_EQ(machine->GetAnyState()->transitions[0]->conditions[0]->comparison, BaseParameter::BoolWord(false));
    EXPECT_EQ(machine->startStateId, 1);
    // The machine already stands in its start state when BuildTree returns; no update has run in
    // between.
    EXPECT_EQ(machine->GetCurrentState(), one);

    auto* look = dynamic_cast<FaceToWorldDirTwistNode*>(top->children[12]->childNode);
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->GetTypeName(), "[TwistToDir]");
    EXPECT_EQ(look->pointingBone, "hand");
    EXPECT_EQ(look->baseBone, "spine");
    // A quarter turn, 90 degrees, is 1.5707963 in radians. The tolerance leaves room for rounding
    // in the conversion.
    EXPECT_NEAR(look->GetDirection().y, 1.5707963f, 1e-6f);  // degrees in the document
    EXPECT_EQ(look->axis, Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(look->maxAngle, 0.5f);
    EXPECT_EQ(look->minAngle, -0.25f);
    EXPECT_EQ(look->Input()->nodeName, "looking");
    auto* aim = dynamic_cast<FaceToWorldPosTwistNode*>(top->children[13]->childNode);
    ASSERT_NE(aim, nullptr);
    // Unlike the direction node above, the position node takes its three numbers unconverted: 1,
    // 2, 3 stay as they are.
    EXPECT_EQ(aim->position, Vector3(1.0f, 2.0f, 3.0f));  // the document's direction
    EXPECT_TRUE(aim->baseBone.empty());
    // Text that fails to parse as a vector leaves all three components at zero, and the rest of
    // the node is still read.
    EXPECT_EQ(aim->axis, Vector3(0.0f, 0.0f, 0.0f));  // "(1,2)" is no vector
    EXPECT_EQ(aim->maxAngle, 1.0f);
    EXPECT_EQ(aim->startBone, "arm");
}

// Builds each document once from its XML and once from its binary form and compares the two
// descriptions. The list includes documents that refer back to themselves, so the refusal of such
// references has to work the same way in both forms.
TEST_F(AnimTreeLoaderTest, BinaryFormsBuildTheSameTrees) {
    const fs::path binary = testing::OwnTempFolder("anim_tree_binary");
    // Clears what an interrupted run may have left, so that only freshly written binaries are
    // read.
    fs::remove_all(binary);
    testing::WriteBinaryFolder(binary);
    for (const char* path : {"trees/main.xml", "plain.xml", "machine.xml", "self.xml", "idLoop.xml"}) {
        std::string text;
        {
            // Lives only in this block, so the XML documents are let go before the binary folder
            // is set up for the same paths.
            TreeDocumentFiles files;
            IAnimationNode* top = loader.BuildTree(*animator, path);
            ASSERT_NE(top, nullptr) << path;
            text = Describe(top);
        }
        // Both folders serve the same path names and the cache outlives a build. Without this the
        // second build could be answered from the XML document still held under that path, and the
        // comparison would prove nothing.
        loader.ClearCache();
        // A second animator starts without the parameters declared by the first build, which could
        // otherwise hide one that the binary form fails to declare.
        Animator* other = new Animator(&frameTime);
        testing::GiveSmallSkeleton(*other);
        {
            TreeDocumentFiles files(binary.string());
            // Confirms that the file about to be loaded really is in binary form, so equal
            // descriptions cannot come from reading the same XML twice.
            ASSERT_EQ(testing::ReadWhole(binary / path).substr(0, 4), "\xC1\x59\x41\x0D") << path;
            IAnimationNode* top = loader.BuildTree(*other, path);
            ASSERT_NE(top, nullptr) << path;
            EXPECT_EQ(Describe(top), text) << path;
        }
        loader.ClearCache();
        Animator::Release(other);
    }
    fs::remove_all(binary);
}

TEST_F(AnimTreeLoaderTest, AMachineTopNodeAndAReferenceFromTheRoot) {
    TreeDocumentFiles files;
    auto* machine = dynamic_cast<StateMachineNode*>(loader.BuildTree(*animator, "machine.xml"));
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->nodeName, "topMachine");
    // Its states are not read as children as well.
    ASSERT_EQ(machine->children.size(), 1u);
    EXPECT_EQ(machine->states.at(5)->Node()->nodeName, "idle");
    EXPECT_EQ(machine->GetCurrentState(), machine->states.at(5));

    // Builds again on the same animator. Nothing from the first tree is used after this point.
    auto* top = dynamic_cast<BlendNode*>(loader.BuildTree(*animator, "plain.xml"));
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->children.size(), 1u);
    EXPECT_EQ(top->children[0]->childNode->nodeName, "fromSub");
}

TEST_F(AnimTreeLoaderTest, ReferencesThatComeBackAreRefused) {
    TreeDocumentFiles files;
    const struct {
        const char* path;
        std::vector<std::string> children;
    } cases[] = {
        {"self.xml", {"kept"}},
        {"ringA.xml", {"ringB.xml"}},
        {"idLoop.xml", {""}},
    };
    for (const auto& c : cases) {
        auto* top = dynamic_cast<BlendNode*>(loader.BuildTree(*animator, c.path));
        ASSERT_NE(top, nullptr) << c.path;
        std::vector<std::string> names;
        for (BlendNodeChildState* slot : top->children) {
            names.push_back(slot->childNode->nodeName);
        }
        // Only the reference that closes a circle is dropped, not the document around it: self.xml
        // keeps its other child, and ringA.xml still holds ringB.xml.
        EXPECT_EQ(names, c.children) << c.path;
    }
    // ringB's reference back to ringA is the one refused.
    EXPECT_TRUE(Child(dynamic_cast<BlendNode*>(loader.BuildTree(*animator, "ringA.xml")), 0)->children.empty());
    // The machine whose state holds the tree around it keeps the state out.
    auto* outer = dynamic_cast<BlendNode*>(loader.BuildTree(*animator, "idLoop.xml"));
    auto* machine = dynamic_cast<StateMachineNode*>(outer->children[0]->childNode);
    ASSERT_NE(machine, nullptr);
    // What remains is the any-state; the refused state leaves no empty entry behind.
    EXPECT_EQ(machine->states.size(), 1u);
    // One message comes from self.xml and one from ringB's reference. The ringA.xml tree is built
    // a second time above while its documents are cached, and that repeat adds no message.
    EXPECT_EQ(files.log.Count("refers back"), 2u);
    // The document is built twice in this test, and the check accepts the message once or on each
    // build.
    EXPECT_GE(files.log.Count("holds itself"), 1u);
}

TEST_F(AnimTreeLoaderTest, DocumentsWithoutATopNodeBuildNothing) {
    TreeDocumentFiles files;
    // Three ways to end up without a tree: no top node, a top node of an unknown operation, and no
    // document at all. Each gives null rather than a partly built tree.
    for (const char* path : {"noTop.xml", "unknownTop.xml", "absent.xml"}) {
        EXPECT_EQ(loader.BuildTree(*animator, path), nullptr) << path;
    }
    EXPECT_EQ(files.log.Count("Unknown node operation 'Nothing'"), 1u);
    EXPECT_EQ(files.log.Count("Cannot read absent.xml"), 1u);
    // A missing document is remembered while cached.
    EXPECT_EQ(loader.BuildTree(*animator, "absent.xml"), nullptr);
    // The count is still 1 after the second attempt, so the failure itself was cached and the file
    // was not looked for again.
    EXPECT_EQ(files.log.Count("Cannot read absent.xml"), 1u);
}

TEST_F(AnimTreeLoaderTest, NumberedAttributesStopAfter255) {
    TreeDocumentFiles files;
    auto* top = dynamic_cast<BlendNode*>(loader.BuildTree(*animator, "manyParameters.xml"));
    ASSERT_NE(top, nullptr);
    ASSERT_NE(top->handler, nullptr);
    // Numbered parameters past the limit are left out without failing the build, and the 255
    // before them stay bound.
    EXPECT_EQ(top->handler->GetParameters().size(), 255u);
}

TEST_F(AnimTreeLoaderTest, CachedDocumentsAreReadOnceUntilTheCacheIsCleared) {
    const fs::path folder = testing::OwnTempFolder("anim_tree_cache");
    fs::remove_all(folder);
    // Rewrites the same path each time with only the title changed, so an old title in a later
    // build can come only from the cache.
    const auto write = [&](const char* title) {
        testing::WriteWhole(folder / "cache.xml",
                            std::string("<T><Trees><Tree id=\"t\"><Node Operation=\"Dummy\" Title=\"") + title +
                                "\"/></Tree></Trees><Root type=\"Tree\" tree_id=\"t\"/></T>");
    };
    TreeDocumentFiles files(folder.string());
    // Builds afresh on each call and returns the top node's title. A failed build gives "none",
    // which no document here uses, so it cannot be mistaken for a stale title.
    const auto title = [&] {
        IAnimationNode* top = loader.BuildTree(*animator, "cache.xml");
        return top != nullptr ? top->nodeName : std::string("none");
    };
    write("first");
    EXPECT_EQ(title(), "first");
    write("second");
    // The file already says "second" at this point; the cached document still wins until the cache
    // is cleared.
    EXPECT_EQ(title(), "first");
    loader.ClearCache();
    EXPECT_EQ(title(), "second");
    loader.EnableCache(false);
    EXPECT_FALSE(loader.IsCacheEnabled());
    write("third");
    EXPECT_EQ(title(), "third");
    write("fourth");
    // A single read with the cache off would not show whether that read was stored. The second
    // rewrite does: "third" has not been kept.
    EXPECT_EQ(title(), "fourth");
    loader.EnableCache(true);
    fs::remove_all(folder);
}

// The script type: argument errors, the synchronous load, an asynchronous call without a
// callback, and the parse callback of event bindings, which goes on past a raised error.
TEST_F(AnimTreeLoaderTest, ScriptLoadTree) {
    TreeDocumentFiles files;
    // The module and its dictionary are borrowed references and must not be released here, unlike
    // the result of PyRun_String below, which is owned.
    PyObject* main = PyImport_AddModule("__main__");
    PyObject* globals = PyModule_GetDict(main);
    PyDict_SetItemString(globals, "loader", loader.GetScriptObject());
    PyDict_SetItemString(globals, "animator", animator->GetScriptObject());
    PyObject* result = PyRun_String(
        "errors = []\n"
        "def fails(*a):\n"
        "    try:\n"
        "        loader.LoadTree(*a)\n"
        "    except TypeError as e:\n"
        "        errors.append(str(e))\n"
        "fails(1, 'trees/main.xml')\n"
        "fails(animator)\n"
        "fails(animator, 'trees/main.xml', False, None, None, 3)\n"
        "fails(animator, 'absent.xml')\n"
        "bindings = []\n"
        "def parse(node, text, kind):\n"
        "    bindings.append((node.nodeName, text, kind))\n"
        "    raise RuntimeError('printed and cleared')\n"
        "top = loader.LoadTree(animator, 'trees/main.xml', False, None, None, parse)\n"
        "name = top.nodeName\n"
        "later = loader.LoadTree(animator, 'trees/main.xml', True, None)\n"
        "loader.CancelLoadTask(12345)\n"
        "loader.EnableCache(True)\n"
        "loader.ClearCache()\n",
        Py_file_input, globals, globals);
    // Null would mean that an exception escaped the script. The parse callback raises on each
    // binding, so reaching this with a result also shows that its errors stay inside the loader.
    ASSERT_NE(result, nullptr);
    Py_DECREF(result);
    // A failed assert here is printed but does not stop the C++ test, so the script sets "ok" as
    // its last step and the check below looks for that name. The two bindings come from the one
    // load given a parse callback; the later call without one adds none.
    PyRun_SimpleString(
        "assert errors == ['py_LoadTree: Argument parsing error.', 'py_LoadTree: Argument parsing error.',\n"
        "    'py_LoadTree: Argument custom parse callback is not a python callback.', 'py_LoadTree: No such file.'],"
        " errors\n"
        "assert name == 'top', name\n"
        "assert later is None\n"
        "assert bindings == [('walk', 'hit:0.5', 'eventBinding'), ('walk', 'step', 'eventBinding')], bindings\n"
        "ok = True\n");
    EXPECT_NE(PyDict_GetItemString(globals, "ok"), nullptr);
    // Drops the references that the main module holds to the animator, the loader and the tree's
    // top node, so that they do not outlast this test.
    PyRun_SimpleString("del top, loader, animator\n");
}

}  // namespace
}  // namespace zubo::world
