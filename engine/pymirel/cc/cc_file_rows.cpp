// The rows of the file utilities and the user defaults: plain wrappers of process-wide
// singletons.
#include <Python.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/platform/user_default.h"
#include "engine/pymirel/cc/cc_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {

// Each call acts on the singleton of the moment: a wrapper taken before destroyInstance would
// otherwise hold the freed utilities. Null (the self error) only when none can be made.
template <>
mirel2d::FileUtils* NativeOf<mirel2d::FileUtils>(PyObject*) {
    return mirel2d::FileUtils::getInstance();
}

namespace {

using mirel2d::FileUtils;
using mirel2d::UserDefault;
using python::bind::DeclaredOverload;

// The data as a script string and the size the script claims: never more than the string holds.
PyObject* ValueMapFromData(PyObject* self, PyObject* args) {
    FileUtils* files = NativeOf<FileUtils>(self);
    if (files == nullptr) {
        return python::bind::pymirel_self_null("pymirel_mirel2d_FileUtils_getValueMapFromData");
    }
    PyObject* data = nullptr;
    PyObject* size = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &data, &size)) {
        return nullptr;
    }
    char* bytes = nullptr;
    Py_ssize_t length = 0;
    if (!PyString_Check(data) || PyString_AsStringAndSize(data, &bytes, &length) != 0) {
        PyErr_Clear();
        return python::bind::pymirel_conversion_error(1, "char*");
    }
    int32_t claimed = 0;
    if (!ArgumentOf<int32_t>::From(size, claimed)) {
        PyErr_Clear();
        return python::bind::pymirel_conversion_error(2, "int");
    }
    const auto bounded = static_cast<int>(std::clamp<Py_ssize_t>(claimed, 0, length));
    files->getValueMapFromData(bytes, bounded);
    Py_RETURN_NONE;
}

// The path the search finds stays with the toolkit: scripts get only the answer.
bool FontPathByName(FileUtils& files, const std::string& name, std::string path) {
    return files.getFontPathByName(name, path);
}

constexpr auto kRenameInFolder =
    static_cast<bool (FileUtils::*)(const std::string&, const std::string&, const std::string&)>(
        &FileUtils::renameFile);

constexpr DeclaredOverload kFiles_addSearchPath[] = {
    {"void addSearchPath(const std::string& path, bool front = false);", ""}};
constexpr DeclaredOverload kFiles_addSearchResolutionsOrder[] = {
    {"virtual void addSearchResolutionsOrder(const std::string& order, bool front = false);", ""}};
constexpr DeclaredOverload kFiles_createDirectory[] = {{"virtual bool createDirectory(const std::string& path);", ""}};
constexpr DeclaredOverload kFiles_destroyInstance[] = {{"static void destroyInstance();", ""}};
constexpr DeclaredOverload kFiles_fullPathForFilename[] = {
    {"virtual std::string fullPathForFilename(const std::string& filename);", ""}};
constexpr DeclaredOverload kFiles_fullPathFromRelativeFile[] = {
    {"virtual std::string fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile);",
     ""}};
constexpr DeclaredOverload kFiles_getFileSize[] = {{"virtual int32_t getFileSize(const std::string& filename);", ""}};
constexpr DeclaredOverload kFiles_getFontPathByName[] = {
    {"virtual bool getFontPathByName(const std::string& name, std::string& path);", ""}};
constexpr DeclaredOverload kFiles_getInstance[] = {
    {"static FileUtils* getInstance();", "The installed instance, made when none is."}};
constexpr DeclaredOverload kFiles_getNodeRelativePath[] = {{"virtual std::string getNodeRelativePath() const;", ""}};
constexpr DeclaredOverload kFiles_getSearchPaths[] = {
    {"virtual const std::vector<std::string>& getSearchPaths() const;", ""}};
constexpr DeclaredOverload kFiles_getSearchResolutionsOrder[] = {
    {"virtual const std::vector<std::string>& getSearchResolutionsOrder() const;", ""}};
constexpr DeclaredOverload kFiles_getStringFromFile[] = {
    {"virtual std::string getStringFromFile(const std::string& filename);", ""}};
