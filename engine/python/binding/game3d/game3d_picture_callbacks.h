#pragma once

#include <cstdint>

#include "engine/client/interface/i_window_listeners.h"
#include "engine/game/event_base.h"
#include "engine/python/py_callback.h"

namespace zubo::python::game3d {

// The picker's nine results for the scripts, under the interpreter lock.
class MyPickImageCallback final : public toolkit::PickImageCallback {
public:
    explicit MyPickImageCallback(PyObject* callable) : callable(callable, nullptr, nullptr) {}
    void OnPicked(int32_t status, uint32_t sourceWidth, uint32_t sourceHeight, const char* savePath,
                  uint32_t savedWidth, uint32_t savedHeight, const char* cropSavePath, uint32_t croppedWidth,
                  uint32_t croppedHeight) override;

private:
    PyCallback callable;
};

// The older three results: the status as a PICK_ constant, the cropped and the picked path.
class MyPickImageCallback_Compatible final : public toolkit::PickImageCallback {
public:
    explicit MyPickImageCallback_Compatible(PyObject* callable) : callable(callable, nullptr, nullptr) {}
    void OnPicked(int32_t status, uint32_t sourceWidth, uint32_t sourceHeight, const char* savePath,
                  uint32_t savedWidth, uint32_t savedHeight, const char* cropSavePath, uint32_t croppedWidth,
                  uint32_t croppedHeight) override;

    // PICK_IMAGE_OK, _CANCEL and _SAVE_FAIL keep their meaning; everything else is PICK_FAIL.
    static int32_t CompatibleStatus(int32_t status);

private:
    PyCallback callable;
};

// Waits for the gallery's result code; the event step that finds it calls the callback with
// (result,) and lets the event go.
class SaveImageToGalleryEvent final : public common::EventBase {
public:
    static constexpr int32_t kPending = -10;

    explicit SaveImageToGalleryEvent(PyObject* callable) : callback(callable, nullptr, nullptr) {}
    const char* GetName() override { return ""; }
    bool IsReady() override;
    void Execute() override {}
    bool IsScript() override { return true; }
    bool Matches(const void* key) override { return callback.Matches(key); }

    void SetResult(int32_t code) { result = code; }

private:
    int32_t result = kPending;
    PyCallback callback;
};

}  // namespace zubo::python::game3d
