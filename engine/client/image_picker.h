#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/win32/win32_types.h"

namespace zubo::toolkit {

class PickImageCallback;

// Lets the player choose a picture file, then scales and crops it into one or two PNG files
// under the picked-image folder. The choice and the work run on a thread of their own, which
// reports by posting WM_USER + 35 to the owner window.
class ImagePicker {
public:
    enum Status : int32_t {
        kOk = 0,
        kCancel = 1,
        kActivityFail = 2,
        kPickFail = 3,
        kCropFail = 4,
        kProcessFail = 5,
        kSaveFail = 6,
        kFail = 7,
    };
    enum CropMode : uint32_t { kNotCrop = 0, kAutoCrop = 1, kManualCrop = 2 };

    struct Request {
        int32_t pickMode = 0;  // accepted and ignored: this platform always opens the file dialog
        const char* filterDescription = nullptr;
        const char* filterPattern = nullptr;
        uint32_t saveMode = 0;
        const char* saveName = nullptr;
        int32_t saveWidth = 0;
        int32_t saveHeight = 0;
        uint32_t cropMode = kNotCrop;
        int32_t cropAspectX = 0;
        int32_t cropAspectY = 0;
        uint32_t cropSaveMode = 0;
        const char* cropSaveName = nullptr;
        int32_t cropSaveWidth = 0;
        int32_t cropSaveHeight = 0;
    };

    static constexpr winapi::UINT kFinishedMessage = 0x0400 + 35;
    static constexpr const char* kDefaultFilterDescription = "Image Files(*.png;*.tga;*.jpg;*.jpeg;*.bmp;*.dds)";
    static constexpr const char* kDefaultFilterPattern = "*.png;*.tga;*.jpg;*.jpeg;*.bmp;*.dds";

    // The game's screenshot folder (an engine path) under which pictures are saved; the
    // working folder until the game installs its own.
    using FolderSource = std::string (*)();
    static void SetScreenshotFolderSource(FolderSource source);

    static ImagePicker& Instance();

    ImagePicker() = default;
    ~ImagePicker();
    ImagePicker(const ImagePicker&) = delete;
    ImagePicker& operator=(const ImagePicker&) = delete;

    // Once: false when an owner is set already, else whether the handle is not null.
    bool SetOwner(winapi::HWND window);
    winapi::HWND Owner() const { return owner; }
    // Keeps the parameters, clears the results (not the status) and starts the pick.
    bool Pick(const Request& request);
    // Hands the last pick's results to the callback, once the pick's thread has ended.
    void Deliver(const std::shared_ptr<PickImageCallback>& callback);
    // Cancels a pick's dialog still showing and waits for its thread: its owner is going.
    void EndPick();

    // The pick's steps, as its thread runs them.
    void RunPick(winapi::HWND reportTo);
    void Process(const std::string& path);
    std::string MakePickedImagePath(const std::string& name, const std::string& sourcePath, const char* suffix) const;

    int32_t GetStatus() const { return status; }
    const std::string& SavePath() const { return savePath; }
    const std::string& CropSavePath() const { return cropSavePath; }

private:
    // Waits for the last pick's thread, when one was started.
    void JoinWorker();
    bool PrepareFolders();
    // The chosen file, or empty when the dialog was cancelled or failed.
    std::string ShowOpenDialog(winapi::HWND window);
    std::string PickedImageFolder() const;

    winapi::HWND owner = nullptr;
    int32_t status = kOk;
    std::string filterDescription;
    std::string filterPattern;
    uint32_t sourceWidth = 0;
    uint32_t sourceHeight = 0;
    uint32_t saveMode = 0;
    std::string saveName;
    int32_t saveWidth = 0;
    int32_t saveHeight = 0;
    std::string savePath;
    uint32_t savedWidth = 0;
    uint32_t savedHeight = 0;
    uint32_t cropMode = kNotCrop;
    int32_t cropAspectX = 0;
    int32_t cropAspectY = 0;
    uint32_t cropSaveMode = 0;
    std::string cropSaveName;
    int32_t cropSaveWidth = 0;
    int32_t cropSaveHeight = 0;
    std::string cropSavePath;
    uint32_t croppedWidth = 0;
    uint32_t croppedHeight = 0;
    std::thread worker;
};

}  // namespace zubo::toolkit
