// The records that reach outside the node: selectors resolved on the document's root or owner, and
// sub-documents read by a reader of their own.
#include <memory>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_reader.h"
#include "engine/mirel2d/mirel/mirelbuilder/node_loader.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace mirelbuilder {

using mirel2d::Node;
using TargetType = CCBReader::TargetType;

namespace {

// The root (1) or the owner (2) a selector names; null for no target.
mirel2d::Ref* selectorTarget(CCBReader* reader, int32_t targetType) {
    // For the root to be found, the animation manager must already have its root node when the
    // selector record is read.
    if (targetType == static_cast<int32_t>(TargetType::DOCUMENT_ROOT)) {
        return reader->getAnimationManager()->getRootNode();
    }
    if (targetType == static_cast<int32_t>(TargetType::OWNER)) {
        return reader->getOwner();
    }
    // Any other code, for example 3, ends here, and resolveSelector then logs the missing target.
    return nullptr;
}

// Resolves through the target first, then the reader's resolver; null (with its line) when
// neither gives a handler.
template <typename Handler, typename Resolve>
Handler resolveSelector(CCBReader* reader, const std::string& selector, mirel2d::Ref* target, Resolve resolve) {
    if (target == nullptr) {
        mirel2d::logWithLevel(0, "Unexpected nullptr target for selector.");
        return nullptr;
    }
    if (selector.empty()) {
        mirel2d::logWithLevel(0, "Unexpected empty selector.");
        return nullptr;
    }
    Handler handler = nullptr;
    // The target need not be a resolver. If it is not, or if it declines by returning null, the
    // reader's own resolver gets the next try.
    if (auto* own = dynamic_cast<CCBSelectorResolver*>(target)) {
        handler = resolve(own);
    }
    if (handler == nullptr && reader->getSelectorResolver() != nullptr) {
        handler = resolve(reader->getSelectorResolver());
    }
    if (handler == nullptr) {
        mirel2d::logWithLevel(0, "Skipping selector '%s' since no CCBSelectorResolver is present.", selector.c_str());
    }
    return handler;
}

// A script-controlled document only lists its selectors with their control events (1 for a menu
// selector): on the document's side for target type 1, on the owner's for type 2 (for a control
// selector, any type but 1).
void listScriptSelector(CCBReader* reader, Node* node, int32_t targetType, const std::string& selector,
                        int32_t controlEvents, bool anyOtherIsOwner) {
    // Node, name and events go into three parallel lists, so one entry of each must be added per
    // selector to keep the indexes matched.
    if (targetType == static_cast<int32_t>(TargetType::DOCUMENT_ROOT)) {
        reader->addDocumentCallbackNode(node);
        reader->addDocumentCallbackName(selector);
        reader->addDocumentCallbackControlEvents(controlEvents);
    } else if (targetType == static_cast<int32_t>(TargetType::OWNER) || anyOtherIsOwner) {
        reader->addOwnerCallbackNode(node);
        reader->addOwnerCallbackName(selector);
        reader->addOwnerCallbackControlEvents(controlEvents);
    }
}

}  // namespace

// A menu selector record is a string followed by a target type. Both are read before any early
// return, which leaves the reader at the next record.
BlockData NodeLoader::parsePropTypeBlock(Node* node, Node*, CCBReader* reader) {
    const std::string selector = reader->readCachedString();
    const int32_t targetType = reader->readInt(false);
    BlockData block;
    if (reader->hasFailed() || targetType == static_cast<int32_t>(TargetType::NONE)) {
        return block;
    }
    // Nothing is resolved for a script: the selector is only listed, with 1 as its events. The
    // false means that a type other than root or owner is listed nowhere.
    if (reader->isScriptControlled()) {
        listScriptSelector(reader, node, targetType, selector, 1, false);
        return block;
    }
    // Must be set before resolving, because the lambda captures block by reference and passes
    // block.target to the resolver.
    block.target = selectorTarget(reader, targetType);
    block.selector =
        resolveSelector<MenuItemHandler>(reader, selector, block.target, [&](CCBSelectorResolver* resolver) {
            return resolver->onResolveMenuItemSelector(block.target, selector.c_str());
        });
    return block;
}

