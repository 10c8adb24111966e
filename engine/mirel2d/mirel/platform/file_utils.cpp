/*
 * Turns resource names into full paths, reads whole files and does the toolkit's directory work.
 * Relative names go through fullPathForFilename, which first asks the remembered misses and then
 * searchByName; that in turn has searchEverywhere try each search path with each resolution
 * folder. fullPathCache keeps the hits, while misses keeps failed lookups until currentMisses sees
 * that the settings behind them have changed. Existence tests go through virtual functions, so a
 * subclass can answer for files kept elsewhere. One static instance is shared and made on demand.
 */
#include "engine/mirel2d/mirel/platform/file_utils.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/filesystem/all_zpk_files_hash.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/platform/file_utils_host.h"
#include "engine/mirel2d/mirel/platform/property_list.h"

namespace mirel2d {
namespace {

// Whether a lookup that finds nothing is logged. It belongs to no instance, so it survives the
// replacement of one.
bool popupNotify = true;
FileUtils::TextureCacheQuery textureCacheQuery;
FileUtils::InstanceMaker instanceMaker;

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void endWithSlash(std::string& path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
}

// The whole of a regular file in a heap buffer one byte longer than the file, a NUL written after
// what was read when asked; null when the path is not a regular file that opens.
unsigned char* readWholeFile(const std::string& path, const char* mode, bool terminate, size_t* read) {
    *read = 0;
    // A name the search did not find is a missing file.
    errno = path.empty() ? ENOENT : 0;
    FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), mode);
    if (file == nullptr) {
        return nullptr;
    }
    struct stat status {};
    unsigned char* buffer = nullptr;
    // Type and size are asked of the open file, not of the path, so they belong to the bytes read
    // below even if the path is replaced meanwhile.
    if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode)) {
        auto length = static_cast<size_t>(status.st_size);
        // The extra byte has room for the NUL and keeps the request above zero for an empty file,
        // so null means failure and not emptiness.
        buffer = static_cast<unsigned char*>(std::malloc(length + 1));
        if (buffer != nullptr) {
            *read = std::fread(buffer, 1, length, file);
            if (terminate) {
                buffer[*read] = 0;
            }
        }
    }
    std::fclose(file);
    return buffer;
}

}  // namespace

FileUtils* FileUtils::instance = nullptr;

FileUtils* FileUtils::getInstance() {
    // The maker's result is taken as it is, without a call to init. If either way of making an
    // instance fails, the pointer stays null and the next call tries again.
    if (instance == nullptr && instanceMaker) {
        instance = instanceMaker();
    } else if (instance == nullptr) {
        instance = new FileUtilsWin32();
        if (!instance->init()) {
            delete instance;
            instance = nullptr;
            logWithLevel(0, "ERROR: Could not init CCFileUtilsWin32");
        }
    }
    return instance;
}

void FileUtils::destroyInstance() {
    delete instance;
    instance = nullptr;
}

void FileUtils::setInstance(FileUtils* replacement) {
    // Installing the pointer already held must do nothing, or the instance would be deleted and
    // yet stay installed.
    if (replacement != instance) {
        delete instance;
        instance = replacement;
    }
}

void FileUtils::setInstanceMaker(InstanceMaker maker) { instanceMaker = std::move(maker); }

void FileUtils::setTextureCacheQuery(TextureCacheQuery query) { textureCacheQuery = std::move(query); }

FileUtils::FileUtils() = default;
FileUtils::~FileUtils() = default;

bool FileUtils::init() {
    searchPaths.push_back(defaultResRootPath);
    // The empty entry stands for no resolution folder. Without an entry the inner loop of
    // searchEverywhere would not run and no name would be found.
    searchResolutionsOrder.emplace_back();
    return true;
}

void FileUtils::purgeCachedEntries() {
    fullPathCache.clear();
    misses.records.clear();
}

