#include "engine/log/log_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/engine_log.h"
#include "engine/log/console_command.h"
#include "engine/utils/shared_string.h"
#include "tests/engine/log/support/log_test_support.h"

namespace zubo::common {
namespace {

const std::string kBanner =
    "======================= Zubo Run-time Debug Window =======================\r\n\r\n"
    "[NOTE] Use ctrl + wheel to change font size.\r\n\r\n";

std::vector<std::string> g_windowCommands;
void RecordWindowCommand(const SharedString& command) { g_windowCommands.push_back(command.c_str()); }

class LogWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_windowCommands.clear();
        SetConsoleCommandHandler(&RecordWindowCommand);
        window.SetTransferPoster([](void* context) { ++*static_cast<int*>(context); }, &posted);
        ASSERT_EQ(window.TransferPending(), LogWindow::Transfer::kAppended);
        ASSERT_EQ(window.Text(), kBanner);
    }
    void TearDown() override { SetConsoleCommandHandler(nullptr); }

    // What the last transfer added to the shown text.
    std::string Transferred() {
        const size_t before = window.Text().size();
        window.TransferPending();
        return window.Text().substr(before);
    }

    LogWindow window;
    int posted = 0;
};

TEST_F(LogWindowTest, CollectsOnlyWhileShown) {
    window.Write(0, "P ", "hidden");
    EXPECT_EQ(window.TransferPending(), LogWindow::Transfer::kNothing);
    window.Open();
    EXPECT_TRUE(window.IsVisible());
    window.Write(0, "P ", "shown");
    window.Write(0, "", "no prefix");
    EXPECT_EQ(Transferred(), "P shown\r\nno prefix\r\n");
    window.Close();
    EXPECT_FALSE(window.IsVisible());
    window.Write(0, "P ", "hidden again");
    EXPECT_EQ(Transferred(), "");
}

TEST_F(LogWindowTest, OneTransferIsPostedPerBatch) {
    window.Open();
    window.Write(0, "", "a");
    window.Write(0, "", "b");
    window.Write(0, "", "c");
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(Transferred(), "a\r\nb\r\nc\r\n");
    window.Write(0, "", "d");
    EXPECT_EQ(posted, 2);
}

TEST_F(LogWindowTest, FilterShowsMatchingLinesUntilTheNextCommand) {
    window.Open();
    window.OnEnter("@@monster");
    window.Write(0, "[monster] ", "spawned a monster");
    window.Write(0, "[monster] ", "no match in the text");
    window.Write(0, "", "Monster differs in case");
    EXPECT_TRUE(g_windowCommands.empty());
    window.OnEnter("reload()");
    window.Write(0, "", "after the filter");
    EXPECT_EQ(Transferred(),
              "###Filter <monster> Result Next########################################\r\n"
              "[monster] spawned a monster\r\n"
              "###########Finish Filter########################################\r\n"
              "after the filter\r\n");
    EXPECT_EQ(g_windowCommands, std::vector<std::string>{"reload()"});
    window.OnEnter("again()");
    EXPECT_EQ(Transferred(), "");  // no second finish banner
}

TEST_F(LogWindowTest, FilterWordIsCutAt254Characters) {
    window.Open();
    const std::string word(300, 'w');
    window.OnEnter(("@@" + word).c_str());
    EXPECT_EQ(Transferred(),
              "###Filter <" + word.substr(0, 254) + "> Result Next########################################\r\n");
}

TEST_F(LogWindowTest, HistoryKeepsTheLast49Commands) {
    for (int i = 0; i < 50; ++i) {
        window.OnEnter(("cmd" + std::to_string(i)).c_str());
    }
    EXPECT_EQ(g_windowCommands.size(), 50u);
    EXPECT_EQ(window.HistorySize(), 49u);
    std::string entry;
    ASSERT_TRUE(window.HistoryUp(&entry));
    EXPECT_EQ(entry, "cmd48");
    ASSERT_TRUE(window.HistoryDown(&entry));
    EXPECT_EQ(entry, "cmd49");
    ASSERT_TRUE(window.HistoryDown(&entry));
    EXPECT_EQ(entry, "cmd49");
    for (int i = 0; i < 60; ++i) {
        window.HistoryUp(&entry);
    }
    EXPECT_EQ(entry, "cmd1");  // the oldest kept
}

TEST_F(LogWindowTest, EmptyHistoryOffersNothing) {
    std::string entry;
    EXPECT_FALSE(window.HistoryUp(&entry));
    EXPECT_FALSE(window.HistoryDown(&entry));
}

TEST_F(LogWindowTest, TextIsCappedAndFallsBackToItsLast32768Characters) {
    window.Open();
    const std::string first(40000, 'a');
    window.Write(0, "", first.c_str());
    EXPECT_EQ(window.TransferPending(), LogWindow::Transfer::kAppended);
    const size_t room = LogWindow::kTextCapacity - window.Text().size();
    window.Write(0, "", std::string(room - 2, 'b').c_str());  // exactly full with "\r\n"
    EXPECT_EQ(window.TransferPending(), LogWindow::Transfer::kAppended);
    EXPECT_EQ(window.Text().size(), LogWindow::kTextCapacity);
    window.Write(0, "", "c");
    EXPECT_EQ(window.TransferPending(), LogWindow::Transfer::kReplaced);
    EXPECT_EQ(window.Text().size(), LogWindow::kTextKeptOnOverflow);
    EXPECT_EQ(window.Text().substr(window.Text().size() - 3), "c\r\n");
}

TEST_F(LogWindowTest, CtrlWheelStepsTheFontBetween12And30) {
    EXPECT_EQ(window.FontSize(), 12);
    EXPECT_FALSE(window.OnCtrlWheel(false));
    for (int size = 14; size <= 30; size += 2) {
        EXPECT_TRUE(window.OnCtrlWheel(true));
        EXPECT_EQ(window.FontSize(), size);
    }
    EXPECT_FALSE(window.OnCtrlWheel(true));
    EXPECT_EQ(window.FontSize(), 30);
    while (window.OnCtrlWheel(false)) {
    }
    EXPECT_EQ(window.FontSize(), 12);
}

TEST_F(LogWindowTest, ClosingTheWindowDetachesItFromTheLog) {
    EngineLog log;
    testing::ScopedEngineLog installed(&log, 0);
    log.AddOutput(&window);
    EXPECT_TRUE(window.IsVisible());
    log.Log(0, 0, "through the log");
    EXPECT_NE(Transferred().find("through the log\r\n"), std::string::npos);
    window.OnCloseRequested();
    EXPECT_FALSE(window.IsVisible());
    log.Log(0, 0, "not shown");
    EXPECT_EQ(Transferred(), "");
    log.AddOutput(&window);  // it was removed from the list, so it opens again
    EXPECT_TRUE(window.IsVisible());
    log.RemoveOutput(&window);
}

}  // namespace
}  // namespace zubo::common
