/*
 * Serves a large group of script functions from one table of name, argument format and constant
 * answer. AddFixedAnswers() makes a Python function per row, binding the row's index as its self
 * object, and all of them run Answered(). That function uses the index to find the row, checks the
 * arguments against the format and lets Build() create the answer. A new constant function
 * therefore needs just a table row, plus an Answer value and a case in Build() if its result is of
 * a new kind.
 */
#include "engine/python/binding/game3d/game3d_fixed_answers.h"

#include <Python.h>

#include <cstdint>
#include <string_view>

#include "engine/utils/log_front.h"

namespace zubo::python::game3d {
namespace {

// Names the result, not the Python object, so the table can be constexpr; the object is made at
// call time by Build(). A new value needs its own case there, or the call returns None.
enum class Answer {
    kNone,
    kFalse,
    kTrue,
    kEmptyText,
    kZero,
    kMinusOne,
    kFloatZero,
    kBatteryFull,
    kEmptyList,
    kEmptyTuple,
    kOrigin,
    kZeroVector3,
    kZeroVector4,
    kNoNotch,
};

// A null format takes any arguments.
struct FixedAnswer {
    // Used both as the attribute name in the module and as the function's own name; the pointers
    // are kept, so the text must be a literal or live as long.
    const char* name;
    // An empty format differs from a null one: "" accepts no arguments and raises TypeError when
    // some are given, while null skips the parsing.
    const char* format;
    Answer answer;
};

// A row's position is what its Python function carries, so rows may be reordered freely between
// builds, but the table must stay fixed while the functions exist. In a format, the places after
// "|" are optional: "b|b" takes one or two arguments.
constexpr FixedAnswer kAnswers[] = {
    // Window and input.
    {"get_desktop_modes", "", Answer::kEmptyTuple},
    {"modify_window_style", "II", Answer::kNone},
    {"show_window", "b", Answer::kNone},
    {"set_cursor_pos", "ii", Answer::kNone},
    {"get_cursor_pos", "", Answer::kOrigin},
    {"show_vk", "b|b", Answer::kNone},
    {"get_3dtouch_item", "", Answer::kEmptyText},
    {"set_inputview_location", "iiii", Answer::kNone},
    // Crash reports.
    {"kestrix_java_crash", "", Answer::kNone},
    // Platform services.
    {"cancel_notice", "i", Answer::kFalse},
    {"request_push_service", "", Answer::kNone},
    {"cancel_all_notifications", "", Answer::kNone},
    {"open_sms", "s", Answer::kFalse},
    {"open_app", "ss", Answer::kFalse},
    {"open_gm_web_view", "ss", Answer::kNone},
    {"set_role_id", "s", Answer::kNone},
    {"show_gm_float_button", "bss", Answer::kNone},
    {"set_kobridge_token", "s", Answer::kNone},
    {"start_vibrate", "i", Answer::kNone},
    {"stop_vibrate", nullptr, Answer::kNone},
    {"get_info_plist", "s", Answer::kEmptyText},
    {"get_app_meta_data", "ss", Answer::kEmptyText},
    {"get_network_type", nullptr, Answer::kMinusOne},
    {"get_mac_address", "", Answer::kEmptyText},
    {"get_rotation", "", Answer::kZero},
    {"enable_game_gesture", "b", Answer::kNone},
    {"activate_accelerometer", "bf", Answer::kFalse},
    {"get_acceleration", "", Answer::kZeroVector3},
    {"activate_gyroscope", "bf", Answer::kFalse},
    {"get_gyroscope_rotation", "", Answer::kZeroVector3},
    {"activate_software_motion_sensor", "ibf", Answer::kFalse},
    {"get_software_motion_sensor", "i", Answer::kZeroVector4},
    {"get_compass_angle", nullptr, Answer::kFloatZero},
    {"enable_compass", nullptr, Answer::kNone},
    {"disable_compass", nullptr, Answer::kNone},
    {"is_tablet", "", Answer::kFalse},
    {"set_brightness", "f", Answer::kNone},
    {"get_brightness", "", Answer::kFloatZero},
    {"is_notch_screen", "", Answer::kNoNotch},
    {"get_status_bar_height", "", Answer::kZero},
    {"get_mali_gpu_core_num", "", Answer::kMinusOne},
    {"get_available_memory", "", Answer::kFloatZero},
    {"get_battery_level", "", Answer::kBatteryFull},
    {"set_device_volume", "f", Answer::kNone},
    {"get_device_volume", nullptr, Answer::kFloatZero},
    {"start_screen_recording", "", Answer::kFalse},
    {"stop_screen_recording", "", Answer::kFalse},
    {"start_arkit", "", Answer::kFalse},
    {"stop_arkit", "", Answer::kFalse},
    {"update_arkit", "", Answer::kTrue},
    {"get_arkit_projection", "", Answer::kNone},
    {"get_arkit_transform", "", Answer::kNone},
    {"handle_arkit_events", "", Answer::kNone},
    {"arkit_hittest_by_types", "", Answer::kNone},
    {"start_broadcast_live", "bb", Answer::kFalse},
    {"stop_broadcast_live", "", Answer::kFalse},
    {"is_support_broadcast_live", "", Answer::kFalse},
    {"is_mic_in_broadcast_live_enabled", "", Answer::kFalse},
    {"is_cam_in_broadcast_live_enabled", "", Answer::kFalse},
    {"enable_mic_in_broadcast_live", "b", Answer::kNone},
    {"enable_cam_in_broadcast_live", "b", Answer::kNone},
    {"set_core_spotlight_domain_identifier", "s", Answer::kNone},
    {"add_core_spotlight", "ssssss", Answer::kFalse},
    {"remove_core_spotlight_with_domain_identifier", "s", Answer::kNone},
    {"remove_core_spotlight_with_unique_identifier", "s", Answer::kNone},
    {"remove_all_core_spotLight", "", Answer::kNone},
    {"set_user_acitivity_type", "s", Answer::kNone},
    {"set_user_activity", "ssssss", Answer::kFalse},
    {"check_permission", "s", Answer::kFalse},
    {"request_permission", "is", Answer::kFalse},
    {"stop_video", "", Answer::kFalse},
    {"start_download_session", "s", Answer::kNone},
    {"start_download_session_without_cancel", "s", Answer::kNone},
    {"fetch_file", "ss", Answer::kNone},
    {"resume_fetch", "", Answer::kNone},
    {"cancel_fetch", "", Answer::kNone},
    {"show_appstore_ratebox", "s", Answer::kNone},
    {"store_session", "s", Answer::kNone},
    {"get_session", "", Answer::kEmptyText},
    {"single_run", "s", Answer::kFalse},
    {"is_bluetooth_headset_connected", "", Answer::kFalse},
    {"start_updating_location", "", Answer::kFalse},
    {"stop_updating_location", "", Answer::kNone},
    {"open_location_setting", "", Answer::kNone},
    {"set_keep_screen_on", "b", Answer::kNone},
    {"get_distro_id", "", Answer::kEmptyText},
    {"get_governor_info", "", Answer::kEmptyText},
    {"is_running_on_emulator", "", Answer::kTrue},
    {"get_running_process", "", Answer::kEmptyList},
    {"schedule_notice", "|iiss", Answer::kZero},
    {"fetch_sensor_survey_info", "|bl", Answer::kNone},
    {"fetch_device_survey_info", "|bl", Answer::kNone},
    {"save_video_preview_image", "ss|fi", Answer::kFalse},
};

constexpr size_t kAnswerCount = sizeof(kAnswers) / sizeof(kAnswers[0]);

// Each path returns a reference the caller owns. The Py_RETURN macros add one to the shared
// object, and the other calls create or hand out an object with one.
PyObject* Build(Answer answer) {
    switch (answer) {
        case Answer::kNone:
            Py_RETURN_NONE;
        case Answer::kFalse:
            Py_RETURN_FALSE;
        case Answer::kTrue:
            Py_RETURN_TRUE;
        case Answer::kEmptyText:
            return PyString_FromString("");
        case Answer::kZero:
            return PyInt_FromLong(0);
        case Answer::kMinusOne:
            return PyInt_FromLong(-1);
        case Answer::kFloatZero:
            return PyFloat_FromDouble(0.0);
        case Answer::kBatteryFull:
            return PyFloat_FromDouble(100.0);
        case Answer::kEmptyList:
            // A new list per call keeps one script's changes out of the next answer.
            return PyList_New(0);
        case Answer::kEmptyTuple:
            return PyTuple_New(0);
        case Answer::kOrigin:
            return Py_BuildValue("(ii)", 0, 0);
        case Answer::kZeroVector3:
            return Py_BuildValue("(ddd)", 0.0, 0.0, 0.0);
        case Answer::kZeroVector4:
            return Py_BuildValue("(dddd)", 0.0, 0.0, 0.0, 0.0);
        case Answer::kNoNotch:
            // "O" adds its own reference to Py_False, so the shared object's count stays right
            // when the tuple is freed. The result is (False, -1, -1, -1, -1).
            return Py_BuildValue("(Oiiii)", Py_False, -1, -1, -1, -1);
    }
    Py_RETURN_NONE;
}

// Every format of the table has at most six places, each of which fits eight bytes (an int,
// float, double, long, byte or text pointer); the parser fills only those the format names.
PyObject* Answered(PyObject* self, PyObject* args) {
    // The self object is the integer bound in AddFixedAnswers(), not a module or an instance,
    // which is how one C function can serve every row. It is below kAnswerCount by construction,
    // so it isn't checked again.
    const FixedAnswer& entry = kAnswers[PyInt_AsLong(self)];
    if (entry.format != nullptr) {
        // The parsed values are never read; the parse is done for its errors alone. Passing all
        // eight addresses for each format lets one call fit every row, and a format with more than
        // eight places would need a larger array.
        uint64_t places[8] = {};
        if (!PyArg_ParseTuple(args, entry.format, &places[0], &places[1], &places[2], &places[3], &places[4],
                              &places[5], &places[6], &places[7])) {
            // The parser has already set the exception, so the fixed answer isn't given for wrong
            // arguments.
            return nullptr;
        }
    }
    // The comparison is by characters, since equal literals need not share an address. The line is
    // logged only after the arguments have passed.
    if (entry.answer == Answer::kFalse && std::string_view(entry.name) == "start_arkit") {
        common::LogMessage(0, "game3d module start_arkit");
    }
    return Build(entry.answer);
}

// A Python function object keeps a pointer to its PyMethodDef instead of copying it, so the
// definitions need static storage. A local array would leave the functions with dangling pointers.
PyMethodDef g_definitions[kAnswerCount];

}  // namespace

// Has to run after the module exists. Adding an attribute replaces one of the same name, so a row
// here wins over a function the module already got from its method table.
void AddFixedAnswers(PyObject* module) {
    PyObject* moduleName = PyString_FromString("game3d");
    for (size_t i = 0; i < kAnswerCount; ++i) {
        g_definitions[i] = PyMethodDef{kAnswers[i].name, Answered, METH_VARARGS, nullptr};
        // The row number travels as a Python integer, so row 0 is bound as 0, row 1 as 1, and
        // Answered() reads it back.
        PyObject* index = PyInt_FromSize_t(i);
        PyObject* function = PyCFunction_NewEx(&g_definitions[i], index, moduleName);
        // PyCFunction_NewEx holds its own references to the index and the module name. The local
        // one can go at once, while the name is kept until the loop has used it for the last row.
        Py_DECREF(index);
        if (function == nullptr || PyModule_AddObject(module, kAnswers[i].name, function) < 0) {
            // A row that can't be added is left out and its error cleared, so the remaining rows
            // are still added and no stale exception reaches the caller.
            PyErr_Clear();
        }
    }
    Py_DECREF(moduleName);
}

}  // namespace zubo::python::game3d
