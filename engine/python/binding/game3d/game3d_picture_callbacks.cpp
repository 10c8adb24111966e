/*
 * Delivers picture results to scripts. The two picker callbacks differ only in the tuple they
 * build, and both send it through CallLocked(), as does the gallery event once its result has
 * arrived.
 */
#include "engine/python/binding/game3d/game3d_picture_callbacks.h"

#include <Python.h>

#include "engine/python/python.h"

namespace zubo::python::game3d {
namespace {

constexpr int32_t kPickImageOk = 0;
constexpr int32_t kPickImageCancel = 1;
constexpr int32_t kPickImageSaveFail = 6;
constexpr int32_t kPickOk = 0;
constexpr int32_t kPickFail = 1;
constexpr int32_t kPickCancel = 2;
constexpr int32_t kPickSaveFail = 4;

// Builds the arguments and calls under the interpreter lock; a failure is printed.
template <typename... Values>
void CallLocked(const PyCallback& callable, const char* format, Values... values) {
    Python& host = Python::Instance();
    const int32_t state = host.EnsureGIL();
    PyObject* arguments = Py_BuildValue(format, values...);
    if (arguments != nullptr) {
        // The arguments go into a temporary PyCallback, so the stored one can be called again with
        // other values. The tuple is released only after the call.
        PyCallback(callable.GetCallable(), arguments, nullptr).Call();
        Py_DECREF(arguments);
    } else {
        host.PrintError();
    }
    host.ReleaseGIL(state);
}

// Without this, "s" would hand the script None for a null path.
const char* Path(const char* path) { return path != nullptr ? path : ""; }

}  // namespace

void MyPickImageCallback::OnPicked(int32_t status, uint32_t sourceWidth, uint32_t sourceHeight, const char* savePath,
                                   uint32_t savedWidth, uint32_t savedHeight, const char* cropSavePath,
                                   uint32_t croppedWidth, uint32_t croppedHeight) {
    CallLocked(callable, "(iIIsIIsII)", status, sourceWidth, sourceHeight, Path(savePath), savedWidth, savedHeight,
               Path(cropSavePath), croppedWidth, croppedHeight);
}

// Translates between two numberings: 1 becomes 2, 6 becomes 4, and a status without a case, such
// as 5, becomes 1.
int32_t MyPickImageCallback_Compatible::CompatibleStatus(int32_t status) {
    switch (status) {
        case kPickImageOk:
            return kPickOk;
        case kPickImageCancel:
            return kPickCancel;
        case kPickImageSaveFail:
            return kPickSaveFail;
        default:
            return kPickFail;
    }
}

void MyPickImageCallback_Compatible::OnPicked(int32_t status, uint32_t, uint32_t, const char* savePath, uint32_t,
                                              uint32_t, const char* cropSavePath, uint32_t, uint32_t) {
    // The cropped path comes before the picked one, the reverse of the nine-value tuple.
    CallLocked(callable, "(iss)", CompatibleStatus(status), Path(cropSavePath), Path(savePath));
}

bool SaveImageToGalleryEvent::IsReady() {
    // Anything above -10 counts as an answer, so negative codes such as -1 end the wait too.
    if (result <= kPending) {
        return false;
    }
    CallLocked(callback, "(i)", result);
    // Dropping the callback releases the callable right after its one call.
    callback = PyCallback();
    return true;
}

}  // namespace zubo::python::game3d
