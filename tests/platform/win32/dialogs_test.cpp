/*
 * Checks the file and text dialogs by two routes: a hook inside the process that records each
 * request and gives a prepared answer, and a zenity program found through PATH when no hook is
 * set. Callers pass and receive text in the ANSI code page, while the hook and zenity deal in
 * UTF-8, so the expected bytes differ on the two sides. A dialog call blocks until it is answered
 * or cancelled, which is why the cancelling test makes its calls on threads of their own.
 */
#include "platform/win32/win32_dialogs.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_shell.h"
#include "tests/support/stand_in_zenity.h"
#include "tests/support/temp_path.h"

namespace winapi {
namespace {

class DialogsTest : public ::testing::Test {
protected:
    // The hook set by Answer holds a pointer to this fixture, so it must go before the fixture
    // does. Left in place it would also answer for the tests that need zenity.
    void TearDown() override { SetDialogHook(nullptr); }

    // Requests add up over a whole test, as a new Answer does not clear them.
    std::vector<DialogRequest> requests;

    // Replaces the hook set before. The answer is captured by value because the hook runs after
    // this call has returned.
    void Answer(bool accepted, const std::string& text) {
        SetDialogHook([this, accepted, text](const DialogRequest& request) {
            requests.push_back(request);
            return DialogAnswer{accepted, text};
        });
    }
};

TEST_F(DialogsTest, OpenFileWritesTheChosenPathWithBackslashes) {
    Answer(true, "/tmp/pictures/cat.jpg");
    // A description and its pattern, each ended by a zero, with an empty string closing the list.
    // The zeros inside the literal are why it is an array and not a std::string.
    const char filter[] = "Images\0*.png;*.jpg\0\0";
    char file[260] = {};
    OPENFILENAMEA request{sizeof(OPENFILENAMEA), nullptr, filter, file, sizeof(file), OFN_EXPLORER};
    ASSERT_EQ(GetOpenFileNameA(&request), 1);
    EXPECT_STREQ(file, "\\tmp\\pictures\\cat.jpg");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, DialogRequest::Kind::kOpenFile);
    EXPECT_EQ(requests[0].filterDescription, "Images");
    EXPECT_EQ(requests[0].filterPattern, "*.png;*.jpg");
}

TEST_F(DialogsTest, OpenFileFailsWhenCancelledOrTooLong) {
    // Room for seven characters and the zero. The path answered below has 18, so the call must
    // fail and leave the buffer empty, not cut short.
    char file[8] = {};
    OPENFILENAMEA request{sizeof(OPENFILENAMEA), nullptr, nullptr, file, sizeof(file), 0};
    Answer(false, "");
    EXPECT_EQ(GetOpenFileNameA(&request), 0);
    Answer(true, "/a/longer/path.png");
    EXPECT_EQ(GetOpenFileNameA(&request), 0);
    EXPECT_STREQ(file, "");
}

TEST_F(DialogsTest, TextInputSpeaksAnsiInsideAndUtf8ToTheHook) {
    Answer(true, "\xE4\xB8\x96\xE7\x95\x8C");  // 世界
    std::string typed;
    EXPECT_EQ(TextInputBoxA(nullptr, "\xC4\xE3\xBA\xC3", &typed), IDOK);
    EXPECT_EQ(typed, "\xCA\xC0\xBD\xE7");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].initialText, "\xE4\xBD\xA0\xE5\xA5\xBD");
    // The text that comes with a cancelled answer must not reach the caller, and what the first
    // call left in the string is cleared.
    Answer(false, "ignored");
    EXPECT_EQ(TextInputBoxA(nullptr, "", &typed), IDCANCEL);
    EXPECT_EQ(typed, "");
}

