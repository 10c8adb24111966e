/*
 * Connects scripts to platform services: web pages, device facts, gestures, image files, the
 * picture picker, galleries, video and text review. Functions parse their arguments first and then
 * fetch the client, window or gesture manager through a Require helper, which raises the Python
 * error, so callers just return null. Gesture properties go through one table that gives the type,
 * key, value kind and whether a script may set them. Picker results come back later through
 * callback objects, while the gallery and video functions give a fixed refusal.
 */
#include <Python.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/client/i_client.h"
#include "engine/client/image_file_tools.h"
#include "engine/client/win32_window.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/gesture_sweep.h"
#include "engine/game/gesture_taps.h"
#include "engine/game/i_game.h"
#include "engine/game/i_gesture_mgr.h"
#include "engine/python/binding/game3d/game3d_engine.h"
#include "engine/python/binding/game3d/game3d_function_tables.h"
#include "engine/python/binding/game3d/game3d_picture_callbacks.h"
#include "engine/python/gesture_event.h"
#include "engine/python/py_callback.h"
#include "engine/world/interface/i_world.h"
#include "engine/python/script_conversions.h"

namespace zubo::python::game3d {
namespace {

constexpr int32_t kGestureSweep = 0;
constexpr int32_t kGestureTaps = 3;
// Shared by both gallery functions; it must stay above SaveImageToGalleryEvent::kPending, or the
// event would wait forever.
constexpr int32_t kGalleryRefused = -1;
// pick_image_2 saves its pictures under these names.
constexpr const char* kPickedName = "picked_name";
constexpr const char* kCroppedName = "cropped_name";

PyObject* OpenUrl(PyObject*, PyObject* args) {
    const char* url = nullptr;
    if (!PyArg_ParseTuple(args, "s", &url)) {
        return nullptr;
    }
    client::IClient* client = RequireClient();
    if (client == nullptr) {
        return nullptr;
    }
    client->OpenUrl(url);
    // True means the request was passed to the client; it says nothing about whether a page
    // opened.
    Py_RETURN_TRUE;
}

PyObject* OpenWebView(PyObject*, PyObject* args) {
    const char* url = nullptr;
    if (!PyArg_ParseTuple(args, "s", &url)) {
        return nullptr;
    }
    client::IClient* client = RequireClient();
    if (client == nullptr) {
        return nullptr;
    }
    client->OpenWebPage(url);
    Py_RETURN_NONE;
}

PyObject* RemoveWebView(PyObject*, PyObject*) {
    client::IClient* client = RequireClient();
    if (client == nullptr) {
        return nullptr;
    }
    client->CloseWebPage();
    Py_RETURN_NONE;
}

PyObject* Restart(PyObject*, PyObject*) {
    client::IClient* client = RequireClient();
    // A null client means RequireClient() has already raised, and returning null passes that error
    // to the script.
    return client != nullptr ? PyBool_FromLong(client->Restart()) : nullptr;
}

PyObject* GetUdid(PyObject*, PyObject*) {
    client::IClient* client = RequireClient();
    if (client == nullptr) {
        return nullptr;
    }
    const std::string udid = client->GetUdid();
    // An empty identifier is reported as None, so scripts can test for it without comparing text.
    if (udid.empty()) {
        Py_RETURN_NONE;
    }
    return Script::toPython(udid);
}

PyObject* GetIpInfos(PyObject*, PyObject*) {
    client::IClient* client = RequireClient();
    if (client == nullptr) {
        return nullptr;
    }
    const std::vector<std::string> facts = client->GetIpInfo();
    // The list may be shorter than two, so each entry is checked before use: with one entry the
    // script gets that text and an empty mask, with none two empty texts. The tuple has two places
    // in every case.
    const std::string address = facts.size() > 0 ? facts[0] : std::string();
    const std::string mask = facts.size() > 1 ? facts[1] : std::string();
    // "s#" reads a pointer and an int length for each text, hence the casts; a size_t here would
    // not match what the format reads.
    return Py_BuildValue("(s#s#)", address.data(), static_cast<int>(address.size()), mask.data(),
                         static_cast<int>(mask.size()));
}

PyObject* UniversalLogInfo(PyObject*, PyObject*) {
    client::IClient* client = RequireClient();
    return client != nullptr ? Script::toPython(client->UniversalLogInfo()) : nullptr;
}

// The gesture manager comes from the engine interfaces and not the script ones, so Require() can't
// be used and the error is raised here. Callers must return null without setting another.
game::IGestureMgr* RequireGestures() {
    auto* gestures = GetEngineInterface<game::IGestureMgr>(EngineInterface::kGestureMgr);
    if (gestures == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "IGestureMgr_1.0 is not available");
    }
    return gestures;
}

PyObject* ActivateGesture(PyObject*, PyObject* args) {
    int32_t type = 0;
    PyObject* callable = nullptr;
    if (!PyArg_ParseTuple(args, "iO", &type, &callable)) {
        return nullptr;
    }
    game::IGestureMgr* gestures = RequireGestures();
    if (gestures == nullptr) {
        return nullptr;
    }
    // The new event is handed over as a raw pointer and isn't kept or deleted here. It wraps the
    // callable in a PyCallback, so the script function is stored with the gesture it belongs to.
    gestures->EnableGesture(
        type, new utils::GestureEvent<PyCallback>(static_cast<uint32_t>(type), PyCallback(callable, nullptr, nullptr)));
    Py_RETURN_NONE;
}

// Tells the property functions how to treat a value: a point is read as a pair of integers, and a
// float is set through a float variable instead of an integer one.
enum class PropertyKind { kInt, kPoint, kFloat };

struct GestureProperty {
    int32_t type;
    const char* name;
    // The key that the gesture manager uses; scripts only see the name.
    uint32_t hash;
    PropertyKind kind;
    // False for what a gesture reports, such as its direction or tap count, and true for the
    // limits a script may tune.
    bool settable;
};

// The type is part of the lookup, so a name belongs to one gesture: "taps" with type 0 is an
// invalid property. No point is settable, which is why SetGestureProperty() handles just integers
// and floats; a settable point would need its own branch there.
constexpr GestureProperty kGestureProperties[] = {
    {kGestureSweep, "direction", game::GestureSweep::kDirection, PropertyKind::kInt, false},
    {kGestureSweep, "start", game::GestureSweep::kStart, PropertyKind::kPoint, false},
    {kGestureSweep, "end", game::GestureSweep::kEnd, PropertyKind::kPoint, false},
    {kGestureSweep, "dir_count", game::GestureSweep::kDirections, PropertyKind::kInt, true},
    {kGestureSweep, "min_dist_ratio", game::GestureSweep::kMinDistanceRatio, PropertyKind::kFloat, true},
    {kGestureTaps, "taps", game::GestureTaps::kTapCount, PropertyKind::kInt, false},
    {kGestureTaps, "point", game::GestureTaps::kFirstTapPoint, PropertyKind::kPoint, false},
    {kGestureTaps, "max_taps", game::GestureTaps::kRequiredTaps, PropertyKind::kInt, true},
    {kGestureTaps, "max_dist_ratio", game::GestureTaps::kMaxDistanceRatio, PropertyKind::kFloat, true},
};

// Null after raising the ValueError the scripts expect.
const GestureProperty* FindGestureProperty(int32_t type, const char* name, bool toSet) {
    // Checked before the search so that a wrong type and a wrong name raise different messages.
    if (type != kGestureSweep && type != kGestureTaps) {
        PyErr_SetString(PyExc_ValueError, "Invalid gesture type");
        return nullptr;
    }
    for (const GestureProperty& property : kGestureProperties) {
        // A read-only property counts as not found when setting: get "direction" returns its row,
        // while set "direction" runs through the loop and raises "Invalid property".
        if (property.type == type && std::strcmp(property.name, name) == 0 && (!toSet || property.settable)) {
            return &property;
        }
    }
    PyErr_SetString(PyExc_ValueError, "Invalid property");
    return nullptr;
}

PyObject* GetGestureProperty(PyObject*, PyObject* args) {
    int32_t type = 0;
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "is", &type, &name)) {
        return nullptr;
    }
    const GestureProperty* property = FindGestureProperty(type, name, false);
    // The manager is fetched only when the property was found, so the first error isn't
    // overwritten. A null manager then covers both failures, and property is valid below the
    // check.
    game::IGestureMgr* gestures = property != nullptr ? RequireGestures() : nullptr;
    if (gestures == nullptr) {
        return nullptr;
    }
    // Room for two values, because a point fills both. They start at zero so that nothing
    // undefined is returned if GetParam() leaves them alone.
    int32_t values[2] = {0, 0};
    gestures->GetParam(type, property->hash, values);
    if (property->kind == PropertyKind::kPoint) {
        return Py_BuildValue("(ii)", values[0], values[1]);
    }
    return PyInt_FromLong(values[0]);
}

