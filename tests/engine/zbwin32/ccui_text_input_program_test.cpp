// Text input in the running client: a game script (tests/fixtures/pymirel/ccui_text_input, copied
// over the UI script of a copy of the sample) shows two text fields, the second limited to five
// characters, and a rich text whose run is a link. xdotool clicks the first field (it attaches),
// types "a" and then "é" (an insert event each) and BackSpace (the "é" goes whole), clicks the second and types
// "abcdefg" (five characters stay), and clicks the link (its listener hears the element, its URL,
// the touch and the event). Clicking the edit box opens its input dialog, where xdotool types
// "Straße ñ " and 125 "x" (136 bytes) and presses OK: the box's text becomes what the dialog's 100-byte
// answer room holds, 99 bytes. A third field in WenQuanYi Micro Hei takes "Straße ñ 漢字" from
// xdotool, and then the field's text and a rich text of Latin and CJK runs show in the window as
// numpy composes python3-freetype's glyphs at the pens of the layout's transcription.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

using zubo::testing::LinesAfter;
using zubo::testing::PointerAt;
using zubo::testing::ProgramOutput;
using zubo::testing::ReadTextFile;
using zubo::testing::WaitForLine;

const std::string kTextInput = "sample: ccui text input ";

TEST(CcuiTextInputProgramTest, TypedTextReachesTheFieldsAndALinkHearsItsClick) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-ccui-text-input-program-test");
    ASSERT_FALSE(scratch.Path().empty());
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const std::filesystem::path folder = zubo::testing::CopySampleWithScripts(
        scratch, std::filesystem::path(ZUBO_PYMIREL_FIXTURES) / "ccui_text_input", {"ui.py"});
    ASSERT_FALSE(folder.empty());
    // The faces of the third field and the second rich text, among the game's resources.
    std::filesystem::create_directories(folder / "res" / "fonts");
    for (const char* face :
         {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        std::filesystem::copy_file(face, folder / "res" / "fonts" / std::filesystem::path(face).filename());
    }
    // The dialog takes the keyboard from a window manager.
    const zubo::testing::WindowManager manager;
    ASSERT_TRUE(manager.Runs());
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowOfProcess(program, "Zubo Sample");
    const std::string log = (folder / "log" / "log.txt").string();
    ASSERT_NE(window, 0u) << ReadTextFile(log);
    ASSERT_TRUE(WaitForLine(log, kTextInput + "shown")) << ReadTextFile(log);
    // Each widget's middle in window pixels (y down), from the boxes the script logged.
    std::map<std::string, std::pair<int, int>> middles;
    std::map<std::string, std::string> boxes;
    for (const std::string& line : LinesAfter(ReadTextFile(log), kTextInput + "box ")) {
        char name[16] = {};
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%15s %d %d %d %d", name, &x, &y, &width, &height), 5) << line;
        middles[name] = {x + width / 2, zubo::testing::kSampleWindowHeight - (y + height / 2)};
        boxes[name] =
            std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," + std::to_string(height);
    }
    ASSERT_EQ(middles.size(), 6u) << ReadTextFile(log);

    PointerAt(window, "click", middles["field"].first, middles["field"].second);
    ASSERT_TRUE(WaitForLine(log, kTextInput + "field 0 ''")) << ReadTextFile(log);
    // The field tells of what a frame inserted once: each character waits for its own line. The "é" (UTF-8
    // words, a key at a time) is on a key of the map, and the program has the map with it by the time it
    // reads the key: it reads the map's change before the press.
    const zubo::testing::KeysymOnSpareKey eacute("eacute");
    ASSERT_TRUE(eacute.Holds());
    ProgramOutput({"xdotool", "type", "a"});
    ASSERT_TRUE(WaitForLine(log, kTextInput + "field 2 'a'")) << ReadTextFile(log);
    ProgramOutput({"env", "LC_ALL=C.UTF-8", "xdotool", "type", "\xc3\xa9"});
    ASSERT_TRUE(WaitForLine(log, kTextInput + "field 2 'a\\xc3\\xa9'")) << ReadTextFile(log);
    ProgramOutput({"xdotool", "key", "BackSpace"});
    ASSERT_TRUE(WaitForLine(log, kTextInput + "field 3 'a'")) << ReadTextFile(log);

    PointerAt(window, "click", middles["limited"].first, middles["limited"].second);
    ASSERT_TRUE(WaitForLine(log, kTextInput + "limited 0 ''")) << ReadTextFile(log);
    ProgramOutput({"xdotool", "type", "--delay", "50", "abcdefg"});
    ASSERT_TRUE(WaitForLine(log, kTextInput + "limited 2 'abcde'")) << ReadTextFile(log);

    PointerAt(window, "click", middles["rich"].first, middles["rich"].second);
    ASSERT_TRUE(WaitForLine(log, kTextInput + "rich ")) << ReadTextFile(log);

    PointerAt(window, "click", middles["edit"].first, middles["edit"].second);
    const unsigned long dialog = zubo::testing::FindWindowOfProcess(program, "Input");
    ASSERT_NE(dialog, 0u) << ReadTextFile(log);
    ASSERT_TRUE(zubo::testing::WaitForFocus(dialog));
    {
        const zubo::testing::KeysymOnSpareKey sharp("ssharp");
        const zubo::testing::KeysymOnSpareKey tilde("ntilde");
        ASSERT_TRUE(sharp.Holds() && tilde.Holds());
        ProgramOutput({"env", "LC_ALL=C.UTF-8", "xdotool", "type", "--delay", "5",
                       "Stra\xc3\x9f"
                       "e \xc3\xb1 " +
                           std::string(125, 'x')});
        usleep(300000);
        ProgramOutput({"xdotool", "key", "Return"});
        ASSERT_TRUE(WaitForLine(log, kTextInput + "edit 'Stra\\xc3\\x9fe \\xc3\\xb1 " + std::string(88, 'x') + "'"))
            << ReadTextFile(log);
    }

    // Each letter of the typed text on a spare key of its own, as for the "é" above.
    std::vector<std::unique_ptr<zubo::testing::KeysymOnSpareKey>> spare;
    for (const char* keysym : {"ssharp", "ntilde", "U6F22", "U5B57"}) {
        spare.push_back(std::make_unique<zubo::testing::KeysymOnSpareKey>(keysym));
        ASSERT_TRUE(spare.back()->Holds()) << keysym;
    }
    PointerAt(window, "click", middles["typed"].first, middles["typed"].second);
    ASSERT_TRUE(WaitForLine(log, kTextInput + "typed 0 ''")) << ReadTextFile(log);
    const std::string typed =
        "Stra\xc3\x9f"
        "e \xc3\xb1 \xe6\xbc\xa2\xe5\xad\x97";
    ProgramOutput({"env", "LC_ALL=C.UTF-8", "xdotool", "type", "--delay", "50", typed});
    ASSERT_TRUE(WaitForLine(log, kTextInput + "typed 2 'Stra\\xc3\\x9fe \\xc3\\xb1 \\xe6\\xbc\\xa2\\xe5\\xad\\x97'"))
        << ReadTextFile(log);
    const std::string shot = (scratch.Path() / "typed.png").string();
    std::string differences;
    zubo::testing::WaitFor(
        [&] {
            ProgramOutput({"import", "-window", std::to_string(window), shot});
            differences = ProgramOutput({ZUBO_NUMPY_PYTHON, ZUBO_PYMIREL_FIXTURES "text_input_scene.py", shot,
                                         boxes["typed"], boxes["shown"], typed});
            return differences.empty();
        },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); });
    EXPECT_EQ(differences, "");

    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string text = ReadTextFile(log);
    EXPECT_EQ(LinesAfter(text, kTextInput + "field "),
              (std::vector<std::string>{"0 ''", "2 'a'", "2 'a\\xc3\\xa9'", "3 'a'", "1 'a'"}))
        << text;
    for (const std::string& line : LinesAfter(text, kTextInput + "limited ")) {
        EXPECT_LE(line.size(), std::string("2 'abcde'").size()) << line;
    }
    // The toolkit tells the listener of the press and of the release on the element.
    const std::vector<std::string> touched = LinesAfter(text, kTextInput + "rich ");
    EXPECT_FALSE(touched.empty()) << text;
    for (const std::string& line : touched) {
        EXPECT_EQ(line, "RichElementText True http://zubo.example/help Touch EventTouch");
    }
    // The click on the third field detaches the second, its five characters kept.
    const std::vector<std::string> limited = LinesAfter(text, kTextInput + "limited ");
    ASSERT_GE(limited.size(), 2u) << text;
    EXPECT_EQ(std::vector<std::string>(limited.end() - 2, limited.end()),
              (std::vector<std::string>{"2 'abcde'", "1 'abcde'"}))
        << text;
    EXPECT_EQ(text.find("Traceback"), std::string::npos) << text;
}

}  // namespace
