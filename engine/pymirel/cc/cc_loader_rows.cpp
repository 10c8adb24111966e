// The rows of `cc.CSLoader`: the layout loader singleton, its binary and JSON layouts and
// timelines, the background load with its script callback, the csb-data and preloaded-node caches,
// and the deferred texture queue with its limits.
#include <Python.h>

#include <string>

#include "engine/mirel2d/mirel/editor-support/layout/cs_loader.h"
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/ui/widget.h"
#include "engine/pymirel/cc/cc_loader_callback.h"
#include "engine/pymirel/cc/cc_rows.h"
#include "engine/pymirel/ccui/ccui_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirel2d::CSLoader;

// Stands in for the loader's own createNodeAsync in the row table. The row's argument types come
// from this signature, so the script's callable is converted to a LoadCallback. It is then moved
// on, because this wrapper has no further use for it.
void CreateNodeAsync(const std::string& filename, bool loadTimeline, LoadCallback callback) {
    CSLoader::createNodeAsync(filename, loadTimeline, std::move(callback));
}

// Both arguments are the scripts' to give.
mirel2d::Node* CreateNode(const std::string& filename, bool useCache) {
    // A function pointer carries no default values, and the createNode row names none, so useCache
    // is just what the caller passed.
    return CSLoader::createNode(filename, useCache);
}

// A free function whose first parameter is the loader. Its row has the static flag false, so the
// loader comes from the wrapped object and the script gives the filename alone.
mirel2d::Node* CreateNodeWithFlatBuffersFile(CSLoader& loader, const std::string& filename) {
    return loader.createNodeWithFlatBuffersFile(filename);
}

// Builds one Row from a name, a function, the static flag and the declaration text. NAME is turned
// into a string twice: L(init, ...) gives the script name "init" and, joined to the prefix,
// "pymirel_mirel2d_csloader_CSLoader_init". The declarations hold commas, which is fine because
// they sit inside string literals and the preprocessor sees one argument. The macro is undefined
// again right after the table.
#define L(NAME, FN, STATIC, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_csloader_CSLoader_" #NAME, FN>, STATIC, kDeclared < DECL> }

// The third argument must match how the function is called. True is for functions that need no
// object, such as getInstance or createNode; false is for those that work on the loader, such as
// init or setJsonPath. CreateNodeWithFlatBuffersFile is a free function yet has false, since its
// first parameter is the loader. A new row whose C++ function takes a script callback or has
// several forms needs a wrapper like those above.
const Row kLoaderRows[] = {
    L(getInstance, &CSLoader::getInstance, true, "static CSLoader * getInstance ( ) ;"),
    L(destroyInstance, &CSLoader::destroyInstance, true, "static void destroyInstance ( ) ;"),
    L(init, &CSLoader::init, false, "void init ( ) ;"),
    L(purge, &CSLoader::purge, false, "void purge ( ) ;"),
    L(createNode, &CreateNode, true,
      "static mirel2d :: Node * createNode ( const std :: string & filename, bool useCache = false ) ;"),
    L(createNodeAsync, &CreateNodeAsync, true,
      "static void createNodeAsync ( const std :: string & filename, bool loadTimeline, AsyncCallback callback ) ;"),
    L(createTimeline, &CSLoader::createTimeline, true,
      "static mirelstudio :: timeline :: ActionTimeline * createTimeline ( const std :: string & filename ) ;"),
    L(createNodeFromJson, &CSLoader::createNodeFromJson, false,
      "mirel2d :: Node * createNodeFromJson ( const std :: string & filename ) ;"),
    L(loadNodeWithFile, &CSLoader::loadNodeWithFile, false,
      "mirel2d :: Node * loadNodeWithFile ( const std :: string & fileName ) ;"),
    L(loadNodeWithContent, &CSLoader::loadNodeWithContent, false,
      "mirel2d :: Node * loadNodeWithContent ( const std :: string & content ) ;"),
    L(createNodeWithFlatBuffersFile, &CreateNodeWithFlatBuffersFile, false,
      "mirel2d :: Node * createNodeWithFlatBuffersFile ( const std :: string & filename ) ;"),
    L(createNodeWithFlatBuffersForSimulator, &CSLoader::createNodeWithFlatBuffersForSimulator, false,
      "mirel2d :: Node * createNodeWithFlatBuffersForSimulator ( const std :: string & filename ) ;"),
    L(bindCallback, &CSLoader::bindCallback, false,
      "bool bindCallback ( const std :: string & callbackName, const std :: string & callbackType, "
      "mirel2d :: ui :: Widget * sender, mirel2d :: Node * handler ) ;"),
    L(setJsonPath, &CSLoader::setJsonPath, false,
      "void setJsonPath ( const std :: string & path ) { _jsonPath = path ; }"),
    L(getJsonPath, &CSLoader::getJsonPath, false, "const std :: string & getJsonPath ( ) const { return _jsonPath ; }"),
    L(setRecordJsonPath, &CSLoader::setRecordJsonPath, false,
      "void setRecordJsonPath ( bool record ) { _recordJsonPath = record ; }"),
    L(isRecordJsonPath, &CSLoader::isRecordJsonPath, false,
      "bool isRecordJsonPath ( ) const { return _recordJsonPath ; }"),
    L(enableCsbDataCache, &CSLoader::enableCsbDataCache, false,
      "void enableCsbDataCache ( bool enabled ) { csbDataCacheEnabled = enabled ; }"),
    L(clearCsbDataCache, &CSLoader::clearCsbDataCache, false, "void clearCsbDataCache ( ) ;"),
    L(preloadNode, &CSLoader::preloadNode, true, "static void preloadNode ( const std :: string & filename ) ;"),
    L(addPreloadNodeToCache, &CSLoader::addPreloadNodeToCache, true,
      "static void addPreloadNodeToCache ( const std :: string & filename ) ;"),
    L(removePreloadNodeFromCache, &CSLoader::removePreloadNodeFromCache, true,
      "static void removePreloadNodeFromCache ( const std :: string & filename ) ;"),
    L(clearPreloadNodeCache, &CSLoader::clearPreloadNodeCache, true, "static void clearPreloadNodeCache ( ) ;"),
    L(setMirelResRoot, &CSLoader::setMirelResRoot, true,
      "static void setMirelResRoot ( const std :: string & path ) ;"),
    L(addLoadTextureQueue, &CSLoader::addLoadTextureQueue, false,
      "void addLoadTextureQueue ( mirel2d :: ui :: Widget * widget ) ;"),
    L(reloadChildrenTexture, &CSLoader::reloadChildrenTexture, false,
      "void reloadChildrenTexture ( mirel2d :: ui :: Widget * widget ) ;"),
    L(setIsLoadTexture, &CSLoader::setIsLoadTexture, true, "static void setIsLoadTexture ( bool load ) ;"),
    L(isLoadTexture, &CSLoader::isLoadTexture, true, "static bool isLoadTexture ( ) ;"),
    L(setLoadTextureLimit, &CSLoader::setLoadTextureLimit, true,
      "static void setLoadTextureLimit ( float limitTime, int limitCount ) ;"),
};

#undef L

// The type name is the key that pymirel_init_cc_loader looks up with FindTypeMethods, so both
// spellings must stay equal. The null says that the type has no properties.
const CcTypeMethods kLoaderMethods[] = {
    {"CSLoader", kLoaderRows, nullptr},
};

}  // namespace

// The span points at the static table, so it stays valid for the whole process and nothing is
// copied.
std::span<const CcTypeMethods> LoaderMethods() { return kLoaderMethods; }

}  // namespace zubo::pymirel
