/*
 * Checks that a string pool stores each distinct text once, that macro sets draw on the
 * process-wide key and value pools, and that interning from several threads ends in one consistent
 * pool. Interning adds a text when it is new, while Find only looks. Comparisons of text members
 * are pointer comparisons, so they prove shared storage and not just equal characters.
 */
#include "engine/render/macro_string_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/shader_macro.h"

namespace zubo::render {
namespace {

TEST(MacroStringPool, InternsEveryTextOnce) {
    MacroStringPool pool;
    std::string first = "USE_FOG";
    const MacroString fog = pool.Intern(first.c_str());
    // Changing the caller's buffer after the call shows whether the entry still points into it.
    first[0] = 'X';
    EXPECT_EQ(fog.pool, &pool);
    EXPECT_EQ(fog.index, 0);
    EXPECT_STREQ(fog.text, "USE_FOG") << "the pool keeps its own copy";
    const MacroString again = pool.Intern("USE_FOG");
    EXPECT_EQ(again, fog);
    EXPECT_EQ(again.text, fog.text);
    // An empty text is an entry like any other and takes the next index, whereas a null pointer
    // gives index -1 and adds nothing.
    const MacroString empty = pool.Intern("");
    EXPECT_EQ(empty.index, 1);
    EXPECT_STREQ(pool.GetText(1), "");
    EXPECT_EQ(pool.GetCount(), 2U);

    EXPECT_EQ(pool.Find("USE_FOG"), fog);
    EXPECT_EQ(pool.Find("USE_RIM").index, -1) << "a lookup adds nothing";
    EXPECT_EQ(pool.Find("USE_RIM").text, nullptr);
    EXPECT_EQ(pool.Intern(nullptr).index, -1);
    // With two entries the valid indices are 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(pool.GetText(2), nullptr);
    EXPECT_EQ(pool.GetText(-1), nullptr);
    EXPECT_EQ(pool.GetCount(), 2U);

    MacroStringPool other;
    EXPECT_FALSE(other.Intern("USE_FOG") == fog) << "the same index of another pool is another text";
}

TEST(MacroStringPool, SetsShareTheProcessWideTexts) {
    ShaderMacro one;
    ShaderMacro two;
    one.DeclareMacro("SHARED_KEY", "SHARED_VALUE");
    two.DeclareMacro("SHARED_KEY", "SHARED_VALUE");
    // Both sides are char pointers, so this passes only if the two sets return the same address.
    EXPECT_EQ(one.GetMacro("SHARED_KEY"), two.GetMacro("SHARED_KEY"));
    EXPECT_EQ(one.GetMacro("SHARED_KEY"), MacroStringPool::Values().Find("SHARED_VALUE").text);
    EXPECT_NE(MacroStringPool::Keys().Find("SHARED_KEY").index, -1);
    // Holds only as long as nothing else in this process uses SHARED_VALUE as a key.
    EXPECT_EQ(MacroStringPool::Keys().Find("SHARED_VALUE").index, -1) << "keys and values apart";
}

// 7 and 97 share no factor, so any 97 steps in a row visit all 97 texts. The thread number only
// shifts the start: step 0 gives 0, 13, 26 and 39 for threads 0 to 3.
std::string TextOf(int thread, int step) { return "MACRO_" + std::to_string((step * 7 + thread * 13) % 97); }

// Loader threads intern the same texts in different orders, while each builds and drops macro sets of its own.
TEST(MacroThreads, LoaderThreadsInternAndPoolSets) {
    constexpr int kThreads = 4;
    constexpr int kSteps = 300;
    MacroStringPool pool;
    // Sized before the threads start, so each thread writes to its own slot and no lock is needed.
    std::vector<std::vector<MacroString>> seen(kThreads);
    std::vector<uint32_t> hashes(kThreads);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        // The thread number is captured by value because the loop goes on changing it; the rest is
        // captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, thread] {
            for (int step = 0; step < kSteps; ++step) {
                const std::string text = TextOf(thread, step);
                const MacroString entry = pool.Intern(text.c_str());
                EXPECT_STREQ(entry.text, text.c_str());
                EXPECT_STREQ(pool.GetText(entry.index), text.c_str());
                seen[thread].push_back(entry);
            }
            ShaderMacroPtr macros(ShaderMacro::Create());
            for (int step = 0; step < kSteps; ++step) {
                // Keys repeat after 97 steps, so later rounds declare and attach macros the set
                // already has.
                const std::string key = TextOf(thread, step);
                macros->DeclareMacro(key.c_str(), "FALSE");
                macros->AttachMacro(key.c_str(), std::to_string(step).c_str());
                ShaderMacroPtr copy(macros->Clone());
                copy->GetHash();
            }
            hashes[thread] = macros->GetHash();
        });
    }
    // The slots may be read only after every thread has been joined.
    for (std::thread& thread : threads) {
        thread.join();
    }
    // 1200 calls to Intern leave only the 97 distinct texts.
    EXPECT_EQ(pool.GetCount(), 97U);
    for (int thread = 0; thread < kThreads; ++thread) {
        for (const MacroString& entry : seen[thread]) {
            EXPECT_EQ(pool.Find(entry.text), entry) << entry.text;
        }
        EXPECT_NE(hashes[thread], 0U);
    }
}

}  // namespace
}  // namespace zubo::render