PyObject* SetGestureProperty(PyObject*, PyObject* args) {
    int32_t type = 0;
    const char* name = nullptr;
    PyObject* value = nullptr;
    if (!PyArg_ParseTuple(args, "isO", &type, &name, &value)) {
        return nullptr;
    }
    const GestureProperty* property = FindGestureProperty(type, name, true);
    // Same chain as in GetGestureProperty(): one null check stands for an unknown property and for
    // an absent manager.
    game::IGestureMgr* gestures = property != nullptr ? RequireGestures() : nullptr;
    if (gestures == nullptr) {
        return nullptr;
    }
    if (property->kind == PropertyKind::kFloat) {
        const float number = static_cast<float>(PyFloat_AsDouble(value));
        // PyFloat_AsDouble returns -1.0 on failure, which is also a possible value, so the pending
        // exception has to decide. Nothing is set after a failed conversion.
        if (PyErr_Occurred() != nullptr) {
            return nullptr;
        }
        // SetParam() gets just an address, so the variable's type must match the property's kind;
        // passing an int's address for a ratio would have its bits read as a float.
        gestures->SetParam(type, property->hash, &number);
    } else {
        // Objects that convert to an integer are accepted, so a script's 2.9 is set as 2. As with
        // the float, -1 alone doesn't prove a failure.
        const int32_t number = static_cast<int32_t>(PyInt_AsLong(value));
        if (PyErr_Occurred() != nullptr) {
            return nullptr;
        }
        gestures->SetParam(type, property->hash, &number);
    }
    Py_RETURN_NONE;
}

