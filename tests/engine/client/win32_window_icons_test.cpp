// The game window's icon and cursor files, on a real window under the X display; the pictures
// are made by ImageMagick.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/client/win32_window.h"
#include "engine/filesystem/zb_file_loader.h"
#include "engine/filesystem/zb_file_system.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/file_system.h"
#include "engine/game/res_file_system.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_windows.h"
#include "tests/engine/client/game_window_host.h"
#include "tests/support/x_display.h"

namespace zubo::toolkit {
namespace {

using testing::GameWindowHost;

// Checks the icon and cursor files of a real game window, from a picture on disk to what the
// window manager and Win32 report. The fixture makes a folder, mounts it in a file system of its
// own and installs that as the engine's resource system for the length of a test. Icons are given
// by full path, cursors by their path inside the mounted folder. Pictures must be converted before
// the call that loads them, and the engine's former resource system is put back at the end.
WindowDesc IconWindowDesc(const char* title) {
    WindowDesc desc;
    desc.title = title;
    desc.x = 100;
    desc.y = 100;
    desc.width = 400;
    desc.height = 300;
    return desc;
}

class Win32WindowIconsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_DISPLAY();
        folder = std::filesystem::path(::testing::TempDir()) / ("window-icons-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "cursors");
        std::vector<filesystem::ZBFileLoaderDesc> loaders(1);
        loaders[0].loaderTag = "discrete";
        loaders[0].openerTag = "os";
        loaders[0].root = folder.string();
        ASSERT_TRUE(files.Renew()->Init("", loaders));
        // Read before it is replaced, so that TearDown can put it back.
        previous = GetEngineInterface(EngineInterface::kResFileSystem);
        // The engine keeps these interfaces as untyped pointers. The cast picks the IResFileSystem
        // part of the object first, since its address may differ from that of the whole.
        SetEngineInterface(EngineInterface::kResFileSystem, static_cast<game::IResFileSystem*>(&resources));
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped early. With no folder made, nothing was installed,
        // and writing back the null in previous would wipe the engine's own interface.
        if (!folder.empty()) {
            SetEngineInterface(EngineInterface::kResFileSystem, previous);
            std::filesystem::remove_all(folder);
        }
    }
    std::string Path(const std::string& name) const { return (folder / name).string(); }
    void Convert(const std::vector<std::string>& arguments) {
        std::vector<std::string> command{"convert"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        // Starts as a failure, so a command that reports no exit code does not pass for a success.
        int code = -1;
        zubo::testing::ProgramOutput(command, &code);
        ASSERT_EQ(code, 0);
    }

    std::filesystem::path folder;
    // Declared before resources, which is built on it and so must be made after it and destroyed
    // first.
    game::FileSystem files;
    game::ResFileSystem resources{files};
    void* previous = nullptr;
};

TEST_F(Win32WindowIconsTest, TheIconReachesTheWindowManagerAtTheDefaultSize) {
    Convert({"-size", "64x64", "xc:rgb(200,30,60)", Path("game.ico")});
    GameWindowHost host(IconWindowDesc("icon-window"));
    const unsigned long window = zubo::testing::FindWindowByTitle("icon-window");
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(host.Game().SetIcon(Path("game.ico").c_str()));
    std::vector<uint32_t> icon;
    ASSERT_TRUE(host.PumpUntil([&] {
        // The list is the width, the height and then the pixels row by row. The 64x64 picture
        // arrives as 32x32, which makes 2 + 1024 entries.
        icon = zubo::testing::WindowIcon(window);
        return icon.size() >= 2;
    }));
    EXPECT_EQ(icon[0], 32u);
    EXPECT_EQ(icon[1], 32u);
    ASSERT_EQ(icon.size(), 2u + 32 * 32);
    // Row 16, column 16, behind the two size entries: index 530. The value is alpha, red, green,
    // blue, so 200,30,60 at full opacity reads FF C8 1E 3C.
    EXPECT_EQ(icon[2 + 16 * 32 + 16], 0xFFC81E3Cu);
    EXPECT_FALSE(host.Game().SetIcon(Path("missing.ico").c_str()));
    EXPECT_EQ(zubo::testing::WindowIcon(window), icon) << "a failed load leaves the icon";
}

TEST_F(Win32WindowIconsTest, CursorFilesAreLoadedOnceAndMadeCurrent) {
    Convert({"-size", "32x32", "xc:lime", Path("cursors/hand.cur")});
    // The window's temporary copies go here, where nobody else puts files.
    std::filesystem::create_directories(folder / "tmp");
    const char* temp = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the pointer from getenv. From here on temp just tells
    // whether the variable was set.
    const std::string previousTemp = temp != nullptr ? temp : "";
    setenv("TMPDIR", Path("tmp").c_str(), 1);
    GameWindowHost host(IconWindowDesc("cursor-window"));
    const winapi::HCURSOR arrow = winapi::LoadCursorA(nullptr, winapi::IDC_ARROW);
    host.Game().SetCursorFile("cursors/hand.cur");
    winapi::HCURSOR loaded = nullptr;
    ASSERT_TRUE(host.PumpUntil([&] {
        loaded = winapi::GetCursor();
        return loaded != nullptr && loaded != arrow;
    }));
    // Cached under its resource path: the file is not read again.
    std::filesystem::remove(Path("cursors/hand.cur"));
    // Puts the arrow back, so that the next match with loaded must come from the second
    // SetCursorFile. It names the file with a backslash and still has to hit the same cache entry.
    winapi::SetCursor(arrow);
    host.Game().SetCursorFile("cursors\\hand.cur");
    ASSERT_TRUE(host.PumpUntil([&] { return winapi::GetCursor() == loaded; }));
    host.Game().SetCursorFile("cursors/missing.cur");
    host.Game().SetCursorFile("");
    ASSERT_TRUE(host.PumpUntil([&] { return winapi::GetCursor() == loaded; }));
    EXPECT_TRUE(std::filesystem::is_empty(folder / "tmp")) << "the temporary copies are gone";
    // A variable that was not set must be removed again, for an empty value is not the same as
    // none.
    if (temp != nullptr) {
        setenv("TMPDIR", previousTemp.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
}

TEST_F(Win32WindowIconsTest, NothingHappensBeforeTheWindowExists) {
    // The picture is a real one, so the refusal below comes from the missing window and not from a
    // bad file.
    Convert({"-size", "16x16", "xc:red", Path("early.ico")});
    Win32Window unbound;
    EXPECT_FALSE(unbound.SetIcon(Path("early.ico").c_str()));
    unbound.SetCursorFile("early.ico");
}

}  // namespace
}  // namespace zubo::toolkit