bool FileUtils::getFontPathByName(const std::string& name, std::string& path) {
    // A name without a dot is not taken for a font file. Here, and for a missing absolute path,
    // the caller's path stays untouched; a failed relative lookup leaves it empty.
    if (name.find('.') == std::string::npos) {
        return false;
    }
    if (isAbsolutePath(name)) {
        if (!isFileExistAtPath(name)) {
            return false;
        }
        path = name;
    } else {
        path = resolveExistingPath(name);
        if (path.empty()) {
            return false;
        }
    }
    // The file's own case: on a case-sensitive disk a lowered path names no file.
    return true;
}

Data FileUtils::readWhole(const std::string& filename, bool text) {
    if (filename.empty()) {
        return {};
    }
    FileUtils* current = getInstance();
    // The lookup is the installed instance's, which may be another object with its own rules,
    // while the read is done by this one. Without an instance the name itself serves as the path.
    return readAt(current != nullptr ? current->fullPathForFilename(filename) : filename, filename, text);
}

Data FileUtils::readAt(const std::string& path, const std::string& requested, bool text) const {
    size_t size = 0;
    unsigned char* buffer = readWholeFile(path, "rb", text, &size);
    // Saved at once, before freeing or logging can change errno.
    const int error = errno;
    Data data;
    // An empty file counts as a failed read and is logged with error 0, because its buffer is not
    // null. The buffer is freed here only when it was not handed to the Data.
    if (buffer != nullptr && size > 0) {
        data.fastSet(buffer, size);
    } else {
        std::free(buffer);
        logReadFailure(requested, buffer != nullptr ? 0 : error);
    }
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) {
    Data data = readWhole(filename, true);
    if (data.isNull()) {
        return {};
    }
    const char* text = reinterpret_cast<const char*>(data.getBytes());
    // The string ends at the first NUL: the bytes "ab", NUL, "cd" give "ab". Without a NUL the
    // whole file is returned.
    return std::string(text, std::find(text, text + data.getSize(), '\0'));
}

Data FileUtils::readFileData(const std::string& filename) { return readWhole(filename, false); }

// No lookup: the lookup cache is the main thread's, and workers read through here.
Data FileUtils::readFileDataAtPath(const std::string& path) { return readAt(path, path, false); }

unsigned char* FileUtils::readFileBytes(const std::string& filename, const char* mode, size_t* size) {
    *size = 0;
    // The buffer comes from malloc, so std::free must release it. An empty file gives a buffer
    // with size 0, where readFileData would report a failure.
    unsigned char* buffer = readWholeFile(fullPathForFilename(filename), mode, false, size);
    if (buffer == nullptr) {
        logReadFailure(filename, errno);
    }
    return buffer;
}

void FileUtils::logReadFailure(const std::string& filename, int) const {
    // The message goes through "%s", so a percent sign in a file name is not read as a format.
    logWithLevel(0, "%s", ("Get data from file(" + filename + ") failed!").c_str());
}

std::string FileUtils::getLocalPath(const std::string& fullPath) {
    if (fullPath.empty()) {
        return {};
    }
    // A relative path is looked for directly under the root; search paths and resolutions play no
    // part.
    std::string path = isAbsolutePath(fullPath) ? fullPath : defaultResRootPath + fullPath;
    return isFileExistAtPath(path) ? path : std::string();
}

std::string FileUtils::searchEverywhere(const std::string& requested, const std::string& name) {
    // Search paths outrank resolutions: paths A/ and B/ with resolutions hd/ and none are tried as
    // A/hd/, A/, B/hd/, B/.
    for (const std::string& searchPath : searchPaths) {
        for (const std::string& resolution : searchResolutionsOrder) {
            std::string path = findPathInSearchPath(name, resolution, searchPath);
            if (!path.empty()) {
                // The key is the name that was asked for, not the translated and lowered one that
                // was searched, because later lookups come with the former.
                fullPathCache[requested] = path;
                return path;
            }
        }
    }
    return {};
}

