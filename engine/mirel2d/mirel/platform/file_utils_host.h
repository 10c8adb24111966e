#pragma once

#include <sys/types.h>

#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace mirel2d {

// File utilities over the host's own disk, used until the engine installs its resource-file back
// end. Resource names are lowered before the search, so files are matched ignoring case.
class FolderWatch;

class FileUtilsWin32 : public FileUtils {
public:
    FileUtilsWin32();
    ~FileUtilsWin32() override;
    // The per-user folder named after the program, created on demand; the program's folder when
    // it cannot be had. A path set with setWritablePath wins.
    std::string getWritablePath() const override;
    bool init() override;
    // A name with a "." is a file name already; a family name goes to the file of the installed
    // family of that name, remembered, empty (and false) when there is none.
    bool getFontPathByName(const std::string& name, std::string& path) override;
    // A drive-letter path ("c:/a") as the scripts write them, or one from the root.
    bool isAbsolutePath(const std::string& path) const override;
    // Also forgets the folder listings kept for lookups ignoring case.
    void purgeCachedEntries() override;

protected:
    void logReadFailure(const std::string& filename, int error) const override;
    bool isFileExistAtPath(const std::string& fullPath) const override;
    std::string findPathInSearchPath(const std::string& filename, const std::string& resolution,
                                     const std::string& searchPath) override;
    std::string joinExistingPath(const std::string& directory, const std::string& filename) override;
    // A miss is kept while every folder it asked about stands as it stood.
    void beginMissRecord() override;
    std::unique_ptr<MissRecord> endMissRecord() override;

private:
    // A folder's entries by their lowered names, with what tells whether the folder changed since.
    struct FolderListing {
        dev_t device = 0;
        ino_t inode = 0;
        timespec modified{};
        bool trusted = false;
        std::unordered_map<std::string, std::string> byLoweredName;
        // Names as spelled; a link among them is asked of the disk, which follows it.
        std::unordered_set<std::string> names;
        std::unordered_set<std::string> links;
    };
    const FolderListing* listingOf(const std::string& folder);
    std::string findIgnoringCase(const std::string& path);

    std::map<std::string, std::string> fontPaths;
    std::unordered_map<std::string, FolderListing> folderListings;
    std::unique_ptr<MissRecord> pendingMisses;
    std::shared_ptr<FolderWatch> folderWatch;
};

// The path with every backslash turned into "/".
std::string convertPathFormatToUnixStyle(const std::string& path);

// The user's own folder for what the program writes, named after the program without its
// extension under $XDG_DATA_HOME (or ~/.local/share), made when it is missing; with a slash at
// its end. Empty when neither variable names an absolute folder or the folder cannot be made.
std::string perUserWritableFolder();

}  // namespace mirel2d
