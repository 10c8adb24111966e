#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/data.h"
#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/ref_map.h"
#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/base/value.h"
#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_animation_manager.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_interfaces.h"

namespace mirel2d {
class Node;
class Scene;
class SpriteFrame;
}  // namespace mirel2d

namespace mirelbuilder {

class NodeLoaderLibrary;

// Reads a ".ccbi" document into a tree of nodes and the animation manager of its sequences.
// Documents are outside input: every primitive checks the bytes left, and the first fault fails
// the whole read, which answers null and leaves nothing of the partial tree behind.
class CCBReader : public mirel2d::Ref {
public:
    using ManagerMap = mirel2d::Map<mirel2d::Node*, CCBAnimationManager*>;

    enum class TargetType : int32_t {
        NONE = 0,
        DOCUMENT_ROOT = 1,
        OWNER = 2,
    };

    // How deep sub-documents may nest inside one another.
    static constexpr int32_t kMaxDocumentDepth = 8;
    // How deep nodes may nest, counted through sub-documents: a deeper tree is not read at all.
    static constexpr int32_t kMaxNodeDepth = 128;
    static constexpr int32_t kVersion = 5;

    explicit CCBReader(NodeLoaderLibrary* library, CCBMemberVariableAssigner* assigner = nullptr,
                       CCBSelectorResolver* resolver = nullptr, NodeLoaderListener* listener = nullptr);
    // The reader of a sub-document of the parent's document.
    explicit CCBReader(CCBReader* parent);
    ~CCBReader() override;
    size_t GetMemSize() const override { return sizeof(CCBReader); }

    mirel2d::Node* readNodeGraphFromFile(const char* fileName);
    mirel2d::Node* readNodeGraphFromFile(const char* fileName, mirel2d::Ref* owner);
    mirel2d::Node* readNodeGraphFromFile(const char* fileName, mirel2d::Ref* owner, const mirel2d::Size& parentSize);
    mirel2d::Node* readGraphFromData(std::shared_ptr<mirel2d::Data> data, mirel2d::Ref* owner,
                                     const mirel2d::Size& parentSize);
    mirel2d::Scene* createSceneWithNodeGraphFromFile(const char* fileName);
    mirel2d::Scene* createSceneWithNodeGraphFromFile(const char* fileName, mirel2d::Ref* owner);
    mirel2d::Scene* createSceneWithNodeGraphFromFile(const char* fileName, mirel2d::Ref* owner,
                                                     const mirel2d::Size& parentSize);
    // The header-to-node-graph pass over the document set; null when any part of it fails.
    mirel2d::Node* readDocument(bool cleanUp, std::shared_ptr<ManagerMap> managers);

    // The primitives; on a fault each answers 0 (or empty) and the reader has failed.
    int32_t readInt(bool isSigned);
    float readFloat();
    uint8_t readByte();
    bool readBool();
    std::string readCachedString();
    std::string readUTF8();
    bool readCallbackKeyframesForSeq(CCBSequence* sequence);
    bool readSoundKeyframesForSeq(CCBSequence* sequence);
    // A count of things each at least a byte long: more than the bytes left fails the read.
    uint32_t readCount();
    bool hasFailed() const { return failed; }
    // Where the next primitive reads and whether the read has failed: a caller outside the
    // document pass puts it back after a primitive that failed.
    struct Cursor {
        int64_t byte = -1;
        int32_t bit = -1;
        bool failed = false;
    };
    Cursor getCursor() const { return {currentByte, currentBit, failed}; }
    void setCursor(const Cursor& cursor);
    // Fails the read, with a line saying why.
    void fail(const char* why);
    size_t bytesLeft() const;

    CCBAnimationManager* getAnimationManager() const { return animationManager; }
    void setAnimationManager(CCBAnimationManager* manager);
    std::shared_ptr<ManagerMap> getManagerMap() const { return managerMap; }
    void setManagerMap(std::shared_ptr<ManagerMap> map) { managerMap = std::move(map); }
    mirel2d::Ref* getOwner() const { return owner; }
    // Holds the owner until the reader goes.
    void setOwner(mirel2d::Ref* value);
    bool isScriptControlled() const { return scriptControlled; }
    std::set<std::string>* getAnimatedPropertyNames() const { return animatedProperties.get(); }
    std::set<std::string>& getLoadedSpriteSheets() { return loadedSpriteSheets; }
    std::string getCCBRootPath() const { return rootPath; }
    void setCCBRootPath(const char* path) { rootPath = path == nullptr ? "" : path; }
    CCBSelectorResolver* getSelectorResolver() const { return selectorResolver; }
    CCBMemberVariableAssigner* getMemberVariableAssigner() const { return memberVariableAssigner; }
    NodeLoaderLibrary* getNodeLoaderLibrary() const { return library; }
    mirel2d::Vector<mirel2d::Node*>& getNodesWithAnimationManagers() { return nodesWithAnimationManagers; }
    mirel2d::Vector<CCBAnimationManager*>& getAnimationManagersForNodes() { return animationManagersForNodes; }
    mirel2d::Vector<mirel2d::Node*>& getOwnerCallbackNodes() { return ownerCallbackNodes; }
    mirel2d::ValueVector& getOwnerCallbackControlEvents() { return ownerCallbackControlEvents; }
    mirel2d::Vector<mirel2d::Node*>& getOwnerOutletNodes() { return ownerOutletNodes; }
    mirel2d::ValueVector getOwnerCallbackNames() const;
    mirel2d::ValueVector getOwnerOutletNames() const;