// For example "a/./b//../c/" becomes "a/c/": the dot and the empty part are skipped and ".."
// removes b. In an absolute path a ".." at the top is dropped, so "/../x" becomes "/x".
std::string FileUtils::normalizePath(const std::string& path) {
    const bool absolute = !path.empty() && path.front() == '/';
    // Views into path, valid because path is not changed before the result is put together.
    std::vector<std::string_view> parts;
    const std::string_view text(path);
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('/', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view part = text.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == ".." && !parts.empty() && parts.back() != "..") {
            parts.pop_back();
        } else if (part != ".." || !absolute) {
            parts.push_back(part);
        }
    }
    std::string normalized = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        normalized += i == 0 ? "" : "/";
        normalized += parts[i];
    }
    // The trailing slash is kept only when a part is left; otherwise the relative "a/../" would
    // turn into the absolute "/".
    if (!parts.empty() && path.back() == '/') {
        normalized += '/';
    }
    return normalized;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) {
    if (filename.empty()) {
        return {};
    }
    if (isAbsolutePath(filename)) {
        // Returned without a look at the disk, so a result that is not empty does not prove that
        // the file exists.
        return filename;
    }
    MissCache& known = currentMisses();
    if (auto missed = known.records.find(filename); missed != known.records.end()) {
        // The record itself decides whether the miss still holds. If it does, the disk is not
        // searched, but the message is logged as after a fresh search; if not, the record goes and
        // the search runs again.
        if (missed->second->stillMissing()) {
            if (popupNotify) {
                logWithLevel(0, "mirel2d: fullPathForFilename: No file found at %s. Possible missing file.",
                             filename.c_str());
            }
            return {};
        }
        known.records.erase(missed);
    }
    // The bracket spans the whole search and is closed after a hit as well. Only a miss with a
    // record is kept, so this base class, whose records are null, remembers none.
    beginMissRecord();
    std::string found = searchByName(filename);
    std::unique_ptr<MissRecord> record = endMissRecord();
    if (found.empty() && record) {
        known.records[filename] = std::move(record);
    }
    return found;
}

FileUtils::MissCache& FileUtils::currentMisses() {
    // Checked on every use, so the setters of these values need not clear the misses. The lookup
    // dictionary is not compared, which is why setFilenameLookupDictionary clears them itself.
    if (misses.searchPaths != searchPaths || misses.resolutions != searchResolutionsOrder ||
        misses.root != defaultResRootPath || misses.nodeRelativePath != nodeRelativePath) {
        misses.records.clear();
        misses.searchPaths = searchPaths;
        misses.resolutions = searchResolutionsOrder;
        misses.root = defaultResRootPath;
        misses.nodeRelativePath = nodeRelativePath;
    }
    return misses;
}

std::string FileUtils::searchByName(const std::string& filename) {
    // This comes before the cache of hits, so that a hit found for the plain name elsewhere does
    // not hide a file under the present root.
    if (!defaultResRootPath.empty() &&
        std::find(searchPaths.begin(), searchPaths.end(), defaultResRootPath) == searchPaths.end()) {
        const std::string rooted = defaultResRootPath + filename;
        // Under an absolute root the name is tested as it is spelled, with no dictionary, lowering
        // or resolution folder.
        if (isAbsolutePath(rooted) && isFileExistAtPath(rooted)) {
            return rooted;
        }
        // A relative root becomes part of the name: root "ui/" and "a.png" are searched as
        // "ui/a.png" and cached under that, not under "a.png".
        std::string found =
            isAbsolutePath(rooted) ? std::string() : searchEverywhere(rooted, lowered(lookupFilename(rooted)));
        if (!found.empty()) {
            return found;
        }
    }
    if (auto cached = fullPathCache.find(filename); cached != fullPathCache.end()) {
        return cached->second;
    }
    // The dictionary is asked with the name as given; only its answer is lowered.
    std::string found = searchEverywhere(filename, lowered(lookupFilename(filename)));
    if (!found.empty()) {
        return found;
    }
    std::string directory = nodeRelativePath;
    std::replace(directory.begin(), directory.end(), '\\', '/');
    // Climbs from the node's folder towards the top: with "ui/main/" the name "A.png" is tried as
    // "ui/main/a.png" and then as "ui/a.png". The dictionary is not asked here.
    while (!directory.empty()) {
        found = searchEverywhere(filename, lowered(directory + filename));
        if (!found.empty()) {
            return found;
        }
        // The trailing slash must go first, or rfind would find it again and the loop would never
        // get shorter.
        directory.pop_back();
        size_t slash = directory.rfind('/');
        directory.resize(slash == std::string::npos ? 0 : slash + 1);
    }
    if (popupNotify) {
        logWithLevel(0, "mirel2d: fullPathForFilename: No file found at %s. Possible missing file.", filename.c_str());
    }
    return {};
}

