/*
 * Gives scripts their view of the surroundings: logs, paths, version and platform facts,
 * application arguments, plugins and string hashes. A call parses its arguments, fetches the
 * interface it needs and converts the result to a Python object. Functions that use Require or
 * RequireGame() fail with the error already raised there, while those that use Lookup carry on
 * quietly without the interface. The table at the end ties script names to functions, and several
 * names share one function with a constant answer.
 */
#include <Python.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/client/i_client.h"
#include "engine/game/i_event_recorder.h"
#include "engine/game/i_game.h"
#include "engine/python/binding/game3d/game3d_engine.h"
#include "engine/python/binding/game3d/game3d_function_tables.h"
#include "engine/python/python.h"
#include "engine/python/script_conversions.h"
#include "engine/utils/hashing.h"
#include "engine/utils/i_log.h"

namespace zubo::python::game3d {
namespace {

// The bound is inclusive on both sides: -100 and 100 pass, 101 raises ValueError.
constexpr int32_t kLogLevelBound = 100;
constexpr int32_t kDefaultLatestLines = 40;
constexpr int32_t kPlatformWin32 = 1;
constexpr size_t kPluginErrorSize = 256;

// The set is built on the first call and then kept, so later queries only search it. A tag must
// match exactly, including case.
const std::set<std::string>& EngineTags() {
    static const std::set<std::string> tags = {
        "ExampleMethod1",
        "ExampleMethod2",
        "QLAudio",
        "QLStreaming",
        "pick_image",
        "is_notch_screen",
        "mapview",
        "get_res_file_md5_compatible",
        "EnvEffect",
        "clone_layout_component",
        "taggeddict_as_baseclass",
        "fmod_programmer_select",
        "set_rt_mem_auto_clear",
        "tamlorn_ravo_club",
        "sdk_close_callback",
        "screenshot_catch",
        "use_qashare",
        "ios_url_qashare",
        "support_get_idfv",
    };
    return tags;
}

PyObject* SetLogLevel(PyObject*, PyObject* args) {
    int32_t level = 0;
    if (!PyArg_ParseTuple(args, "i", &level)) {
        return nullptr;
    }
    if (level < -kLogLevelBound || level > kLogLevelBound) {
        PyErr_SetString(PyExc_ValueError, "Invalid log level");
        return nullptr;
    }
    // The level is checked before the log is looked up, so a bad level raises even without a log.
    // A valid level without a log is dropped and the script still gets None.
    if (auto* log = Lookup<common::ILog>(ScriptInterface::kLog)) {
        log->SetMinLevel(level);
    }
    Py_RETURN_NONE;
}

// Receives one line per call from ReplayCache(); the context is the vector that GetLatestLogs()
// passes in. The line is copied into a string, so the vector doesn't depend on the log's own
// buffer afterwards.
void CollectLine(const char* line, void* context) {
    static_cast<std::vector<std::string>*>(context)->emplace_back(line != nullptr ? line : "");
}

PyObject* GetLatestLogs(PyObject*, PyObject* args) {
    int32_t lines = -1;
    if (!PyArg_ParseTuple(args, "|i", &lines)) {
        return nullptr;
    }
    std::vector<std::string> collected;
    if (auto* log = Lookup<common::ILog>(ScriptInterface::kLog)) {
        // Any negative count, including the default -1, means 40 lines; 0 is passed on as 0.
        log->ReplayCache(lines < 0 ? kDefaultLatestLines : lines, CollectLine, &collected);
    }
    PyObject* list = PyList_New(static_cast<Py_ssize_t>(collected.size()));
    for (size_t i = 0; i < collected.size(); ++i) {
        // PyList_SET_ITEM takes over the new reference, so the item must not be released here.
        // Without a log the vector is empty and the script gets an empty list.
        PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), Script::toPython(collected[i]));
    }
    return list;
}

// Takes the getter as a member pointer, so the path functions share the interface check and the
// null handling. A null text becomes an empty string, since PyString_FromString needs a real
// pointer.
PyObject* GameText(const char* (game::IGame::*read)()) {
    game::IGame* game = RequireGame();
    if (game == nullptr) {
        return nullptr;
    }
    const char* text = (game->*read)();
    return PyString_FromString(text != nullptr ? text : "");
}

PyObject* GetScriptPath(PyObject*, PyObject* args) {
    // The "b" format writes exactly one byte, so the variable has to be an unsigned char. Without
    // an argument it stays 1 and the full path is returned.
    unsigned char full = 1;
    if (!PyArg_ParseTuple(args, "|b", &full)) {
        return nullptr;
    }
    game::IGame* game = RequireGame();
    if (game == nullptr) {
        return nullptr;
    }
    const char* root = game->GetScriptRoot();
    std::string path = root != nullptr ? root : "";
    // A relative root is taken from the game's root folder.
    if (full != 0 && !path.empty() && path[0] != '/' && path[0] != '\\' && path.find(':') == std::string::npos) {
        const char* work = game->GetWorkDir();
        std::string base = work != nullptr ? work : "";
        // The separator is added only where the folder lacks one: "C:\game" and "script" give
        // "C:\game\script". An empty folder gets none, because a leading backslash would turn the
        // relative path into a rooted one.
        if (!base.empty() && base.back() != '\\' && base.back() != '/') {
            base += '\\';
        }
        path = base + path;
    }
    return Script::toPython(path);
}