constexpr DeclaredOverload kFiles_getValueMapFromData[] = {
    {"virtual ValueMap getValueMapFromData(const char* bytes, int length);", ""}};
constexpr DeclaredOverload kFiles_getValueMapFromFile[] = {
    {"virtual ValueMap getValueMapFromFile(const std::string& filename);", ""}};
constexpr DeclaredOverload kFiles_getValueVectorFromFile[] = {
    {"virtual ValueVector getValueVectorFromFile(const std::string& filename);", ""}};
constexpr DeclaredOverload kFiles_getWritablePath[] = {{"virtual std::string getWritablePath() const = 0;", ""}};
constexpr DeclaredOverload kFiles_hashFileName[] = {
    {"virtual uint32_t hashFileName(const std::string& filename) const;", "FNV-1a over the name's bytes."}};
constexpr DeclaredOverload kFiles_isAbsolutePath[] = {
    {"virtual bool isAbsolutePath(const std::string& path) const;", ""}};
constexpr DeclaredOverload kFiles_isDirectoryExist[] = {
    {"virtual bool isDirectoryExist(const std::string& path);", ""}};
constexpr DeclaredOverload kFiles_isFileExist[] = {{"virtual bool isFileExist(const std::string& filename);", ""}};
constexpr DeclaredOverload kFiles_isPopupNotify[] = {{"virtual bool isPopupNotify() const;", ""}};
constexpr DeclaredOverload kFiles_isTextureFileCacheExist[] = {
    {"bool isTextureFileCacheExist(const std::string& filename) const;", ""}};
constexpr DeclaredOverload kFiles_loadFilenameLookupDictionaryFromFile[] = {
    {"virtual void loadFilenameLookupDictionaryFromFile(const std::string& filename);", ""}};
constexpr DeclaredOverload kFiles_purgeCachedEntries[] = {{"virtual void purgeCachedEntries();", ""}};
constexpr DeclaredOverload kFiles_removeDirectory[] = {{"virtual bool removeDirectory(const std::string& path);", ""}};
constexpr DeclaredOverload kFiles_removeFile[] = {{"virtual bool removeFile(const std::string& path);", ""}};
constexpr DeclaredOverload kFiles_renameFile[] = {
    {"virtual bool renameFile(const std::string& directory, const std::string& oldName, const std::string& newName);",
     ""}};
constexpr DeclaredOverload kFiles_setDefaultResourceRootPath[] = {
    {"void setDefaultResourceRootPath(const std::string& path);", ""}};
constexpr DeclaredOverload kFiles_setFilenameLookupDictionary[] = {
    {"virtual void setFilenameLookupDictionary(const ValueMap& dictionary);", ""}};
constexpr DeclaredOverload kFiles_setNodeRelativePath[] = {
    {"virtual void setNodeRelativePath(const std::string& path);", ""}};
constexpr DeclaredOverload kFiles_setPopupNotify[] = {{"virtual void setPopupNotify(bool notify);", ""}};
constexpr DeclaredOverload kFiles_setSearchPaths[] = {
    {"virtual void setSearchPaths(const std::vector<std::string>& paths);", ""}};
constexpr DeclaredOverload kFiles_setSearchResolutionsOrder[] = {
    {"virtual void setSearchResolutionsOrder(const std::vector<std::string>& order);", ""}};
constexpr DeclaredOverload kFiles_setWritablePath[] = {{"virtual void setWritablePath(const std::string& path);", ""}};
constexpr DeclaredOverload kFiles_writeToFile[] = {
    {"virtual bool writeToFile(const ValueMap& dictionary, const std::string& fullPath);", ""}};

#define ZUBO_FILES_ROW(NAME) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_FileUtils_" #NAME, &FileUtils::NAME>, false, kFiles_##NAME }