// zenity is given the text as its own option, and its line is the answer.
TEST_F(DialogsTest, ZenityShowsTheText) {
    const std::string kAnswer = "\xE4\xB8\x96\xE7\x95\x8C";  // 世界
    const std::string folder = zubo::testing::TempPath("answering-zenity");
    std::filesystem::create_directories(folder);
    const std::string program = folder + "/zenity";
    // The script writes its arguments one to a line, over those of the run before, and then prints
    // the answer. The newline echo adds must not appear in the text returned.
    std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << folder << "/arguments'\necho '" << kAnswer
                           << "'\n";
    chmod(program.c_str(), 0755);
    const char* path = std::getenv("PATH");
    const std::string previousPath = path != nullptr ? path : "";
    // Placed in front, the folder hides a zenity that is really installed. The checks from here on
    // are EXPECTs, so a failing one still reaches the lines that restore PATH and remove the
    // folder.
    setenv("PATH", (folder + ":" + previousPath).c_str(), 1);
    const auto arguments = [&] {
        std::ifstream in(folder + "/arguments");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    std::string typed;
    const INT_PTR answer = TextInputBoxA(nullptr, "old", &typed);
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(typed, "\xCA\xC0\xBD\xE7") << "the answer in the code page";
    EXPECT_EQ(arguments(), "--entry\n--entry-text=old\n");
    // The hint is zenity's prompt, which it reads as markup: it shows as the plain text given.
    EXPECT_EQ(TextInputBoxA(nullptr, "", &typed, "<b>&'\xC4\xE3\"</b>"), IDOK);
    // Each special character is escaped once: & becomes &amp;, and the ampersands of the other
    // entities are not escaped again. The GBK character inside arrives as UTF-8.
    EXPECT_EQ(arguments(), "--entry\n--entry-text=\n--text=&lt;b&gt;&amp;&apos;\xE4\xBD\xA0&quot;&lt;/b&gt;\n");
    setenv("PATH", previousPath.c_str(), 1);
    std::filesystem::remove_all(folder);
}

TEST_F(DialogsTest, WithoutHookOrZenityTheDialogsAreCancelled) {
    if (IsProgramOnPath("zenity")) {
        GTEST_SKIP() << "zenity would show a real dialog";
    }
    std::string typed = "left";
    EXPECT_EQ(TextInputBoxA(nullptr, "x", &typed), IDCANCEL);
    char file[16] = {};
    OPENFILENAMEA request{sizeof(OPENFILENAMEA), nullptr, nullptr, file, sizeof(file), 0};
    EXPECT_EQ(GetOpenFileNameA(&request), 0);
}

// The program ends the dialogs it still shows, so that their threads can be joined.
TEST_F(DialogsTest, CancellingEndsTheDialogsShowingAsIfCancelled) {
    zubo::testing::StandInZenity zenity;
    std::string typed = "left";
    INT_PTR answer = IDOK;
    std::thread dialog([&] { answer = TextInputBoxA(nullptr, "x", &typed); });
    // The dialog has to be up before the cancel, since a cancel does not carry over to dialogs
    // opened later.
    const pid_t shown = zenity.WaitUntilShowing();
    EXPECT_GT(shown, 0);
    CancelShowingDialogs();
    dialog.join();
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(typed, "");
    // Signal 0 delivers nothing and only asks whether the process exists. One that has ended but
    // was not waited for still counts as existing, so a failure here proves both.
    EXPECT_NE(kill(shown, 0), 0) << "the dialog's program ended and was collected";
    // A later dialog is not cancelled beforehand.
    char file[64] = {};
    OPENFILENAMEA request{sizeof(OPENFILENAMEA), nullptr, nullptr, file, sizeof(file), 0};
    BOOL chosen = 1;
    // The second round uses the file dialog, so cancelling is checked for both kinds.
    std::thread picking([&] { chosen = GetOpenFileNameA(&request); });
    const pid_t second = zenity.WaitUntilShowing();
    EXPECT_NE(second, shown);
    EXPECT_EQ(kill(second, 0), 0) << "showing";
    CancelShowingDialogs();
    picking.join();
    EXPECT_EQ(chosen, 0);
}

}  // namespace
}  // namespace winapi
