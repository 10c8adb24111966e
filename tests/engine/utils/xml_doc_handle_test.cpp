/*
 * Checks how XmlDocHandle picks a binary or a text document from the leading bytes, and who
 * releases it. The first load creates the document, and later loads go to that same document, so
 * its kind stays even when parsing fails. Creating a binary document on an owning handle replaces
 * what it held, while an attached document can be borrowed without being released.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "tests/engine/utils/bxml_fixture.h"
#include "tests/engine/utils/xml_test_support.h"
#include "tests/support/recording_log.h"

namespace zubo::utils {
namespace {

struct KindCase {
    const char* what;
    std::vector<uint8_t> bytes;
    // The kind chosen, which is independent of whether the bytes then parse.
    bool binary;
    bool parses;
};

TEST(XmlDocHandleTest, TheFirstFourBytesChooseTheKind) {
    // The fourth magic byte decides: three of them fall to the text parser, which refuses them,
    // while all four make a binary document that is too short to decode.
    const KindCase cases[] = {
        {"binary document", xml_test::HandMadeBinaryDocument(), true, true},
        {"text document", {'<', 'a', '/', '>'}, false, true},
        {"three bytes of the magic", {0xC1, 0x59, 0x41}, false, false},
        {"magic alone", {0xC1, 0x59, 0x41, 0x0D}, true, false},
        {"empty", {}, false, false},
    };
    xml_test::ScratchFolder folder;
    zubo::testing::EngineWideLog log;
    for (const KindCase& c : cases) {
        XmlDocHandle fromFile;
        EXPECT_EQ(fromFile.LoadFile(folder.Write("doc", c.bytes).c_str()), c.parses) << c.what;
        // A refused document is still created and held, so a false result doesn't mean that Get()
        // is null.
        ASSERT_NE(fromFile.Get(), nullptr) << c.what;
        EXPECT_EQ(fromFile->IsBinary(), c.binary) << c.what;
        EXPECT_TRUE(fromFile.IsOwned());

        XmlDocHandle fromBuffer;
        // An empty vector's data() may be null. A real address with size 0 tests emptiness alone.
        static const uint8_t kNoBytes = 0;
        EXPECT_EQ(fromBuffer.LoadBuffer(c.bytes.empty() ? &kNoBytes : c.bytes.data(), c.bytes.size()), c.parses)
            << c.what;
        ASSERT_NE(fromBuffer.Get(), nullptr) << c.what;
        EXPECT_EQ(fromBuffer->IsBinary(), c.binary) << c.what;
    }
}

TEST(XmlDocHandleTest, AMissingFileCreatesNothing) {
    xml_test::ScratchFolder folder;
    XmlDocHandle handle;
    // No file means no bytes to choose a kind from, so the handle stays empty, unlike after a
    // failed parse.
    EXPECT_FALSE(handle.LoadFile(folder.File("zubo.xml").c_str()));
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_FALSE(handle.LoadFile(nullptr));
    EXPECT_EQ(handle.Get(), nullptr);
}

TEST(XmlDocHandleTest, AHeldDocumentLoadsByItself) {
    xml_test::ScratchFolder folder;
    const std::vector<uint8_t> binary = xml_test::HandMadeBinaryDocument();
    XmlDocHandle handle;
    // A text document that failed to parse takes the next text.
    EXPECT_FALSE(handle.LoadFile(folder.Write("broken.xml", std::string("<a>")).c_str()));
    ASSERT_NE(handle.Get(), nullptr);
    EXPECT_TRUE(handle.LoadBuffer("<b/>", 4));
    EXPECT_FALSE(handle->IsBinary());
    // ... and refuses binary data, which it reads as text.
    EXPECT_FALSE(handle.LoadFile(folder.Write("doc.bxml", binary).c_str()));
    EXPECT_FALSE(handle->IsBinary());

    // A binary document refuses text for good.
    XmlDocHandle binaryHandle;
    // Twenty bytes include the whole magic but not the whole document: the kind is settled as
    // binary although the load fails.
    EXPECT_FALSE(binaryHandle.LoadBuffer(binary.data(), 20));
    ASSERT_TRUE(binaryHandle->IsBinary());
    EXPECT_FALSE(binaryHandle.LoadBuffer("<a/>", 4));
    EXPECT_TRUE(binaryHandle.LoadBuffer(binary.data(), binary.size()));
}

TEST(XmlDocHandleTest, NewDocumentMakesATextDocument) {
    XmlDocHandle handle;
    EXPECT_TRUE(handle.NewDocument("root"));
    ASSERT_NE(handle.Get(), nullptr);
    EXPECT_FALSE(handle->IsBinary());
    XmlDocHandle binary;
    binary.CreateBinaryDoc();
    // A held binary document isn't swapped for a text one, so the call fails.
    EXPECT_FALSE(binary.NewDocument("root"));
}

TEST(XmlDocHandleTest, OnlyAnOwningHandleReleases) {
    XmlDocHandle owner;
    ASSERT_TRUE(owner.NewDocument("root"));
    {
        XmlDocHandle borrower;
        // The false leaves ownership with the other handle, so the end of this block must not
        // release the document.
        borrower.Attach(owner.Get(), false);
        EXPECT_FALSE(borrower.IsOwned());
        EXPECT_EQ(borrower.Get(), owner.Get());
    }
    // Still alive: the borrower did not release it.
    IXmlDoc* child = owner->AddChild("child");
    ASSERT_NE(child, nullptr);
    // Gives up the caller's hold on the view only; the element stays in the tree, as the count of
    // 1 shows.
    child->Release();
    EXPECT_EQ(owner->GetChildCount(nullptr), 1);
    // Replacing the document releases the owned one (the leak checker watches).
    owner.CreateBinaryDoc();
    EXPECT_TRUE(owner->IsBinary());
}

}  // namespace
}  // namespace zubo::utils
