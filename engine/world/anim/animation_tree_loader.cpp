/*
 * Turns the path of a tree document into nodes for an animator, either at once in BuildTree or
 * through a task queued by StartLoad. GetDescription reads or finds the parsed description under
 * the lock; BuildTree then works from a shared pointer to it with the lock released. A queued load
 * sits in the pending table from StartLoad until CancelLoadTask or ForgetLoad removes its id.
 */
#include "engine/world/anim/animation_tree_loader.h"

#include <Python.h>

#include <utility>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/game/i_game.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/anim/anim_tree_builder.h"
#include "engine/world/anim/anim_tree_load_task.h"
#include "engine/world/anim/anim_tree_reader.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/i_animation_node.h"
#include "engine/world/model/model_files.h"

namespace zubo::world {

// The documents of one read: the loader's cache while it is on, else the read's own, which go
// with it. Used under the loader's lock.
class AnimationTreeLoader::Documents final : public ITreeDocumentSource {
public:
    explicit Documents(AnimationTreeLoader& loader) : loader(loader) {}

    utils::IXmlDoc* GetDocument(const std::string& path) override {
        // GetDescription holds the lock for the whole read, so cacheEnabled cannot change between
        // two documents of one tree.
        auto& table = loader.cacheEnabled ? loader.documents : own;
        auto found = table.find(path);
        if (found == table.end()) {
            auto document = std::make_unique<utils::XmlDocHandle>();
            // A document that fails to load is not stored, so the table holds parsed documents
            // only and a later request for the path tries again.
            if (!LoadDescription(*document, path.c_str()) || document->Get() == nullptr) {
                return nullptr;
            }
            found = table.emplace(path, std::move(document)).first;
        }
        return found->second->Get();
    }

private:
    AnimationTreeLoader& loader;
    std::unordered_map<std::string, std::unique_ptr<utils::XmlDocHandle>> own;
};

AnimationTreeLoader::AnimationTreeLoader() : PyObjectPlus(AnimationTreeLoaderType()) {}

// Defined here because destroying the documents table needs the complete XmlDocHandle, which the
// header only declares.
AnimationTreeLoader::~AnimationTreeLoader() = default;

AnimationTreeLoader& AnimationTreeLoader::Instance() {
    // Script objects end through their references; the process keeps this one.
    static AnimationTreeLoader* const loader = new AnimationTreeLoader();
    return *loader;
}

std::shared_ptr<const AnimationTreeInfo> AnimationTreeLoader::GetDescription(const std::string& path) {
    std::lock_guard<std::mutex> guard(lock);
    if (!cacheEnabled) {
        Documents read(*this);
        return ReadTreeInfo(path, read);
    }
    const auto cached = descriptions.find(path);
    if (cached != descriptions.end()) {
        return cached->second;
    }
    Documents read(*this);
    std::shared_ptr<const AnimationTreeInfo> info = ReadTreeInfo(path, read);
    descriptions.emplace(path, info);
    return info;
}

IAnimationNode* AnimationTreeLoader::BuildTree(Animator& animator, const std::string& path) {
    // Holding this pointer keeps the description alive through the build even if ClearCache
    // empties the table meanwhile.
    const std::shared_ptr<const AnimationTreeInfo> info = GetDescription(path);
    if (info == nullptr) {
        return nullptr;
    }
    for (const ParameterDeclaration& parameter : info->parameters) {
        animator.AddParameter(parameter.type, parameter.name, parameter.defaultText);
    }
    // A callback that replaces itself while it runs stays alive for the build.
    PyObject* callback = parseCallback.Get();
    Py_XINCREF(callback);
    AnimTreeBuilder builder(animator, callback);
    IAnimationNode* top = builder.Build(*info->top);
    if (top != nullptr) {
        top->Initialize();
    }
    builder.PreloadWaitingClips();
    Py_XDECREF(callback);
    // Recorded also when top is null; only a missing description, which returns earlier, leaves
    // the old file name.
    animator.fileName = path;
    return top;
}

uint32_t AnimationTreeLoader::StartLoad(Animator& animator, const std::string& path, PyObject* callback,
                                        PyObject* argument) {
    auto* game = GetEngineInterface<game::IGame>(EngineInterface::kGame);
    auto* asyncLoader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader);
    if (game == nullptr || asyncLoader == nullptr) {
        common::LogError("[AnimationTreeLoader] No asynchronous loader for %s", path.c_str());
        return 0;
    }
    auto* task = new AnimationTreeLoadTask(animator, path);
    auto* event = new AnimationTreeLoadingEvent(task, callback, argument);
    game->PostEvent(event);
    const uint32_t id = event->GetId();
    {
        std::lock_guard<std::mutex> guard(lock);
        // The id is entered before Submit, so a worker that starts at once already finds its load
        // pending.
        pending[id] = task;
    }
    // This reference spans Submit, so the task cannot end inside the call whatever the loader does
    // with its own.
    task->AddRef();
    asyncLoader->Submit(task, AnimationTreeLoadTask::kPriority);
    task->Release();
    return id;
}

void AnimationTreeLoader::CancelLoadTask(uint32_t id) {
    AnimationTreeLoadTask* task = nullptr;
    {
        // The lock covers the table only and is released before the game is called: ForgetLoad
        // takes the same mutex, and one thread cannot lock it twice.
        std::lock_guard<std::mutex> guard(lock);
        const auto found = pending.find(id);
        if (found == pending.end()) {
            return;
        }
        task = found->second;
        pending.erase(found);
    }
    // A loading task holds the interpreter lock this thread holds: its event runs when it is
    // done and, no longer pending, calls nothing.
    if (task->GetLoadState() == AnimationTreeLoadTask::kRunning) {
        return;
    }
    if (auto* game = GetEngineInterface<game::IGame>(EngineInterface::kGame)) {
        game->RemoveEventById(id);
    }
}

bool AnimationTreeLoader::IsPending(uint32_t id) {
    std::lock_guard<std::mutex> guard(lock);
    return pending.count(id) != 0;
}

void AnimationTreeLoader::ForgetLoad(uint32_t id) {
    std::lock_guard<std::mutex> guard(lock);
    pending.erase(id);
}

void AnimationTreeLoader::EnableCache(bool enabled) {
    {
        // The inner scope ends before ClearCache, which takes this non-recursive mutex itself. A
        // read that slips in between the two steps already sees the cache off and keeps its
        // documents to itself, so nothing is added to the tables after they are cleared.
        std::lock_guard<std::mutex> guard(lock);
        cacheEnabled = enabled;
    }
    if (!enabled) {
        ClearCache();
    }
}

bool AnimationTreeLoader::IsCacheEnabled() {
    std::lock_guard<std::mutex> guard(lock);
    return cacheEnabled;
}

void AnimationTreeLoader::ClearCache() {
    std::lock_guard<std::mutex> guard(lock);
    descriptions.clear();
    documents.clear();
}

}  // namespace zubo::world
