/*
 * Exercises the text form of IXmlDoc: reading, writing, editing and walking a tree, and failing to
 * parse one. The fixture's handle owns the document, and tests mostly work on the plain pointer
 * that Load returns. GetNode, GetChild and AddChild return further views on the same tree, which
 * the caller must release and which see each other's edits. Getters answer whether the value was
 * found and write the default otherwise, so tests check both the answer and the output.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "engine/utils/default_engine_config.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "tests/engine/utils/xml_test_support.h"
#include "tests/support/recording_log.h"

namespace zubo::utils {
namespace {

// Holds one document at a time. Load replaces it and returns a pointer that the handle still owns,
// so tests don't release it, unlike the views they ask for.
class TinyXmlDocTest : public ::testing::Test {
protected:
    IXmlDoc* Load(const char* text) {
        handle.CreateTextDoc();
        EXPECT_TRUE(handle->ParseText(text)) << text;
        return handle.Get();
    }

    XmlDocHandle handle;
};

TEST_F(TinyXmlDocTest, TextNodesAreNotChildren) {
    IXmlDoc* doc = Load("<r>before<a/>between<b/>after</r>");
    EXPECT_FALSE(doc->IsBinary());
    // An empty path and a null path both mean the element itself. The root has five child nodes,
    // of which only the two elements count.
    EXPECT_EQ(doc->GetChildCount(""), 2);
    EXPECT_EQ(doc->GetChildCount(nullptr), 2);
    // An element without children and a path that leads nowhere both give 0, so the count can't
    // tell them apart.
    EXPECT_EQ(doc->GetChildCount("a"), 0);
    EXPECT_EQ(doc->GetChildCount("missing"), 0);
}

// One text and what each getter makes of it. `found` is the getter's answer; where it is false,
// the values are the defaults passed in.
struct GetterCase {
    const char* text;
    bool found;
    int32_t intValue;
    uint32_t uintValue;
    float floatValue;
};

// Default 77 for the int getters and 7.5 for the float getter.
TEST_F(TinyXmlDocTest, NumberGettersFollowTheCLibrary) {
    // A getter reports whether there is text, not whether it is a number: "abc" is found and reads
    // as 0, while an element that is empty or holds only a child gives the default. Parsing stops
    // at the first unfit character, so 1e40 is 1 as an integer but infinity as a float. Integers
    // out of range are clamped to the nearest limit, and an unsigned -1 wraps to 4294967295.
    const GetterCase cases[] = {
        {"<v>12</v>", true, 12, 12, 12.0f},
        {"<v>12abc</v>", true, 12, 12, 12.0f},
        {"<v>  -3.75x</v>", true, -3, static_cast<uint32_t>(-3), -3.75f},
        {"<v>abc</v>", true, 0, 0, 0.0f},
        {"<v/>", false, 77, 77, 7.5f},
        {"<v><w>5</w></v>", false, 77, 77, 7.5f},
        {"<v>99999999999</v>", true, 2147483647, 4294967295u, 99999999999.0f},
        {"<v>-99999999999</v>", true, -2147483647 - 1, 4294967295u, -99999999999.0f},
        {"<v>-1</v>", true, -1, 4294967295u, -1.0f},
        {"<v>1e40</v>", true, 1, 1, std::numeric_limits<float>::infinity()},
    };
    for (const GetterCase& c : cases) {
        IXmlDoc* doc = Load(c.text);
        int32_t i = 0;
        float f = 0;
        EXPECT_EQ(doc->GetInt(nullptr, &i, 77), c.found) << c.text;
        EXPECT_EQ(i, c.intValue) << c.text;
        EXPECT_EQ(doc->GetFloat(nullptr, &f, 7.5f), c.found) << c.text;
        EXPECT_EQ(f, c.floatValue) << c.text;
    }
    for (const GetterCase& c : cases) {
        std::string text = c.text;
        // The same text as an attribute value, read as unsigned.
        const size_t open = text.find('>');
        // Cases without text of their own, <v/> and the one with a nested element, have no value
        // to move into an attribute.
        if (text[open - 1] == '/' || text.find("<w>") != std::string::npos) {
            continue;
        }
        // For <v>12</v> the first '>' is at 2 and the end tag at 5, so 5 - 2 - 1 = 2 characters
        // are taken from position 3.
        const std::string value = text.substr(open + 1, text.find("</v>") - open - 1);
        IXmlDoc* doc = Load(("<v n=\"" + value + "\"/>").c_str());
        uint32_t u = 0;
        EXPECT_TRUE(doc->GetAttrUInt(nullptr, "n", &u, 77)) << c.text;
        EXPECT_EQ(u, c.uintValue) << c.text;
    }
}

// Where `found` is false, `expected` is the default, true.
struct BoolCase {
    const char* value;
    bool found;
    bool expected;
};

TEST_F(TinyXmlDocTest, BoolsAreTrueOrFalseInAnyCase) {
    // Only the two words count, in any mix of upper and lower case. Digits, "yes" and a leading
    // space are refused, and the default is written.
    const BoolCase cases[] = {
        {"TRUE", true, true}, {"true", true, true}, {"False", true, false}, {"fAlSe", true, false}, {"1", false, true},
        {"0", false, true},   {"yes", false, true}, {" true", false, true}, {"", false, true},
    };
    for (const BoolCase& c : cases) {
        IXmlDoc* doc = Load((std::string("<r flag='") + c.value + "'>" + c.value + "</r>").c_str());
        // Starts as the opposite of the expected value, so a getter that writes nothing fails the
        // check.
        bool value = !c.expected;
        EXPECT_EQ(doc->GetAttrBool(nullptr, "flag", &value, true), c.found) << c.value;
        EXPECT_EQ(value, c.expected) << c.value;
    }
    IXmlDoc* doc = Load("<r/>");
    bool value = false;
    EXPECT_FALSE(doc->GetAttrBool(nullptr, "flag", &value, true));
    EXPECT_TRUE(value);
}

TEST_F(TinyXmlDocTest, PathsStartBelowTheRoot) {
    XmlDocHandle config;
    ASSERT_TRUE(config.LoadBuffer(kDefaultEngineConfig, kDefaultEngineConfigLength + 1));
    ASSERT_FALSE(config->IsBinary());
    // The path names the root's child first; the root's own name is left out.
    IXmlDoc* mirelui = config->GetNode("client/uis/mirelui");
    ASSERT_NE(mirelui, nullptr);
    bool passing = false;
    EXPECT_TRUE(mirelui->GetAttrBool(nullptr, "Passing", &passing, false));
    EXPECT_TRUE(passing);
    mirelui->Release();
    // With the root's name in front, the search looks for a child called lmq3d and finds none.
    EXPECT_EQ(config->GetNode("lmq3d/client"), nullptr);
    // A trailing or doubled slash leaves an empty step, which matches no element.
    EXPECT_EQ(config->GetNode("client/"), nullptr);
    EXPECT_EQ(config->GetNode("client//uis"), nullptr);
    int32_t width = 0;
    EXPECT_TRUE(config->GetAttrInt("client", "WindowClientWidth", &width, 0));
    EXPECT_EQ(width, 1334);
    std::string root;
    // Without a buffer there is nowhere to write, so even an existing name is answered with false.
    EXPECT_TRUE(config->GetName(nullptr, 0, nullptr) == false);
    char name[8];
    EXPECT_TRUE(config->GetName(name, sizeof(name), "?"));
    EXPECT_STREQ(name, "lmq3d");
    EXPECT_EQ(config->GetChildCount("filesystems/filesystem"), 11);
    // Indices start at 0, so this is the fourth child. The doubled backslash below is a single one
    // in the value.
    EXPECT_TRUE(config->GetChildAttrString("filesystems/filesystem", 3, "root", &root, ""));
    EXPECT_EQ(root, "%WORK_DIR%\\res1");
}

TEST_F(TinyXmlDocTest, TypedSettersFormatTheirValues) {
    IXmlDoc* doc = Load("<r><t>old</t><e/></r>");
    const float half = 1.5f;
    const int32_t minus = -7;
    // Too large for a signed 32-bit integer; formatted as one, it would come out negative.
    const uint32_t big = 4000000000u;
    const bool yes = true;
    EXPECT_TRUE(doc->SetAttrFloat(nullptr, "f", &half));
    EXPECT_TRUE(doc->SetAttrInt(nullptr, "i", &minus));
    EXPECT_TRUE(doc->SetAttrUInt(nullptr, "u", &big));
    EXPECT_TRUE(doc->SetAttrBool(nullptr, "b", &yes));
    // Child 1 is <e/>; text between elements would not shift the index.
    EXPECT_TRUE(doc->SetChildAttrInt(nullptr, 1, "i", &minus));
    // Setters refuse a path that leads nowhere, a null value and a name that XML does not allow.
    EXPECT_FALSE(doc->SetAttrInt("missing", "i", &minus));
    EXPECT_FALSE(doc->SetAttrInt(nullptr, "i", nullptr));
    EXPECT_FALSE(doc->SetAttrString(nullptr, "bad name", "x"));
    std::string text;
    const struct {
        const char* name;
        // The text each value is stored as; floats are written with six decimals.
        const char* expected;
    } cases[] = {{"f", "1.500000"}, {"i", "-7"}, {"u", "4000000000"}, {"b", "true"}};
    for (const auto& c : cases) {
        EXPECT_TRUE(doc->GetAttrString(nullptr, c.name, &text, "")) << c.name;
        EXPECT_EQ(text, c.expected) << c.name;
    }
    EXPECT_TRUE(doc->SetFloat("t", &half));
    EXPECT_TRUE(doc->GetString("t", &text, ""));
    EXPECT_EQ(text, "1.500000");
    // Only an existing text is replaced.
    EXPECT_FALSE(doc->SetInt("e", &minus));
    EXPECT_FALSE(doc->SetString("e", "x"));
    // The refused setters must not have created a text either, so the default comes back.
    EXPECT_FALSE(doc->GetString("e", &text, "none"));
    EXPECT_EQ(text, "none");
    EXPECT_TRUE(doc->SetChildString(nullptr, 0, "new"));
    EXPECT_TRUE(doc->GetChildString(nullptr, 0, nullptr, 0, "") == false);
    char buffer[8];
    EXPECT_TRUE(doc->GetChildString(nullptr, 0, buffer, sizeof(buffer), ""));
    EXPECT_STREQ(buffer, "new");
    EXPECT_TRUE(doc->SetChildBool(nullptr, 0, &yes));
    bool flag = false;
    EXPECT_TRUE(doc->GetChildBool(nullptr, 0, &flag, false));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(doc->SetChildName(nullptr, 1, "renamed"));
    // An XML name can't begin with a digit, and there is no child 5; neither call may change the
    // tree.
    EXPECT_FALSE(doc->SetChildName(nullptr, 1, "1bad"));
    EXPECT_FALSE(doc->SetChildName(nullptr, 5, "x"));
    EXPECT_TRUE(doc->GetChildName(nullptr, 1, &text, ""));
    EXPECT_EQ(text, "renamed");
    EXPECT_TRUE(doc->SetName("root"));
    EXPECT_TRUE(doc->GetName(buffer, sizeof(buffer), ""));
    EXPECT_STREQ(buffer, "root");
}

TEST_F(TinyXmlDocTest, StringGettersAreBounded) {
    IXmlDoc* doc = Load("<r name='abcdefgh'>0123456789</r>");
    char buffer[8];
    // The filler makes any write past the given size visible.
    std::memset(buffer, 'x', sizeof(buffer));
    // The size counts the terminator: 5 leaves room for four characters, with the zero at index 4.
    // A cut value still counts as found.
    EXPECT_TRUE(doc->GetString(nullptr, buffer, 5, "d"));
    EXPECT_STREQ(buffer, "0123");
    EXPECT_EQ(buffer[5], 'x');
    EXPECT_TRUE(doc->GetAttrString(nullptr, "name", buffer, sizeof(buffer), "d"));
    EXPECT_STREQ(buffer, "abcdefg");
    // The default is cut in the same way: size 3 leaves "de".
    EXPECT_FALSE(doc->GetAttrString(nullptr, "missing", buffer, 3, "default"));
    EXPECT_STREQ(buffer, "de");
    buffer[0] = 'x';
    // Size 0 has no room even for a terminator, so nothing is written and the answer is false.
    EXPECT_FALSE(doc->GetString(nullptr, buffer, 0, "d"));
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_TRUE(doc->GetAttrByIndex(0, buffer, 4, "d"));
    EXPECT_STREQ(buffer, "abc");
}

TEST_F(TinyXmlDocTest, AttributesByIndexInDocumentOrder) {
    IXmlDoc* doc = Load("<r z='1' a='2' m='3'/>");
    EXPECT_EQ(doc->GetAttrCount(), 3);
    // The names z, a, m are deliberately unsorted, so an index that followed the alphabet would
    // fail.
    const char* expected[] = {"1", "2", "3"};
    char buffer[4];
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(doc->GetAttrByIndex(i, buffer, sizeof(buffer), "-"));
        EXPECT_STREQ(buffer, expected[i]);
    }
    EXPECT_FALSE(doc->GetAttrByIndex(3, buffer, sizeof(buffer), "-"));
    EXPECT_STREQ(buffer, "-");
    // A negative index is treated like one past the end.
    EXPECT_FALSE(doc->GetAttrByIndex(-1, buffer, sizeof(buffer), "-"));
    // The names behind the same indices.
    std::string name;
    // The first entry spells out std::pair so that the element type can be deduced; the others
    // convert to it.
    for (const auto& [index, expectedName] : {std::pair{0, "z"}, {1, "a"}, {2, "m"}}) {
        EXPECT_TRUE(doc->GetAttrNameByIndex(index, &name, "-"));
        EXPECT_EQ(name, expectedName);
    }
    EXPECT_FALSE(doc->GetAttrNameByIndex(3, &name, "-"));
    EXPECT_EQ(name, "-");
    EXPECT_TRUE(doc->HasAttribute(nullptr, "m"));
    EXPECT_FALSE(doc->HasAttribute(nullptr, "q"));
}

TEST_F(TinyXmlDocTest, RemoveNodeRemovesWhatItReports) {
    // In "a/c/d" the last step is missing, and nothing may be removed, not even the part of the
    // path that exists. Empty and null paths mean the element itself, which can't remove itself.
    const struct {
        const char* path;
        bool removed;
        const char* remaining;
    } cases[] = {
        {"a", true, "<r><b><c/></b></r>"},
        {"b/c", true, "<r><a><c/></a><b/></r>"},
        {"a/c/d", false, "<r><a><c/></a><b><c/></b></r>"},
        {"", false, "<r><a><c/></a><b><c/></b></r>"},
        {nullptr, false, "<r><a><c/></a><b><c/></b></r>"},
    };
    for (const auto& c : cases) {
        // Loaded anew for each case, since a removal changes the tree.
        IXmlDoc* doc = Load("<r><a><c/></a><b><c/></b></r>");
        EXPECT_EQ(doc->RemoveNode(c.path), c.removed) << (c.path ? c.path : "null");
        // The expected tree is parsed and printed the same way, so the comparison does not depend
        // on how ToText lays out its output.
        XmlDocHandle expected;
        expected.CreateTextDoc();
        ASSERT_TRUE(expected->ParseText(c.remaining));
        EXPECT_STREQ(doc->ToText(), expected->ToText()) << (c.path ? c.path : "null");
    }
}

TEST_F(TinyXmlDocTest, CopyChildrenOnlyIntoAnEmptyElement) {
    XmlDocHandle source;
    source.CreateTextDoc();
    ASSERT_TRUE(source->ParseText("<s>t<x a='1'><y/></x><!--c--></s>"));
    IXmlDoc* doc = Load("<r><full><k/></full><empty/></r>");

    IXmlDoc* full = doc->GetNode("full");
    IXmlDoc* empty = doc->GetNode("empty");
    ASSERT_NE(full, nullptr);
    ASSERT_NE(empty, nullptr);
    // `full` already has a child, so the copy is refused and leaves it as it was.
    EXPECT_FALSE(full->CopyChildrenFrom(source.Get()));
    EXPECT_EQ(doc->GetChildCount("full"), 1);
    EXPECT_FALSE(empty->CopyChildrenFrom(nullptr));
    EXPECT_TRUE(empty->CopyChildrenFrom(source.Get()));
    // The text and the comment are copied as well, but only <x> is an element and counts.
    EXPECT_EQ(doc->GetChildCount("empty"), 1);
    EXPECT_TRUE(doc->HasAttribute("empty/x", "a"));
    std::string text;
    EXPECT_TRUE(doc->GetString("empty", &text, ""));
    EXPECT_EQ(text, "t");

    // Appending has no such condition: <k/> stays and <x> joins it.
    EXPECT_TRUE(full->AppendChildrenFrom(source.Get()));
    EXPECT_EQ(doc->GetChildCount("full"), 2);
    // Appending an element's children to itself copies them once.
    EXPECT_TRUE(full->AppendChildrenFrom(full));
    // The two children became four. A walk that also followed its own copies would never end.
    EXPECT_EQ(doc->GetChildCount("full"), 4);
    full->Release();
    empty->Release();
}

// Attributes are compared by position, names and values both, with case. The same pairs in another
// order differ, as do lists of different length in either direction; the element names play no
// part.
TEST_F(TinyXmlDocTest, AttributesDifferPairwiseInOrder) {
    const struct {
        const char* mine;
        const char* theirs;
        bool differ;
    } cases[] = {
        {"<r/>", "<r/>", false},
        {"<r a='1' b='2'/>", "<q a='1' b='2'/>", false},
        {"<r a='1' b='2'/>", "<r b='2' a='1'/>", true},
        {"<r a='1'/>", "<r a='2'/>", true},
        {"<r a='1'/>", "<r a='1' b='2'/>", true},
        {"<r a='1' b='2'/>", "<r a='1'/>", true},
        {"<r a='x'/>", "<r a='X'/>", true},
    };
    for (const auto& c : cases) {
        IXmlDoc* doc = Load(c.mine);
        XmlDocHandle other;
        other.CreateTextDoc();
        ASSERT_TRUE(other->ParseText(c.theirs));
        EXPECT_EQ(doc->AttributesDiffer(other.Get()), c.differ) << c.mine << " " << c.theirs;
    }
    // Nothing to compare with counts as no difference.
    EXPECT_FALSE(handle->AttributesDiffer(nullptr));
}

TEST_F(TinyXmlDocTest, ViewsOnChildren) {
    IXmlDoc* doc = Load("<r><a v='1'/><b v='2'/></r>");
    IXmlDoc* second = doc->GetChild(nullptr, 1);
    ASSERT_NE(second, nullptr);
    int32_t v = 0;
    EXPECT_TRUE(second->GetAttrInt(nullptr, "v", &v, 0));
    EXPECT_EQ(v, 2);
    // Out of range: a view on nothing, whose getters give defaults.
    IXmlDoc* none = doc->GetChild(nullptr, 2);
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->GetAttrInt(nullptr, "v", &v, 9));
    EXPECT_EQ(v, 9);
    // A view on nothing has no element to return or extend, so GetNode and AddChild give null
    // rather than another empty view.
    EXPECT_EQ(none->GetNode(nullptr), nullptr);
    EXPECT_EQ(none->AddChild("x"), nullptr);
    EXPECT_EQ(none->GetChildCount(nullptr), 0);
    none->Release();
    // A path that leads nowhere gives null, whereas a bad index gives an empty view. Callers must
    // check for null in the first case and still release the view in the second.
    EXPECT_EQ(doc->GetChild("missing", 0), nullptr);
    IXmlDoc* negative = doc->GetChild(nullptr, -1);
    ASSERT_NE(negative, nullptr);
    EXPECT_EQ(negative->GetChildCount(nullptr), 0);
    negative->Release();

    IXmlDoc* added = doc->AddChild("c");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(doc->AddChild("no spaces"), nullptr);
    // The new element is attached at once: what is set through its view shows up as child 2 of the
    // document.
    EXPECT_TRUE(added->SetAttrString(nullptr, "k", "v"));
    EXPECT_TRUE(doc->HasChildAttribute(nullptr, 2, "k"));
    // A view made from the document keeps it when the handle lets go.
    handle.CreateTextDoc();
    // From here on only the two views are used, as `doc` belonged to the handle. They keep the
    // tree until they are released.
    EXPECT_TRUE(added->HasAttribute(nullptr, "k"));
    EXPECT_TRUE(second->GetAttrInt(nullptr, "v", &v, 0));
    added->Release();
    second->Release();
}

// Walks by index resume from the last child reached; edits made through any other view of the
// tree must not leave a view resuming from a removed element.
TEST_F(TinyXmlDocTest, IndexedWalksFollowEditsThroughOtherViews) {
    IXmlDoc* doc = Load("<r><a/><b/><c/><d/></r>");
    // Reads a child's name through `doc`, the view whose walk is being tested; "none" stands for
    // an index without a child.
    auto nameAt = [doc](int index) {
        std::string name;
        doc->GetChildName(nullptr, index, &name, "none");
        return name;
    };
    // Forward, backward and past the end: going back to a lower index can't simply continue from
    // the child reached last.
    EXPECT_EQ(nameAt(2), "c");
    EXPECT_EQ(nameAt(1), "b");
    EXPECT_EQ(nameAt(0), "a");
    EXPECT_EQ(nameAt(3), "d");
    EXPECT_EQ(nameAt(4), "none");
    EXPECT_EQ(doc->GetChildCount(nullptr), 4);

    // A null path gives a second view on the same element, so edits through it happen behind the
    // back of `doc`.
    IXmlDoc* other = doc->GetNode(nullptr);
    ASSERT_NE(other, nullptr);
    // Leaves the walk of `doc` resting on <c/>, the very element that is removed next.
    EXPECT_EQ(nameAt(2), "c");
    EXPECT_TRUE(other->RemoveNode("c"));
    // <d/> moved up into the place of <c/>; a stale position would still point at the removed
    // element.
    EXPECT_EQ(nameAt(2), "d");
    EXPECT_EQ(doc->GetChildCount(nullptr), 3);

    IXmlDoc* added = other->AddChild("e");
    ASSERT_NE(added, nullptr);
    added->Release();
    // The count is checked again after an addition, so a remembered count of 3 would be noticed.
    EXPECT_EQ(doc->GetChildCount(nullptr), 4);
    EXPECT_EQ(nameAt(3), "e");

    other->Clear();
    EXPECT_EQ(doc->GetChildCount(nullptr), 0);
    EXPECT_EQ(nameAt(0), "none");
    other->Release();

    // A new tree under the same view starts its walks afresh.
    EXPECT_TRUE(doc->ParseText("<s><x/><y/></s>"));
    EXPECT_EQ(nameAt(1), "y");
    EXPECT_EQ(doc->GetChildCount(nullptr), 2);
}

TEST_F(TinyXmlDocTest, ClearDeletesEveryChildNode) {
    IXmlDoc* doc = Load("<r a='1'>text<b/><!--c--></r>");
    // Text, comment and child elements go; the element's own attributes stay.
    doc->Clear();
    EXPECT_EQ(doc->GetChildCount(nullptr), 0);
    std::string text;
    EXPECT_FALSE(doc->GetString(nullptr, &text, "none"));
    EXPECT_TRUE(doc->HasAttribute(nullptr, "a"));
}

TEST_F(TinyXmlDocTest, BinaryOnlyOperationsGiveNothing) {
    IXmlDoc* doc = Load("<r a='1'><c/></r>");
    // Filled with a value no getter would leave by chance, to show that a refused call does not
    // touch the output.
    float out[2] = {5, 5};
    uint32_t count = 3;
    EXPECT_FALSE(doc->GetFloatArray(nullptr, out, 2, &count));
    EXPECT_EQ(count, 0u);
    // Set back before every call, so that each getter has to zero the count itself.
    count = 3;
    EXPECT_FALSE(doc->GetAttrFloatArray(nullptr, "a", out, 2, &count));
    EXPECT_EQ(count, 0u);
    count = 3;
    EXPECT_FALSE(doc->GetChildFloatArray(nullptr, 0, out, 2, &count));
    EXPECT_EQ(count, 0u);
    count = 3;
    EXPECT_FALSE(doc->GetChildAttrFloatArray(nullptr, 0, "a", out, 2, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(out[0], 5.0f);
}

TEST_F(TinyXmlDocTest, ParseFailuresAreLoggedAndLeaveNothing) {
    // Must exist before the parse, or the messages would not be recorded.
    zubo::testing::EngineWideLog log;
    handle.CreateTextDoc();
    // The end tag that does not match is on the second line, which the logged row has to reflect.
    EXPECT_FALSE(handle->ParseText("<r>\n<a></b>\n</r>"));
    // Stops the test if nothing was logged, because the messages below call back(), which needs a
    // non-empty list.
    ASSERT_FALSE(log.Texts().empty());
    EXPECT_TRUE(log.Contains("TinyXml parse error : ")) << log.Texts().back();
    EXPECT_TRUE(log.Contains(" row 2 col ")) << log.Texts().back();
    std::string text;
    // After a failed parse the document acts like an empty one: defaults, no node and an empty
    // text.
    EXPECT_FALSE(handle->GetAttrString(nullptr, "a", &text, "default"));
    EXPECT_EQ(text, "default");
    EXPECT_EQ(handle->GetNode(nullptr), nullptr);
    EXPECT_STREQ(handle->ToText(), "");

    // Well-formed pieces are not enough: a declaration, a comment or bare text without a root
    // element is refused like an unclosed tag.
    const char* refused[] = {"", "   ", "<?xml version='1.0'?>", "<!-- only -->", "<a>", "text"};
    for (const char* bad : refused) {
        // Clears earlier messages, so each refused text must log its own.
        log.Clear();
        EXPECT_FALSE(handle->ParseText(bad)) << bad;
        EXPECT_TRUE(log.Contains("TinyXml parse error : ")) << bad;
    }
    EXPECT_FALSE(handle->ParseText(nullptr));
    EXPECT_FALSE(handle->Parse(nullptr, 3));
}

TEST_F(TinyXmlDocTest, NewDocumentStandsOnItsRoot) {
    handle.CreateTextDoc();
    // The document stands on the new root right away, so a child can be added without a path.
    ASSERT_TRUE(handle->NewDocument("root"));
    IXmlDoc* child = handle->AddChild("child");
    ASSERT_NE(child, nullptr);
    child->Release();
    // The output uses CRLF line ends, a tab per level and a space before the closing slash.
    EXPECT_STREQ(handle->ToText(), "<root>\r\n\t<child />\r\n</root>\r\n");
    // A null name succeeds but creates no root, which leaves AddChild nothing to attach to.
    EXPECT_TRUE(handle->NewDocument(nullptr));
    EXPECT_EQ(handle->AddChild("x"), nullptr);
    EXPECT_FALSE(handle->NewDocument("two words"));
}

}  // namespace
}  // namespace zubo::utils