PyObject* GetExePath(PyObject*, PyObject*) { return GameText(&game::IGame::GetAppDir); }

PyObject* GetRootDir(PyObject*, PyObject*) { return GameText(&game::IGame::GetWorkDir); }

PyObject* GetDocDir(PyObject*, PyObject*) {
    game::IGame* game = RequireGame();
    if (game == nullptr) {
        return nullptr;
    }
    const char* work = game->GetWorkDir();
    std::string path = std::string(work != nullptr ? work : "") + DocumentsSuffix();
    // Both parts may use backslashes, so the slashes are changed after joining: "C:\game" with the
    // suffix "\Documents" gives "C:/game/Documents". The other path functions return their
    // separators unchanged.
    std::replace(path.begin(), path.end(), '\\', '/');
    return Script::toPython(path);
}

PyObject* EmptyText(PyObject*, PyObject*) { return PyString_FromString(""); }

PyObject* GetEngineVersion(PyObject*, PyObject*) { return PyString_FromString("1.0.16"); }

PyObject* GetEngineSvnVersion(PyObject*, PyObject*) { return PyInt_FromLong(1); }

// Registered with METH_VARARGS, so a script may pass arguments and they are ignored; a METH_NOARGS
// entry such as get_arch raises TypeError instead.
PyObject* GetPlatform(PyObject*, PyObject*) { return PyInt_FromLong(kPlatformWin32); }

PyObject* GetArch(PyObject*, PyObject*) { return PyString_FromString("unknown"); }

PyObject* ReturnTrue(PyObject*, PyObject*) { Py_RETURN_TRUE; }

PyObject* IsTagAvalible(PyObject*, PyObject* args) {
    const char* tag = nullptr;
    if (!PyArg_ParseTuple(args, "s", &tag)) {
        return nullptr;
    }
    // An unknown tag is an ordinary False, not an error.
    return PyBool_FromLong(EngineTags().count(tag) != 0);
}

PyObject* GetAppArgs(PyObject*, PyObject*) {
    auto* client = Require<client::IClient>(ScriptInterface::kClient);
    if (client == nullptr) {
        return nullptr;
    }
    const std::vector<std::string> arguments = client->GetAppArgs();
    PyObject* tuple = PyTuple_New(static_cast<Py_ssize_t>(arguments.size()));
    for (size_t i = 0; i < arguments.size(); ++i) {
        // The tuple takes over each new reference, as the list in GetLatestLogs() does.
        // PyTuple_SET_ITEM is meant for a new tuple like this one, which no script has seen yet.
        PyTuple_SET_ITEM(tuple, static_cast<Py_ssize_t>(i), Script::toPython(arguments[i]));
    }
    return tuple;
}

PyObject* GetAppName(PyObject*, PyObject*) {
    auto* client = Require<client::IClient>(ScriptInterface::kClient);
    if (client == nullptr) {
        return nullptr;
    }
    const char* name = client->GetAppName();
    return PyString_FromString(name != nullptr ? name : "");
}

// The answer is always the list [0, "", ""]; it is built anew per call, so a script that changes
// its list doesn't affect the next caller.
PyObject* GetLaunchReason(PyObject*, PyObject*) { return Py_BuildValue("[iss]", 0, "", ""); }

PyObject* GameVersion(PyObject*, PyObject* args) {
    int32_t version = 0;
    if (!PyArg_ParseTuple(args, "i", &version)) {
        return nullptr;
    }
    auto* recorder = Lookup<game::IEventRecorder>(ScriptInterface::kEventRecorder);
    // The version reaches the recorder only in mode 1. In another mode, or without a recorder, the
    // call succeeds and does nothing.
    if (recorder != nullptr && recorder->GetMode() == 1) {
        recorder->SetGameVersion(version);
    }
    Py_RETURN_NONE;
}

PyObject* SetPlayerInfo(PyObject*, PyObject* args) {
    const char* info = nullptr;
    if (!PyArg_ParseTuple(args, "s", &info)) {
        return nullptr;
    }
    game::IGame* game = RequireGame();
    if (game == nullptr) {
        return nullptr;
    }
    game->SetPlayerInfo(info);
    Py_RETURN_NONE;
}