    void addOwnerCallbackName(const std::string& name) { ownerCallbackNames.push_back(name); }
    void addOwnerCallbackNode(mirel2d::Node* node);
    void addOwnerCallbackControlEvents(int32_t events) { ownerCallbackControlEvents.push_back(mirel2d::Value(events)); }
    void addOwnerOutletName(const std::string& name) { ownerOutletNames.push_back(name); }
    void addOwnerOutletNode(mirel2d::Node* node);
    void addDocumentCallbackName(const std::string& name) { animationManager->addDocumentCallbackName(name); }
    void addDocumentCallbackNode(mirel2d::Node* node) { animationManager->addDocumentCallbackNode(node); }
    void addDocumentCallbackControlEvents(int32_t events) {
        animationManager->addDocumentCallbackControlEvents(events);
    }

    // Sub-documents: the chain of documents being read, outermost first, and whether one more may
    // nest inside it (not past the depth limit, and not one of the chain itself).
    const std::vector<std::string>& getDocumentChain() const { return documentChain; }
    bool maySubDocument(const std::string& fullPath) const;
    void setDocumentPath(const std::string& fullPath) { documentChain.push_back(fullPath); }
    // The frame a document names: a whole picture without a sheet (null when it does not load),
    // else the sheet's frame, the sheet loaded the first time the read meets it.
    mirel2d::SpriteFrame* spriteFrameOf(const std::string& sheet, const std::string& file);
    // Hands the reader a document to read from its first byte.
    void setDocument(std::shared_ptr<mirel2d::Data> data);

    static float getResolutionScale();
    static void setResolutionScale(float scale);
    static bool endsWith(const std::string& text, const std::string& ending);
    static std::string lastPathComponent(const std::string& path);
    static std::string deletePathExtension(const std::string& path);
    static std::string toLowerCase(const char* text);

private:
    void initialise();
    bool readHeader();
    bool readStringCache();
    bool readSequences();
    mirel2d::Node* readNodeGraph(mirel2d::Node* parent);
    // One node and its subtree, below the depth check.
    mirel2d::Node* readNodeAndChildren(mirel2d::Node* parent);
    // The node record's parts after the loader made the node; false when one failed.
    bool readAnimatedProperties(mirel2d::Node* node);
    CCBKeyframe* readKeyframe(int32_t type);
    // A callback or sound block: the count, then each keyframe's time and the value the block reads;
    // null for no keyframes.
    CCBSequenceProperty* readChannel(const std::function<void(CCBKeyframe*)>& readValue);
    mirel2d::Node* swapSubDocument(mirel2d::Node* node);
    void assignMember(int32_t targetType, const std::string& memberName, mirel2d::Node* node);
    void assignCustomProperties(const mirel2d::ValueMap& properties, mirel2d::Node* node);
    void announce(mirel2d::Node* node, NodeLoader* loader);
    bool getBit();
    void alignBits();

    bool scriptControlled = false;
    std::shared_ptr<mirel2d::Data> data;
    const unsigned char* bytes = nullptr;
    size_t size = 0;
    int64_t currentByte = -1;
    int32_t currentBit = -1;
    bool failed = false;
    std::vector<std::string> stringCache;
    std::set<std::string> loadedSpriteSheets;
    mirel2d::Ref* owner = nullptr;
    CCBAnimationManager* animationManager = nullptr;
    std::shared_ptr<ManagerMap> managerMap;
    std::unique_ptr<std::set<std::string>> animatedProperties;
    NodeLoaderLibrary* library = nullptr;
    NodeLoaderListener* listener = nullptr;
    CCBMemberVariableAssigner* memberVariableAssigner = nullptr;
    CCBSelectorResolver* selectorResolver = nullptr;
    std::vector<std::string> ownerOutletNames;
    mirel2d::Vector<mirel2d::Node*> ownerOutletNodes;
    mirel2d::Vector<mirel2d::Node*> nodesWithAnimationManagers;
    mirel2d::Vector<CCBAnimationManager*> animationManagersForNodes;
    std::vector<std::string> ownerCallbackNames;
    mirel2d::Vector<mirel2d::Node*> ownerCallbackNodes;
    mirel2d::ValueVector ownerCallbackControlEvents;
    std::string rootPath;
    std::vector<std::string> documentChain;
    // The nodes being read, outermost document's root first.
    int32_t nodeDepth = 0;
};

}  // namespace mirelbuilder
