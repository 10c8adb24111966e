/*
 * Turns a captured back buffer into an image file or a filled pixel array and reports the outcome
 * through an atomic progress value. Create makes a task with one reference for its creator,
 * SetImage gives it the picture, and Start queues it on the loader or runs it at once. Load then
 * calls Save, drops the image and publishes the result. The reference count alone decides when the
 * task is deleted.
 */
#include "engine/render/screenshot/save_data.h"

#include <cstdio>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/render/screenshot/screenshot_pixels.h"
#include "engine/utils/log_front.h"
#include "engine/utils/paths.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"

namespace zubo::render {
namespace {

constexpr int32_t kCountLogLevel = 10;
// A scaled file is at most this many pixels a side: the size comes from a script and the scaling
// allocates width * height pixels before anything is written.
constexpr int32_t kMaxScaledSide = 16384;

// Running totals for the log lines; nothing lowers them, so they are not counts of live tasks.
std::atomic<int32_t> g_fileTasks{0};
std::atomic<int32_t> g_fileExTasks{0};
std::atomic<int32_t> g_arrayTasks{0};
std::atomic<int32_t> g_releasedTasks{0};

std::atomic<int32_t>& CounterOf(SaveData::Form form) {
    switch (form) {
        case SaveData::Form::File:
            return g_fileTasks;
        case SaveData::Form::FileEx:
            return g_fileExTasks;
        case SaveData::Form::Array:
        default:
            return g_arrayTasks;
    }
}

// A new file, or the old one emptied; true when every byte was written.
bool WriteFile(const std::string& path, const uint8_t* bytes, size_t size) {
    std::FILE* file = std::fopen(common::ToSystemPath(path).c_str(), "wb");
    if (file == nullptr) {
        common::LogError("Can not open screenshot file %s!", path.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes, 1, size, file) == size;
    // Closing flushes buffered bytes and can fail, so its result counts too. It stands first so
    // that the file is closed even after a short write.
    return std::fclose(file) == 0 && written;
}

}  // namespace

SaveData* SaveData::Create(Request request) {
    common::LogMessage(kCountLogLevel, "SaveData New:%d", CounterOf(request.form).fetch_add(1) + 1);
    return new SaveData(std::move(request));
}

// The base is built before the members, so it reads the path before the request is moved away.
SaveData::SaveData(Request request)
    : AsyncData(common::SharedString(request.path.c_str())), request(std::move(request)) {}

void SaveData::Start() {
    // The runner's own reference: a task released by itself when it ends stays alive until then.
    AddRef();
    if (auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader)) {
        loader->Submit(this, 0);
        return;
    }
    // Without a loader the work ends before Start returns, and the reference taken above is given
    // back here.
    SyncLoad();
    Release();
}

int32_t SaveData::Load() {
    const bool saved = image != nullptr && Save();
    image.reset();
    // Release order pairs with the acquire in GetProgress: a caller that reads 0 also sees the
    // finished array.
    progress.store(saved ? 0 : -1, std::memory_order_release);
    if (word == kDisposeWhenDone) {
        Release();
    }
    return saved ? 0 : -1;
}

bool SaveData::Save() {
    if (request.form == Form::Array) {
        return request.array != nullptr && ResampleNearest(*image, request.array->data(), request.array->size(),
                                                           static_cast<uint32_t>(std::max(request.width, 0)),
                                                           static_cast<uint32_t>(std::max(request.height, 0)));
    }
    const uint32_t width = image->GetWidth();
    const uint32_t height = image->GetHeight();
    // A region without width or height means the whole picture, and then the requested size is
    // ignored.
    const bool whole = request.region[2] == 0.0f || request.region[3] == 0.0f;
    const PixelRect rect = whole ? PixelRect{0, 0, width, height} : RegionInPixels(request.region, width, height);
    std::shared_ptr<image::Surface> picture = CopyRect(*image, rect);
    if (picture == nullptr) {
        common::LogError("Screenshot region is outside the captured image: %s", request.path.c_str());
        return false;
    }
    // The picture is a copy, so setting alpha here leaves the captured image, which other tasks
    // may share, untouched.
    MakeOpaque(*picture);
    std::shared_ptr<image::SurfaceData> pixels = picture->GetData();
    // Half of a 1920x1080 capture is 960x540, so a request for 960x540 skips the scaling.
    if (!whole && request.width > 0 && request.height > 0 &&
        (rect.width != static_cast<uint32_t>(request.width) || rect.height != static_cast<uint32_t>(request.height))) {
        if (request.width > kMaxScaledSide || request.height > kMaxScaledSide) {
            common::LogError("Screenshot size %dx%d is too large: %s", request.width, request.height,
                             request.path.c_str());
            return false;
        }
        pixels = pixels->Resize(static_cast<uint32_t>(request.width), static_cast<uint32_t>(request.height));
        if (pixels == nullptr) {
            return false;
        }
    }
    uint32_t size = 0;
    const std::shared_ptr<uint8_t> encoded = pixels->Encode(static_cast<uint32_t>(request.fileFormat), &size);
    return encoded != nullptr && size != 0 && WriteFile(request.path, encoded.get(), size);
}

void SaveData::Release() {
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        common::LogMessage(kCountLogLevel, "SaveData Release:%d", g_releasedTasks.fetch_add(1) + 1);
        delete this;
    }
}

}  // namespace zubo::render
