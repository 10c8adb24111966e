// A fixed corpus of damaged tree documents, made from the fixture documents
// (tests/fixtures/anim/make_anim_tree_documents.py) in their text and binary forms, must build or
// refuse cleanly under the sanitizers, and documents made to multiply stay within the read limits.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/world/anim/anim_tree_reader.h"
#include "engine/world/anim/animation_tree_loader.h"
#include "tests/engine/world/anim/anim_tree_documents.h"
#include "tests/engine/world/anim/anim_tree_support.h"

namespace zubo::world {
namespace {

namespace fs = std::filesystem;

// Applies one to eight random edits to its own copy of the bytes, so the caller's original stays
// whole. Every choice is drawn from the caller's generator, which moves on with each edit. The
// result may be empty, and that ends the loop early, since the modulo by the size needs at least
// one byte.
std::string Mutate(std::string bytes, std::mt19937& random) {
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
        const size_t at = random() % bytes.size();
        switch (random() % 5) {
            case 0:
                bytes[at] = static_cast<char>(random());
                break;
            case 1:
                // Cuts the document off at this point; a cut at 0 empties it.
                bytes.resize(at);
                break;
            case 2:
                // substr returns a separate string, so the insert does not read from the buffer it
                // is changing. The piece is up to 63 bytes long and stops at the end of the
                // document.
                bytes.insert(at, bytes.substr(random() % bytes.size(), random() % 64));
                break;
            case 3:
                bytes.erase(at, random() % 32);
                break;
            default:
                // The nine characters are ones that carry structure in markup and value lists, so
                // the damage hits the parser's decisions more often than a random byte would. The
                // modulo must equal their number.
                bytes[at] = "<>\"/=,( )"[random() % 9];
                break;
        }
    }
    return bytes;
}

// Gives each test its own copy of the fixture documents to overwrite, and turns off the cache of
// the shared loader while the test runs.
class AnimTreeFuzz : public testing::TreeTest {
protected:
    AnimTreeFuzz() : folder(testing::OwnTempFolder("anim_tree_fuzz")) {
        // Clears what an interrupted run may have left behind, because the copy below fails on
        // files that already exist.
        fs::remove_all(folder);
        fs::copy(testing::TreeDocumentFolder(), folder, fs::copy_options::recursive);
        loader.EnableCache(false);
    }
    ~AnimTreeFuzz() override {
        // The loader is one instance for the whole process, so the setting has to be put back for
        // the tests that follow.
        loader.EnableCache(true);
        fs::remove_all(folder);
    }

    // Builds the document written under that name into a fresh animator.
    void BuildFresh(const std::string& name) {
        // The outcome of the build is ignored on purpose: a tree and a refusal are equally good
        // here, and only a crash or a sanitizer report fails.
        Animator* fresh = new Animator(&frameTime);
        testing::GiveSmallSkeleton(*fresh);
        loader.BuildTree(*fresh, name);
        Animator::Release(fresh);
    }

