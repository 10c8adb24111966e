#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/mirel2d/mirel/base/data.h"
#include "engine/mirel2d/mirel/base/value.h"

namespace mirel2d {

// The toolkit's one gateway to files: resource names resolved through a lookup dictionary,
// search paths, resolution folders, a cache and a node-relative fallback; whole-file reads;
// property lists; a few directory functions. Subclasses give the writable path and the existence
// test of the host they serve.
class FileUtils {
public:
    // The installed instance; when none is, the maker's (null when it fails), else the host's
    // utilities, made and initialised.
    static FileUtils* getInstance();
    static void destroyInstance();
    // Installs an instance made elsewhere (the engine's resource-file back end); the old one goes.
    static void setInstance(FileUtils* instance);
    // What replaces a destroyed instance, so that resources keep coming from where the host put
    // them; an empty maker goes back to the host's utilities.
    using InstanceMaker = std::function<FileUtils*()>;
    static void setInstanceMaker(InstanceMaker maker);
    // How the texture-file test asks the director's texture cache about a full path.
    using TextureCacheQuery = std::function<bool(const std::string& fullPath)>;
    static void setTextureCacheQuery(TextureCacheQuery query);

    virtual ~FileUtils();

    // What a lookup that found nothing asked of the disk, kept by a host that can tell cheaply
    // whether asking again would still find nothing.
    class MissRecord {
    public:
        virtual ~MissRecord() = default;
        virtual bool stillMissing() const = 0;
    };

    virtual void purgeCachedEntries();
    virtual bool getFontPathByName(const std::string& name, std::string& path);
    virtual std::string getStringFromFile(const std::string& filename);
    virtual Data readFileData(const std::string& filename);
    virtual Data readFileDataAtPath(const std::string& path);
    // The bytes of a name or path; empty when unreadable.
    Data getDataFromFile(const std::string& filename) { return readFileData(filename); }
    // A heap buffer the caller frees; null with size 0 on failure.
    virtual unsigned char* readFileBytes(const std::string& filename, const char* mode, size_t* size);
    virtual unsigned char* readFileBytesFromZip(const std::string& zipPath, const std::string& entry, size_t* size);
    virtual std::string fullPathForFilename(const std::string& filename);
    // The file's path on the host's own disk, empty when it has none (a file inside a package).
    virtual std::string getLocalPath(const std::string& fullPath);
    virtual std::string findSubstituteTexturePath(const std::string& filename);
    virtual void loadFilenameLookupDictionaryFromFile(const std::string& filename);
    virtual void setFilenameLookupDictionary(const ValueMap& dictionary);
    virtual std::string fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile);
    virtual void setSearchResolutionsOrder(const std::vector<std::string>& order);
    virtual void addSearchResolutionsOrder(const std::string& order, bool front = false);
    virtual const std::vector<std::string>& getSearchResolutionsOrder() const;
    virtual void setSearchPaths(const std::vector<std::string>& paths);
    virtual const std::vector<std::string>& getSearchPaths() const;
    virtual std::string getWritablePath() const = 0;
    virtual void setWritablePath(const std::string& path);
    virtual void setPopupNotify(bool notify);
    virtual bool isPopupNotify() const;
    virtual ValueMap getValueMapFromFile(const std::string& filename);
    virtual ValueMap getValueMapFromData(const char* bytes, int length);
    virtual bool writeToFile(const ValueMap& dictionary, const std::string& fullPath);
    virtual ValueVector getValueVectorFromFile(const std::string& filename);
    virtual bool isFileExist(const std::string& filename);
    virtual bool isAbsolutePath(const std::string& path) const;
    virtual bool isDirectoryExist(const std::string& path);
    virtual bool createDirectory(const std::string& path);
    virtual bool removeDirectory(const std::string& path);
    virtual bool removeFile(const std::string& path);
    virtual bool renameFile(const std::string& directory, const std::string& oldName, const std::string& newName);
    virtual bool renameFile(const std::string& oldPath, const std::string& newPath);
    virtual int32_t getFileSize(const std::string& filename);
    virtual uint32_t hashFileName(const std::string& filename) const;
    virtual void setNodeRelativePath(const std::string& path);
    virtual std::string getNodeRelativePath() const;
    // Requested name to full path, as the lookups found them.
    const std::unordered_map<std::string, std::string>& getFullPathCache() const { return fullPathCache; }

    // The path's text with empty and "." parts dropped and each ".." undoing the part before it, so
    // that spellings of one file compare equal; a ".." with nothing to undo stays in a relative path.
    static std::string normalizePath(const std::string& path);

    void addSearchPath(const std::string& path, bool front = false);
    // While the root differs from the one the search paths were made with (a layout loading names
    // relative to its own folder), relative names are looked for under it first.
    void setDefaultResourceRootPath(const std::string& path);
    std::string getDefaultResourceRootPath() const { return defaultResRootPath; }
    bool isTextureFileCacheExist(const std::string& filename) const;
    // The quick known-file test: true for an absolute path, or a relative name the files answer
    // for under the resource root (the engine's proxy from its index), without reading the file.
    bool isFileInIndex(const std::string& filename) const;

protected:
    FileUtils();

    virtual bool init();
    virtual std::string lookupFilename(const std::string& filename) const;
    virtual bool isFileExistAtPath(const std::string& fullPath) const = 0;
    virtual bool isDirectoryExistAtPath(const std::string& fullPath) const;
    virtual std::string findPathInSearchPath(const std::string& filename, const std::string& resolution,
                                             const std::string& searchPath);
    virtual std::string joinExistingPath(const std::string& directory, const std::string& filename);
    virtual std::string resolveExistingPath(const std::string& filename);
    // error: the host's error number of the failed read, 0 when the file was empty.
    virtual void logReadFailure(const std::string& filename, int error) const;

    // Bracket one search by name on the calling thread; a null record keeps no miss.
    virtual void beginMissRecord() {}
    virtual std::unique_ptr<MissRecord> endMissRecord() { return nullptr; }

    ValueMap filenameLookupDict;
    std::vector<std::string> searchResolutionsOrder;
    std::vector<std::string> searchPaths;
    std::string defaultResRootPath;
    std::unordered_map<std::string, std::string> fullPathCache;
    std::string writablePath;
    std::string nodeRelativePath;

private:
    // The search by name behind fullPathForFilename, past its cache of hits.
    std::string searchByName(const std::string& filename);
    // The misses kept, forgotten whenever the settings a search depends on are no longer those
    // they were found under.
    struct MissCache {
        std::vector<std::string> searchPaths;
        std::vector<std::string> resolutions;
        std::string root;
        std::string nodeRelativePath;
        std::unordered_map<std::string, std::unique_ptr<MissRecord>> records;
    };
    MissCache& currentMisses();
    MissCache misses;

    // The search of every search path and resolution; caches a hit under the requested name.
    std::string searchEverywhere(const std::string& requested, const std::string& name);
    Data readWhole(const std::string& filename, bool text);
    // The bytes of the path as it stands; a failure is logged under the requested name.
    Data readAt(const std::string& path, const std::string& requested, bool text) const;

    static FileUtils* instance;
};

}  // namespace mirel2d
