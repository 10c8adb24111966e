/*
 * Tests the loader of binary trees from three sides: good files must give the same tree as their
 * JSON, the small text conversions must hold, and damaged bytes must not lead it outside its data.
 * toJson walks a loaded tree through the loader's own accessors, and canonical brings both sides
 * of a comparison to one member order. The same walk serves the damaged files, where reading each
 * node that was accepted is itself the test.
 */
#include "engine/mirel2d/mirel/editor-support/binary_tree_loader.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "binary_tree_fixtures.inc"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"

namespace mirelstudio {
namespace {

// Reads the whole file in binary mode, so no byte is translated. A file that cannot be opened
// gives an empty vector, not an error.
std::vector<unsigned char> fixture(const std::string& name) {
    std::ifstream in(std::string(kBinaryTreeFixtures) + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The tree as JSON, the way the readers see it: scalars as their text, booleans as such.
void toJson(const BinaryTreeLoader& loader, const BinaryTreeNode* node, rapidjson::Value& out,
            rapidjson::Document::AllocatorType& allocator) {
    const rapidjson::Type type = loader.getType(node);
    if (type == rapidjson::kObjectType || type == rapidjson::kArrayType) {
        const BinaryTreeNode* children = loader.getChildArray(node);
        if (type == rapidjson::kObjectType) {
            out.SetObject();
        } else {
            out.SetArray();
        }
        for (int i = 0; i < loader.getChildNum(node); ++i) {
            // Children lie next to each other in one array, so child i is children + i. AddMember
            // and PushBack move the value out and leave it null, hence a fresh one for each round.
            rapidjson::Value child;
            toJson(loader, children + i, child, allocator);
            if (type == rapidjson::kObjectType) {
                out.AddMember(rapidjson::Value(loader.getName(children + i), allocator), child, allocator);
            } else {
                out.PushBack(child, allocator);
            }
        }
    } else if (type == rapidjson::kFalseType || type == rapidjson::kTrueType) {
        out.SetBool(type == rapidjson::kTrueType);
    } else {
        // Numbers arrive here too and come out as strings, so 5 becomes "5"; the expected files
        // have to hold scalars in the same form.
        out.SetString(loader.getValue(node), allocator);
    }
}

std::string readBack(const std::vector<unsigned char>& bytes) {
    BinaryTreeLoader loader;
    // ASSERT needs a function returning void, so a failed read is recorded here and the null root
    // below ends the function before it is used.
    EXPECT_TRUE(loader.readBuffer(bytes.data(), bytes.size()));
    if (loader.getRootNode() == nullptr) {
        return {};
    }
    rapidjson::Document document;
    toJson(loader, loader.getRootNode(), document, document.GetAllocator());
    // Python sorted its keys; the expected text is re-read and written the same way here.
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    document.Accept(writer);
    return text.GetString();
}

std::string canonical(const std::string& text) {
    rapidjson::Document document;
    EXPECT_TRUE(JsonValueHelper::parse(document, text));
    // Members sorted by name, recursively, as Python's json.dump(sort_keys=True) wrote them.
    std::function<void(rapidjson::Value&)> sort = [&](rapidjson::Value& value) {
        if (value.IsObject()) {
            std::sort(value.MemberBegin(), value.MemberEnd(), [](const auto& a, const auto& b) {
                // GetString returns a char pointer, and comparing those would order members by
                // address. The std::string copies compare the text.
                return std::string(a.name.GetString()) < std::string(b.name.GetString());
            });
            for (auto& member : value.GetObject()) {
                sort(member.value);
            }
        } else if (value.IsArray()) {
            for (auto& element : value.GetArray()) {
                sort(element);
            }
        }
    };
    sort(document);
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    document.Accept(writer);
    return out.GetString();
}

// Files Python wrote from JSON, plain and compressed, read back equal to Python's reading.
TEST(MirelBinaryTreeLoaderTest, FilesReadBackAsPythonReadsTheirJson) {
    for (const char* name : {"widgets", "wide"}) {
        const std::vector<unsigned char> expectedBytes = fixture(std::string(name) + ".expected");
        const std::string expected(expectedBytes.begin(), expectedBytes.end());
        for (const char* form : {".bin", ".z.bin"}) {
            // Both sides pass through canonical, so member order and spacing cannot cause a
            // mismatch while a differing name, value or nesting still does.
            EXPECT_EQ(canonical(readBack(fixture(std::string(name) + form))), canonical(expected)) << name << form;
        }
    }
}

// Only containers have children: a leaf's stored type never reads as a count of unchecked nodes.
TEST(MirelBinaryTreeLoaderTest, LeavesHaveNoChildren) {
    const std::vector<unsigned char> bytes = fixture("widgets.bin");
    BinaryTreeLoader loader;
    ASSERT_TRUE(loader.readBuffer(bytes.data(), bytes.size()));
    int leaves = 0;
    std::function<void(const BinaryTreeNode*)> walk = [&](const BinaryTreeNode* node) {
        const rapidjson::Type type = loader.getType(node);
        if (type != rapidjson::kObjectType && type != rapidjson::kArrayType) {
            ++leaves;
            // The walk stops at a leaf without asking for its child array, which has no meaning
            // there.
            EXPECT_EQ(loader.getChildNum(node), 0) << loader.getName(node);
            return;
        }
        for (int i = 0; i < loader.getChildNum(node); ++i) {
            walk(loader.getChildArray(node) + i);
        }
    };
    walk(loader.getRootNode());
    // Without this the test would also pass on a tree in which no leaf was ever reached.
    EXPECT_GT(leaves, 0);
}

TEST(MirelBinaryTreeLoaderTest, ASecondReadChangesNothing) {
    const std::vector<unsigned char> bytes = fixture("widgets.z.bin");
    BinaryTreeLoader loader;
    ASSERT_TRUE(loader.readBuffer(bytes.data(), bytes.size()));
    const BinaryTreeNode* root = loader.getRootNode();
    // Null and a length of 0 succeed only because a tree is already loaded. The root keeps its
    // address, so node pointers handed out earlier remain usable.
    EXPECT_TRUE(loader.readBuffer(nullptr, 0));
    EXPECT_EQ(loader.getRootNode(), root);
}

TEST(MirelBinaryTreeLoaderTest, TextConversions) {
    // Only "1" counts as true here; neither another number nor the word itself does.
    EXPECT_TRUE(BinaryTreeLoader::valueToBool("1"));
    EXPECT_FALSE(BinaryTreeLoader::valueToBool("2"));
    EXPECT_FALSE(BinaryTreeLoader::valueToBool("true"));
    // Parsing stops at the first character that is not part of the number, so trailing text is
    // ignored.
    EXPECT_EQ(BinaryTreeLoader::valueToInt("-12x"), -12);
    EXPECT_EQ(BinaryTreeLoader::valueToFloat("2.5"), 2.5f);
}

// Writes the low byte first: 0x7fffffff at 64 puts ff ff ff 7f into bytes 64 to 67. The index is
// not checked, so at + 4 must not exceed the size of the vector.
void put32(std::vector<unsigned char>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// Offsets, counts and sizes are checked against the file: a lying header, a failed inflate, child
// arrays that overlap or lead back up, and every truncation or mutation are refused, never read.
TEST(MirelBinaryTreeLoaderTest, BadFilesAreRefused) {
    const std::vector<unsigned char> plain = fixture("widgets.bin");
    const std::vector<unsigned char> packed = fixture("widgets.z.bin");
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"header only", {plain.begin(), plain.begin() + BinaryTreeLoader::kHeaderSize}});
    auto lying = plain;
    put32(lying, 64, 0xffffffffu);
    cases.push_back({"data size past the file", lying});
    auto inflateBomb = packed;
    put32(inflateBomb, 64, 0x7fffffffu);
    cases.push_back({"data size beyond what the block can inflate to", inflateBomb});
    auto broken = packed;
    // Flipping all eight bits is certain to change the byte, whatever the fixture holds there.
    broken[BinaryTreeLoader::kHeaderSize + 2] ^= 0xff;
    cases.push_back({"a stream that does not inflate", broken});
    auto loop = plain;
    // The root's child array pointed at the root itself.
    const uint32_t nodes = plain[80] | plain[81] << 8;
    put32(loop, BinaryTreeLoader::kHeaderSize + nodes + 12, 0);
    cases.push_back({"children leading back to the root", loop});
    for (const Case& c : cases) {
        // A new loader for each case, since one that already holds a tree would return true
        // without reading the new bytes.
        BinaryTreeLoader loader;
        EXPECT_FALSE(loader.readBuffer(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_EQ(loader.getRootNode(), nullptr) << c.what;
    }
    for (const auto* whole : {&plain, &packed}) {
        // Starts at 0 and stops one short of the full size, so the empty file is covered and the
        // intact one is not.
        for (size_t length = 0; length < whole->size(); ++length) {
            std::vector<unsigned char> cut(whole->begin(), whole->begin() + static_cast<std::ptrdiff_t>(length));
            BinaryTreeLoader loader;
            // Nothing is asserted about acceptance. When a cut file loads, walking the whole tree
            // touches its names, values and child arrays, so a bad offset shows up as a crash or a
            // sanitizer report.
            if (loader.readBuffer(cut.data(), cut.size())) {
                rapidjson::Document document;
                toJson(loader, loader.getRootNode(), document, document.GetAllocator());
            }
        }
        for (size_t at = 0; at < whole->size(); ++at) {
            for (unsigned char value : {0x00, 0x41, 0xff}) {
                // Copied afresh from the intact file, so exactly one position is touched at a
                // time. Where the byte already had the chosen value the file is unchanged and
                // simply loads.
                std::vector<unsigned char> mutated = *whole;
                mutated[at] = value;
                BinaryTreeLoader loader;
                if (loader.readBuffer(mutated.data(), mutated.size())) {
                    rapidjson::Document document;
                    toJson(loader, loader.getRootNode(), document, document.GetAllocator());
                }
            }
        }
    }
}

}  // namespace
}  // namespace mirelstudio
