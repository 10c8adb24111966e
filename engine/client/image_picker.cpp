/*
 * Runs a picture pick on a worker thread. Pick copies the request into the picker's fields and
 * starts the thread, which shows the file dialog, writes up to two PNG files and posts a message
 * to the owner window; Deliver then hands the results to a callback. The request and result fields
 * are shared between the threads without a lock, so Pick and Deliver both join the worker before
 * touching them. The owner has to be set before Pick, because the thread is given the window
 * handle when it starts.
 */
#include "engine/client/image_picker.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <vector>

#include "engine/zbimage/free_image_bitmap.h"
#include "engine/client/interface/i_window_listeners.h"
#include "engine/client/image_fit.h"
#include "engine/utils/paths.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_messages.h"

namespace zubo::toolkit {

namespace {

constexpr size_t kPathBufferSize = 260;
constexpr winapi::DWORD kDialogFlags = 0x81204;

// Atomic because the worker reads it in ScreenshotFolder while another thread may be installing a
// source.
std::atomic<ImagePicker::FolderSource> g_folderSource{nullptr};

std::string ScreenshotFolder() {
    const ImagePicker::FolderSource source = g_folderSource.load();
    if (source != nullptr) {
        return source();
    }
    const char* working = common::GetWorkingDirectory();
    // A std::string cannot be built from null, so a null working folder becomes an empty base.
    return working != nullptr ? working : "";
}

// An existing folder passes; otherwise it is made.
bool EnsureFolder(const std::string& enginePath) {
    const std::string path = common::ToSystemPath(enginePath);
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return true;
    }
    // mkdir makes only the last level of the path, so the parent has to exist already. A plain
    // file of the same name also ends up here and makes the call fail.
    return mkdir(path.c_str(), 0777) == 0;
}

}  // namespace

void ImagePicker::SetScreenshotFolderSource(FolderSource source) { g_folderSource.store(source); }

ImagePicker& ImagePicker::Instance() {
    // Never destroyed: a pick may still run while the program ends.
    static ImagePicker* picker = new ImagePicker;
    return *picker;
}

ImagePicker::~ImagePicker() { JoinWorker(); }

void ImagePicker::JoinWorker() {
    if (worker.joinable()) {
        worker.join();
    }
}

bool ImagePicker::SetOwner(winapi::HWND window) {
    // Only a non-null owner blocks a later call: after SetOwner(nullptr) the field is still null
    // and a real window can be set.
    if (owner != nullptr) {
        return false;
    }
    owner = window;
    return owner != nullptr;
}

bool ImagePicker::Pick(const Request& request) {
    // Assigning to a std::thread that is still joinable ends the program, and the old worker reads
    // the fields written below. A second pick therefore blocks here until the first has finished,
    // its dialog included.
    JoinWorker();
    filterDescription = request.filterDescription != nullptr ? request.filterDescription : kDefaultFilterDescription;
    filterPattern = request.filterPattern != nullptr ? request.filterPattern : kDefaultFilterPattern;
    saveMode = request.saveMode;
    saveName = request.saveName != nullptr ? request.saveName : "";
    saveWidth = request.saveWidth;
    saveHeight = request.saveHeight;
    cropMode = request.cropMode;
    cropAspectX = request.cropAspectX;
    cropAspectY = request.cropAspectY;
    cropSaveMode = request.cropSaveMode;
    cropSaveName = request.cropSaveName != nullptr ? request.cropSaveName : "";
    cropSaveWidth = request.cropSaveWidth;
    cropSaveHeight = request.cropSaveHeight;
    savePath.clear();
    cropSavePath.clear();
    savedWidth = 0;
    savedHeight = 0;
    croppedWidth = 0;
    croppedHeight = 0;
    try {
        // The window is captured by value, so the worker reports to the owner it was started with
        // and does not read the field.
        worker = std::thread([this, reportTo = owner] { RunPick(reportTo); });
    } catch (const std::system_error&) {
        // std::thread throws when the system cannot start a thread. No worker runs then, so no
        // finished message follows and the false result is the only sign.
        return false;
    }
    return true;
}

void ImagePicker::EndPick() {
    if (worker.joinable()) {
        // The cancel has to come before the join; otherwise the join would wait for the player to
        // close the dialog.
        winapi::CancelShowingDialogs();
        JoinWorker();
    }
}

void ImagePicker::Deliver(const std::shared_ptr<PickImageCallback>& callback) {
    // Posting the result is the thread's last step, so this wait is short; a thread left running
    // could still be posting while its window and the video layer shut down.
    JoinWorker();
    if (callback != nullptr) {
        callback->OnPicked(status, sourceWidth, sourceHeight, savePath.c_str(), savedWidth, savedHeight,
                           cropSavePath.c_str(), croppedWidth, croppedHeight);
    }
}

void ImagePicker::RunPick(winapi::HWND reportTo) {
    if (PrepareFolders()) {
        const std::string chosen = ShowOpenDialog(reportTo);
        if (!chosen.empty()) {
            Process(chosen);
        }
    }
    // The window always hears back.
    winapi::PostMessageA(reportTo, kFinishedMessage, 0, 0);
}

