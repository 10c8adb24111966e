/*
 * Checks small helpers against fixed answers: base64 decoding, number parsing, text formatting,
 * the clock and the random generator. The first two take their cases from mirel_expectations.inc,
 * while the others carry their own. The clock source is shared by the program, so the clock test
 * has to take its own source out again before it ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/mirel2d/mirel/base/base64.h"
#include "engine/mirel2d/mirel/base/clock.h"
#include "engine/mirel2d/mirel/base/random.h"
#include "engine/mirel2d/mirel/base/text_utils.h"
#include "mirel_expectations.inc"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace {

using zubo::testing::CapturedMirelLog;

TEST(MirelBase64Test, DecodesAsPythonsBase64) {
    for (const Base64Case& c : kBase64Cases) {
        // The length comes from the table, not from a terminator, so a case may hold zero bytes.
        const std::string text(c.text, c.textLength);
        SCOPED_TRACE(text);
        CapturedMirelLog captured;
        // A pointer that is neither null nor usable shows that the decoder itself sets out to null
        // on failure.
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
        const int length = mirel2d::base64Decode(reinterpret_cast<const unsigned char*>(c.text),
                                                 static_cast<unsigned>(c.textLength), &out);
        if (c.ok) {
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<size_t>(length)),
                      std::string(c.bytes, c.length));
            EXPECT_FALSE(captured.Contains("error decoding"));
        } else {
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(length, 0);
            EXPECT_EQ(captured.Texts(), std::vector<std::string>{"Base64Utils: error decoding"});
        }
        // The decoded bytes belong to the caller and are given back with free, which does nothing
        // for the null of a failed case.
        std::free(out);
    }
}

TEST(MirelAtofTest, KeepsSevenDecimalsAsPythonsFloatOfTheCutText) {
    for (const AtofCase& c : kAtofCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(mirel2d::utils::atof(c.text), c.expected);
    }
    EXPECT_EQ(mirel2d::utils::atof(nullptr), 0.0);
    // Further digits are cut, not rounded: rounding would give 1.1234568.
    EXPECT_EQ(mirel2d::utils::atof("1.123456789"), 1.1234567);
}

TEST(MirelFormatTextTest, FormatsUpToTheScratchBuffer) {
    EXPECT_EQ(mirel2d::formatText("%s-%03d-%.2f", "a", 7, 1.5), "a-007-1.50");
    const std::string longText(200000, 'y');
    EXPECT_EQ(mirel2d::formatText("%s", longText.c_str()), longText.substr(0, 102399));
}

TEST(MirelClockTest, ReadsTheInstalledSource) {
    struct Case {
        double milliseconds;
        bool readable;
        int answer;
        int32_t seconds;
        int32_t microseconds;
    };
    // 1234567.875 ms splits into 1234 s and 567875 us. 999.9995 ms is 999999.5 us and is cut to
    // 999999, so the microseconds never reach a full second. An unreadable or negative time
    // answers -1 and leaves the -7 marks in place.
    const Case cases[] = {
        {1234567.875, true, 0, 1234, 567875},
        {999.9995, true, 0, 0, 999999},
        {0.0, true, 0, 0, 0},
        {5.0, false, -1, -7, -7},
        {-1.0, true, -1, -7, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.milliseconds);
        // The lambda refers to the current case, so it must not stay installed once this test is
        // over.
        mirel2d::setClockSource([&](double& milliseconds) {
            milliseconds = c.milliseconds;
            return c.readable;
        });
        mirel2d::timeval time{-7, -7};
        EXPECT_EQ(mirel2d::gettimeofday(&time, nullptr), c.answer);
        EXPECT_EQ(time.tv_sec, c.seconds);
        EXPECT_EQ(time.tv_usec, c.microseconds);
    }
    mirel2d::setClockSource({});
    mirel2d::timeval first{};
    mirel2d::timeval second{};
    ASSERT_EQ(mirel2d::gettimeofday(&first, nullptr), 0);
    ASSERT_EQ(mirel2d::gettimeofday(&second, nullptr), 0);
    // Both times are joined into 64-bit microseconds, as a 32-bit product would overflow from 2148
    // seconds on.
    EXPECT_GE(static_cast<int64_t>(second.tv_sec) * 1000000 + second.tv_usec,
              static_cast<int64_t>(first.tv_sec) * 1000000 + first.tv_usec);
    EXPECT_EQ(mirel2d::gettimeofday(nullptr, nullptr), 0);
}

TEST(MirelRandomTest, SeededSequenceAndAStatePerThread) {
    mirel2d::srand(1);
    const std::vector<int> expected = {41, 18467, 6334, 26500};
    std::vector<int> drawn;
    for (size_t i = 0; i < expected.size(); ++i) {
        drawn.push_back(mirel2d::rand());
    }
    EXPECT_EQ(drawn, expected);
    // Moves this thread off the sequence of seed 1 first, so the 41 drawn below speaks for a state
    // of the new thread's own.
    mirel2d::srand(99);
    mirel2d::rand();
    // A thread that never seeded starts where a seed of 1 does.
    int other = -1;
    // The join comes before other is read, so the two threads never touch it at once.
    std::thread([&] { other = mirel2d::rand(); }).join();
    EXPECT_EQ(other, 41);
}

}  // namespace
