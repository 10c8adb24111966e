/*
 * Turns the bytes of a ".ccbi" document into a node tree, with an animation manager attached to
 * each document root. The entry points that take a file name narrow down to readGraphFromData,
 * which hands over the bytes and the owner and then runs readDocument. That pass reads header,
 * string cache, sequences and node records strictly in file order, because every step starts where
 * the shared cursor was left. A fault sets the shared failed flag, the loops stop on it, and the
 * calls unwind to a null root. Autoplay and the user objects wait until the whole tree has been
 * read.
 */
#include <cstring>
#include <iterator>
#include <functional>
#include <memory>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_file.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_reader.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_values.h"
#include "engine/mirel2d/mirel/mirelbuilder/node_loader.h"
#include "engine/mirel2d/mirel/mirelbuilder/node_loader_library.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"

namespace mirelbuilder {

using mirel2d::Node;
using mirel2d::Value;

namespace {

// An array of four characters without a terminator, so sizeof(kMagic) is exactly the number of
// bytes to compare and to skip.
const char kMagic[4] = {'i', 'b', 'c', 'c'};
const char kSuffix[] = ".ccbi";

// Clears the user object of the node and of everything under it.
void clearUserObjects(Node* node) {
    node->setUserObject(nullptr);
    for (Node* child : node->getChildren()) {
        clearUserObjects(child);
    }
}

// Forgets, in the manager, every node of a tree that a failed read leaves behind.
void forgetTree(CCBAnimationManager* manager, Node* node) {
    // The walk sees attached children only. A node joins its parent after its own subtree has been
    // read, so a child that fails must forget itself before it answers null.
    manager->forgetNode(node);
    for (Node* child : node->getChildren()) {
        forgetTree(manager, child);
    }
}

}  // namespace

mirel2d::Node* CCBReader::readNodeGraphFromFile(const char* fileName) {
    return readNodeGraphFromFile(fileName, nullptr);
}

mirel2d::Node* CCBReader::readNodeGraphFromFile(const char* fileName, mirel2d::Ref* documentOwner) {
    // Without a given size, the window size stands in as the size of the root container.
    return readNodeGraphFromFile(fileName, documentOwner, mirel2d::Director::getInstance()->getWinSize());
}

mirel2d::Node* CCBReader::readNodeGraphFromFile(const char* fileName, mirel2d::Ref* documentOwner,
                                                const mirel2d::Size& parentSize) {
    if (fileName == nullptr || fileName[0] == '\0') {
        return nullptr;
    }
    std::string name = fileName;
    // "menu" becomes "menu.ccbi", while "menu.ccbi" stays as it is.
    if (!endsWith(name, kSuffix)) {
        name += kSuffix;
    }
    mirel2d::FileUtils* files = mirel2d::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(name);
    auto document = std::make_shared<mirel2d::Data>(files->readFileData(fullPath));
    // Assigned, not appended: the chain starts again with this document as the outermost, so paths
    // from an earlier read by the same reader cannot count against its sub-documents.
    documentChain = {fullPath};
    return readGraphFromData(document, documentOwner, parentSize);
}

mirel2d::Node* CCBReader::readGraphFromData(std::shared_ptr<mirel2d::Data> document, mirel2d::Ref* documentOwner,
                                            const mirel2d::Size& parentSize) {
    // The document, the owner and the container size are all in place before the pass starts,
    // because assignMember already uses the owner while nodes are being read.
    setDocument(std::move(document));
    setOwner(documentOwner);
    animationManager->setRootContainerSize(parentSize);
    animationManager->setOwner(owner);
    // Shared with managerMap for the length of the pass, so entries made while reading are seen by
    // the loop below.
    auto managers = std::make_shared<ManagerMap>();
    Node* root = readDocument(true, managers);
    if (root == nullptr) {
        return nullptr;
    }
    // -1 means that no sequence starts by itself. The start waits for the full tree, since the
    // sequences act on nodes that the pass has yet to create.
    if (animationManager->getAutoPlaySequenceId() != -1) {
        animationManager->runAnimationsForSequenceIdTweenDuration(animationManager->getAutoPlaySequenceId(), 0.0f);
    }
    for (const auto& [node, manager] : *managers) {
        node->setUserObject(manager);
        if (scriptControlled) {
            // The two vectors run in parallel: the node at an index belongs to the manager at the
            // same index.
            nodesWithAnimationManagers.pushBack(node);
            animationManagersForNodes.pushBack(manager);
        }
    }
    return root;
}

mirel2d::Scene* CCBReader::createSceneWithNodeGraphFromFile(const char* fileName) {
    return createSceneWithNodeGraphFromFile(fileName, nullptr);
}

mirel2d::Scene* CCBReader::createSceneWithNodeGraphFromFile(const char* fileName, mirel2d::Ref* documentOwner) {
    return createSceneWithNodeGraphFromFile(fileName, documentOwner, mirel2d::Director::getInstance()->getWinSize());
}

mirel2d::Scene* CCBReader::createSceneWithNodeGraphFromFile(const char* fileName, mirel2d::Ref* documentOwner,
                                                            const mirel2d::Size& parentSize) {
    Node* root = readNodeGraphFromFile(fileName, documentOwner, parentSize);
    // The scene is made even when the read failed; the caller then gets an empty scene, not null.
    mirel2d::Scene* scene = mirel2d::Scene::create();
    if (root != nullptr) {
        scene->addChild(root);
    }
    return scene;
}

mirel2d::Node* CCBReader::readDocument(bool cleanUp, std::shared_ptr<ManagerMap> managers) {
    // The order is that of the file, and the short circuit keeps a later section from being read
    // at a wrong position after an earlier one failed.
    if (!readHeader() || !readStringCache() || !readSequences()) {
        return nullptr;
    }
    // Set before the node graph, so that getManagerMap answers this map to the loaders called
    // during it.
    setManagerMap(std::move(managers));
    Node* root = readNodeGraph(nullptr);
    if (root == nullptr || failed) {
        // Nothing of the partial tree stays: its nodes go with the autorelease pool, and no
        // manager keeps their addresses.
        if (root != nullptr) {
            forgetTree(animationManager, root);
        }
        return nullptr;
    }
    managerMap->insert(root, animationManager);
    // Must come before readGraphFromData sets the managers as user objects, or it would wipe them
    // again.
    if (cleanUp) {
        clearUserObjects(root);
    }
    return root;
}

bool CCBReader::readHeader() {
    if (bytes == nullptr) {
        return false;
    }
    // The length is tested first, so with three bytes left memcmp is not reached and nothing past
    // the end is read.
    if (bytesLeft() < sizeof(kMagic) || std::memcmp(bytes + currentByte, kMagic, sizeof(kMagic)) != 0) {
        return false;
    }
    currentByte += sizeof(kMagic);
    const int32_t version = readInt(false);
    // Tested before the version, because a cut-off number reads as 0 and would be logged as an
    // incompatible version.
    if (failed) {
        return false;
    }
    if (version != kVersion) {
        mirel2d::log("WARNING! Incompatible ccbi file version (file: %d reader: %d)", version, kVersion);
        return false;
    }
    // This flag changes the layout of what follows: with it set, each node record holds an
    // additional controller name. It also decides whether callbacks and members are collected for
    // script or assigned directly.
    scriptControlled = readBool();
    animationManager->setScriptControlled(scriptControlled);
    return !failed;
}

bool CCBReader::readStringCache() {
    // readCount refuses a count above the bytes left, so a count of 1000 with 40 bytes to go fails
    // here instead of driving the loop. The cache has to be filled before the sequences, which
    // already call readCachedString.
    const uint32_t count = readCount();
    for (uint32_t i = 0; i < count && !failed; ++i) {
        stringCache.push_back(readUTF8());
    }
    return !failed;
}

bool CCBReader::readSequences() {
    mirel2d::Vector<CCBSequence*>& sequences = animationManager->getSequences();
    const uint32_t count = readCount();
    for (uint32_t i = 0; i < count && !failed; ++i) {
        CCBSequence* sequence = CCBSequence::create();
        sequence->setDuration(readFloat());
        sequence->setName(readCachedString().c_str());
        sequence->setSequenceId(readInt(false));
        // Read as signed, unlike the sequence's own id, so a negative value can be stored.
        sequence->setChainedSequenceId(readInt(true));
        // A sequence joins the manager only after both of its channels have been read; one that
        // breaks off halfway is not added.
        if (!readCallbackKeyframesForSeq(sequence) || !readSoundKeyframesForSeq(sequence)) {
            return false;
        }
        sequences.pushBack(sequence);
    }
    animationManager->setAutoPlaySequenceId(readInt(true));
    return !failed;
}

bool CCBReader::readCallbackKeyframesForSeq(CCBSequence* sequence) {
    // The manager hears of the channel's callbacks only once the whole channel has read.
    mirel2d::ValueVector callbacks;
    CCBSequenceProperty* channel = readChannel([this, &callbacks](CCBKeyframe* keyframe) {
        const std::string selector = readCachedString();
        const int32_t targetType = readInt(false);
        keyframe->setValue(Value(mirel2d::ValueVector{Value(selector), Value(targetType)}));
        if (scriptControlled) {
            // Target type 1 with selector "onPress" is recorded as "1:onPress".
            callbacks.push_back(Value(std::to_string(targetType) + ":" + selector));
        }
    });
    // Null stands for both an empty channel and a fault, so the return value comes from the flag:
    // a sequence without callbacks succeeds and simply gets no channel.
    if (channel != nullptr) {
        sequence->setCallbackChannel(channel);
        mirel2d::ValueVector& known = animationManager->getKeyframeCallbacks();
        known.insert(known.end(), std::make_move_iterator(callbacks.begin()), std::make_move_iterator(callbacks.end()));
    }
    return !failed;
}

bool CCBReader::readSoundKeyframesForSeq(CCBSequence* sequence) {
    CCBSequenceProperty* channel = readChannel([this](CCBKeyframe* keyframe) {
        const std::string file = readCachedString();
        const float pitch = readFloat();
        const float pan = readFloat();
        const float gain = readFloat();
        keyframe->setValue(Value(mirel2d::ValueVector{Value(file), Value(pitch), Value(pan), Value(gain)}));
    });
    if (channel != nullptr) {
        sequence->setSoundChannel(channel);
    }
    return !failed;
}

CCBSequenceProperty* CCBReader::readChannel(const std::function<void(CCBKeyframe*)>& readValue) {
    const uint32_t count = readCount();
    // An empty channel is a valid result here, not a failure; callers tell the two apart by the
    // failed flag.
    if (count == 0 || failed) {
        return nullptr;
    }
    CCBSequenceProperty* channel = CCBSequenceProperty::create();
    for (uint32_t i = 0; i < count && !failed; ++i) {
        CCBKeyframe* keyframe = CCBKeyframe::create();
        keyframe->setTime(readFloat());
        readValue(keyframe);
        channel->getKeyframes().pushBack(keyframe);
    }
    return failed ? nullptr : channel;
}

mirel2d::Node* CCBReader::readNodeGraph(Node* parent) {
    // The outermost root is read at depth 0, so 128 levels fit: a node at depth 127 is read and
    // its child is refused. The limit bounds the recursion, which would otherwise go as deep as
    // the document asks.
    if (nodeDepth >= kMaxNodeDepth) {
        // A warning, not a trace: the client shows it at its default level.
        mirel2d::logWithLevel(30, "CCBReader: nodes nest deeper than %d; the document is not read", kMaxNodeDepth);
        fail("the node graph is too deep");
        return nullptr;
    }
    ++nodeDepth;
    Node* node = readNodeAndChildren(parent);
    // Reached on success and failure alike, so the count is back at its old value for the next
    // sibling.
    --nodeDepth;
    return node;
}

mirel2d::Node* CCBReader::readNodeAndChildren(Node* parent) {
    const std::string className = readCachedString();
    // The record holds this string only when script controlled, and the member name only when the
    // target type is not 0. Reading either one unasked would shift everything after it.
    const std::string controllerName = scriptControlled ? readCachedString() : std::string();
    const int32_t memberTargetType = readInt(false);
    const std::string memberName = memberTargetType != 0 ? readCachedString() : std::string();
    if (failed) {
        return nullptr;
    }
    NodeLoader* loader = library != nullptr ? library->findLoader(className.c_str()) : nullptr;
    // A record carries no length by which it could be skipped, so an unknown class ends the whole
    // read.
    if (loader == nullptr) {
        mirel2d::log("no corresponding node loader for %s", className.c_str());
        fail("a node of an unregistered class");
        return nullptr;
    }
    Node* node = loader->loadNode(parent, this);
    if (node == nullptr) {
        fail("a loader made no node");
        return nullptr;
    }
    // Parents are read before their children, so the first node made is the document's root. It is
    // set this early because members aimed at the document root, its own included, need it as
    // their target.
    if (animationManager->getRootNode() == nullptr) {
        animationManager->setRootNode(node);
    }
    if (scriptControlled && animationManager->getRootNode() == node) {
        animationManager->setDocumentControllerName(controllerName);
    }
    animatedProperties = std::make_unique<std::set<std::string>>();
    // The animated names are gathered first, so parseProperties can ask for them through
    // getAnimatedPropertyNames. The set is dropped before the children are read, as each child
    // builds its own.
    const bool read = readAnimatedProperties(node) && loader->parseProperties(node, parent, this) && !failed;
    if (!read) {
        animatedProperties.reset();
        // parseProperties can answer false without having set the flag; this makes sure the read
        // counts as failed.
        fail("a node's properties are malformed");
        forgetTree(animationManager, node);
        return nullptr;
    }
    // Worked out before the swap, since node may point to the embedded root afterwards. It stays
    // true even when the placeholder is kept, and then too onNodeReady is not announced from here.
    const bool swapped = dynamic_cast<CCBFile*>(node) != nullptr;
    if (swapped) {
        node = swapSubDocument(node);
    }
    // After the swap, so the member receives the embedded node and not the placeholder. The
    // children read below are attached to the embedded node for the same reason.
    if (memberTargetType != 0) {
        assignMember(memberTargetType, memberName, node);
    }
    assignCustomProperties(loader->getCustomProperties(), node);
    animatedProperties.reset();
    const uint32_t children = readCount();
    for (uint32_t i = 0; i < children && !failed; ++i) {
        Node* child = readNodeGraph(node);
        if (child == nullptr) {
            forgetTree(animationManager, node);
            return nullptr;
        }
        node->addChild(child);
    }
    if (failed) {
        forgetTree(animationManager, node);
        return nullptr;
    }
    if (!swapped) {
        // Comes after the child loop, so a node hears that it is ready once its children are
        // attached and have had their own announcements.
        announce(node, loader);
    }
    return node;
}

bool CCBReader::readAnimatedProperties(Node* node) {
    // Filled locally and given to the manager at the end, so a fault halfway registers none of
    // this node's sequences.
    CCBAnimationManager::NodeSequences byId;
    const uint32_t sequenceCount = readCount();
    for (uint32_t i = 0; i < sequenceCount && !failed; ++i) {
        const int32_t sequenceId = readInt(false);
        CCBAnimationManager::PropertyMap& properties = byId[sequenceId];
        const uint32_t propertyCount = readCount();
        for (uint32_t j = 0; j < propertyCount && !failed; ++j) {
            CCBSequenceProperty* property = CCBSequenceProperty::create();
            const std::string name = readCachedString();
            property->setName(name.c_str());
            property->setType(readInt(false));
            // One set for all sequences of the node: a property counts as animated if any of them
            // names it.
            animatedProperties->insert(name);
            const uint32_t keyframeCount = readCount();
            for (uint32_t k = 0; k < keyframeCount && !failed; ++k) {
                if (CCBKeyframe* keyframe = readKeyframe(property->getType())) {
                    property->getKeyframes().pushBack(keyframe);
                }
            }
            properties.insert(name, property);
        }
    }
    if (failed) {
        return false;
    }
    if (sequenceCount > 0) {
        animationManager->addNodeSequences(node, byId);
    }
    return true;
}

CCBKeyframe* CCBReader::readKeyframe(int32_t type) {
    CCBKeyframe* keyframe = CCBKeyframe::create();
    keyframe->setTime(readFloat());
    const int32_t easing = readInt(false);
    keyframe->setEasingType(static_cast<CCBKeyframe::EasingType>(easing));
    // Only easing types 2 to 7 are followed by a parameter. Type 3 takes one more float from the
    // document, while type 1 takes none and gets 0; a float read for type 1 would eat into the
    // keyframe's value.
    keyframe->setEasingOpt(easing >= 2 && easing <= 7 ? readFloat() : 0.0f);
    switch (static_cast<PropertyType>(type)) {
        case PropertyType::CHECK:
            keyframe->setValue(Value(readBool()));
            break;
        case PropertyType::BYTE:
            keyframe->setValue(Value(readByte()));
            break;
        case PropertyType::COLOR3: {
            // Read into locals one at a time, because C++ does not fix the order in which
            // constructor arguments in parentheses are evaluated, and the channels could change
            // places.
            const uint8_t r = readByte();
            const uint8_t g = readByte();
            const uint8_t b = readByte();
            keyframe->setValue(colourValue(mirel2d::Color3B(r, g, b)));
            break;
        }
        case PropertyType::DEGREES:
            keyframe->setValue(Value(readFloat()));
            break;
        case PropertyType::POSITION:
        case PropertyType::SCALE_LOCK:
        case PropertyType::FLOAT_XY: {
            const float x = readFloat();
            const float y = readFloat();
            keyframe->setValue(Value(mirel2d::ValueVector{Value(x), Value(y)}));
            break;
        }
        case PropertyType::SPRITEFRAME: {
            const std::string sheet = readCachedString();
            const std::string file = readCachedString();
            // After a fault both names may be empty, and spriteFrameOf would take the empty sheet
            // to mean a whole picture and try to load the bare root path.
            if (!failed) {
                keyframe->setObject(spriteFrameOf(sheet, file));
            }
            break;
        }
        default:
            break;
    }
    return failed ? nullptr : keyframe;
}

mirel2d::SpriteFrame* CCBReader::spriteFrameOf(const std::string& sheet, const std::string& file) {
    if (sheet.empty()) {
        mirel2d::Texture2D* texture = mirel2d::Director::getInstance()->getTextureCache()->addImage(rootPath + file);
        if (texture == nullptr) {
            return nullptr;  // no picture, nothing to frame
        }
        const mirel2d::Size size = texture->getContentSize();
        return mirel2d::SpriteFrame::createWithTexture(texture, mirel2d::Rect(0, 0, size.width, size.height));
    }
    const std::string sheetPath = rootPath + sheet;
    // insert reports true only for a path not yet in the set, so ten keyframes from one sheet load
    // it once.
    if (loadedSpriteSheets.insert(sheetPath).second) {
        mirel2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheetPath);
    }
    return mirel2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(file);
}