PyObject* LoadPlugin(PyObject*, PyObject* args) {
    const char* library = nullptr;
    if (!PyArg_ParseTuple(args, "s", &library)) {
        return nullptr;
    }
    if (!Python::Instance().LoadPlugin(library)) {
        char message[kPluginErrorSize];
        // The text is cut to 255 characters plus the terminator, so a very long library name loses
        // its end. The temporary string lives until the statement ends, long enough for the copy.
        CopyCut(message, sizeof(message), (std::string("Load plugin failed: ") + library).c_str());
        PyErr_SetString(PyExc_ValueError, message);
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* StringId(PyObject*, PyObject* args) {
    const char* text = nullptr;
    // "s#" also accepts text with embedded null bytes and returns its length, so the bytes after a
    // null are hashed too. The length is an int because that is what the format writes here.
    int length = 0;
    if (!PyArg_ParseTuple(args, "s#", &text, &length)) {
        return nullptr;
    }
    // The hash is returned as a signed 32-bit number: 0xFFFFFFFF comes back as -1.
    // CalcStringHash() returns the same bits as the positive 4294967295, so scripts can't compare
    // the two results directly once the top bit is set.
    return PyInt_FromLong(static_cast<int32_t>(common::HashBuffer(text, static_cast<size_t>(length))));
}

PyObject* CalcStringHash(PyObject*, PyObject* args) {
    const char* text = nullptr;
    int32_t length = 0;
    if (!PyArg_ParseTuple(args, "s|i", &text, &length)) {
        return nullptr;
    }
    // A length past the text's end hashes the text alone, never what lies beyond it.
    const size_t textLength = std::strlen(text);
    // For "abc", a length of 2 hashes "ab", 10 hashes the three bytes there are, and 0 or a
    // negative length hashes the whole text.
    const size_t hashed = length > 0 ? std::min(static_cast<size_t>(length), textLength) : textLength;
    return PyLong_FromUnsignedLong(common::HashBuffer(text, hashed));
}

// Other platforms' switches: parsed, then nothing.
PyObject* IntSwitch(PyObject*, PyObject* args) {
    int32_t value = 0;
    // A wrong argument still raises TypeError, so a faulty script call shows up here as well.
    if (!PyArg_ParseTuple(args, "i", &value)) {
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* BoolSwitch(PyObject*, PyObject* args) {
    unsigned char value = 0;
    // "b" accepts 0 to 255 and raises OverflowError outside that range; True and False arrive as 1
    // and 0.
    if (!PyArg_ParseTuple(args, "b", &value)) {
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* AnyArguments(PyObject*, PyObject*) { Py_RETURN_NONE; }

// The module walks this table until it meets the null name, so that entry must stay last. The
// METH_NOARGS entries reject arguments before their function runs.
PyMethodDef kEnvironmentFunctions[] = {
    {"set_log_level", SetLogLevel, METH_VARARGS, nullptr},
    {"get_latest_logs", GetLatestLogs, METH_VARARGS, nullptr},
    {"get_script_path", GetScriptPath, METH_VARARGS, nullptr},
    {"get_exe_path", GetExePath, METH_NOARGS, nullptr},
    {"get_root_dir", GetRootDir, METH_NOARGS, nullptr},
    {"get_doc_dir", GetDocDir, METH_NOARGS, nullptr},
    {"get_internal_data_dir", EmptyText, METH_NOARGS, nullptr},
    {"get_engine_version", GetEngineVersion, METH_NOARGS, nullptr},
    {"get_engine_svn_version", GetEngineSvnVersion, METH_NOARGS, nullptr},
    {"get_platform", GetPlatform, METH_VARARGS, nullptr},
    {"get_arch", GetArch, METH_NOARGS, nullptr},
    {"is_release_version", ReturnTrue, METH_VARARGS, nullptr},
    {"is_tag_avalible", IsTagAvalible, METH_VARARGS, nullptr},
    {"get_app_args", GetAppArgs, METH_NOARGS, nullptr},
    {"get_app_name", GetAppName, METH_NOARGS, nullptr},
    {"get_launch_reason", GetLaunchReason, METH_VARARGS, nullptr},
    {"game_version", GameVersion, METH_VARARGS, nullptr},
    {"set_player_info", SetPlayerInfo, METH_VARARGS, nullptr},
    {"load_plugin", LoadPlugin, METH_VARARGS, nullptr},
    {"string_id", StringId, METH_VARARGS, nullptr},
    {"calc_string_hash", CalcStringHash, METH_VARARGS, nullptr},
    {"set_cycle_detect", IntSwitch, METH_VARARGS, nullptr},
    {"profiler", BoolSwitch, METH_VARARGS, nullptr},
    {"set_dump_enable", BoolSwitch, METH_VARARGS, nullptr},
    {"set_dump_log_enable", BoolSwitch, METH_VARARGS, nullptr},
    {"prevent_python_anr", AnyArguments, METH_VARARGS, nullptr},
    {"mark_trepn_app_state", AnyArguments, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

const PyMethodDef* EnvironmentFunctions() { return kEnvironmentFunctions; }

}  // namespace zubo::python::game3d
