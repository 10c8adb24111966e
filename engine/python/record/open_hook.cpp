#include "engine/python/record/open_hook.h"

#include <Python.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/game/bool_record_data.h"
#include "engine/game/game_paths.h"
#include "engine/game/i_event_recorder.h"
#include "engine/game/record_kinds.h"
#include "engine/python/record/hook_method.h"
#include "engine/python/record/py_file_record_data.h"
#include "engine/python/record/record_context.h"
#include "engine/utils/log_front.h"
#include "engine/utils/paths.h"

namespace zubo::python {
namespace {

HookRecord g_openHook;
int32_t g_mode = 0;
std::unordered_set<std::string> g_seenNames;

struct PyMemFree {
    void operator()(char* text) const { PyMem_Free(text); }
};

bool FileOpensForReading(const char* name) {
    std::FILE* file = std::fopen(name, "r");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

// The game's own folders: the working and program folders, or the current folder before the
// client has named them.
bool IsInsideGameFolders(const char* name) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target = fs::weakly_canonical(fs::absolute(name, error), error);
    if (error)
        return false;
    std::vector<fs::path> roots;
    for (const char* root : {game::GetGameWorkDir(), game::GetGameAppDir()}) {
        if (root != nullptr && root[0] != '\0')
            roots.emplace_back(common::ToSystemPath(root));
    }
    if (roots.empty())
        roots.push_back(fs::current_path(error));
    for (const fs::path& root : roots) {
        const fs::path folder = fs::weakly_canonical(fs::absolute(root, error), error);
        if (error || folder.empty())
            continue;
        auto [folderEnd, targetAt] = std::mismatch(folder.begin(), folder.end(), target.begin(), target.end());
        // A trailing separator leaves an empty last component.
        if (folderEnd == folder.end() || (std::next(folderEnd) == folder.end() && folderEnd->empty()))
            return true;
    }
    return false;
}

void RecordOpen(game::IEventRecorder& recorder, const char* name) {
    const bool exists = FileOpensForReading(name);
    recorder.Record(game::kRecordKindBool, new common::BoolRecordData(exists), 0);
    if (g_seenNames.insert(name).second && exists)
        recorder.Record(game::kRecordKindScriptFile, new PyFileRecordData(CaptureScriptFile(name)), 0);
}

void WriteReplayedFile(const char* name, const std::string& content) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out)
        common::LogError("Replay could not write the recorded file \"%s\"", name);
}

// Puts the file back as the recording found it. Only files inside the game's folders change.
void ReplayOpen(const char* name) {
    const bool existed = common::BoolRecordData::TakeReplayed().value_or(false);
    std::optional<ScriptFile> recorded;
    if (g_seenNames.insert(name).second && existed)
        recorded = PyFileRecordData::TakeReplayed();
    const bool stale = !existed && FileOpensForReading(name);
    if (!recorded && !stale)
        return;
    if (!IsInsideGameFolders(name)) {
        common::LogError("Replay leaves \"%s\" alone: it is outside the game's folders", name);
        return;
    }
    if (recorded)
        WriteReplayedFile(name, recorded->content);
    if (stale)
        std::remove(name);
}

PyObject* OpenCall(PyObject* self, PyObject* arguments, PyObject* keywords) {
    static const char* const kKeywords[] = {"name", "mode", "buffering", nullptr};
    char* parsedName = nullptr;
    const char* mode = "r";
    int buffering = -1;
    if (!PyArg_ParseTupleAndKeywords(arguments, keywords, "et|si:file", const_cast<char**>(kKeywords),
                                     Py_FileSystemDefaultEncoding, &parsedName, &mode, &buffering)) {
        PyErr_Clear();
        return CallSavedFunction(self, arguments, keywords, g_openHook);
    }
    const std::unique_ptr<char, PyMemFree> name(parsedName);
    game::IEventRecorder* recorder = GetRecorder();
    if (recorder == nullptr || recorder->IsFileRecorded(name.get()) == 0)
        return CallSavedFunction(self, arguments, keywords, g_openHook);
    if (g_mode == game::kRecordModeRecording) {
        RecordOpen(*recorder, name.get());
        return CallSavedFunction(self, arguments, keywords, g_openHook);
    }
    if (g_mode != game::kRecordModeReplaying)
        return CallSavedFunction(self, arguments, keywords, g_openHook);
    ReplayOpen(name.get());
    PyObject* replayArguments = Py_BuildValue("(ssi)", name.get(), mode, buffering);
    if (replayArguments == nullptr)
        return nullptr;
    PyObject* result = CallSavedFunction(self, replayArguments, nullptr, g_openHook);
    Py_DECREF(replayArguments);
    return result;
}

}  // namespace

void HookScriptOpen(int32_t mode) {
    g_mode = mode;
    g_seenNames.clear();
    HookMethod("__builtin__", "open", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&OpenCall)), true,
               g_openHook);
}

}  // namespace zubo::python