mirel2d::Node* CCBReader::swapSubDocument(Node* node) {
    // The cast needs no check, as the caller comes here only after its dynamic_cast to CCBFile
    // succeeded.
    auto* placeholder = static_cast<CCBFile*>(node);
    Node* embedded = placeholder->getEmbeddedNode();
    if (embedded == nullptr) {
        return node;  // the sub-document gave nothing: the empty placeholder stays
    }
    // The outer document places the sub-document, so the placeholder's transform and tag replace
    // those the embedded root was read with.
    embedded->setPosition(placeholder->getPosition());
    embedded->setRotation(placeholder->getRotation());
    embedded->setScaleX(placeholder->getScaleX());
    embedded->setScaleY(placeholder->getScaleY());
    embedded->setTag(placeholder->getTag());
    embedded->setVisible(true);
    // readAnimatedProperties registered the sequences under the placeholder; they have to follow
    // the node that takes its place in the tree.
    animationManager->moveAnimationsFromNode(placeholder, embedded);
    if (animationManager->getRootNode() == placeholder) {
        animationManager->setRootNode(embedded);  // the placeholder goes; the root must not
    }
    // The embedded node is held for the swap: the placeholder's reference is the last one.
    embedded->retain();
    placeholder->setEmbeddedNode(nullptr);
    // Balances the retain above while keeping the node alive until the parent's addChild takes it.
    embedded->autorelease();
    return embedded;
}

