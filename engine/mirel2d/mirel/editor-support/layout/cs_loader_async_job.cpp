/*
 * Reads a binary layout and the layouts it nests on a worker, then builds the result on the main
 * thread. The reading half recurses between files and their node entries, collecting bytes by
 * normalised path, with resRoot following the folder of the file being walked. The finishing half
 * looks up the entry file by the same key, passes all collected bytes to the loader's cache and
 * builds from its own copy. It has to run after execute, as the map is the only link between the
 * two.
 */
#include "engine/mirel2d/mirel/editor-support/layout/cs_loader_async_job.h"

#include <utility>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/editor-support/layout/action_timeline_cache.h"
#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/editor-support/layout/layout_file_names.h"
#include "engine/mirel2d/mirel/editor-support/layout/layout_verifier.h"
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace mirel2d {

using mirelstudio::directoryPartOf;

CSLoaderAsyncJob::CSLoaderAsyncJob(std::string file, bool timeline, CSLoader::AsyncCallback done, std::string root)
    : filename(std::move(file)), loadTimeline(timeline), callback(std::move(done)), resRoot(std::move(root)) {}

void CSLoaderAsyncJob::execute() { preloadCsbData(filename, 0); }

void CSLoaderAsyncJob::preloadCsbData(const std::string& name, int depth) {
    logWithLevel(0, "async load csb = %s", name.c_str());
    // The entry file is at depth 0, so with a limit of 16 a file at depth 17 is not read. An entry
    // name with another suffix leaves the map empty, and finish then reports null and null.
    if (mirelstudio::fileSuffixOf(name) != "csb" || depth > CSLoader::kMaxNestingDepth) {
        return;
    }
    // Keyed by the normalised path read, as the loader's own lookups key it: "./a.csb" and
    // "sub/../a.csb" are one file, read once.
    const std::string path = pathOf(name);
    if (dataCache.count(path) != 0) {
        return;
    }
    Data bytes = FileUtils::getInstance()->readFileDataAtPath(path);
    if (bytes.getSize() == 0) {
        return;
    }
    logWithLevel(0, "async cache csb = %s", name.c_str());
    // Stored before the nested files are walked, so a layout that names itself finds its own entry
    // above and the recursion ends. Inserting into a std::map moves no elements, so stored and
    // root stay valid meanwhile.
    const Data& stored = dataCache[path] = std::move(bytes);
    const auto* root = mirelstudio::csb::verifiedLayoutRoot(stored.getBytes(), stored.getSize());
    if (root == nullptr) {
        return;
    }
    const std::string saved = resRoot;
    // Inside "res/ui/main.csb" the name "sub/a.csb" is read from "res/ui/sub/a.csb". The old root
    // is put back for the remaining siblings, and so that finish computes the same key for the
    // entry file as execute did.
    resRoot = directoryPartOf(path);
    preloadNestedFiles(root->nodeTree(), depth);
    resRoot = saved;
}

void CSLoaderAsyncJob::preloadNestedFiles(const mirelstudio::csb::NodeTree* entry, int depth) {
    if (entry == nullptr) {
        return;
    }
    if (entry->classname() != nullptr && entry->classname()->str() == "ProjectNode") {
        const auto* options = entry->options();
        const auto* project = options != nullptr
                                  ? reinterpret_cast<const mirelstudio::csb::ProjectNodeOptions*>(options->data())
                                  : nullptr;
        if (project != nullptr && project->fileName() != nullptr) {
            // Depth counts nested files, not tree levels: the children below pass it on unchanged.
            preloadCsbData(project->fileName()->str(), depth + 1);
        }
    }
    if (const auto* children = entry->children()) {
        for (const auto* child : *children) {
            preloadNestedFiles(child, depth);
        }
    }
}

std::string CSLoaderAsyncJob::pathOf(const std::string& name) const {
    return FileUtils::normalizePath(FileUtils::getInstance()->isAbsolutePath(name) ? name : resRoot + name);
}

void CSLoaderAsyncJob::finish() {
    const auto own = dataCache.find(pathOf(filename));
    const auto* root = own != dataCache.end()
                           ? mirelstudio::csb::verifiedLayoutRoot(own->second.getBytes(), own->second.getSize())
                           : nullptr;
    if (root == nullptr) {
        dataCache.clear();
        if (callback) {
            callback(nullptr, nullptr);
        }
        return;
    }
    CSLoader* loader = CSLoader::getInstance();
    // The entry's bytes stay in this job's map while the tree is read from them.
    for (const auto& [path, bytes] : dataCache) {
        // emplace keeps bytes the loader already has under a path. This happens whatever the data
        // cache switch says, so nested files can be found without another disk read.
        loader->csbDataCache.emplace(path, bytes);
    }
    Node* node = loader->nodeOfLayout(filename, own->first, root);
    loader->callbackRoot = nullptr;
    mirelstudio::timeline::ActionTimeline* action = nullptr;
    if (loadTimeline) {
        FileUtils* files = FileUtils::getInstance();
        const std::string saved = files->getDefaultResourceRootPath();
        if (CSLoader::getMirelResRoot().empty()) {
            // nodeOfLayout has already put the old root back, so the timeline needs the layout's
            // folder set once more.
            files->setDefaultResourceRootPath(directoryPartOf(own->first));
        }
        action =
            mirelstudio::timeline::ActionTimelineCache::getInstance()->createActionWithFlatBuffersData(filename, root);
        files->setDefaultResourceRootPath(saved);
    }
    // The callback may start another load: the bytes go first.
    const CSLoader::AsyncCallback done = callback;
    // own and root point into this map and are dead from here on, so the tree and the timeline
    // have to be finished first.
    dataCache.clear();
    if (done) {
        done(node, action);
    }
}

}  // namespace mirel2d
