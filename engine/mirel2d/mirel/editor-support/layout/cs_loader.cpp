/*
 * Turns a layout file name into a node tree, dispatching by suffix to the binary or the JSON path,
 * and keeps the caches that both file loads and preloading use. A binary load resolves the name to
 * a full path, then tries a clone of a prebuilt node, then cached bytes, then the disk, and
 * verifies the bytes before any table is read. While a tree is built its path stands in the
 * loading set and the file service's default root points at the layout's folder; both are undone
 * afterwards. Background loads go through a job that joins this path at nodeOfLayout.
 */
#include "engine/mirel2d/mirel/editor-support/layout/cs_loader.h"

#include <memory>
#include <utility>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/object_factory.h"
#include "engine/mirel2d/mirel/editor-support/layout/action_timeline_cache.h"
#include "engine/mirel2d/mirel/editor-support/layout/cs_loader_async_job.h"
#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/editor-support/layout/layout_file_names.h"
#include "engine/mirel2d/mirel/editor-support/layout/layout_readers.h"
#include "engine/mirel2d/mirel/editor-support/layout/layout_verifier.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/ui/deferred_texture_loader.h"

namespace mirel2d {

// Empty means each layout sets its own root while it is built; when not empty it ends in "/", so
// names can be appended directly.
std::string CSLoader::mirelResRoot;

namespace {

CSLoader* instance = nullptr;

bool isCsb(const std::string& filename) { return mirelstudio::fileSuffixOf(filename) == "csb"; }

}  // namespace

CSLoader* CSLoader::getInstance() {
    if (instance == nullptr) {
        // The pointer is set before the readers are registered and the tables filled, so a
        // getInstance call made during those steps returns this object instead of starting a
        // second one.
        instance = new CSLoader();
        mirelstudio::registerLayoutReaders();
        instance->init();
    }
    return instance;
}

void CSLoader::destroyInstance() {
    delete instance;
    instance = nullptr;
    mirelstudio::timeline::ActionTimelineCache::destroyInstance();
}

mirelstudio::timeline::ActionTimeline* CSLoader::createTimeline(const std::string& filename) {
    return mirelstudio::timeline::ActionTimelineCache::createAction(filename);
}

void CSLoader::createNodeAsync(const std::string& filename, bool loadTimeline, AsyncCallback callback) {
    // Without a fixed root, names are read where the file service would look for them now.
    const std::string resRoot =
        mirelResRoot.empty() ? FileUtils::getInstance()->getDefaultResourceRootPath() : mirelResRoot;
    // The job is shared because the renderer may hold it after this call returns. With no renderer
    // both halves run here, and the callback fires before createNodeAsync returns.
    auto job = std::make_shared<CSLoaderAsyncJob>(filename, loadTimeline, std::move(callback), resRoot);
    if (hal::Renderer* renderer = hal::getRenderer()) {
        renderer->runAsyncJob(job);
        return;
    }
    job->execute();
    job->finish();
}

CSLoader::~CSLoader() {
    for (auto& [path, node] : nodeCaches) {
        node->release();
    }
}

Node* CSLoader::createNode(const std::string& filename, bool /*useCache*/) {
    const std::string suffix = mirelstudio::fileSuffixOf(filename);
    logWithLevel(10, "CSLoader::createNode filename=%s suffix = %s", filename.c_str(), suffix.c_str());
    if (suffix == "csb") {
        return getInstance()->createNodeWithFlatBuffersFile(filename);
    }
    if (suffix == "json" || suffix == "ExportJson") {
        return getInstance()->createNodeFromJson(filename);
    }
    return nullptr;
}

Node* CSLoader::createNodeWithFlatBuffersFile(const std::string& filename) {
    Node* node = nodeWithFlatBuffersFile(filename);
    // Cleared once the tree is built, so one load's callback root does not carry over into the
    // next.
    callbackRoot = nullptr;
    return node;
}

Node* CSLoader::nodeWithFlatBuffersFile(const std::string& filename) {
    FileUtils* files = FileUtils::getInstance();
    // Spellings of one file share its cached bytes and its place among the files being loaded.
    const std::string fullPath = FileUtils::normalizePath(files->fullPathForFilename(filename));
    if (auto cached = nodeCaches.find(fullPath); cached != nodeCaches.end()) {
        logWithLevel(20, "_nodeCaches: %s", fullPath.c_str());
        return cached->second->clone();
    }
    Data bytes;
    if (auto cached = csbDataCache.find(fullPath); cached != csbDataCache.end()) {
        bytes = cached->second;
    } else {
        if (fullPath.empty()) {
            logWithLevel(40, "nodeWithFlatBuffersFile: %s not found", filename.c_str());
            return nullptr;
        }
        bytes = files->readFileData(fullPath);
        // A failed read is not stored, so a later call tries the disk again.
        if (csbDataCacheEnabled && !bytes.isNull()) {
            csbDataCache[fullPath] = bytes;
        }
    }
    // The root points into the buffer, so bytes has to outlive the nodeOfLayout call below.
    const auto* root = mirelstudio::csb::verifiedLayoutRoot(bytes.getBytes(), bytes.getSize());
    if (root == nullptr) {
        logWithLevel(40, "nodeWithFlatBuffersFile: %s is no layout", filename.c_str());
        return nullptr;
    }
    return nodeOfLayout(filename, fullPath, root);
}

Node* CSLoader::nodeOfLayout(const std::string& filename, const std::string& fullPath,
                             const mirelstudio::csb::LayoutRoot* root) {
    // The set holds a path once, so building the same path inside itself would erase the outer
    // entry too early; loadSubGraph checks the set before it starts a nested load.
    loading.insert(fullPath);
    Node* node = nodeWithFlatBuffersData(filename, root);
    loading.erase(fullPath);
    return node;
}

Node* CSLoader::nodeWithFlatBuffersData(const std::string& filename, const mirelstudio::csb::LayoutRoot* root) {
    const std::string dir = mirelstudio::directoryPartOf(filename);
    FileUtils* files = FileUtils::getInstance();
    const std::string saved = files->getDefaultResourceRootPath();
    if (mirelResRoot.empty()) {
        // With the root "assets/", the layout "ui/main.csb" is built under "assets/ui/". Each call
        // keeps its own saved root, so nested builds unwind in order.
        files->setDefaultResourceRootPath(saved + dir);
    }
    Node* node = nodeWithFlatBuffers(root->nodeTree());
    files->setDefaultResourceRootPath(saved);
    return node;
}

void CSLoader::preloadNode(const std::string& filename) {
    if (!isCsb(filename)) {
        return;
    }
    CSLoader* loader = getInstance();
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = FileUtils::normalizePath(files->fullPathForFilename(filename));
    // Stores bytes whether or not the data cache switch is on, since that switch only governs what
    // nodeWithFlatBuffersFile adds. Bytes already cached are kept, so a changed file is not read
    // again until clearCsbDataCache.
    if (!fullPath.empty() && loader->csbDataCache.count(fullPath) == 0) {
        Data bytes = files->readFileData(fullPath);
        if (!bytes.isNull()) {
            loader->csbDataCache[fullPath] = std::move(bytes);
        }
    }
}

void CSLoader::addPreloadNodeToCache(const std::string& filename) {
    CSLoader* loader = getInstance();
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(filename);
    logWithLevel(20, "addPreloadNodeToCache: %s", fullPath.c_str());
    if (!isCsb(filename) || loader->nodeCaches.count(fullPath) != 0) {
        return;
    }
    if (Node* node = loader->createNodeWithFlatBuffersFile(filename)) {
        // The map holds raw pointers, so it needs its own reference; removal, purge and the
        // destructor each give it back.
        node->retain();
        loader->nodeCaches[fullPath] = node;
    }
}

void CSLoader::removePreloadNodeFromCache(const std::string& filename) {
    CSLoader* loader = getInstance();
    auto cached = loader->nodeCaches.find(FileUtils::getInstance()->fullPathForFilename(filename));
    if (cached != loader->nodeCaches.end()) {
        cached->second->release();
        loader->nodeCaches.erase(cached);
    }
}

void CSLoader::clearPreloadNodeCache() { getInstance()->purge(); }

void CSLoader::purge() {
    for (auto& [path, node] : nodeCaches) {
        node->release();
    }
    // Without this the destructor would release the same nodes a second time.
    nodeCaches.clear();
}

void CSLoader::clearCsbDataCache() { csbDataCache.clear(); }

Data CSLoader::getCsbDataFromCache(const std::string& key) const {
    // The key is normalised but not searched for, so it has to be the full path; a miss gives an
    // empty Data.
    auto cached = csbDataCache.find(FileUtils::normalizePath(key));
    return cached == csbDataCache.end() ? Data() : cached->second;
}

void CSLoader::addLoadTextureQueue(ui::Widget* widget) { ui::DeferredTextureLoader::getInstance()->add(widget); }

void CSLoader::reloadChildrenTexture(ui::Widget* widget) {
    if (widget == nullptr) {
        return;
    }
    addLoadTextureQueue(widget);
    // The recursion goes through widget children only, so a branch ends at a child that is a plain
    // node.
    for (Node* child : widget->getChildren()) {
        if (auto* childWidget = dynamic_cast<ui::Widget*>(child)) {
            reloadChildrenTexture(childWidget);
        }
    }
}

void CSLoader::setLoadTextureLimit(float limitTime, int limitCount) {
    ui::DeferredTextureLoader::setLoadTextureLimit(limitTime, limitCount);
}

void CSLoader::setIsLoadTexture(bool load) { ui::setIsLoadTexture(load); }

bool CSLoader::isLoadTexture() { return ui::isLoadTexture(); }

void CSLoader::setMirelResRoot(const std::string& path) {
    mirelResRoot = path;
    // "res" becomes "res/", while an empty path stays empty. The file service takes the new root
    // at once.
    if (!mirelResRoot.empty() && mirelResRoot.back() != '/') {
        mirelResRoot += '/';
    }
    FileUtils::getInstance()->setDefaultResourceRootPath(mirelResRoot);
}

}  // namespace mirel2d
