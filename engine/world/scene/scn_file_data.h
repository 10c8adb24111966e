#pragma once

#include <atomic>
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

class SceneUnserializer;
class SpaceNode;

// One scene file as a resource (type 32): its parsed document and the scene node of the content the
// content reader builds from it, handed over once. Loads on any thread, its progress word (in 1/65536,
// 65536 complete, 0 failed) readable from any other meanwhile.
class ScnFileData final : public SharedObject {
public:
    static constexpr uint32_t kResType = 32;
    static constexpr int32_t kProgressComplete = 65536;

    ScnFileData();
    ~ScnFileData() override;

    // Reads and parses the file through the resource file system and builds its content: 0, or -1 (logged).
    int32_t Load() override;
    int32_t GetLoadProgress() const { return progress.load(); }

    // The document's root element; null before a successful load.
    utils::IXmlDoc* GetDocument() const;
    // The content path the reader took: "ContentPath" of "Scene"/"Global", else the file's path up to its last
    // '.' followed by "_content"; empty before a successful load.
    const std::string& GetContentPath() const { return contentPath; }
    const std::vector<std::string>& GetEventProjects() const { return eventProjects; }
    const char* GetDisplayName() { return GetName().c_str(); }
    bool IsLoading() const { return GetState() == kLoading; }
    // Once, after a successful load: the root node of the file's content, for the caller to own.
    SpaceNode* TakeRootNode();

private:
    std::atomic<int32_t> progress{kProgressComplete};
    std::unique_ptr<SceneUnserializer> reader;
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