const Row kFileRows[] = {
    Row{"addSearchPath", &pymirel_method<"pymirel_mirel2d_FileUtils_addSearchPath", &FileUtils::addSearchPath, false>,
        false, kFiles_addSearchPath},
    Row{"addSearchResolutionsOrder",
        &pymirel_method<"pymirel_mirel2d_FileUtils_addSearchResolutionsOrder", &FileUtils::addSearchResolutionsOrder,
                        false>,
        false, kFiles_addSearchResolutionsOrder},
    ZUBO_FILES_ROW(createDirectory),
    Row{"destroyInstance",
        &pymirel_method<"pymirel_mirel2d_FileUtils_destroyInstance_static", &FileUtils::destroyInstance>, true,
        kFiles_destroyInstance},
    ZUBO_FILES_ROW(fullPathForFilename),
    ZUBO_FILES_ROW(fullPathFromRelativeFile),
    ZUBO_FILES_ROW(getFileSize),
    Row{"getFontPathByName", &pymirel_method<"pymirel_mirel2d_FileUtils_getFontPathByName", &FontPathByName>, false,
        kFiles_getFontPathByName},
    Row{"getInstance", &pymirel_method<"pymirel_mirel2d_FileUtils_getInstance_static", &FileUtils::getInstance>, true,
        kFiles_getInstance},
    ZUBO_FILES_ROW(getNodeRelativePath),
    ZUBO_FILES_ROW(getSearchPaths),
    ZUBO_FILES_ROW(getSearchResolutionsOrder),
    ZUBO_FILES_ROW(getStringFromFile),
    Row{"getValueMapFromData", &ValueMapFromData, false, kFiles_getValueMapFromData},
    ZUBO_FILES_ROW(getValueMapFromFile),
    ZUBO_FILES_ROW(getValueVectorFromFile),
    ZUBO_FILES_ROW(getWritablePath),
    ZUBO_FILES_ROW(hashFileName),
    ZUBO_FILES_ROW(isAbsolutePath),
    ZUBO_FILES_ROW(isDirectoryExist),
    ZUBO_FILES_ROW(isFileExist),
    ZUBO_FILES_ROW(isPopupNotify),
    ZUBO_FILES_ROW(isTextureFileCacheExist),
    Row{"loadFilenameLookup",
        &pymirel_method<"pymirel_mirel2d_FileUtils_loadFilenameLookupDictionaryFromFile",
                        &FileUtils::loadFilenameLookupDictionaryFromFile>,
        false, kFiles_loadFilenameLookupDictionaryFromFile},
    ZUBO_FILES_ROW(purgeCachedEntries),
    ZUBO_FILES_ROW(removeDirectory),
    ZUBO_FILES_ROW(removeFile),
    Row{"renameFile", &pymirel_method<"pymirel_mirel2d_FileUtils_renameFile", kRenameInFolder>, false,
        kFiles_renameFile},
    ZUBO_FILES_ROW(setDefaultResourceRootPath),
    ZUBO_FILES_ROW(setFilenameLookupDictionary),
    ZUBO_FILES_ROW(setNodeRelativePath),
    ZUBO_FILES_ROW(setPopupNotify),
    ZUBO_FILES_ROW(setSearchPaths),
    ZUBO_FILES_ROW(setSearchResolutionsOrder),
    ZUBO_FILES_ROW(setWritablePath),
    ZUBO_FILES_ROW(writeToFile),
};

#undef ZUBO_FILES_ROW

// The getters: (key, default) first, then the key alone with the toolkit's default.
#define ZUBO_DEFAULTS_GETTER(NAME, DEFAULT)                                                                 \
    Row {                                                                                                   \
#NAME, &pymirel_dispatcher < "pymirel_mirel2d_UserDefault_" #NAME,                                  \
            &pymirel_overload < "pymirel_mirel2d_UserDefault_" #NAME, &UserDefault::NAME>,                  \
            &pymirel_overload < "pymirel_mirel2d_UserDefault_" #NAME, &UserDefault::NAME, DEFAULT>>, false, \
            kDefaults_##NAME                                                                                \
    }
#define ZUBO_DEFAULTS_ROW(NAME) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_UserDefault_" #NAME, &UserDefault::NAME>, false, kDefaults_##NAME }
#define ZUBO_DEFAULTS_STATIC_ROW(NAME)                                                                      \
    Row {                                                                                                   \
#NAME, &pymirel_method < "pymirel_mirel2d_UserDefault_" #NAME "_static", &UserDefault::NAME>, true, \
            kDefaults_##NAME                                                                                \
    }

