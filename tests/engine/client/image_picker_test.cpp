/*
 * Follows a picture from the choice of a file to the saved copies and the callback. Some tests
 * drive an ImagePicker directly: a dialog hook answers in place of a user, Pick stores the
 * request, Deliver follows, and Process then works on a file the test names. The last test goes
 * through a hosted game window, where the hook supplies the file and the result arrives while
 * messages are pumped. The fixture points the picker's screenshot folder at a temporary one for
 * the length of a test.
 */
#include "engine/client/image_picker.h"

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <tuple>
#include <memory>
#include <string>

#include "engine/client/interface/i_window_listeners.h"
#include "engine/client/win32_window.h"
#include "engine/utils/paths.h"
#include "platform/win32/win32_dialogs.h"
#include "tests/engine/client/game_window_host.h"
#include "tests/support/x_display.h"

namespace zubo::toolkit {
namespace {

std::string g_screenshotFolder;
// A plain function has no access to the fixture, so the folder reaches it through a global.
std::string ScreenshotFolder() { return g_screenshotFolder; }

// What the callback reported. The starting values, delivered false and status -1, mark a callback
// that has not run. The paths are owned copies, since the callback receives bare character
// pointers.
struct PickResult {
    bool delivered = false;
    int32_t status = -1;
    uint32_t sourceWidth = 0;
    uint32_t sourceHeight = 0;
    std::string savePath;
    uint32_t savedWidth = 0;
    uint32_t savedHeight = 0;
    std::string cropSavePath;
    uint32_t croppedWidth = 0;
    uint32_t croppedHeight = 0;
};

// Copies a report into a PickResult owned by the test. The result is held by bare pointer, so it
// must outlive the last call.
class RecordingPickCallback final : public PickImageCallback {
public:
    explicit RecordingPickCallback(PickResult* result) : result(result) {}
    void OnPicked(int32_t status, uint32_t sourceWidth, uint32_t sourceHeight, const char* savePath,
                  uint32_t savedWidth, uint32_t savedHeight, const char* cropSavePath, uint32_t croppedWidth,
                  uint32_t croppedHeight) override {
        *result = PickResult{true,       status,      sourceWidth,  sourceHeight, savePath,
                             savedWidth, savedHeight, cropSavePath, croppedWidth, croppedHeight};
    }

private:
    PickResult* result;
};

class ImagePickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::path(::testing::TempDir()) / ("picker-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "pictures.d");
        // The picker makes "res" and "picked_image" under the screenshot folder's "Documents".
        std::filesystem::create_directories(folder / "Documents");
        g_screenshotFolder = common::MakeBackslashPath(folder.string());
        ImagePicker::SetScreenshotFolderSource(&ScreenshotFolder);
        FIBITMAP* bitmap = FreeImage_Allocate(400, 300, 24);
        FreeImage_Save(FIF_JPEG, bitmap, (folder / "cat.jpg").string().c_str(), 0);
        FreeImage_Save(FIF_PNG, bitmap, (folder / "pictures.d" / "noext").string().c_str(), 0);
        FreeImage_Unload(bitmap);
    }
    void TearDown() override {
        // Both settings outlive a test. A hook left behind could still refer to locals of a
        // finished test body, and the folder source to a deleted folder.
        ImagePicker::SetScreenshotFolderSource(nullptr);
        winapi::SetDialogHook(nullptr);
        std::filesystem::remove_all(folder);
    }

    std::string Engine(const std::filesystem::path& path) const { return common::MakeBackslashPath(path.string()); }
    std::string Picked(const std::string& name) const {
        return g_screenshotFolder + "\\Documents\\res\\picked_image\\" + name;
    }

