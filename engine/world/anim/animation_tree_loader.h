#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/python/py_object_plus.h"
#include "engine/world/anim/anim_script_ref.h"
#include "engine/world/anim/anim_tree_info.h"

namespace zubo::utils {
class XmlDocHandle;
}

namespace zubo::world {

class AnimationTreeLoadTask;
class Animator;
class IAnimationNode;

// The process-wide loader of animation-tree documents, and the script type
// "AnimationTreeLoader". It caches parsed documents and descriptions by path and builds the
// nodes of one animator at once or as a task on the asynchronous loader, whose completion runs
// a script callable on the game thread. Its lock guards the caches and the pending loads only:
// nothing waits for it while building, so the interpreter lock and it never meet in a cycle.
class AnimationTreeLoader final : public python::PyObjectPlus {
public:
    // Made on first use; lives for the process.
    static AnimationTreeLoader& Instance();

    // Builds the tree of the document for the animator and records the path as its file name;
    // null when nothing was built. Under the interpreter lock, on the main thread or the
    // loader's worker.
    IAnimationNode* BuildTree(Animator& animator, const std::string& path);

    // Queues a load of the document on the asynchronous loader; its event calls callback with
    // (top node) or (top node, argument) unless argument is None. The load id, 0 (logged) without
    // a game or a loader. Main thread.
    uint32_t StartLoad(Animator& animator, const std::string& path, PyObject* callback, PyObject* argument);
    // Drops the load; unless it is loading at that moment its event leaves the game's queue.
    // Main thread.
    void CancelLoadTask(uint32_t id);
    bool IsPending(uint32_t id);
    // The event of the load went: the load is no longer pending.
    void ForgetLoad(uint32_t id);

    void EnableCache(bool enabled);
    bool IsCacheEnabled();
    void ClearCache();
    // Null clears.
    void SetParseCallback(PyObject* callable) { parseCallback.Reset(callable); }

private:
    class Documents;

    AnimationTreeLoader();
    ~AnimationTreeLoader() override;

    std::shared_ptr<const AnimationTreeInfo> GetDescription(const std::string& path);

    std::unordered_map<std::string, std::unique_ptr<utils::XmlDocHandle>> documents;
    std::unordered_map<uint32_t, AnimationTreeLoadTask*> pending;
    // A null description is cached too: a missing document is not looked for again.
    std::unordered_map<std::string, std::shared_ptr<const AnimationTreeInfo>> descriptions;
    bool cacheEnabled = true;
    std::mutex lock;
    ScriptCallable parseCallback;
};

PyTypeObject* AnimationTreeLoaderType();

}  // namespace zubo::world