void CCBReader::assignMember(int32_t targetType, const std::string& memberName, Node* node) {
    // Nothing is assigned in this mode. Name and node are added to paired lists, and every target
    // type other than DOCUMENT_ROOT goes to the owner's.
    if (scriptControlled) {
        if (targetType == static_cast<int32_t>(TargetType::DOCUMENT_ROOT)) {
            animationManager->addDocumentOutletName(memberName);
            animationManager->addDocumentOutletNode(node);
        } else {
            addOwnerOutletName(memberName);
            addOwnerOutletNode(node);
        }
        return;
    }
    mirel2d::Ref* target = nullptr;
    if (targetType == static_cast<int32_t>(TargetType::DOCUMENT_ROOT)) {
        target = animationManager->getRootNode();
    } else if (targetType == static_cast<int32_t>(TargetType::OWNER)) {
        target = owner;
    }
    if (target == nullptr) {
        return;
    }
    bool assigned = false;
    // The target itself is asked first. The reader's own assigner steps in when the target is no
    // assigner or declines by answering false.
    if (auto* assigner = dynamic_cast<CCBMemberVariableAssigner*>(target)) {
        assigned = assigner->onAssignMember(target, memberName.c_str(), node);
    }
    if (!assigned && memberVariableAssigner != nullptr) {
        memberVariableAssigner->onAssignMember(target, memberName.c_str(), node);
    }
}

void CCBReader::assignCustomProperties(const mirel2d::ValueMap& properties, Node* node) {
    auto* assigner = dynamic_cast<CCBMemberVariableAssigner*>(node);
    // The node must be an assigner itself for its custom properties to be handed out; the reader's
    // assigner only gets those that such a node declines, one property at a time.
    if (properties.empty() || scriptControlled || assigner == nullptr) {
        return;
    }
    for (const auto& [name, value] : properties) {
        bool assigned = assigner->onAssignCustomProperty(node, name.c_str(), value);
        if (!assigned && memberVariableAssigner != nullptr) {
            memberVariableAssigner->onAssignCustomProperty(node, name.c_str(), value);
        }
    }
}

void CCBReader::announce(Node* node, NodeLoader* loader) {
    // A node that listens for itself takes precedence, and the reader's listener is then not told
    // about it.
    if (auto* nodeListener = dynamic_cast<NodeLoaderListener*>(node)) {
        nodeListener->onNodeReady(node, loader);
    } else if (listener != nullptr) {
        listener->onNodeReady(node, loader);
    }
}

}  // namespace mirelbuilder
