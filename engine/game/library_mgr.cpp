#include "engine/game/library_mgr.h"

#include <cstring>
#include <string>

#include "engine/game/i_module.h"
#include "engine/game/interface_mgr.h"
#include "engine/game/library_id.h"
#include "engine/game/library_loader2.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"

namespace zubo::game {
namespace {

constexpr size_t kMaxSearchPath = 259;

}  // namespace

LibraryMgr& LibraryMgr::Instance() {
    static LibraryMgr instance(&InterfaceMgr::Instance());
    return instance;
}

LibraryMgr::LibraryMgr(IInterfaceMgr* registry) : registry(registry) {}

LibraryMgr::~LibraryMgr() = default;

ILibraryLoader* LibraryMgr::Load(const char* name, GetIntfFunction getIntf, InitPluginFunction initPlugin) {
    const uint32_t id = LibraryId(name);
    auto found = libraries.find(id);
    if (found != libraries.end()) {
        return found->second.get();
    }
    std::unique_ptr<LibraryLoader2> library;
    if (getIntf == nullptr && initPlugin == nullptr) {
        library = std::make_unique<LibraryLoader2>();
        if (!library->LoadFromFile(name, id)) {
            return nullptr;
        }
    } else {
        library = std::make_unique<LibraryLoader2>(id, getIntf, initPlugin);
    }
    ILibraryLoader* entered = library.get();
    libraries.emplace(id, std::move(library));
    return entered;
}

ILibraryLoader* LibraryMgr::Init(const char* name, bool callModule) {
    ILibraryLoader* library = Load(name, nullptr, nullptr);
    if (library == nullptr || !callModule) {
        return library;
    }
    bool initialised = false;
    if (library->GetProc(kGetIntfEntry) != nullptr) {
        if (std::strstr(name, "log") == nullptr) {
            common::LogInfo("Init %s (%u)", name, LibraryId(name));
        }
        IModule* module = ModuleOf(library);
        initialised = module != nullptr && module->Init(registry);
    } else if (auto init = reinterpret_cast<LibraryStepFunction>(library->GetProc(kInitEntry))) {
        initialised = init(registry);
    }
    if (!initialised) {
        Remove(library);
        return nullptr;
    }
    return library;
}

bool LibraryMgr::Start(const char* name, bool callModule) {
    ILibraryMgr* self = this;
    ILibraryLoader* library = self->Init(name, callModule);
    if (library == nullptr) {
        return false;
    }
    if (library->GetProc(kGetIntfEntry) != nullptr) {
        common::LogInfo("Start %s", name);
        IModule* module = ModuleOf(library);
        return module != nullptr && module->Start(registry);
    }
    if (auto start = reinterpret_cast<LibraryStepFunction>(library->GetProc(kStartEntry))) {
        return start(registry);
    }
    return true;
}

void LibraryMgr::Prerelease(const char* name) {
    const uint32_t id = common::HashString(name);
    auto found = libraries.find(id);
    if (found == libraries.end() || found->second->GetProc(kGetIntfEntry) == nullptr) {
        return;
    }
    common::LogInfo("Prerelease %s (%u)", name, id);
    if (IModule* module = ModuleOf(found->second.get())) {
        module->Prerelease();
    }
}

void LibraryMgr::Unload(const char* name, bool callModule) {
    auto found = libraries.find(common::HashString(name));
    if (found == libraries.end()) {
        return;
    }
    std::unique_ptr<ILibraryLoader> library = std::move(found->second);
    libraries.erase(found);
    ReleaseLibrary(std::move(library), callModule);
}

void LibraryMgr::ReleaseAll() {
    const uint32_t audioId = LibraryId("audio.dll");
    std::unique_ptr<ILibraryLoader> audio;
    auto libraryMap = std::move(libraries);
    libraries.clear();
    for (auto& [id, library] : libraryMap) {
        if (id == audioId) {
            audio = std::move(library);
            continue;
        }
        common::LogInfo("Release %u", id);
        ReleaseLibrary(std::move(library), true);
    }
    if (audio != nullptr) {
        ReleaseLibrary(std::move(audio), true);
    }
}

void LibraryMgr::SetSearchPath(const char* path) {
    std::memset(searchPath, 0, sizeof(searchPath));
    if (path != nullptr && std::strlen(path) <= kMaxSearchPath) {
        std::strcpy(searchPath, path);
    }
}

ILibraryLoader* LibraryMgr::Find(const char* name) const {
    auto found = libraries.find(common::HashString(name));
    return found == libraries.end() ? nullptr : found->second.get();
}

IModule* LibraryMgr::ModuleOf(ILibraryLoader* library) {
    auto getIntf = reinterpret_cast<GetIntfFunction>(library->GetProc(kGetIntfEntry));
    return getIntf != nullptr ? getIntf() : nullptr;
}

void LibraryMgr::ReleaseLibrary(std::unique_ptr<ILibraryLoader> library, bool callModule) {
    if (callModule) {
        if (IModule* module = ModuleOf(library.get())) {
            module->Release();
        }
    }
}

void LibraryMgr::Remove(ILibraryLoader* library) {
    for (auto it = libraries.begin(); it != libraries.end(); ++it) {
        if (it->second.get() == library) {
            libraries.erase(it);
            return;
        }
    }
}

}  // namespace zubo::game