PyObject* GetImageSize(PyObject*, PyObject* args) {
    const char* path = nullptr;
    if (!PyArg_ParseTuple(args, "s", &path)) {
        return nullptr;
    }
    int32_t width = 0;
    int32_t height = 0;
    // A file whose size can't be read gives None instead of an exception, so scripts must test the
    // result before unpacking it.
    if (!toolkit::GetImageSize(path, &width, &height)) {
        Py_RETURN_NONE;
    }
    return Py_BuildValue("(ii)", width, height);
}

PyObject* ScaleImage(PyObject*, PyObject* args) {
    const char* source = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    const char* target = nullptr;
    if (!PyArg_ParseTuple(args, "ziiz", &source, &width, &height, &target)) {
        return nullptr;
    }
    // "z" lets None through as a null pointer. The checks come first, so a null path gives False
    // and never reaches ResizeImage().
    return PyBool_FromLong(source != nullptr && target != nullptr &&
                           toolkit::ResizeImage(source, width, height, target));
}

PyObject* CropImage(PyObject*, PyObject* args) {
    const char* source = nullptr;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    const char* target = nullptr;
    if (!PyArg_ParseTuple(args, "ziiiiz", &source, &left, &top, &right, &bottom, &target)) {
        return nullptr;
    }
    // Scripts give the corners, but the tool is handed a position and a size: left 10, top 20,
    // right 110, bottom 70 becomes 100 by 50 at (10, 20). The right and bottom edges are therefore
    // exclusive.
    return PyBool_FromLong(source != nullptr && target != nullptr &&
                           toolkit::CropImage(source, left, top, right - left, bottom - top, target));
}