std::string FileUtils::findSubstituteTexturePath(const std::string&) { return {}; }

void FileUtils::loadFilenameLookupDictionaryFromFile(const std::string& filename) {
    std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        return;
    }
    // A missing file, an empty dictionary or a wrong version leaves the present lookup dictionary
    // in force.
    ValueMap dictionary = getInstance()->getValueMapFromFile(path);
    if (dictionary.empty()) {
        return;
    }
    int version = 0;
    if (auto metadata = dictionary.find("metadata");
        metadata != dictionary.end() && metadata->second.getType() == Value::Type::MAP) {
        const ValueMap& fields = metadata->second.asValueMap();
        if (auto found = fields.find("version"); found != fields.end()) {
            version = found->second.asInt();
        }
    }
    // Without a version in the metadata the value stays 0, so the file is refused.
    if (version != 1) {
        logWithLevel(0, "mirel2d: ERROR: Invalid filenameLookup dictionary version: %d. Filename: %s", version,
                     filename.c_str());
        return;
    }
    auto filenames = dictionary.find("filenames");
    bool hasMap = filenames != dictionary.end() && filenames->second.getType() == Value::Type::MAP;
    // A file of version 1 without a map of file names installs an empty dictionary, which ends all
    // translation.
    setFilenameLookupDictionary(hasMap ? filenames->second.asValueMap() : ValueMap());
}

void FileUtils::setFilenameLookupDictionary(const ValueMap& dictionary) {
    // The new dictionary can send a known name to another file, so neither hits nor misses may be
    // kept.
    fullPathCache.clear();
    misses.records.clear();
    filenameLookupDict = dictionary;
}

std::string FileUtils::fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile) {
    size_t slash = relativeFile.rfind('/');
    // "a.png" beside "ui/menu.plist" gives "ui/a.png", and beside a file without a folder just
    // "a.png". Nothing checks that the result exists.
    std::string directory = slash == std::string::npos ? std::string() : relativeFile.substr(0, slash + 1);
    return directory + lookupFilename(filename);
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& order) {
    fullPathCache.clear();
    searchResolutionsOrder.clear();
    bool hasEmpty = false;
    for (std::string entry : order) {
        hasEmpty = hasEmpty || entry.empty();
        endWithSlash(entry);
        searchResolutionsOrder.push_back(std::move(entry));
    }
    // The plain folder is the last resort when the caller did not place it: {"hd"} becomes {"hd/",
    // ""}. A caller who lists an empty entry decides its rank.
    if (!hasEmpty) {
        searchResolutionsOrder.emplace_back();
    }
}

void FileUtils::addSearchResolutionsOrder(const std::string& order, bool front) {
    std::string entry = order;
    endWithSlash(entry);
    if (front) {
        searchResolutionsOrder.insert(searchResolutionsOrder.begin(), std::move(entry));
    } else {
        searchResolutionsOrder.push_back(std::move(entry));
    }
}

const std::vector<std::string>& FileUtils::getSearchResolutionsOrder() const { return searchResolutionsOrder; }

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    fullPathCache.clear();
    searchPaths.clear();
    bool hasDefaultRoot = false;
    for (const std::string& entry : paths) {
        // Relative entries are tied to the root of this moment; a later change of the root does
        // not move them.
        std::string path = isAbsolutePath(entry) ? entry : defaultResRootPath + entry;
        endWithSlash(path);
        hasDefaultRoot = hasDefaultRoot || path == defaultResRootPath;
        searchPaths.push_back(std::move(path));
    }
    // The root is searched last unless it was listed: with root "res/", {"ui"} becomes {"res/ui/",
    // "res/"}. The comparison above works on the entry with its slash added.
    if (!hasDefaultRoot) {
        searchPaths.push_back(defaultResRootPath);
    }
}

