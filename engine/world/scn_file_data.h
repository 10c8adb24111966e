#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/game/i_res_loader.h"
#include "engine/game/shared_object.h"

namespace zubo::utils {
class IXmlDoc;
class XmlDocHandle;
}  // namespace zubo::utils

namespace zubo::world {

class SpaceNode;

// One scene file as a resource (type 32): its parsed document and the root node of the content it adds
// to a scene, handed over once. The file's objects are not read: its root node comes empty. Loads on
// any thread; the root node is made on the main thread when first asked for.
class ScnFileData final : public SharedObject {
public:
    static constexpr uint32_t kResType = 32;

    ScnFileData();
    ~ScnFileData() override;

    // Reads and parses the file through the resource file system: 0, or -1 (logged).
    int32_t Load() override;

    // The document's root element; null before a successful load.
    utils::IXmlDoc* GetDocument() const;
    // "ContentPath" of "Scene"/"Global", else the file's path up to its last '.' followed by "_content".
    const std::string& GetContentPath() const { return contentPath; }
    const std::vector<std::string>& GetEventProjects() const { return eventProjects; }
    const char* GetDisplayName() { return GetName().c_str(); }
    bool IsLoading() const { return GetState() == kLoading; }
    // Once, after a successful load: the root node of the file's content, for the caller to own.
    SpaceNode* TakeRootNode();

private:
    std::unique_ptr<utils::XmlDocHandle> document;
    std::string contentPath;
    std::vector<std::string> eventProjects;
    bool rootTaken = false;
};

// The asynchronous loader's factory of scene files. One per process.
class ScnFileDataMgr final : public game::IResLoader {
public:
    static ScnFileDataMgr& Instance();

    // A new data of the normalised path with one reference for the caller; with loadNow it is loaded
    // at once, and null when that fails.
    ScnFileData* CreateRes(const char* path, bool loadNow);
    common::AsyncData* Create(const char* name, uint32_t flags) override { return CreateRes(name, false); }
    void Notify(void*) override {}

private:
    ScnFileDataMgr() = default;
};

}  // namespace zubo::world
