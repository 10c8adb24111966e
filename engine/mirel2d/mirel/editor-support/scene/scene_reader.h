#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace mirel2d {
class Node;
class Ref;
}  // namespace mirel2d

namespace mirelstudio {

// Registers the four components with the object factory, so a layout that names one before any
// scene is read still gets it.
void registerSceneComponents();

// Builds the node tree of a scene editor file (".json" or the binary ".csb"): each game object a
// node with its components, made by class name through the object factory, and its transform.
class SceneReader {
public:
    enum AttachComponentType : int32_t {
        // Every game object is a plain node; its render component hangs its node under it.
        EMPTY_NODE = 0,
        // A game object with a render component is that component's node.
        RENDER_NODE = 1,
        DEFAULT = EMPTY_NODE,
    };
    // Game objects nest no deeper than this; a deeper scene is refused.
    static constexpr int kMaxNesting = 64;

    static SceneReader* getInstance();
    // Also destroys the JSON value helper and the trigger manager.
    static void destroyInstance();
    static const char* sceneReaderVersion() { return "1.0.0.0"; }

    SceneReader(const SceneReader&) = delete;
    SceneReader& operator=(const SceneReader&) = delete;

    // The root node, or null, with a line, for a file that cannot be read.
    mirel2d::Node* createNodeWithSceneFile(const std::string& fileName,
                                           AttachComponentType attachComponent = EMPTY_NODE);
    AttachComponentType getAttachComponentType() const { return attachComponentType; }
    // The last root or the first node below it, depth first, with the tag; null without a root.
    mirel2d::Node* getNodeByTag(int32_t tag) const;

    // Called with each component made and the ComponentRecord it read.
    using ComponentCallback = std::function<void(mirel2d::Ref*, void*)>;
    void setTarget(const ComponentCallback& callback) { componentCallback = callback; }
    const ComponentCallback& getTarget() const { return componentCallback; }

private:
    SceneReader();
    ~SceneReader();

    mirel2d::Node* readJson(const std::string& fileName);
    mirel2d::Node* readBinary(const std::string& fileName);
    // Holds the root, which stays alive for getNodeByTag until the next scene or destroyInstance.
    void setRoot(mirel2d::Node* root);

    ComponentCallback componentCallback;
    AttachComponentType attachComponentType = EMPTY_NODE;
    mirel2d::Node* rootNode = nullptr;
};

}  // namespace mirelstudio