constexpr DeclaredOverload kDefaults_destroyInstance[] = {{"static void destroyInstance();", ""}};
constexpr DeclaredOverload kDefaults_flush[] = {{"void flush() {}", "Every write is already in the file."}};
constexpr DeclaredOverload kDefaults_getBoolForKey[] = {{"bool getBoolForKey(const char* key, bool defaultValue);", ""},
                                                        {"bool getBoolForKey(const char* key);", ""}};
constexpr DeclaredOverload kDefaults_getDoubleForKey[] = {
    {"double getDoubleForKey(const char* key, double defaultValue);", ""},
    {"double getDoubleForKey(const char* key);", ""}};
constexpr DeclaredOverload kDefaults_getFloatForKey[] = {
    {"float getFloatForKey(const char* key, float defaultValue);", ""}, {"float getFloatForKey(const char* key);", ""}};
constexpr DeclaredOverload kDefaults_getIntegerForKey[] = {
    {"int getIntegerForKey(const char* key, int defaultValue);", ""}, {"int getIntegerForKey(const char* key);", ""}};
constexpr DeclaredOverload kDefaults_getStringForKey[] = {
    {"std::string getStringForKey(const char* key, const std::string& defaultValue);", ""},
    {"std::string getStringForKey(const char* key);", ""}};
constexpr DeclaredOverload kDefaults_getXMLFilePath[] = {{"static const std::string& getXMLFilePath();", ""}};
constexpr DeclaredOverload kDefaults_isXMLFileExist[] = {{"static bool isXMLFileExist();", ""}};
constexpr DeclaredOverload kDefaults_setBoolForKey[] = {{"void setBoolForKey(const char* key, bool value);", ""}};
constexpr DeclaredOverload kDefaults_setDoubleForKey[] = {{"void setDoubleForKey(const char* key, double value);", ""}};
constexpr DeclaredOverload kDefaults_setFloatForKey[] = {{"void setFloatForKey(const char* key, float value);", ""}};
constexpr DeclaredOverload kDefaults_setIntegerForKey[] = {{"void setIntegerForKey(const char* key, int value);", ""}};
constexpr DeclaredOverload kDefaults_setStringForKey[] = {
    {"void setStringForKey(const char* key, const std::string& value);", ""}};

const Row kDefaultsRows[] = {
    ZUBO_DEFAULTS_STATIC_ROW(destroyInstance),
    ZUBO_DEFAULTS_ROW(flush),
    ZUBO_DEFAULTS_GETTER(getBoolForKey, false),
    ZUBO_DEFAULTS_GETTER(getDoubleForKey, Real(0.0)),
    ZUBO_DEFAULTS_GETTER(getFloatForKey, Real(0.0f)),
    ZUBO_DEFAULTS_GETTER(getIntegerForKey, 0),
    ZUBO_DEFAULTS_GETTER(getStringForKey, [] { return std::string(); }),
    ZUBO_DEFAULTS_STATIC_ROW(getXMLFilePath),
    ZUBO_DEFAULTS_STATIC_ROW(isXMLFileExist),
    ZUBO_DEFAULTS_ROW(setBoolForKey),
    ZUBO_DEFAULTS_ROW(setDoubleForKey),
    ZUBO_DEFAULTS_ROW(setFloatForKey),
    ZUBO_DEFAULTS_ROW(setIntegerForKey),
    ZUBO_DEFAULTS_ROW(setStringForKey),
};

#undef ZUBO_DEFAULTS_GETTER
#undef ZUBO_DEFAULTS_ROW
#undef ZUBO_DEFAULTS_STATIC_ROW

const CcTypeMethods kFiles[] = {
    {"FileUtils", kFileRows, nullptr},
    {"UserDefault", kDefaultsRows, nullptr},
};

}  // namespace

std::span<const CcTypeMethods> FileMethods() { return kFiles; }

}  // namespace zubo::pymirel