// Two steps can fail with different errors: no client raises in RequireClient(), and a client
// without a window raises here. Callers treat null the same way in both cases.
toolkit::Win32Window* RequireWindow() {
    client::IClient* client = RequireClient();
    if (client == nullptr) {
        return nullptr;
    }
    toolkit::Win32Window* window = client->GetWindow();
    if (window == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "the game window does not exist");
    }
    return window;
}

PyObject* PickImageEx(PyObject*, PyObject* args) {
    int32_t pickMode = 0;
    const char* description = nullptr;
    const char* pattern = nullptr;
    PyObject* callable = nullptr;
    int32_t saveMode = 0;
    const char* saveName = nullptr;
    int32_t saveWidth = 0;
    int32_t saveHeight = 0;
    int32_t cropMode = 0;
    int32_t aspectX = 0;
    int32_t aspectY = 0;
    int32_t cropSaveMode = 0;
    const char* cropName = nullptr;
    int32_t cropWidth = 0;
    int32_t cropHeight = 0;
    // The first eight arguments, up to the saved height, are required. The crop settings after "|"
    // are optional and stay zero or null. The order of the addresses must follow the format
    // exactly, since the compiler doesn't check it.
    if (!PyArg_ParseTuple(args, "izzOizii|iiiizii", &pickMode, &description, &pattern, &callable, &saveMode, &saveName,
                          &saveWidth, &saveHeight, &cropMode, &aspectX, &aspectY, &cropSaveMode, &cropName, &cropWidth,
                          &cropHeight)) {
        return nullptr;
    }
    toolkit::Win32Window* window = RequireWindow();
    if (window == nullptr) {
        return nullptr;
    }
    // The boolean is the window's answer to the request; the pictures themselves are reported
    // through the callback. The shared pointer allows the window to hold the callback after this
    // function has returned.
    return PyBool_FromLong(window->PickImage(pickMode, description, pattern, static_cast<uint32_t>(saveMode), saveName,
                                             saveWidth, saveHeight, static_cast<uint32_t>(cropMode), aspectX, aspectY,
                                             static_cast<uint32_t>(cropSaveMode), cropName, cropWidth, cropHeight,
                                             std::make_shared<MyPickImageCallback>(callable)));
}

PyObject* PickImage2(PyObject*, PyObject* args) {
    int32_t pickMode = 0;
    int32_t saveMode = 0;
    int32_t cropMode = 0;
    int32_t cropSaveMode = 0;
    int32_t smallWidth = 0;
    int32_t smallHeight = 0;
    int32_t bigWidth = 0;
    int32_t bigHeight = 0;
    PyObject* callable = nullptr;
    if (!PyArg_ParseTuple(args, "iiiiiiiiO", &pickMode, &saveMode, &cropMode, &cropSaveMode, &smallWidth, &smallHeight,
                          &bigWidth, &bigHeight, &callable)) {
        return nullptr;
    }
    toolkit::Win32Window* window = RequireWindow();
    if (window == nullptr) {
        return nullptr;
    }
    // The older call maps onto the same picker with no description or pattern and an aspect of 0
    // by 0. The big size goes to the saved picture and the small one to the crop: small 64 by 64
    // with big 512 by 512 saves at 512 and crops to 64. Scripts hear three values instead of nine.
    return PyBool_FromLong(window->PickImage(pickMode, nullptr, nullptr, static_cast<uint32_t>(saveMode), kPickedName,
                                             bigWidth, bigHeight, static_cast<uint32_t>(cropMode), 0, 0,
                                             static_cast<uint32_t>(cropSaveMode), kCroppedName, smallWidth, smallHeight,
                                             std::make_shared<MyPickImageCallback_Compatible>(callable)));
}

