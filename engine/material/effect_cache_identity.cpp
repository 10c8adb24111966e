/*
 * Keeps the record of which source files an effect cache was built from and whether they are still
 * the same. ReadList loads the names and expected ids from XML, CheckDepends hashes the files and
 * compares, and the two write methods store the result as XML. The lists, ids and records sit
 * behind one lock, which is not held while a document is saved. CheckDepends has to follow
 * ReadList, because reading alone refreshes neither the current ids nor the valid flag.
 */
#include "engine/material/effect_cache_identity.h"

#include <cstdio>
#include <memory>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_res_file_system.h"
#include "engine/material/res_file_bytes.h"
#include "engine/utils/hashing.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"

namespace zubo::render {
namespace {

constexpr int32_t kLogLevelChanged = 30;

game::IResFileSystem* ResFiles() { return GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem); }

// Nodes handed out by the document are given back with Release; unique_ptr skips the call for a
// null node.
struct ViewReleaser {
    void operator()(utils::IXmlDoc* view) const { view->Release(); }
};
using View = std::unique_ptr<utils::IXmlDoc, ViewReleaser>;

// Names (and ids, when wanted) of the children of one list section.
void ReadSection(utils::IXmlDoc& root, const char* section, std::vector<std::string>& names,
                 std::map<std::string, uint32_t>* ids) {
    // A missing section is no error and adds no names.
    View node(root.GetNode(section));
    if (node == nullptr) {
        return;
    }
    const int count = node->GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        std::string name;
        node->GetChildAttrString(nullptr, i, "Name", &name, "");
        // An entry without a name could not be found on disk, so it is left out.
        if (name.empty()) {
            continue;
        }
        // Duplicates stay in the list, while in the id map the last entry of a name wins. Effects
        // and Depends share that map, so a name in both keeps its Depends id.
        names.push_back(name);
        if (ids != nullptr) {
            View child(node->GetChild(nullptr, i));
            uint32_t id = 0;
            // An entry without an Id expects 0.
            child->GetAttrUInt(nullptr, "Id", &id, 0);
            (*ids)[name] = id;
        }
    }
}

void AddFile(utils::IXmlDoc& section, const std::vector<std::pair<const char*, std::string>>& attributes) {
    View file(section.AddChild("file"));
    for (const auto& [name, value] : attributes) {
        file->SetAttrString(nullptr, name, value.c_str());
    }
}

void AddFiles(utils::IXmlDoc& root, const char* section, const std::vector<std::string>& names,
              const std::map<std::string, uint32_t>& ids) {
    View node(root.AddChild(section));
    for (const std::string& name : names) {
        const auto found = ids.find(name);
        // A name without a known id, such as a file that was not found, is written with id 0.
        AddFile(*node, {{"Name", name}, {"Id", std::to_string(found != ids.end() ? found->second : 0)}});
    }
}

// The path as the resource file system resolves it.
std::string Resolved(const char* path) {
    std::string resolved = path;
    // Without a resource file system the path is used as given.
    if (game::IResFileSystem* files = ResFiles()) {
        files->MakeAbsolute(resolved, path);
    }
    return resolved;
}

bool Save(utils::XmlDocHandle& document, const char* path) {
    const std::string resolved = Resolved(path);
    if (!document->SaveFile(resolved.c_str())) {
        common::LogError("[shader] cannot write effect cache file %s", resolved.c_str());
        return false;
    }
    return true;
}

}  // namespace

EffectCacheIdentity& EffectCacheIdentity::Instance() {
    static EffectCacheIdentity identity;
    return identity;
}

bool EffectCacheIdentity::ReadList(const char* listFile) {
    std::vector<uint8_t> bytes;
    utils::XmlDocHandle document;
    // Reading and parsing come before the lock and the clearing, so a list that fails to load
    // leaves the previous one in place.
    if (listFile == nullptr || !ReadResFile(listFile, bytes) || !document.LoadBuffer(bytes.data(), bytes.size())) {
        common::LogError("[shader] effect cache list %s cannot be read", listFile != nullptr ? listFile : "");
        return false;
    }
    std::lock_guard guard(lock);
    effectFiles.clear();
    dependFiles.clear();
    expectedIds.clear();
    cacheNames.clear();
    ReadSection(*document.Get(), "Effects", effectFiles, &expectedIds);
    ReadSection(*document.Get(), "Depends", dependFiles, &expectedIds);
    ReadSection(*document.Get(), "Caches", cacheNames, nullptr);
    return true;
}