BlockControlData NodeLoader::parsePropTypeBlockControl(Node* node, Node*, CCBReader* reader) {
    const std::string selector = reader->readCachedString();
    const int32_t targetType = reader->readInt(false);
    // The control record has this one extra integer after the target type. Leaving it unread on an
    // early return would shift every later read.
    const int32_t controlEvents = reader->readInt(false);
    BlockControlData block;
    if (reader->hasFailed() || targetType == static_cast<int32_t>(TargetType::NONE)) {
        return block;
    }
    if (reader->isScriptControlled()) {
        // The true sends any type but the root to the owner's lists, so a type of 3 is listed here
        // but would be ignored for a menu selector.
        listScriptSelector(reader, node, targetType, selector, controlEvents, true);
        return block;
    }
    block.target = selectorTarget(reader, targetType);
    block.controlEvents = controlEvents;
    block.selector = resolveSelector<mirel2d::extension::ControlHandler>(
        reader, selector, block.target, [&](CCBSelectorResolver* resolver) {
            return resolver->onResolveControlSelector(block.target, selector.c_str());
        });
    return block;
}

// Loads the named document with a child reader and returns its root node. The child is set up
// completely (path, container size, document, owner) before readDocument, since positions and
// selectors are resolved while it reads.
Node* NodeLoader::parsePropTypeCCBFile(Node*, Node* parent, CCBReader* reader) {
    const std::string name = reader->getCCBRootPath() + reader->readCachedString();
    if (reader->hasFailed()) {
        return nullptr;
    }
    // Documents refer to each other by their source name, so "panel.ccb" is looked up as
    // "panel.ccbi".
    const std::string fileName = CCBReader::deletePathExtension(name) + ".ccbi";
    mirel2d::FileUtils* files = mirel2d::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(fileName);
    // The outer reader can refuse a path here, before any file data is read; the property then
    // gets null.
    if (!reader->maySubDocument(fullPath)) {
        return nullptr;
    }
    auto document = std::make_shared<mirel2d::Data>(files->readFileData(fullPath));
    if (document->isNull()) {
        mirel2d::log("CCBReader: the sub-document %s cannot be read", fileName.c_str());
        return nullptr;
    }
    // Autoreleased at once, so the early return below needs no cleanup of the child.
    auto* child = new CCBReader(reader);
    child->autorelease();
    child->setDocumentPath(fullPath);
    CCBAnimationManager* manager = child->getAnimationManager();
    // The embedded root has no parent while it is being read, so relative positions and sizes at
    // its top level are measured against the container it will be placed in.
    manager->setRootContainerSize(reader->getAnimationManager()->getContainerSize(parent));
    child->setDocument(document);
    // The child shares the outer owner, so a selector or outlet aimed at the owner from inside the
    // sub-document reaches the same object.
    child->setOwner(reader->getOwner());
    manager->setOwner(child->getOwner());
    // The manager map of the outer reader is passed on, so one map serves the whole tree of
    // documents.
    Node* embedded = child->readDocument(false, reader->getManagerMap());
    if (embedded == nullptr) {
        return nullptr;
    }
    // An id of -1 means that no sequence plays by itself. The tween duration of 0 starts the
    // sequence without blending in.
    if (manager->getAutoPlaySequenceId() != -1) {
        manager->runAnimationsForSequenceIdTweenDuration(manager->getAutoPlaySequenceId(), 0.0f);
    }
    // With no owner object to bind to, the child's owner entries are handed up to this reader.
    // With deeper nesting they climb one level on each return while these conditions hold. The
    // child's document callbacks are not copied.
    if (reader->isScriptControlled() && child->isScriptControlled() && reader->getOwner() == nullptr) {
        const mirel2d::ValueVector callbackNames = child->getOwnerCallbackNames();
        const auto& callbackNodes = child->getOwnerCallbackNodes();
        // Names and nodes pair up by index, and the loop ends with the shorter list: three names
        // and two nodes give two entries.
        for (size_t i = 0; i < callbackNames.size() && i < callbackNodes.size(); ++i) {
            reader->addOwnerCallbackName(callbackNames[i].asString());
            reader->addOwnerCallbackNode(callbackNodes.at(i));
        }
        const mirel2d::ValueVector outletNames = child->getOwnerOutletNames();
        const auto& outletNodes = child->getOwnerOutletNodes();
        for (size_t i = 0; i < outletNames.size() && i < outletNodes.size(); ++i) {
            reader->addOwnerOutletName(outletNames[i].asString());
            reader->addOwnerOutletNode(outletNodes.at(i));
        }
    }
    return embedded;
}

}  // namespace mirelbuilder