    std::filesystem::path folder;
    ImagePicker picker;
};

TEST_F(ImagePickerTest, PickedImagesAreNamedAfterTheirSource) {
    EXPECT_EQ(picker.MakePickedImagePath("avatar", Engine(folder / "cat.jpg"), "_picked"), Picked("avatar_picked.png"));
    // Without a given name the source's stem is used and the suffix is dropped.
    EXPECT_EQ(picker.MakePickedImagePath("", Engine(folder / "cat.jpg"), "_picked"), Picked("cat.png"));
    // The dot belongs to the folder, so the file counts as having no extension, and such a file
    // gets the fixed name.
    EXPECT_EQ(picker.MakePickedImagePath("", "C:\\pictures.d\\noext", "_cropped"), Picked("no_name.png"));
    EXPECT_EQ(picker.MakePickedImagePath("", "noext", "_cropped"), Picked("no_name.png"));
    // Just the last extension is replaced: the stem is dog.2.
    EXPECT_EQ(picker.MakePickedImagePath("", "dog.2.png", "_cropped"), Picked("dog.2.png"));
}

TEST_F(ImagePickerTest, ProcessingSavesTheFittedAndCroppedPictures) {
    ImagePicker::Request request;
    request.saveMode = 1;
    request.saveWidth = 100;
    request.saveHeight = 100;
    // Automatic cropping to 16:9 takes 400 by 225 out of the 400 by 300 source. The crop save then
    // sets the width to 64 and, with no height given, keeps 225.
    request.cropMode = ImagePicker::kAutoCrop;
    request.cropAspectX = 16;
    request.cropAspectY = 9;
    request.cropSaveMode = 5;
    request.cropSaveWidth = 64;
    request.cropSaveName = "banner";
    winapi::SetDialogHook([](const winapi::DialogRequest&) { return winapi::DialogAnswer{false, ""}; });
    picker.Pick(request);     // cancelled: only the parameters stay
    picker.Deliver(nullptr);  // the pick ran on the picker's thread
    picker.Process(Engine(folder / "cat.jpg"));
    EXPECT_EQ(picker.GetStatus(), ImagePicker::kOk);
    EXPECT_EQ(picker.SavePath(), Picked("cat.png"));
    EXPECT_EQ(picker.CropSavePath(), Picked("banner_cropped.png"));
    for (const auto& [path, width, height] :
         {std::tuple{picker.SavePath(), 100u, 100u}, std::tuple{picker.CropSavePath(), 64u, 225u}}) {
        // Loading as PNG also checks the format, as the source was a JPEG. The backslash path has
        // to be converted back before FreeImage can open it.
        FIBITMAP* saved = FreeImage_Load(FIF_PNG, common::ToSystemPath(path).c_str(), 0);
        ASSERT_NE(saved, nullptr) << path;
        EXPECT_EQ(FreeImage_GetWidth(saved), width);
        EXPECT_EQ(FreeImage_GetHeight(saved), height);
        FreeImage_Unload(saved);
    }
}

TEST_F(ImagePickerTest, FailuresTravelInTheStatus) {
    struct Case {
        uint32_t saveMode;
        uint32_t cropMode;
        const char* source;
        int32_t status;
    };
    // With saveMode 0 and no crop nothing is written, yet the run counts as ok. A source that
    // cannot be read is a pick failure, while mode 9, which FitImage refuses, fails in processing.
    const Case cases[] = {
        {0, ImagePicker::kManualCrop, "cat.jpg", ImagePicker::kCropFail},
        {0, ImagePicker::kNotCrop, "cat.jpg", ImagePicker::kOk},
        {1, ImagePicker::kNotCrop, "missing.jpg", ImagePicker::kPickFail},
        {1, ImagePicker::kNotCrop, "unknown.xyz", ImagePicker::kPickFail},
        {9, ImagePicker::kNotCrop, "cat.jpg", ImagePicker::kProcessFail},
    };
    winapi::SetDialogHook([](const winapi::DialogRequest&) { return winapi::DialogAnswer{false, ""}; });
    for (const Case& c : cases) {
        ImagePicker::Request request;
        request.saveMode = c.saveMode;
        request.cropMode = c.cropMode;
        picker.Pick(request);
        picker.Deliver(nullptr);  // the pick ran on the picker's thread
        picker.Process(Engine(folder / c.source));
        EXPECT_EQ(picker.GetStatus(), c.status) << c.saveMode << " " << c.cropMode << " " << c.source;
        if (c.status == ImagePicker::kOk) {
            EXPECT_EQ(picker.SavePath(), "");
            EXPECT_EQ(picker.CropSavePath(), "");
        }
    }
}

TEST_F(ImagePickerTest, AFolderThatCannotBeMadeFailsThePick) {
    std::ofstream(folder / "Documents" / "res").close();  // a file where the folder should be
    bool asked = false;
    winapi::SetDialogHook([&](const winapi::DialogRequest&) {
        asked = true;
        return winapi::DialogAnswer{};
    });
    picker.Pick(ImagePicker::Request{});
    picker.Deliver(nullptr);  // the pick ran on the picker's thread
    EXPECT_EQ(picker.GetStatus(), ImagePicker::kPickFail);
    // The folder is made before the dialog opens, so a user is not asked for a picture that could
    // not be saved.
    EXPECT_FALSE(asked);
}

// The whole way: the window's pick, the dialog (answered by the hook) on the picker's thread,
// the result as a private message on the window's thread.
TEST_F(ImagePickerTest, TheWindowHearsBackFromItsPick) {
    ZUBO_REQUIRE_DISPLAY();
    const std::string chosen = (folder / "cat.jpg").string();
    winapi::DialogRequest asked{};
    winapi::SetDialogHook([&](const winapi::DialogRequest& request) {
        asked = request;
        return winapi::DialogAnswer{true, chosen};
    });
    WindowDesc desc;
    desc.width = 200;
    desc.height = 100;
    desc.title = "picker-owner";
    testing::GameWindowHost host(desc);
    PickResult result;
    // The null filters ask for the default description and pattern, checked below.
    ASSERT_TRUE(host.Game().PickImage(0, nullptr, nullptr, 3, "", 200, 50, 0, 0, 0, 0, nullptr, 0, 0,
                                      std::make_shared<RecordingPickCallback>(&result)));
    // The first pick ends through a message, and none has been pumped yet, so it still counts as
    // open here however far the picker's thread has come.
    EXPECT_FALSE(host.Game().PickImage(0, nullptr, nullptr, 3, "", 200, 50, 0, 0, 0, 0, nullptr, 0, 0,
                                       std::make_shared<RecordingPickCallback>(&result)))
        << "one pick at a time";
    EXPECT_TRUE(host.Game().IsPickOpen());
    ASSERT_TRUE(host.PumpUntil([&] { return result.delivered; }));
    EXPECT_FALSE(host.Game().IsPickOpen());
    EXPECT_EQ(asked.filterDescription, ImagePicker::kDefaultFilterDescription);
    EXPECT_EQ(asked.filterPattern, ImagePicker::kDefaultFilterPattern);
    EXPECT_EQ(result.status, ImagePicker::kOk);
    EXPECT_EQ(result.sourceWidth, 400u);
    EXPECT_EQ(result.sourceHeight, 300u);
    // The height is the tighter limit: 400 * 50 / 300 = 66.7, cut to 66.
    EXPECT_EQ(result.savedWidth, 66u);
    EXPECT_EQ(result.savedHeight, 50u);
    EXPECT_EQ(result.savePath, Picked("cat.png"));
    EXPECT_EQ(result.cropSavePath, "");
    EXPECT_TRUE(std::filesystem::exists(common::ToSystemPath(result.savePath)));
}

}  // namespace
}  // namespace zubo::toolkit