bool ImagePicker::PrepareFolders() {
    const std::string base = ScreenshotFolder();
    // The order matters: res is made first because EnsureFolder cannot create picked_image without
    // its parent.
    if (!EnsureFolder(base + "\\Documents\\res") || !EnsureFolder(base + "\\Documents\\res\\picked_image")) {
        status = kPickFail;
        return false;
    }
    return true;
}

std::string ImagePicker::ShowOpenDialog(winapi::HWND window) {
    char saved[PATH_MAX];
    // The file dialog can change the process's working folder, so the current one is kept here and
    // restored once the dialog closes.
    if (getcwd(saved, sizeof(saved)) == nullptr || std::string(saved).size() > kPathBufferSize) {
        status = kPickFail;
        return std::string();
    }
    std::string filter = filterDescription;
    // The dialog expects pairs of null-terminated strings with one more null at the end, for
    // example "Images", null, "*.png", null, null. The nulls are pushed one by one because
    // appending a C string would stop at the first.
    filter.push_back('\0');
    filter += filterPattern;
    filter.push_back('\0');
    filter.push_back('\0');
    // Filled with nulls because the dialog also reads this buffer as the initial file name; an
    // empty one preselects nothing.
    std::vector<char> file(kPathBufferSize, '\0');
    winapi::OPENFILENAMEA request{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = window;
    request.lpstrFilter = filter.c_str();
    request.lpstrFile = file.data();
    request.nMaxFile = static_cast<winapi::DWORD>(file.size());
    request.Flags = kDialogFlags;
    const bool chosen = winapi::GetOpenFileNameA(&request) != 0;
    if (chdir(saved) != 0) {
        status = kPickFail;
        return std::string();
    }
    return chosen ? std::string(file.data()) : std::string();
}

void ImagePicker::Process(const std::string& path) {
    bool formatKnown = false;
    const image::FreeImageBitmap image = image::FreeImageBitmap::LoadByName(path, &formatKnown);
    if (!formatKnown) {
        status = kPickFail;
        return;
    }
    // Pick leaves the status of the previous pick in place, so it is reset here before the steps
    // below report their own failures.
    status = kOk;
    if (!image) {
        status = kPickFail;
        return;
    }
    sourceWidth = image.Width();
    sourceHeight = image.Height();
    if (saveMode != 0) {
        const image::FreeImageBitmap fitted = FitImage(image.get(), saveMode, saveWidth, saveHeight);
        if (!fitted) {
            status = kProcessFail;
        } else {
            // Size and path are recorded before the write, so after kSaveFail they still describe
            // the picture that was attempted.
            savedWidth = fitted.Width();
            savedHeight = fitted.Height();
            savePath = MakePickedImagePath(saveName, path, "_picked");
            if (!fitted.Save(FIF_PNG, savePath)) {
                status = kSaveFail;
            }
        }
    }
    // The crop runs only if the first picture succeeded or was not asked for.
    if (status != kOk || cropMode == kNotCrop) {
        return;
    }
    // Only the automatic crop is done here; another mode reports kCropFail, while a first picture
    // already written stays on disk.
    if (cropMode != kAutoCrop) {
        status = kCropFail;
        return;
    }
    if (cropSaveMode == 0) {
        return;
    }
    // The crop starts from the loaded image, not from the fitted first picture. With an aspect of
    // 1 : 1, a 1600 x 900 source gives a centred 900 x 900 region, which FitImage then brings to
    // the crop's target size.
    const image::FreeImageBitmap region = CropToAspect(image.get(), cropAspectX, cropAspectY);
    if (!region) {
        status = kCropFail;
        return;
    }
    const image::FreeImageBitmap fitted = FitImage(region.get(), cropSaveMode, cropSaveWidth, cropSaveHeight);
    if (!fitted) {
        status = kProcessFail;
        return;
    }
    croppedWidth = fitted.Width();
    croppedHeight = fitted.Height();
    cropSavePath = MakePickedImagePath(cropSaveName, path, "_cropped");
    if (!fitted.Save(FIF_PNG, cropSavePath)) {
        status = kSaveFail;
    }
}

std::string ImagePicker::PickedImageFolder() const { return ScreenshotFolder() + "\\Documents\\res\\picked_image\\"; }

std::string ImagePicker::MakePickedImagePath(const std::string& name, const std::string& sourcePath,
                                             const char* suffix) const {
    // A given name takes the suffix: "face" with "_picked" becomes face_picked.png.
    if (!name.empty()) {
        return PickedImageFolder() + name + suffix + ".png";
    }
    const size_t separator = sourcePath.rfind('\\');
    const size_t start = separator == std::string::npos ? 0 : separator + 1;
    const size_t dot = sourcePath.rfind('.');
    // The stem lies between the last backslash and the last dot. In C:\pics\cat.jpg the name
    // starts at 8 and the dot is at 11, giving "cat". In C:\my.pics\cat the last dot belongs to
    // the folder and lies before the start, so the result is "no_name".
    const std::string stem =
        dot == std::string::npos || dot < start ? "no_name" : sourcePath.substr(start, dot - start);
    return PickedImageFolder() + stem + ".png";
}

}  // namespace zubo::toolkit