const std::vector<std::string>& FileUtils::getSearchPaths() const { return searchPaths; }

void FileUtils::setWritablePath(const std::string& path) { writablePath = path; }

void FileUtils::setPopupNotify(bool notify) { popupNotify = notify; }

bool FileUtils::isPopupNotify() const { return popupNotify; }

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) {
    // Each call makes its own DictMaker, because the root, the stacks and the current key are
    // state of a single parse.
    return DictMaker().dictionaryWithFile(fullPathForFilename(filename));
}

ValueMap FileUtils::getValueMapFromData(const char* bytes, int length) {
    return DictMaker().dictionaryWithData(bytes, length);
}

bool FileUtils::writeToFile(const ValueMap& dictionary, const std::string& fullPath) {
    return writePropertyList(dictionary, fullPath);
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) {
    return DictMaker().arrayWithFile(fullPathForFilename(filename));
}

bool FileUtils::isFileExist(const std::string& filename) {
    if (isAbsolutePath(filename)) {
        return isFileExistAtPath(filename);
    }
    // A relative name goes through the full lookup, so this test can fill the caches and log a
    // missing file.
    return !resolveExistingPath(filename).empty();
}

bool FileUtils::isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

bool FileUtils::isDirectoryExistAtPath(const std::string& fullPath) const {
    // With an error code the call does not throw on a file system error; the answer is then false.
    std::error_code error;
    return std::filesystem::is_directory(fullPath, error);
}

bool FileUtils::isDirectoryExist(const std::string& path) {
    if (isAbsolutePath(path)) {
        return isDirectoryExistAtPath(path);
    }
    if (auto cached = fullPathCache.find(path); cached != fullPathCache.end()) {
        // A cached path is tested again, since the directory may have gone or the name may have
        // been cached for a file.
        return isDirectoryExistAtPath(cached->second);
    }
    for (const std::string& searchPath : searchPaths) {
        for (const std::string& resolution : searchResolutionsOrder) {
            std::string candidate = searchPath + path + resolution;
            if (isDirectoryExistAtPath(candidate)) {
                fullPathCache[path] = candidate;
                return true;
            }
        }
    }
    return false;
}

bool FileUtils::createDirectory(const std::string& path) {
    if (isDirectoryExist(path)) {
        return true;
    }
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        return true;
    }
    std::string prefix;
    size_t start = 0;
    // create_directory makes one level only, so the path grows part by part: "a/b/c" makes "a/",
    // then "a/b/", then "a/b/c".
    while (start < path.size()) {
        size_t separator = path.find_first_of("/\\", start);
        size_t end = separator == std::string::npos ? path.size() : separator + 1;
        prefix += path.substr(start, end - start);
        start = end;
        // create_directory also returns false when the directory is already there, but without an
        // error; only false together with an error is a failure.
        if (!isDirectoryExist(prefix) && !std::filesystem::create_directory(prefix, error) && error) {
            return false;
        }
    }
    return true;
}

bool FileUtils::removeDirectory(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    if (path.back() != '/') {
        logWithLevel(40, "Fail to remove directory, path must termniate with '/': %s", path.c_str());
        return false;
    }
    std::error_code error;
    // Deletes the whole tree below the path. A path that does not exist is no error, so the result
    // is then true.
    std::filesystem::remove_all(path, error);
    return !error;
}

bool FileUtils::removeFile(const std::string& path) {
    std::error_code error;
    // False when there was nothing to remove as well as on failure. An empty directory is removed
    // like a file.
    return std::filesystem::remove(path, error);
}

