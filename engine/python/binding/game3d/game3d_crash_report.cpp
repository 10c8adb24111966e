#include <Python.h>

#include <string>
#include <vector>

#include "engine/crashreport/crash_report.h"
#include "engine/python/binding/game3d/game3d_function_tables.h"
#include "engine/python/script_conversions.h"

namespace zubo::python::game3d {
namespace {

// Report names are built in a buffer of this size: a longer `identify` is cut to fit.
constexpr size_t kReportNameSize = 512;
constexpr const char* kUnknownVersion = "unknown";

std::string ReportName(const char* identify) {
    std::string name = identify != nullptr ? identify : "";
    if (name.size() >= kReportNameSize) {
        name.resize(kReportNameSize - 1);
    }
    return name;
}

// "s" arguments handed to one hand-off call.
PyObject* WithText(PyObject* args, void (*call)(const char*)) {
    const char* text = nullptr;
    if (!PyArg_ParseTuple(args, "s", &text)) {
        return nullptr;
    }
    call(text);
    Py_RETURN_NONE;
}

PyObject* WithTwoTexts(PyObject* args, void (*call)(const char*, const char*)) {
    const char* first = nullptr;
    const char* second = nullptr;
    if (!PyArg_ParseTuple(args, "ss", &first, &second)) {
        return nullptr;
    }
    call(first, second);
    Py_RETURN_NONE;
}

void SetProject(const char* game) { CrashReport::SetParam("project", game); }
void SetGameVersion(const char* version) { CrashReport::SetGameVersion(version); }
void SetParam(const char* key, const char* value) { CrashReport::SetParam(key, value); }
void SetParams(const char* list) { CrashReport::SetParams(list); }
void SetBranch(const char* branch) { CrashReport::SetBranch(branch); }
void PostScript(const char* identify, const char* text) {
    CrashReport::PostScriptError(ReportName(identify).c_str(), text);
}
void PostOther(const char* identify, const char* text) {
    CrashReport::PostOtherError(ReportName(identify).c_str(), text);
}

PyObject* SetDumpGame(PyObject*, PyObject* args) { return WithText(args, SetProject); }
PyObject* SetDumpGameVersion(PyObject*, PyObject* args) { return WithText(args, SetGameVersion); }
PyObject* SetDumpInfo(PyObject*, PyObject* args) { return WithTwoTexts(args, SetParam); }
PyObject* SetDumpBasicinfo(PyObject*, PyObject* args) { return WithText(args, SetParams); }
PyObject* PostScriptError(PyObject*, PyObject* args) { return WithTwoTexts(args, PostScript); }
PyObject* PostOtherError(PyObject*, PyObject* args) { return WithTwoTexts(args, PostOther); }
PyObject* SetBranchOf(PyObject*, PyObject* args) { return WithText(args, SetBranch); }

PyObject* PostUserInfo(PyObject*, PyObject* args) {
    const char* uid = nullptr;
    const char* username = nullptr;
    const char* server = nullptr;
    const char* urs = "";
    if (!PyArg_ParseTuple(args, "sss|s", &uid, &username, &server, &urs)) {
        return nullptr;
    }
    CrashReport::SetUserInfo(uid, urs, username, server);
    Py_RETURN_NONE;
}

PyObject* KestrixPostUserInfo(PyObject*, PyObject* args) {
    const char* uid = nullptr;
    const char* urs = nullptr;
    const char* username = nullptr;
    const char* server = nullptr;
    if (!PyArg_ParseTuple(args, "ssss", &uid, &urs, &username, &server)) {
        return nullptr;
    }
    CrashReport::SetUserInfo(uid, urs, username, server);
    Py_RETURN_NONE;
}

// The device-information query answers nothing on this platform.
PyObject* GetKestrixDeviceInfo(PyObject*, PyObject* args) {
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s", &name)) {
        PyErr_Clear();
        PyErr_SetString(PyExc_RuntimeError, "GetKestrixDeviceInfo error!");
        return nullptr;
    }
    return PyString_FromString("");
}

PyObject* GetGameVersion(PyObject*, PyObject*) {
    const std::string& version = CrashReport::GetGameVersion();
    return Script::toPython(version.empty() ? kUnknownVersion : version);
}

PyObject* GetReportedEngineVersion(PyObject*, PyObject*) { return Script::toPython(CrashReport::GetClientVersion()); }

PyObject* GetParam(PyObject*, PyObject* args) {
    const char* key = nullptr;
    if (!PyArg_ParseTuple(args, "s", &key)) {
        return nullptr;
    }
    std::string value;
    if (!CrashReport::FindParam(key, &value)) {
        Py_RETURN_NONE;
    }
    return Script::toPython(value);
}

PyObject* EnableDebugMode(PyObject*, PyObject* args) {
    PyObject* flag = nullptr;
    if (!PyArg_ParseTuple(args, "O", &flag)) {
        return nullptr;
    }
    const int truth = PyObject_IsTrue(flag);
    if (truth < 0) {
        return nullptr;
    }
    CrashReport::EnableDebugMode(truth == 1);
    Py_RETURN_NONE;
}

PyObject* IsDebugModeEnabled(PyObject*, PyObject*) { return PyBool_FromLong(CrashReport::IsDebugMode()); }

PyObject* GetUploadUrl(PyObject*, PyObject*) { return Script::toPython(CrashReport::GetUploadUrl()); }

PyObject* PostFiles(PyObject*, PyObject* args) {
    PyObject* files = nullptr;
    if (!PyArg_ParseTuple(args, "O", &files)) {
        return nullptr;
    }
    std::vector<std::string> paths;
    if (PyString_Check(files)) {
        paths.emplace_back(PyString_AsString(files));
    } else if (PyList_Check(files)) {
        const Py_ssize_t count = PyList_Size(files);
        if (count == 0) {
            PyErr_SetString(PyExc_ValueError, "empty list error.");
            return nullptr;
        }
        for (Py_ssize_t i = 0; i < count; ++i) {
            PyObject* item = PyList_GetItem(files, i);
            if (!PyString_Check(item)) {
                PyErr_SetString(PyExc_ValueError, "every element in list must be of str type.");
                return nullptr;
            }
            paths.emplace_back(PyString_AsString(item));
        }
    } else {
        PyErr_SetString(PyExc_TypeError, "files must be a str or a list of str.");
        return nullptr;
    }
    CrashReport::SetParam("error_type", "OTHER");
    CrashReport::PostFiles(paths);
    Py_RETURN_NONE;
}

PyObject* PostData(PyObject*, PyObject* args) {
    const char* identify = nullptr;
    const char* data = nullptr;
    int length = 0;
    if (!PyArg_ParseTuple(args, "ss#", &identify, &data, &length)) {
        return nullptr;
    }
    CrashReport::PostData(ReportName(identify).c_str(), data, length);
    Py_RETURN_NONE;
}

PyObject* SetDumpType(PyObject*, PyObject* args) {
    int32_t type = 0;
    if (!PyArg_ParseTuple(args, "i", &type)) {
        return nullptr;
    }
    CrashReport::SetDumpType(type);
    Py_RETURN_NONE;
}

PyObject* GetDumpType(PyObject*, PyObject*) { return PyInt_FromLong(CrashReport::GetDumpType()); }

PyObject* IsAutoUpload(PyObject*, PyObject*) { return PyBool_FromLong(CrashReport::IsAutoUpload()); }

PyObject* GetDumpDir(PyObject*, PyObject*) { return Script::toPython(CrashReport::GetDumpPath()); }

PyObject* GetProject(PyObject*, PyObject*) { return Script::toPython(CrashReport::GetProject()); }

PyObject* GetKey(PyObject*, PyObject*) { return Script::toPython(CrashReport::GetAppKey()); }

PyObject* GetBranch(PyObject*, PyObject*) { return Script::toPython(CrashReport::GetBranch()); }

PyObject* Condition(PyObject* args, bool (*call)(const char*, const char*)) {
    const char* key = nullptr;
    const char* value = nullptr;
    if (!PyArg_ParseTuple(args, "ss", &key, &value)) {
        return nullptr;
    }
    return PyBool_FromLong(call(key, value));
}

PyObject* BindCondition(PyObject*, PyObject* args) { return Condition(args, CrashReport::BindCondition); }

PyObject* UnbindCondition(PyObject*, PyObject* args) { return Condition(args, CrashReport::UnbindCondition); }

// The same way out as an unhandled fault: the engine's fault handler writes its report and
// ends the process.
PyObject* Crash(PyObject*, PyObject*) { __builtin_trap(); }

PyMethodDef kCrashReportFunctions[] = {
    {"set_dump_game", SetDumpGame, METH_VARARGS, nullptr},
    {"set_dump_game_version", SetDumpGameVersion, METH_VARARGS, nullptr},
    {"set_dump_info", SetDumpInfo, METH_VARARGS, nullptr},
    {"set_dump_basicinfo", SetDumpBasicinfo, METH_VARARGS, nullptr},
    {"set_dump_userdesc", SetDumpBasicinfo, METH_VARARGS, nullptr},
    {"post_script_error", PostScriptError, METH_VARARGS, nullptr},
    {"post_kestrix_message", PostOtherError, METH_VARARGS, nullptr},
    {"post_user_info", PostUserInfo, METH_VARARGS, nullptr},
    {"get_kestrix_device_info", GetKestrixDeviceInfo, METH_VARARGS, nullptr},
    {"kestrix_set_game_version", SetDumpGameVersion, METH_VARARGS, nullptr},
    {"kestrix_get_game_version", GetGameVersion, METH_NOARGS, nullptr},
    {"kestrix_get_engine_version", GetReportedEngineVersion, METH_NOARGS, nullptr},
    {"kestrix_set_param", SetDumpInfo, METH_VARARGS, nullptr},
    {"kestrix_get_param", GetParam, METH_VARARGS, nullptr},
    {"kestrix_enable_debug_mode", EnableDebugMode, METH_VARARGS, nullptr},
    {"kestrix_is_debug_mode_enabled", IsDebugModeEnabled, METH_NOARGS, nullptr},
    {"kestrix_get_upload_url", GetUploadUrl, METH_NOARGS, nullptr},
    {"kestrix_post_other_error", PostOtherError, METH_VARARGS, nullptr},
    {"kestrix_post_script_error", PostScriptError, METH_VARARGS, nullptr},
    {"kestrix_post_user_info", KestrixPostUserInfo, METH_VARARGS, nullptr},
    {"kestrix_post_files", PostFiles, METH_VARARGS, nullptr},
    {"kestrix_post_data", PostData, METH_VARARGS, nullptr},
    {"kestrix_set_dump_type", SetDumpType, METH_VARARGS, nullptr},
    {"kestrix_get_dump_type", GetDumpType, METH_NOARGS, nullptr},
    {"kestrix_is_auto_upload_enabled", IsAutoUpload, METH_NOARGS, nullptr},
    {"kestrix_get_dump_dir", GetDumpDir, METH_NOARGS, nullptr},
    {"kestrix_get_project", GetProject, METH_NOARGS, nullptr},
    {"kestrix_get_key", GetKey, METH_NOARGS, nullptr},
    {"kestrix_get_branch", GetBranch, METH_NOARGS, nullptr},
    {"kestrix_set_branch", SetBranchOf, METH_VARARGS, nullptr},
    {"kestrix_safely_bind_condition", BindCondition, METH_VARARGS, nullptr},
    {"kestrix_safely_unbind_condition", UnbindCondition, METH_VARARGS, nullptr},
    {"kestrix_crash", Crash, METH_NOARGS, nullptr},
    {"crash", Crash, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

const PyMethodDef* CrashReportFunctions() { return kCrashReportFunctions; }

}  // namespace zubo::python::game3d
