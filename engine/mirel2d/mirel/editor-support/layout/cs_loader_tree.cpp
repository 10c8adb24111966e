// The walk of a layout's node tree: one entry, its reader, its nested layout and its children.
#include <string>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/object_factory.h"
#include "engine/mirel2d/mirel/editor-support/layout/action_timeline_cache.h"
#include "engine/mirel2d/mirel/editor-support/layout/com_audio_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/cs_loader.h"
#include "engine/mirel2d/mirel/editor-support/layout/layout_readers.h"
#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader_protocol.h"
#include "engine/mirel2d/mirel/editor-support/layout/project_node_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_callback_handler_protocol.h"
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/ui/helper.h"
#include "engine/mirel2d/mirel/ui/list_view.h"
#include "engine/mirel2d/mirel/ui/page_view.h"

namespace mirel2d {
namespace {

std::string text(const flatbuffers::String* value) { return value != nullptr ? value->str() : std::string(); }

const flatbuffers::Table* optionsOf(const mirelstudio::csb::NodeTree* entry) {
    const auto* options = entry->options();
    return options != nullptr ? reinterpret_cast<const flatbuffers::Table*>(options->data()) : nullptr;
}

}  // namespace

Node* CSLoader::nestedLayout(const std::string& filePath, mirelstudio::timeline::ActionTimeline** action) {
    FileUtils* files = FileUtils::getInstance();
    if (filePath.empty() || !files->isFileExist(filePath)) {
        return Node::create();
    }
    const std::string fullPath = FileUtils::normalizePath(files->fullPathForFilename(filePath));
    if (loading.count(fullPath) != 0 || nestingDepth >= kMaxNestingDepth) {
        logWithLevel(40, "nodeWithFlatBuffers: %s nests itself or too deep", filePath.c_str());
        return Node::create();
    }
    // The outer file's widgets keep binding against the outer file's handler.
    Node* outerRoot = callbackRoot;
    ++nestingDepth;
    Node* node = createNodeWithFlatBuffersFile(filePath);
    --nestingDepth;
    callbackRoot = outerRoot;
    if (node != nullptr) {
        *action = mirelstudio::timeline::ActionTimelineCache::getInstance()->createActionWithFlatBuffersFile(filePath);
    }
    return node;
}

void CSLoader::attachChild(Node* node, Node* child) {
    if (auto* pages = dynamic_cast<ui::PageView*>(node)) {
        if (auto* page = dynamic_cast<ui::Layout*>(child)) {
            pages->addPage(page);
        }
    } else if (auto* list = dynamic_cast<ui::ListView*>(node)) {
        if (auto* item = dynamic_cast<ui::Widget*>(child)) {
            list->pushBackCustomItem(item);
        }
    } else {
        node->addChild(child);
    }
}

Node* CSLoader::nodeWithFlatBuffers(const mirelstudio::csb::NodeTree* entry) {
    if (entry == nullptr) {
        return nullptr;
    }
    std::string classname = text(entry->classname());
    logWithLevel(0, "classname = %s", classname.c_str());
    Node* node = nullptr;
    if (classname == "ProjectNode") {
        const auto* options = reinterpret_cast<const mirelstudio::csb::ProjectNodeOptions*>(optionsOf(entry));
        const std::string filePath = options != nullptr ? text(options->fileName()) : std::string();
        logWithLevel(0, "filePath = %s", filePath.c_str());
        mirelstudio::timeline::ActionTimeline* action = nullptr;
        node = simulatorLoad ? nestedSource(filePath, &action) : nestedLayout(filePath, &action);
        if (node != nullptr) {
            mirelstudio::ProjectNodeReader::getInstance()->setPropsWithFlatBuffers(
                node, reinterpret_cast<const flatbuffers::Table*>(options));
        }
        // Run after the entry's properties, so the action takes the entry's tag.
        if (node != nullptr && action != nullptr) {
            node->runAction(action);
            action->gotoFrameAndPause(0);
        }
    } else if (classname == "SimpleAudio") {
        const auto* options = reinterpret_cast<const mirelstudio::csb::ComAudioOptions*>(optionsOf(entry));
        node = Node::create();
        if (node != nullptr) {
            if (Component* audio = mirelstudio::ComAudioReader::createComAudioWithFlatBuffers(options)) {
                node->addComponent(audio);
                mirelstudio::ComAudioReader::getInstance()->setPropsWithFlatBuffers(
                    node, reinterpret_cast<const flatbuffers::Table*>(options));
            }
        }
    } else {
        const std::string custom = text(entry->customClassName());
        if (!custom.empty()) {
            classname = custom;
        }
        Ref* object = ObjectFactory::getInstance()->createObject(mirelstudio::toGUIClassName(classname) + "Reader");
        auto* reader = dynamic_cast<mirelstudio::NodeReaderProtocol*>(object);
        node = reader != nullptr ? reader->createNodeWithFlatBuffers(optionsOf(entry)) : nullptr;
        if (auto* widget = dynamic_cast<ui::Widget*>(node)) {
            bindCallback(std::string(widget->getCallbackName()), std::string(widget->getCallbackType()), widget,
                         callbackRoot);
        }
        if (callbackRoot == nullptr) {
            callbackRoot = node;
        }
    }
    if (node == nullptr) {
        return nullptr;
    }
    const auto* children = entry->children();
    logWithLevel(0, "size = %d", children != nullptr ? static_cast<int>(children->size()) : 0);
    if (children != nullptr) {
        for (const auto* childEntry : *children) {
            Node* child = nodeWithFlatBuffers(childEntry);
            if (child != nullptr) {
                if (simulatorLoad) {
                    logWithLevel(0, "child = %p", static_cast<void*>(child));
                } else {
                    logWithLevel(0, "child = %s", child->getName().c_str());
                }
                attachChild(node, child);
            }
            if (simulatorLoad) {
                ui::Helper::doLayout(node);
            }
        }
    }
    return node;
}

bool CSLoader::bindCallback(const std::string& callbackName, const std::string& callbackType, ui::Widget* sender,
                            Node* handler) {
    auto* callbacks = dynamic_cast<mirelstudio::WidgetCallBackHandlerProtocol*>(handler);
    if (callbacks != nullptr && sender != nullptr) {
        if (callbackType == "Click") {
            if (auto callback = callbacks->findClickCallback(callbackName)) {
                sender->addClickListener(callback);
                return true;
            }
        } else if (callbackType == "Touch") {
            if (auto callback = callbacks->findTouchCallback(callbackName)) {
                sender->addTouchEventListener(callback);
                return true;
            }
        } else if (callbackType == "Event") {
            if (auto callback = callbacks->findEventCallback(callbackName)) {
                sender->addEditorEventListener(callback);
                return true;
            }
        }
    }
    logWithLevel(0, "callBackName %s cannot be found", callbackName.c_str());
    return false;
}

}  // namespace mirel2d
