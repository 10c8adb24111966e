// Crafted UI input in the running client: a game script (tests/fixtures/pymirel/crafted_documents,
// copied over the UI script of a copy of the sample, with the documents make_crafted_documents.py
// writes with the .ccbi encoder into res/ui/crafted/) reads a .ccbi whose nodes nest 50,000 deep and
// one whose label holds a sprite, adds a sprite to labels that have no font atlas yet, and gives rich
// text a megabyte word as markup and as an element; the client refuses the deep document and the
// word with their lines, keeps the sprites as the labels' children, draws them and ends cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

namespace fs = std::filesystem;

TEST(CraftedDocumentsProgramTest, DeepDocumentsAndSpritesUnderLabelsLeaveTheClientRunning) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-crafted-documents-program-test");
    ASSERT_FALSE(scratch.Path().empty());
    const fs::path fixtures(ZUBO_PYMIREL_FIXTURES);
    const fs::path folder = zubo::testing::CopySampleWithScripts(scratch, fixtures / "crafted_documents", {"ui.py"});
    ASSERT_FALSE(folder.empty());
    int status = -1;
    const std::string made =
        zubo::testing::ProgramOutput({ZUBO_NUMPY_PYTHON, (fixtures / "make_crafted_documents.py").string(),
                                      (folder / "res" / "ui" / "crafted").string()},
                                     &status);
    ASSERT_EQ(status, 0) << made;
    const std::string log = zubo::testing::RunSampleToLine(folder, scratch, "sample: crafted drawn");
    zubo::testing::ExpectInOrder(
        log,
        {"CCBReader: nodes nest deeper than 128; the document is not read", "sample: crafted read deep: None",
         "sample: crafted read labelsprite: Label", "sample: crafted document label children: 2",
         "sample: crafted script label children: 1", "sample: crafted script label children: 1",
         "RichText: a markup text of 1048576 bytes is longer than 65536; it is refused",
         "sample: crafted rich markup: None",
         "RichText: a text element of 1048576 bytes is longer than 65536; it is not shown", "sample: crafted drawn"});
}

}  // namespace
