/*
 * Exercises a reference-counted string by its counts and buffer addresses as well as its text.
 * Building from text makes a separate buffer, copying and assigning share one, and Format moves
 * the object to a new buffer while other copies keep the old. Empty text is the exception: such
 * strings point at one static buffer and report a count of 1.
 */
#include "engine/utils/shared_string.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace zubo::common {
namespace {

TEST(SharedStringTest, EqualTextsHoldSeparateBuffersAndCopiesShare) {
    SharedString first("Model");
    SharedString second("Model");
    EXPECT_NE(first.c_str(), second.c_str());
    EXPECT_EQ(first.RefCount(), 1);

    SharedString copy(first);
    EXPECT_EQ(copy.c_str(), first.c_str());
    EXPECT_EQ(first.RefCount(), 2);
    EXPECT_EQ(second.RefCount(), 1);
    EXPECT_STREQ(copy.c_str(), "Model");
    EXPECT_EQ(copy.length(), 5);
}

TEST(SharedStringTest, SelfAndSameBufferAssignmentKeepTheCount) {
    SharedString name("node");
    SharedString copy(name);
    ASSERT_EQ(name.RefCount(), 2);
    SharedString& alias = name;
    // Here source and target are one object, and below they are two objects on one buffer. In both
    // cases the references taken and dropped must balance at 2.
    name = alias;
    EXPECT_EQ(name.RefCount(), 2);
    copy = name;
    EXPECT_EQ(name.RefCount(), 2);
    EXPECT_STREQ(copy.c_str(), "node");
}

TEST(SharedStringTest, AssignmentMovesBetweenBuffers) {
    SharedString a("a");
    SharedString b("b");
    SharedString aCopy(a);
    // The "a" buffer drops from 2 references to 1, and the "b" buffer rises from 1 to 2.
    a = b;
    EXPECT_EQ(aCopy.RefCount(), 1);
    EXPECT_EQ(b.RefCount(), 2);
    EXPECT_STREQ(a.c_str(), "b");
}

TEST(SharedStringTest, OnlyTheLastCopyFreesTheBuffer) {
    auto* original = new SharedString("shared");
    // Three copies plus the original make 4 references. Deleting the original leaves 3, and the
    // two pops leave 1.
    std::vector<SharedString> copies(3, *original);
    EXPECT_EQ(original->RefCount(), 4);
    delete original;
    EXPECT_EQ(copies[0].RefCount(), 3);
    copies.pop_back();
    copies.pop_back();
    // the sanitizer build catches a use after free here
    EXPECT_STREQ(copies[0].c_str(), "shared");
    EXPECT_EQ(copies[0].RefCount(), 1);
}

TEST(SharedStringTest, CopiesAcrossThreadsKeepAnExactCount) {
    SharedString name("SceneNode_1");
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&name] {
            for (int j = 0; j < 5000; ++j) {
                // Each pass takes two references, one by copying and one by assigning, and drops
                // both at the end of the scope. A single lost update among the 4 x 5000 passes
                // would leave a count other than 1.
                SharedString copy(name);
                SharedString other;
                other = copy;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(name.RefCount(), 1);
}

TEST(SharedStringTest, FormatBuildsANewBuffer) {
    SharedString name("old");
    SharedString keep(name);
    name.Format("%s_%d", "Model", 7);
    EXPECT_STREQ(name.c_str(), "Model_7");
    EXPECT_EQ(name.length(), 7);
    EXPECT_EQ(name.RefCount(), 1);
    EXPECT_STREQ(keep.c_str(), "old");
    EXPECT_EQ(keep.RefCount(), 1);
}

TEST(SharedStringTest, FormatMayReadItsOwnText) {
    SharedString name("Scene");
    // The argument points into the buffer being replaced, so the old text has to stay alive until
    // the new text is built.
    name.Format("%s_%d", name.c_str(), 3);
    EXPECT_STREQ(name.c_str(), "Scene_3");
}

TEST(SharedStringTest, FormatLengthLimit) {
    struct Case {
        int length;
        int expectedLength;
    };
    // Results of up to 1024 characters are kept. A longer one gives an empty string, neither cut
    // short nor left at "before".
    const Case cases[] = {{1, 1}, {1023, 1023}, {1024, 1024}, {1025, 0}, {4000, 0}};
    for (const Case& c : cases) {
        const std::string text(static_cast<size_t>(c.length), 'x');
        SharedString name("before");
        name.Format("%s", text.c_str());
        EXPECT_EQ(name.length(), c.expectedLength) << c.length;
        EXPECT_EQ(std::string(name.c_str()), text.substr(0, static_cast<size_t>(c.expectedLength))) << c.length;
    }
}

TEST(SharedStringTest, EmptyTextsShareTheStaticEmptyString) {
    SharedString fromEmpty("");
    SharedString byDefault;
    SharedString formatted("x");
    formatted.Format("%s", "");
    for (const SharedString* name : {&fromEmpty, &byDefault, &formatted}) {
        EXPECT_STREQ(name->c_str(), "");
        EXPECT_EQ(name->length(), 0);
        // Three objects share the buffer, yet each reports 1, so this count says nothing about
        // sharing.
        EXPECT_EQ(name->RefCount(), 1);
    }
    EXPECT_EQ(fromEmpty.c_str(), byDefault.c_str());
    EXPECT_EQ(formatted.c_str(), byDefault.c_str());
}

}  // namespace
}  // namespace zubo::common