// This platform has no gallery: the answer is -1 at once, which a callback hears in the next
// event step.
PyObject* SaveImageToGallery(PyObject*, PyObject* args) {
    const char* file = nullptr;
    PyObject* callable = Py_None;
    if (!PyArg_ParseTuple(args, "s|O", &file, &callable)) {
        return nullptr;
    }
    // None is the same as no callback: the script only gets the return value, and the game isn't
    // needed.
    if (callable != Py_None) {
        game::IGame* game = RequireGame();
        if (game == nullptr) {
            return nullptr;
        }
        auto* event = new SaveImageToGalleryEvent(callable);
        game->PostEvent(event);
        // The event is still used after posting, so PostEvent() must not finish or free it before
        // it returns. The code -1 is above the pending value -10, so the event's next IsReady()
        // calls the script with (-1,).
        event->SetResult(kGalleryRefused);
    }
    return PyInt_FromLong(kGalleryRefused);
}

// The window never answers a video save here, so no event waits for it.
PyObject* SaveVideoToGallery(PyObject*, PyObject* args) {
    const char* file = nullptr;
    PyObject* callable = nullptr;
    if (!PyArg_ParseTuple(args, "s|O", &file, &callable)) {
        // Scripts get a RuntimeError with a fixed text here, in place of the parser's own
        // TypeError.
        PyErr_Clear();
        PyErr_SetString(PyExc_RuntimeError, "invalid arguments.");
        return nullptr;
    }
    return PyInt_FromLong(kGalleryRefused);
}

// The window on this platform plays no video.
void StopCurrentSceneSounds() {
    // Lookup() raises nothing, so no world, or a world without a current scene, simply means there
    // are no sounds to stop. PlayVideo() relies on this: it goes on without checking for a Python
    // error.
    auto* world = Lookup<world::IWorld>(ScriptInterface::kWorld);
    if (world::IScene* scene = world != nullptr ? world->GetCurrentScene() : nullptr) {
        scene->StopSounds();
    }
}

PyObject* StopCurSceneSound(PyObject*, PyObject*) {
    StopCurrentSceneSounds();
    Py_RETURN_NONE;
}

PyObject* PlayVideo(PyObject*, PyObject* args) {
    const char* file = nullptr;
    PyObject* callable = nullptr;
    int32_t videoMode = 0;
    int32_t scaleMode = 1;
    unsigned char controlMode = 2;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    unsigned char last = 0;
    // Only the file is required. The two "b" places write a single byte each and so need unsigned
    // char variables, while the "i" places need four bytes.
    if (!PyArg_ParseTuple(args, "s|Oiibiiiib", &file, &callable, &videoMode, &scaleMode, &controlMode, &left, &top,
                          &width, &height, &last)) {
        return nullptr;
    }
    // This platform's window plays no video.
    StopCurrentSceneSounds();
    // False tells the script that no video started, yet the scene's sounds have already been
    // stopped by then and nothing here starts them again.
    Py_RETURN_FALSE;
}

PyObject* RevmanagerInitSdk(PyObject*, PyObject* args) {
    const char* gameId = nullptr;
    const char* key = nullptr;
    const char* url = nullptr;
    if (!PyArg_ParseTuple(args, "sss", &gameId, &key, &url)) {
        return nullptr;
    }
    toolkit::Win32Window* window = RequireWindow();
    if (window == nullptr) {
        return nullptr;
    }
    // The review service is reached through the window, so scripts can use it only once the game
    // window exists; before that, RequireWindow() raises.
    window->Review().Init(gameId, key, url);
    Py_RETURN_NONE;
}

