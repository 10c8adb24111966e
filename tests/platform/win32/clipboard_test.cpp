// The clipboard checked against xclip, another X client.
#include "platform/win32/win32_clipboard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <string>

#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_messages.h"
#include "tests/support/x_display.h"
#include "tests/support/temp_path.h"

namespace winapi {
namespace {

// The same two characters in both encodings, three bytes each in UTF-8 and two each in GBK. They
// are written as escapes so that the checks do not depend on the encoding of this source file.
const std::string kNiHaoUtf8 = "\xE4\xBD\xA0\xE5\xA5\xBD";
const std::string kNiHaoGbk = "\xC4\xE3\xBA\xC3";

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override { ZUBO_REQUIRE_DISPLAY(); }

    // Serves the text as another program, until the clipboard is taken over.
    static void WriteWithXclip(const std::string& bytes) {
        const std::string file = zubo::testing::TempPath("clipboard-input");
        FILE* out = std::fopen(file.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
        // An assertion that fails in this helper leaves only the helper: the test goes on, and the
        // input file stays behind.
        ASSERT_TRUE(zubo::testing::ServeClipboard(file));
        std::remove(file.c_str());
    }

    // Gives the whole block, its size taken from GlobalSize and not from a string length, so a
    // terminating zero shows up in the result. A format that is not there gives an empty string.
    static std::string Read(UINT format) {
        EXPECT_EQ(OpenClipboard(nullptr), 1);
        const HGLOBAL block = GetClipboardData(format);
        std::string bytes;
        if (block != nullptr) {
            bytes.assign(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
        }
        CloseClipboard();
        return bytes;
    }
};

TEST_F(ClipboardTest, TextLeftByAnotherProgramReadsAsGbkAndUtf16) {
    WriteWithXclip(kNiHaoUtf8);
    ASSERT_EQ(IsClipboardFormatAvailable(CF_TEXT), 1);
    EXPECT_EQ(Read(CF_TEXT), kNiHaoGbk + std::string(1, '\0'));
    const std::string wide = Read(CF_UNICODETEXT);
    // Two UTF-16 units and a zero unit, two bytes each. The comparison below takes in all six, so
    // it checks the terminator as well.
    ASSERT_EQ(wide.size(), 6u);
    EXPECT_EQ(std::memcmp(wide.data(), u"\u4F60\u597D", 6), 0);
}

// Whoever left the display last, text another program serves is there once it says so.
TEST_F(ClipboardTest, TextServedByAnotherProgramIsThereAtOnceEveryTime) {
    for (int round = 0; round < 40; ++round) {
        zubo::testing::TakeClipboardAway();
        // The text differs in each round, so one left over from the round before cannot pass.
        const std::string text = "served " + std::to_string(round);
        WriteWithXclip(text);
        ASSERT_EQ(zubo::testing::ProgramOutput({"xclip", "-o", "-selection", "clipboard"}), text) << "round " << round;
    }
}

// C4 opens a two-byte UTF-8 sequence, but E3 cannot continue one, so the text is not valid UTF-8.
// Its four bytes are expected unconverted, with the zero added.
TEST_F(ClipboardTest, BytesThatAreNotUtf8ComeAsTheyAre) {
    WriteWithXclip(kNiHaoGbk);
    EXPECT_EQ(Read(CF_TEXT), kNiHaoGbk + std::string(1, '\0'));
}

TEST_F(ClipboardTest, SetTextIsWhatOtherProgramsRead) {
    ASSERT_EQ(OpenClipboard(nullptr), 1);
    EXPECT_EQ(OpenClipboard(nullptr), 0) << "opened once at a time";
    ASSERT_EQ(EmptyClipboard(), 1);
    const std::u16string text = u"\u4F60\u597D clip";
    // Seven UTF-16 units and the terminator, 16 bytes in all.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(WCHAR));
    std::memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    GlobalUnlock(block);
    // By the Win32 rule the clipboard owns the block once this succeeds, so the test does not free
    // it.
    EXPECT_NE(SetClipboardData(CF_UNICODETEXT, block), nullptr);
    ASSERT_EQ(CloseClipboard(), 1);

    // xclip asks this process, which answers while it takes its events.
    std::string output;
    std::atomic<bool> done{false};
    // The program's output is awaited on a second thread because this one has to keep taking
    // events: doing both here would leave xclip waiting for an answer. The output is read only
    // after the join.
    std::thread thread([&] {
        output = zubo::testing::ProgramOutput({"xclip", "-o", "-selection", "clipboard"});
        done = true;
    });
    zubo::testing::WaitFor([&] { return done.load(); },
                           [] {
                               MSG message{};
                               PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
                           });
    thread.join();
    EXPECT_EQ(output, kNiHaoUtf8 + " clip");
}

}  // namespace
}  // namespace winapi
