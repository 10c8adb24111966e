#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include <rapidjson/document.h>

#include "engine/mirel2d/mirel/base/data.h"
#include "engine/mirel2d/mirel/base/ref.h"

namespace mirelstudio::csb {
struct LayoutRoot;
struct NodeTree;
}  // namespace mirelstudio::csb

namespace mirelstudio::timeline {
class ActionTimeline;
}

namespace mirel2d {

class CSLoaderAsyncJob;
class Component;
class Node;
namespace ui {
class Widget;
}

// Turns the UI editor's layout files into node trees. The singleton keeps references only in its
// prebuilt-node cache; the bytes of a layout live until its tree is built, and its tables are read
// in place after the whole buffer has been verified. Runs on the UI thread only.
class CSLoader : public Ref {
public:
    using AsyncCallback = std::function<void(Node*, mirelstudio::timeline::ActionTimeline*)>;

    static CSLoader* getInstance();
    // Destroys the timeline cache too.
    static void destroyInstance();
    // Fills the JSON loader tables (again).
    void init();

    // Dispatch by the text after the last "." (case-sensitive): "csb" is a binary layout, "json"
    // and "ExportJson" a JSON layout; any other suffix gives null.
    static Node* createNode(const std::string& filename, bool useCache = false);

    // The JSON layouts: the file's folder recorded (while the switch is on) for its own files, the
    // text shown in the editor's progress boxes, the tree built by each class's loader.
    Node* createNodeFromJson(const std::string& filename);
    Node* loadNodeWithFile(const std::string& fileName);
    Node* loadNodeWithContent(const std::string& content);
    void setRecordJsonPath(bool record) { _recordJsonPath = record; }
    bool isRecordJsonPath() const { return _recordJsonPath; }
    void setJsonPath(const std::string& path) { _jsonPath = path; }
    const std::string& getJsonPath() const { return _jsonPath; }
    // The eighteen widget class names a JSON layout knows.
    static bool isKnownWidgetClass(const std::string& classname);
    // A class the object factory makes as a widget.
    static bool isCustomWidgetClass(const std::string& classname);
    // A JSON node tree deeper than this is cut there with a line.
    static constexpr int kMaxJsonNodeDepth = 128;

    // The file's timeline through the timeline cache, by suffix; null for another suffix.
    static mirelstudio::timeline::ActionTimeline* createTimeline(const std::string& filename);
    // Reads the layout and the layouts nested in it on a worker, then builds the tree (and, when
    // asked, the timeline) on the main thread and hands both to the callback: null and null for a
    // file that is missing, empty or no layout.
    static void createNodeAsync(const std::string& filename, bool loadTimeline, AsyncCallback callback);

    Node* createNodeWithFlatBuffersFile(const std::string& filename);
    // The editor's preview: the XML source converted in memory, nested sources converted in turn.
    // A source without a layout gives null; one nesting itself, or too deep, the empty node.
    Node* createNodeWithFlatBuffersForSimulator(const std::string& filename);
    Node* nodeWithFlatBuffersFile(const std::string& filename);
    Node* nodeWithFlatBuffers(const mirelstudio::csb::NodeTree* entry);
    Node* nodeWithFlatBuffersForSimulator(const mirelstudio::csb::NodeTree* entry);

    // Binds one widget callback by name against the handler node; false (with a line) when the
    // handler cannot give it.
    bool bindCallback(const std::string& callbackName, const std::string& callbackType, ui::Widget* sender,
                      Node* handler);

    static void preloadNode(const std::string& filename);
    static void addPreloadNodeToCache(const std::string& filename);
    static void removePreloadNodeFromCache(const std::string& filename);
    static void clearPreloadNodeCache();
    void purge();

    void enableCsbDataCache(bool enabled) { csbDataCacheEnabled = enabled; }
    void clearCsbDataCache();
    Data getCsbDataFromCache(const std::string& key) const;

    // The deferred texture loading of widgets: the queue, a widget's whole widget subtree, the
    // budget of one tick, and the switch between loading at once and through the queue.
    void addLoadTextureQueue(ui::Widget* widget);
    void reloadChildrenTexture(ui::Widget* widget);
    static void setLoadTextureLimit(float limitTime, int limitCount);
    static void setIsLoadTexture(bool load);
    static bool isLoadTexture();

    // A fixed root for every layout's file names ("/" appended); empty gives back the per-file root.
    static void setMirelResRoot(const std::string& path);
    static const std::string& getMirelResRoot() { return mirelResRoot; }

    // A nested layout deeper than this gives an empty node.
    static constexpr int kMaxNestingDepth = 16;

private:
    friend class CSLoaderAsyncJob;

    using NodeLoader = Node* (CSLoader::*)(const rapidjson::Value& json);
    using ComponentLoader = Component* (CSLoader::*)(const rapidjson::Value& json);

    CSLoader() = default;
    ~CSLoader() override;

    Node* loadNode(const rapidjson::Value& json);
    Node* loadNodeAtLevel(const rapidjson::Value& json);
    void attachJsonChild(Node* node, Node* child);
    Node* loadPlainNode(const rapidjson::Value& json);
    Node* loadSubGraph(const rapidjson::Value& json);
    Node* loadSprite(const rapidjson::Value& json);
    Node* loadParticle(const rapidjson::Value& json);
    Node* loadTMXTiledMap(const rapidjson::Value& json);
    Node* loadWidget(const rapidjson::Value& json);
    Component* loadComponent(const rapidjson::Value& json);
    Component* loadComAudio(const rapidjson::Value& json);
    static void applyNodeJsonProperties(Node* node, const rapidjson::Value& options);

    // The tree of verified bytes of the file at fullPath.
    Node* nodeOfLayout(const std::string& filename, const std::string& fullPath,
                       const mirelstudio::csb::LayoutRoot* root);
    Node* nodeWithFlatBuffersData(const std::string& filename, const mirelstudio::csb::LayoutRoot* root);
    // The nested layout (or, previewing, the nested source) with its own timeline, or an empty node
    // and no timeline.
    Node* nestedLayout(const std::string& filePath, mirelstudio::timeline::ActionTimeline** action);
    Node* nestedSource(const std::string& filePath, mirelstudio::timeline::ActionTimeline** action);
    void attachChild(Node* node, Node* child);

    Node* callbackRoot = nullptr;
    std::string csBuildId = "2.1.0.0";
    std::map<std::string, Data> csbDataCache;
    std::map<std::string, Node*> nodeCaches;
    bool csbDataCacheEnabled = false;
    // Normalised full paths of the layouts being built, outermost first.
    std::set<std::string> loading;
    int nestingDepth = 0;
    // While a preview is built: nested entries are sources, and containers lay out as children come.
    bool simulatorLoad = false;

    std::unordered_map<std::string, NodeLoader> _nodeLoaders;
    std::unordered_map<std::string, ComponentLoader> _componentLoaders;
    bool _recordJsonPath = true;
    std::string _jsonPath;
    std::string _jsonVersion;
    int jsonDepth = 0;

    static std::string mirelResRoot;
};

}  // namespace mirel2d