PyObject* RevmanagerEnableLog(PyObject*, PyObject* args) {
    unsigned char enable = 0;
    if (!PyArg_ParseTuple(args, "b", &enable)) {
        return nullptr;
    }
    toolkit::Win32Window* window = RequireWindow();
    if (window == nullptr) {
        return nullptr;
    }
    // The byte is reduced to a plain boolean, so any value from 1 to 255 turns the log on.
    window->Review().SetLog(enable != 0);
    Py_RETURN_NONE;
}

PyObject* RevmanagerReviewNickname(PyObject*, PyObject* args) {
    const char* nickname = nullptr;
    if (!PyArg_ParseTuple(args, "s", &nickname)) {
        return nullptr;
    }
    toolkit::Win32Window* window = RequireWindow();
    // The result is converted as it comes from the review call; null is returned only with the
    // error from RequireWindow() or the conversion.
    return window != nullptr ? Script::toPython(window->Review().ReviewNickname(nickname)) : nullptr;
}

PyObject* RevmanagerReviewWords(PyObject*, PyObject* args) {
    const char* level = nullptr;
    const char* channel = nullptr;
    const char* content = nullptr;
    if (!PyArg_ParseTuple(args, "sss", &level, &channel, &content)) {
        return nullptr;
    }
    toolkit::Win32Window* window = RequireWindow();
    // The three texts are passed in the order in which the script gives them: level, channel,
    // content.
    return window != nullptr ? Script::toPython(window->Review().ReviewWords(level, channel, content)) : nullptr;
}

// Ended by a null name, which stops the module's walk. Entries such as remove_web_view use
// METH_VARARGS though their function reads no arguments, so scripts may pass some; restart,
// get_udid and get_ip_infos reject them.
PyMethodDef kPlatformFunctions[] = {
    {"open_url", OpenUrl, METH_VARARGS, nullptr},
    {"open_web_view", OpenWebView, METH_VARARGS, nullptr},
    {"remove_web_view", RemoveWebView, METH_VARARGS, nullptr},
    {"restart", Restart, METH_NOARGS, nullptr},
    {"get_udid", GetUdid, METH_NOARGS, nullptr},
    {"get_ip_infos", GetIpInfos, METH_NOARGS, nullptr},
    {"tamlorn_universal_log_info", UniversalLogInfo, METH_VARARGS, nullptr},
    {"activate_gesture", ActivateGesture, METH_VARARGS, nullptr},
    {"get_gesture_property", GetGestureProperty, METH_VARARGS, nullptr},
    {"set_gesture_property", SetGestureProperty, METH_VARARGS, nullptr},
    {"get_image_size", GetImageSize, METH_VARARGS, nullptr},
    {"scale_image", ScaleImage, METH_VARARGS, nullptr},
    {"crop_image", CropImage, METH_VARARGS, nullptr},
    {"pick_image_ex", PickImageEx, METH_VARARGS, nullptr},
    {"pick_image_2", PickImage2, METH_VARARGS, nullptr},
    {"save_image_to_gallery", SaveImageToGallery, METH_VARARGS, nullptr},
    {"save_video_to_gallery", SaveVideoToGallery, METH_VARARGS, nullptr},
    {"stop_cur_scene_sound", StopCurSceneSound, METH_VARARGS, nullptr},
    {"play_video", PlayVideo, METH_VARARGS, nullptr},
    {"revmanager_init_sdk", RevmanagerInitSdk, METH_VARARGS, nullptr},
    {"revmanager_enable_log", RevmanagerEnableLog, METH_VARARGS, nullptr},
    {"revmanager_review_nickname", RevmanagerReviewNickname, METH_VARARGS, nullptr},
    {"revmanager_review_words", RevmanagerReviewWords, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

// The module joins this family last, so a name defined here replaces the same name from an earlier
// family.
const PyMethodDef* PlatformFunctions() { return kPlatformFunctions; }

}  // namespace zubo::python::game3d
