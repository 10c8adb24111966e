// The running-client limit counted across processes: this test process holds a client's mark
// and a second program asks whether it may start.
#include "engine/client/running_client_marks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/x_display.h"

namespace zubo::toolkit {
namespace {

class ClientLimitTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = ::testing::TempDir() + "client-marks-" + std::to_string(getpid());
        RunningClientMarks::SetFolder(folder);
    }
    void TearDown() override {
        RunningClientMarks::SetFolder("");
        std::filesystem::remove_all(folder);
    }

    // The second client's own report.
    std::string SecondClient(int limit, int* exitCode) {
        return zubo::testing::ProgramOutput({CLIENT_LIMIT_PROBE, folder, std::to_string(limit)}, exitCode);
    }

    std::string folder;
};

TEST_F(ClientLimitTest, MarksAreCountedWhileTheirHolderRuns) {
    EXPECT_EQ(RunningClientMarks::CountMarked(), 0);
    RunningClientMarks first;
    RunningClientMarks second;
    ASSERT_TRUE(first.Mark());
    ASSERT_TRUE(second.Mark());
    EXPECT_EQ(RunningClientMarks::CountMarked(), 2);
    first.Unmark();
    EXPECT_EQ(RunningClientMarks::CountMarked(), 1);
}

TEST_F(ClientLimitTest, ASecondClientBeyondTheLimitIsTurnedAway) {
    RunningClientMarks running;
    ASSERT_TRUE(running.Mark());
    struct Case {
        int limit;
        bool passes;
    };
    const Case cases[] = {{1, false}, {2, true}, {0, true}, {-1, true}};
    for (const Case& c : cases) {
        int exitCode = -1;
        const std::string report = SecondClient(c.limit, &exitCode);
        EXPECT_EQ(exitCode, c.passes ? 0 : 1) << c.limit;
        if (c.passes) {
            EXPECT_EQ(report, "passed\n") << c.limit;
        } else {
            // 错误 / 您打开客户端的数量已超过1个，请关闭其他客户端后再试, with MB_OK.
            EXPECT_EQ(report,
                      "box \xE9\x94\x99\xE8\xAF\xAF|\xE6\x82\xA8\xE6\x89\x93\xE5\xBC\x80\xE5\xAE\xA2\xE6\x88\xB7"
                      "\xE7\xAB\xAF\xE7\x9A\x84\xE6\x95\xB0\xE9\x87\x8F\xE5\xB7\xB2\xE8\xB6\x85\xE8\xBF\x87"
                      "1"
                      "\xE4\xB8\xAA\xEF\xBC\x8C\xE8\xAF\xB7\xE5\x85\xB3\xE9\x97\xAD\xE5\x85\xB6\xE4\xBB\x96\xE5"
                      "\xAE\xA2\xE6\x88\xB7\xE7\xAB\xAF\xE5\x90\x8E\xE5\x86\x8D\xE8\xAF\x95|0\nrefused\n");
        }
    }
    running.Unmark();
    int exitCode = -1;
    EXPECT_EQ(SecondClient(1, &exitCode), "passed\n") << "a client that ended leaves no mark";
}

}  // namespace
}  // namespace zubo::toolkit
