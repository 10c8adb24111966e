#include "engine/python/plugins/script_plugins.h"

#include <vector>

#include "engine/game/i_library_mgr.h"
#include "engine/python/host_extensions.h"
#include "engine/python/plugins/python_api.h"
#include "engine/python/plugins/python_api_table.h"
#include "engine/python/script_interfaces.h"
#include "engine/utils/i_interface_mgr.h"
#include "engine/utils/log_front.h"

namespace zubo::python {
namespace {

using InitEntry = void* (*)(GetPythonApiFunction lookup);

// Copies of the records' two entries, in load order; they live until the process ends.
std::vector<PluginRecord>& Records() {
    static std::vector<PluginRecord> records;
    return records;
}

game::ILibraryMgr* LibraryManager() {
    IInterfaceMgr* registry = GetScriptRegistry();
    return registry != nullptr ? static_cast<game::ILibraryMgr*>(registry->GetInterface("ILibraryMgr_1.0")) : nullptr;
}

InitEntry EntryOf(game::ILibraryLoader* library, const char* name) {
    return reinterpret_cast<InitEntry>(library->GetProc(name));
}

void Remember(const PluginRecord& record) {
    for (const PluginRecord& listed : Records()) {
        if (listed.frame == record.frame && listed.shutdown == record.shutdown) {
            return;
        }
    }
    Records().push_back(record);
}

[[maybe_unused]] const bool g_handedToHost = [] {
    HostExtensions& extensions = GetHostExtensions();
    extensions.loadPlugin = LoadScriptPlugin;
    extensions.getPythonApi = GetPythonApi;
    extensions.runPluginFrameEntries = RunPluginFrameEntries;
    extensions.runPluginShutdownEntries = RunPluginShutdownEntries;
    return true;
}();

}  // namespace

bool LoadScriptPlugin(const char* name) {
    game::ILibraryMgr* libraries = LibraryManager();
    if (libraries == nullptr || name == nullptr) {
        return false;
    }
    game::ILibraryLoader* library = libraries->Load(name, nullptr, nullptr);
    if (library == nullptr) {
        return false;
    }
    InitEntry initPlugin = EntryOf(library, game::kInitPluginEntry);
    if (initPlugin == nullptr) {
        InitEntry init = EntryOf(library, "init");
        if (init == nullptr) {
            libraries->Unload(name, false);
            return false;
        }
        init(GetPythonApi);
        return true;
    }
    const auto* record = static_cast<const PluginRecord*>(initPlugin(GetPythonApi));
    if (record == nullptr) {
        common::LogError("Plugin (%s) has not been initialized!", name);
        libraries->Unload(name, false);
        return false;
    }
    Remember(*record);
    return true;
}

void RunPluginFrameEntries() {
    // An entry may load another plug-in; the list is read by index.
    for (size_t i = 0; i < Records().size(); ++i) {
        if (Records()[i].frame != nullptr) {
            Records()[i].frame(0);
        }
    }
}

void RunPluginShutdownEntries() {
    for (size_t i = 0; i < Records().size(); ++i) {
        if (Records()[i].shutdown != nullptr) {
            Records()[i].shutdown(0);
        }
    }
}

size_t GetPluginRecordCount() { return Records().size(); }

}  // namespace zubo::python
