// The QLLib log: its line prefix, its limits, and the writer thread's hand-over at the end.
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/qllib/qllib_log.h"
#include "engine/qllib/trace_log.h"
#include "tests/engine/qllib/ql_folders.h"
#include "tests/support/temp_path.h"

namespace zubo::qllib {
namespace {

using testing::QlFolders;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(QlLogTest, ALineCarriesTheLocalTimeTheProcessAndTheThread) {
    const std::string path = zubo::testing::TempPath("qllib-prefix.txt");
    const time_t before = std::time(nullptr);
    ASSERT_TRUE(QLLibLogInit(kMinimumLevel, path));
    EXPECT_TRUE(QLLibLogPrint(kMessageLevel, "main %d", 1));
    long workerId = 0;
    std::thread worker([&] {
        workerId = syscall(SYS_gettid);
        QLLibLogPrint(kMessageLevel, "worker %s", "two");
    });
    worker.join();
    // Below the minimum level: dropped, and still true.
    EXPECT_TRUE(QLLibLogPrint(0, "dropped"));
    EXPECT_FALSE(QLLibLogPrint(kMessageLevel, "%s", std::string(1024, 'x').c_str()));
    EXPECT_TRUE(QLLibLogPrint(kMessageLevel, "%s", std::string(1023, 'y').c_str()));
    EXPECT_TRUE(QLLibLogClose());
    const time_t after = std::time(nullptr);

    const std::vector<std::string> lines = Lines(QlFolders::Read(path));
    ASSERT_EQ(lines.size(), 3u) << QlFolders::Read(path);
    const std::regex prefix(
        R"(^\[(\d{4})/(\d{2})/(\d{2}) (\d{2}):(\d{2}):(\d{2}):(\d{3})\]\[(\d+)\]\[(\d{4,})\] (.*)\r$)");
    const long expectedThreads[] = {syscall(SYS_gettid), workerId, syscall(SYS_gettid)};
    const std::string expectedTexts[] = {"main 1", "worker two", std::string(1023, 'y')};
    for (size_t i = 0; i < lines.size(); ++i) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(lines[i], match, prefix)) << lines[i];
        tm local{};
        local.tm_year = std::stoi(match[1]) - 1900;
        local.tm_mon = std::stoi(match[2]) - 1;
        local.tm_mday = std::stoi(match[3]);
        local.tm_hour = std::stoi(match[4]);
        local.tm_min = std::stoi(match[5]);
        local.tm_sec = std::stoi(match[6]);
        local.tm_isdst = -1;
        const time_t stamp = std::mktime(&local);
        EXPECT_GE(stamp, before);
        EXPECT_LE(stamp, after);
        EXPECT_EQ(std::stol(match[8]), static_cast<long>(getpid()));
        EXPECT_EQ(std::stol(match[9]), expectedThreads[i]);
        EXPECT_EQ(match[10], expectedTexts[i]);
    }
}

TEST(QlLogTest, WithoutALogPrintingAnswersTrueAndALogThatDidNotOpenRefusesLines) {
    EXPECT_TRUE(QLLibLogPrint(kMessageLevel, "nowhere"));
    TraceLog log(kMinimumLevel, "/nonexistent-folder/for/sure/log.txt");
    EXPECT_FALSE(log.IsOpened());
    EXPECT_FALSE(log.Write(kMessageLevel, "lost"));
    EXPECT_TRUE(log.Write(0, "below the minimum"));
}

// Lines queued from several threads right up to the destruction all reach the file: the destroyer
// waits for the writer thread's end and then writes what is left itself.
TEST(QlLogTest, EveryQueuedLineIsWrittenWhenTheLogGoes) {
    const std::string path = zubo::testing::TempPath("qllib-threads.txt");
    constexpr int kThreads = 4;
    constexpr int kLinesEach = 500;
    auto* log = new TraceLog(kMinimumLevel, path);
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([log, t] {
            for (int i = 0; i < kLinesEach; ++i) {
                log->Write(kMessageLevel, "thread " + std::to_string(t) + " line " + std::to_string(i));
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    log->Release();
    const std::vector<std::string> lines = Lines(QlFolders::Read(path));
    EXPECT_EQ(lines.size(), static_cast<size_t>(kThreads * kLinesEach));
    // Each thread's lines keep their order.
    std::vector<int> next(kThreads, 0);
    for (const std::string& line : lines) {
        const size_t at = line.find("] thread ");
        ASSERT_NE(at, std::string::npos) << line;
        int thread = 0;
        int index = 0;
        ASSERT_EQ(std::sscanf(line.c_str() + at, "] thread %d line %d", &thread, &index), 2) << line;
        EXPECT_EQ(index, next[thread]++);
    }
}

TEST(QlLogTest, FormattingStopsAtItsLimit) {
    EXPECT_EQ(QLLibFormat("%s-%d", "a", 5), "a-5");
    EXPECT_EQ(QLLibFormat("%s", std::string(5000, 'f').c_str()).size(), kLongestFormatted);
}

}  // namespace
}  // namespace zubo::qllib