bool EffectCacheIdentity::CheckDepends() {
    std::lock_guard guard(lock);
    // Starts empty, so a file that has since vanished cannot keep its old hash and pass the
    // comparison.
    currentIds.clear();
    // A list may name a file many times; each is read and hashed once.
    std::set<std::string> visited;
    for (const auto* files : {&effectFiles, &dependFiles}) {
        for (const std::string& name : *files) {
            if (!visited.insert(name).second) {
                continue;
            }
            std::vector<uint8_t> bytes;
            if (!ReadResFile(name, bytes)) {
                common::LogMessage(0, "Effect cache depend file %s is not found!", name.c_str());
                // The missing entry in currentIds makes the comparison below fail if the list
                // names this file.
                continue;
            }
            currentIds[name] = common::HashBuffer(bytes.data(), bytes.size());
        }
    }
    // Holds unless an expected id disagrees, so an empty list is valid. The loop does not stop at
    // the first mismatch, so every changed file gets logged.
    valid = true;
    for (const auto& [name, expected] : expectedIds) {
        const auto current = currentIds.find(name);
        if (current == currentIds.end() || current->second != expected) {
            valid = false;
            common::LogMessage(kLogLevelChanged, "effect cache file %s changed", name.c_str());
        }
    }
    if (!valid) {
        // Records gathered from the old sources no longer describe the files, so they must not
        // reach the next cache list.
        cacheRecords.clear();
    }
    return valid;
}

bool EffectCacheIdentity::WriteIdentity(const char* path, const std::vector<CacheId>& results) {
    utils::XmlDocHandle document;
    document.NewDocument("Zubo");
    {
        std::lock_guard guard(lock);
        // Stores the hashes found by CheckDepends, not the ids read from the list, so the new
        // identity describes the files as they were last hashed.
        AddFiles(*document.Get(), "Effects", effectFiles, currentIds);
        AddFiles(*document.Get(), "Depends", dependFiles, currentIds);
    }
    // Declared after the document, so the node is released before the document goes away.
    View caches(document->AddChild("Caches"));
    for (const auto& [nameHash, macroKey] : results) {
        char name[32];
        // Both parts print as signed numbers: the pair 4294967295 and 7 becomes -1_7.fxo.
        std::snprintf(name, sizeof name, "%d_%d.fxo", static_cast<int32_t>(nameHash), static_cast<int32_t>(macroKey));
        AddFile(*caches, {{"Name", name}});
    }
    return Save(document, path);
}

bool EffectCacheIdentity::WriteCacheList(const char* path, const std::set<uint32_t>& effectFileHashes,
                                         const std::map<CacheId, std::string>& heldEffects) {
    utils::XmlDocHandle document;
    document.NewDocument("Zubo");
    View caches(document->AddChild("Caches"));
    {
        std::lock_guard guard(lock);
        for (const auto& [id, name] : heldEffects) {
            // Keeps only effects whose file part is in the given set. Records pile up over calls,
            // and a held effect replaces the record with the same id.
            if (effectFileHashes.contains(id.first)) {
                cacheRecords[id] = name;
            }
        }
        for (const auto& [id, name] : cacheRecords) {
            // Here the ids are written unsigned, unlike the signed parts of the names in
            // WriteIdentity.
            AddFile(
                *caches,
                {{"EffectName", name}, {"FileId", std::to_string(id.first)}, {"MacroId", std::to_string(id.second)}});
        }
    }
    return Save(document, path);
}

// Also drops the gathered cache records, and IsValid answers false until the next successful
// CheckDepends.
void EffectCacheIdentity::Clear() {
    std::lock_guard guard(lock);
    effectFiles.clear();
    dependFiles.clear();
    expectedIds.clear();
    currentIds.clear();
    cacheRecords.clear();
    cacheNames.clear();
    valid = false;
}

// Like the getters below, returns a copy made under the lock, so a caller can walk it while
// another thread reads a new list.
std::vector<std::string> EffectCacheIdentity::GetEffectFiles() const {
    std::lock_guard guard(lock);
    return effectFiles;
}

std::vector<std::string> EffectCacheIdentity::GetDependFiles() const {
    std::lock_guard guard(lock);
    return dependFiles;
}

std::map<std::string, uint32_t> EffectCacheIdentity::GetCurrentIds() const {
    std::lock_guard guard(lock);
    return currentIds;
}

std::map<EffectCacheIdentity::CacheId, std::string> EffectCacheIdentity::GetCacheRecords() const {
    std::lock_guard guard(lock);
    return cacheRecords;
}

std::vector<std::string> EffectCacheIdentity::GetCacheNames() const {
    std::lock_guard guard(lock);
    return cacheNames;
}

bool EffectCacheIdentity::IsValid() const {
    std::lock_guard guard(lock);
    return valid;
}

}  // namespace zubo::render