    fs::path folder;
    AnimationTreeLoader& loader = AnimationTreeLoader::Instance();
};

TEST_F(AnimTreeFuzz, DamagedDocumentsBuildOrFailCleanly) {
    testing::TreeDocumentFiles files(folder.string());
    // One fixed seed feeds all names, forms and rounds in turn, so adding a document or changing
    // the number of rounds changes every mutation drawn after it.
    std::mt19937 random(20261219);
    for (const char* name : {"trees/main.xml", "machine.xml", "ringA.xml"}) {
        const std::string text = testing::ReadWhole(folder / name);
        const std::vector<uint8_t> binary = testing::BinaryFormOf(text);
        // An empty binary form would pass through Mutate unchanged, and its 150 rounds would test
        // nothing.
        ASSERT_FALSE(binary.empty()) << name;
        for (const std::string& original : {text, std::string(binary.begin(), binary.end())}) {
            for (int round = 0; round < 150; ++round) {
                // Each round starts from the undamaged original, so edits do not pile up from
                // round to round.
                testing::WriteWhole(folder / name, Mutate(original, random));
                BuildFresh(name);
            }
        }
        // Puts the whole document back, so that damage to it cannot reach the builds of the names
        // that follow.
        testing::WriteWhole(folder / name, text);
    }
}

TEST_F(AnimTreeFuzz, DocumentsThatMultiplyStayWithinTheLimits) {
    testing::TreeDocumentFiles files(folder.string());
    // Each machine's two states hold the next machine's tree: 2^24 nodes unbounded.
    std::string shared = "<T><Trees>";
    std::string machines = "<StateMachines>";
    constexpr int kLevels = 24;
    // Tree t0 uses machine m0, both of whose states use t1, and so on down to t24. The text grows
    // by one tree and one machine per level, while the nodes built from it would double.
    for (int i = 0; i < kLevels; ++i) {
        const std::string n = std::to_string(i);
        const std::string next = std::to_string(i + 1);
        shared += "<Tree id=\"t" + n + "\"><Node Operation=\"StateMachine\" machine_id=\"m" + n + "\"/></Tree>";
        machines += "<M id=\"m" + n + "\" Start=\"1\"><S id=\"1\" Operation=\"Blend\" tree_id=\"t" + next +
                    "\"/><S id=\"2\" Operation=\"Blend\" tree_id=\"t" + next + "\"/></M>";
    }
    // The plain node in the last tree ends the chain, so the references are finite and only their
    // number is the problem.
    shared += "<Tree id=\"t" + std::to_string(kLevels) + "\"><Node Operation=\"Dummy\"/></Tree></Trees>";
    testing::WriteWhole(folder / "shared.xml",
                        shared + machines + "</StateMachines><Root type=\"Tree\" tree_id=\"t0\"/></T>");
    // Blend nodes nested deeper than the read goes (the document itself nests within what its
    // parser takes).
    std::string deep = "<T><Trees><Tree id=\"t\">";
    for (int i = 0; i < 200; ++i) {
        deep += "<Node Operation=\"Blend\">";
    }
    for (int i = 0; i < 200; ++i) {
        deep += "</Node>";
    }
    testing::WriteWhole(folder / "deep.xml", deep + "</Tree></Trees><Root type=\"Tree\" tree_id=\"t\"/></T>");

    BuildFresh("shared.xml");
    BuildFresh("deep.xml");
    // One refusal is expected from each of the two documents: the first for its node count, the
    // second for its depth.
    EXPECT_EQ(files.log.Count("Too many or too deeply nested nodes"), 2u);
}

TEST_F(AnimTreeFuzz, RepeatedMachinesAndLongValuesStayWithinTheLimits) {
    testing::TreeDocumentFiles files(folder.string());
    // 64 states hold one machine whose transition has 8192 conditions: half a million copies.
    std::string conditions;
    for (int i = 0; i < 8192; ++i) {
        conditions += "<C/>";
    }
    std::string states;
    // Every state names the same tree t1, so the conditions are written once but would be built 64
    // times.
    for (int i = 1; i <= 64; ++i) {
        states += "<S id=\"" + std::to_string(i) + "\" Operation=\"Blend\" tree_id=\"t1\"/>";
    }
    testing::WriteWhole(folder / "conditions.xml",
                        "<T><Trees><Tree id=\"t0\"><Node Operation=\"StateMachine\" machine_id=\"m0\"/></Tree>"
                        "<Tree id=\"t1\"><Node Operation=\"StateMachine\" machine_id=\"m1\"/></Tree></Trees>"
                        "<StateMachines><M id=\"m0\" Start=\"1\">" +
                            states + "</M><M id=\"m1\" Start=\"1\"><S id=\"1\"><X DstState=\"1\">" + conditions +
                            "</X></S></M></StateMachines><Root type=\"Tree\" tree_id=\"t0\"/></T>");
    // A 64 KiB clip name reached through 64 x 64 references: 256 MiB of copies.
    testing::WriteWhole(folder / "long.xml", "<T><Trees><Tree id=\"t\"><Node Operation=\"Source\" clipName=\"" +
                                                 std::string(65536, 'c') +
                                                 "\"/></Tree></Trees><Root type=\"Tree\" tree_id=\"t\"/></T>");
    // The files form a chain: wider.xml refers 64 times to wide.xml, which refers 64 times to
    // long.xml. Each file stays small, and only following the references multiplies the name.
    for (const std::string name : {"wide", "wider"}) {
        const std::string child = name == "wide" ? "long.xml" : "wide.xml";
        std::string children;
        for (int i = 0; i < 64; ++i) {
            children += "<Node href=\"" + child + "\"/>";
        }
        testing::WriteWhole(folder / (name + ".xml"),
                            "<T><Trees><Tree id=\"t\"><Node Operation=\"Blend\">" + children +
                                "</Node></Tree></Trees><Root type=\"Tree\" tree_id=\"t\"/></T>");
    }

    BuildFresh("conditions.xml");
    BuildFresh("wider.xml");
    // Copied conditions and copied text are refused with the same message as too many nodes, once
    // per document.
    EXPECT_EQ(files.log.Count("Too many or too deeply nested nodes"), 2u);
}

}  // namespace
}  // namespace zubo::world
