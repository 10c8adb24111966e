/*
 * Checks the reference counts and log messages of Vector and Map, and how Data owns its bytes. The
 * test keeps one reference per item through Items, so whatever Counts shows above 1 is held by a
 * container. Many tests put the containers in an inner block, so that their destructors have
 * released and logged before the last checks. A log capture has to start before the steps whose
 * messages are compared.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/mirel2d/mirel/base/data.h"
#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/ref_map.h"
#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace {

using zubo::testing::CapturedMirelLog;

class Item : public mirel2d::Ref {};

// Items owned by the test: each starts with count 1, which the test keeps.
struct Items {
    explicit Items(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            items.push_back(new Item());
        }
    }
    // Gives back the test's own references. Tests declare Items before their containers, so the
    // containers are destroyed first and release items that still exist.
    ~Items() {
        for (Item* item : items) {
            item->release();
        }
    }
    // Counts in order of creation: {2, 3, 1} means that containers hold the first item once, the
    // second twice and the third not at all.
    std::vector<uint32_t> Counts() const {
        std::vector<uint32_t> counts;
        for (Item* item : items) {
            counts.push_back(item->getReferenceCount());
        }
        return counts;
    }
    Item* operator[](size_t index) const { return items[index]; }
    std::vector<Item*> items;
};

// Copies bare pointers into a std::vector, so looking at the elements leaves the counts alone.
std::vector<Item*> Elements(const mirel2d::Vector<Item*>& vector) { return {vector.begin(), vector.end()}; }

TEST(MirelVectorTest, HoldsOneReferencePerElement) {
    Items items(3);
    {
        mirel2d::Vector<Item*> vector;
        vector.pushBack(items[0]);
        vector.pushBack(items[1]);
        vector.pushBack(items[1]);
        EXPECT_EQ(items.Counts(), (std::vector<uint32_t>{2, 3, 1}));
        // The typed zero picks the erase that takes an index. It returns an iterator to the
        // element that moved into the gap.
        auto next = vector.erase(size_t{0});
        EXPECT_EQ(*next, items[1]);
        EXPECT_EQ(items.Counts(), (std::vector<uint32_t>{1, 3, 1}));
        // The vector now holds items 2, 1, 1. eraseObject without its second argument takes out
        // just one of the two equal entries.
        vector.insert(0, items[2]);
        vector.eraseObject(items[1]);
        EXPECT_EQ(Elements(vector), (std::vector<Item*>{items[2], items[1]}));
        EXPECT_EQ(vector.getIndex(items[0]), -1);
        vector.clear();
        EXPECT_TRUE(vector.empty());
        EXPECT_EQ(items.Counts(), (std::vector<uint32_t>{1, 1, 1}));
        vector.pushBack(items[0]);
        vector.pushBack(items[0]);
        // With true every occurrence goes, and both references with it.
        vector.eraseObject(items[0], true);
        EXPECT_TRUE(vector.empty());
        // Still held when the block ends, so the destructor has to release it for the counts to be
        // back at 1.
        vector.pushBack(items[2]);
    }
    EXPECT_EQ(items.Counts(), (std::vector<uint32_t>{1, 1, 1}));
}

TEST(MirelVectorTest, CopyAssignmentRetainsTheSourceAndReleasesTheOld) {
    Items items(3);
    mirel2d::Vector<Item*> source;
    source.pushBack(items[1]);
    source.pushBack(items[0]);
    mirel2d::Vector<Item*> target;
    target.pushBack(items[2]);
    target.pushBack(items[1]);
    target = source;
    EXPECT_EQ(Elements(target), (std::vector<Item*>{items[1], items[0]}));
    // items[1] was in the old and the new content and ends at 3: the test, source and target.
    // items[2] was only in the old content and is back at 1.
    EXPECT_EQ(items.Counts(), (std::vector<uint32_t>{3, 3, 1}));
    const mirel2d::Vector<Item*>& alias = target;
    // Assignment to itself through another name: the elements must neither be lost nor retained
    // twice.
    target = alias;
    EXPECT_EQ(items.Counts(), (std::vector<uint32_t>{3, 3, 1}));
    mirel2d::Vector<Item*> copied(source);
    mirel2d::Vector<Item*> moved(std::move(copied));
    EXPECT_EQ(Elements(moved), Elements(source));
    // The copy adds one reference to each element. The move takes those over, so the counts are 4
    // and not 5.
    EXPECT_EQ(items.Counts(), (std::vector<uint32_t>{4, 4, 1}));
}

TEST(MirelVectorTest, DestructionLogsAtLevelTwentyWhateverTheThreshold) {
    CapturedMirelLog captured;
    mirel2d::setLogLevel(100);
    { mirel2d::Vector<Item*> vector; }
    EXPECT_EQ(captured.Texts(), std::vector<std::string>{"In the destructor of Vector."});
}

TEST(MirelVectorTest, CopiesAndMoveAssignmentsLogTheirKindButNotOnThemselves) {
    Items items(1);
    mirel2d::Vector<Item*> source;
    source.pushBack(items[0]);
    // Capture starts after source is filled, and source outlives the check, so only the block's
    // messages are seen.
    CapturedMirelLog captured;
    {
        mirel2d::Vector<Item*> copied(source);
        mirel2d::Vector<Item*> target;
        target = source;
        const mirel2d::Vector<Item*>& alias = target;
        target = alias;
        target = std::move(copied);
        mirel2d::Vector<Item*>& same = target;
        target = std::move(same);
        mirel2d::Vector<Item*> moved(std::move(target));
    }
    // Three vectors end with the block, hence three destructor messages, the emptied ones
    // included. The default constructor, the move constructor and both assignments of target to
    // itself add nothing.
    EXPECT_EQ(captured.Texts(),
              (std::vector<std::string>{"In the copy constructor!", "In the copy assignment operator!",
                                        "In the move assignment operator!", "In the destructor of Vector.",
                                        "In the destructor of Vector.", "In the destructor of Vector."}));
    EXPECT_EQ(items.Counts(), (std::vector<uint32_t>{2}));
}

TEST(MirelMapTest, HoldsOneReferencePerValue) {
    Items items(2);
    {
        mirel2d::Map<std::string, Item*> map;
        map.insert("a", items[0]);
        map.insert("b", items[0]);
        EXPECT_EQ(items.Counts(), (std::vector<uint32_t>{3, 1}));
        // Inserting under a key in use replaces the value: items[0] loses one reference and
        // items[1] gains one. Repeating the same pair below changes no count.
        map.insert("a", items[1]);
        EXPECT_EQ(items.Counts(), (std::vector<uint32_t>{2, 2}));
        map.insert("a", items[1]);
        EXPECT_EQ(items.Counts(), (std::vector<uint32_t>{2, 2}));
        EXPECT_EQ(map.at("a"), items[1]);
        // A missing key gives null, where std::map::at would throw.
        EXPECT_EQ(map.at("missing"), nullptr);
        EXPECT_EQ(map.erase("b"), 1u);
        EXPECT_EQ(map.erase("b"), 0u);
        EXPECT_EQ(items.Counts(), (std::vector<uint32_t>{1, 2}));
        map.clear();
        EXPECT_TRUE(map.empty());
        EXPECT_EQ(items.Counts(), (std::vector<uint32_t>{1, 1}));
        map.insert("c", items[0]);
    }
    EXPECT_EQ(items.Counts(), (std::vector<uint32_t>{1, 1}));
}

TEST(MirelMapTest, CopiesRetainAndEveryLifeStepIsLogged) {
    Items items(2);
    CapturedMirelLog captured;
    {
        mirel2d::Map<std::string, Item*> map;
        map.insert("a", items[0]);
        mirel2d::Map<std::string, Item*> copy(map);
        EXPECT_EQ(items.Counts(), (std::vector<uint32_t>{3, 1}));
        mirel2d::Map<std::string, Item*> other;
        other.insert("b", items[1]);
        other = map;
        // The test and three maps hold items[0], which makes 4. The assignment dropped "b" and
        // released items[1].
        EXPECT_EQ(items.Counts(), (std::vector<uint32_t>{4, 1}));
        EXPECT_EQ(other.at("b"), nullptr);
    }
    EXPECT_EQ(items.Counts(), (std::vector<uint32_t>{1, 1}));
    EXPECT_EQ(captured.Texts(), (std::vector<std::string>{
                                    "In the default constructor of Map!",
                                    "In the copy constructor of Map!",
                                    "In the default constructor of Map!",
                                    "In the copy assignment operator of Map!",
                                    "In the destructor of Map!",
                                    "In the destructor of Map!",
                                    "In the destructor of Map!",
                                }));
}

// Copies the text without its ending zero, so the length has to be passed on separately. The tests
// never free the block: fastSet hands it to Data, which owns it from then on.
unsigned char* HeapBytes(const char* text) {
    const size_t length = std::strlen(text);
    auto* bytes = static_cast<unsigned char*>(std::malloc(length));
    std::memcpy(bytes, text, length);
    return bytes;
}

std::string Text(const mirel2d::Data& data) {
    return std::string(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
}

TEST(MirelDataTest, OwnsItsBytes) {
    mirel2d::Data data;
    EXPECT_TRUE(data.isNull());
    data.fastSet(HeapBytes("abc"), 3);
    EXPECT_FALSE(data.isNull());
    mirel2d::Data copied(data);
    EXPECT_EQ(Text(copied), "abc");
    EXPECT_NE(copied.getBytes(), data.getBytes());
    mirel2d::Data moved(std::move(data));
    EXPECT_EQ(Text(moved), "abc");
    EXPECT_EQ(data.getBytes(), nullptr);
    EXPECT_TRUE(data.isNull());
    copied.copy(reinterpret_cast<const unsigned char*>("xy"), 2);
    EXPECT_EQ(Text(copied), "xy");
    copied.clear();
    EXPECT_TRUE(copied.isNull());
}

TEST(MirelDataTest, CopyOfItsOwnBytes) {
    mirel2d::Data data;
    data.fastSet(HeapBytes("abcdef"), 6);
    // The source lies inside the block that is being replaced, so the old bytes must stay alive
    // until the three from offset 2 are copied.
    data.copy(data.getBytes() + 2, 3);
    EXPECT_EQ(Text(data), "cde");
}

TEST(MirelDataTest, SizeZeroIsNullEvenWithBytes) {
    mirel2d::Data data;
    // The size alone decides here: the pointer is set, but with 0 bytes the data counts as null.
    data.fastSet(HeapBytes("abcd"), 0);
    EXPECT_TRUE(data.isNull());
}

TEST(MirelDataTest, EveryLifeStepIsLogged) {
    CapturedMirelLog captured;
    std::string address;
    {
        mirel2d::Data first;
        first.copy(reinterpret_cast<const unsigned char*>("q"), 1);
        mirel2d::Data second(first);
        mirel2d::Data third(std::move(second));
        second = third;
        third = std::move(second);
        char text[32];
        // The address is kept as text, since first is gone when the check runs. Locals are
        // destroyed in reverse order, so first goes last and its message is texts[7].
        std::snprintf(text, sizeof(text), "%p", static_cast<void*>(&first));
        address = text;
    }
    const std::vector<std::string> texts = captured.Texts();
    // Five messages for the constructors and assignments, then three destructors. The call to copy
    // logs nothing.
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 5),
              (std::vector<std::string>{"In the empty constructor of Data.", "In the copy constructor of Data.",
                                        "In the move constructor of Data.", "In the copy assignment of Data.",
                                        "In the move assignment of Data."}));
    EXPECT_EQ(texts[7], "deallocing Data: " + address);
}

}  // namespace