bool FileUtils::renameFile(const std::string& directory, const std::string& oldName, const std::string& newName) {
    // The directory is put in front as it stands and must bring its own slash: "save/", "a" and
    // "b" rename "save/a" to "save/b".
    return renameFile(directory + oldName, directory + newName);
}

bool FileUtils::renameFile(const std::string& oldPath, const std::string& newPath) {
    // The move replaces an existing target in one step, so a failed move leaves it in place.
    std::error_code error;
    std::filesystem::rename(oldPath, newPath, error);
    return !error;
}

int32_t FileUtils::getFileSize(const std::string& filename) {
    // A relative name that is not found gives 0, while an absolute path that cannot be measured,
    // such as a missing file, gives -1.
    std::string path = isAbsolutePath(filename) ? filename : resolveExistingPath(filename);
    if (path.empty()) {
        return 0;
    }
    std::error_code error;
    uintmax_t size = std::filesystem::file_size(path, error);
    return error ? -1 : static_cast<int32_t>(size);
}

uint32_t FileUtils::hashFileName(const std::string& filename) const {
    // The bytes are hashed as given, without lowering or normalising, so callers must agree on one
    // spelling.
    return zubo::filesystem::Fnv1a32(filename.data(), filename.size());
}

void FileUtils::setNodeRelativePath(const std::string& path) { nodeRelativePath = path; }

std::string FileUtils::getNodeRelativePath() const { return nodeRelativePath; }

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string entry = isAbsolutePath(path) ? path : defaultResRootPath + path;
    endWithSlash(entry);
    if (front) {
        searchPaths.insert(searchPaths.begin(), std::move(entry));
    } else {
        searchPaths.push_back(std::move(entry));
    }
}

// Names are joined to the root by plain concatenation, so it must end with a slash or be empty.
// Misses found under the former root are dropped at the next lookup.
void FileUtils::setDefaultResourceRootPath(const std::string& path) { defaultResRootPath = path; }

bool FileUtils::isFileInIndex(const std::string& filename) const {
    if (filename.empty()) {
        return false;
    }
    // A relative name is tried in this one place only; dictionary, search paths and resolutions
    // are not consulted.
    return isAbsolutePath(filename) || isFileExistAtPath(defaultResRootPath + filename);
}

bool FileUtils::isTextureFileCacheExist(const std::string& filename) const {
    if (filename.empty()) {
        return false;
    }
    if (isAbsolutePath(filename)) {
        return true;
    }
    // No search is made: a relative name that no lookup has found yet counts as not loaded, and so
    // does any relative name while no query is installed.
    auto cached = fullPathCache.find(filename);
    if (cached == fullPathCache.end()) {
        return false;
    }
    return textureCacheQuery && textureCacheQuery(cached->second);
}

std::string FileUtils::lookupFilename(const std::string& filename) const {
    auto found = filenameLookupDict.find(filename);
    // A name without an entry stands for itself, so the dictionary need list only the names it
    // changes.
    return found == filenameLookupDict.end() ? filename : found->second.asString();
}

std::string FileUtils::findPathInSearchPath(const std::string& filename, const std::string& resolution,
                                            const std::string& searchPath) {
    size_t slash = filename.rfind('/');
    std::string directory = slash == std::string::npos ? std::string() : filename.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? filename : filename.substr(slash + 1);
    // The resolution folder goes between the name's own folder and the file: "ui/a.png" with "hd/"
    // under "res/" gives "res/ui/hd/a.png".
    return joinExistingPath(searchPath + directory + resolution, file);
}

std::string FileUtils::joinExistingPath(const std::string& directory, const std::string& filename) {
    std::string path = directory;
    endWithSlash(path);
    path += filename;
    // The empty string is the sign for not found that searchEverywhere tests before it goes on to
    // the next place.
    return isFileExistAtPath(path) ? path : std::string();
}

std::string FileUtils::resolveExistingPath(const std::string& filename) {
    // An absolute path comes back untested, so a caller that needs the file to exist must check
    // it, as getFontPathByName does.
    return isAbsolutePath(filename) ? filename : fullPathForFilename(filename);
}

}  // namespace mirel2d
