// The editor's preview: layouts built from XML sources converted in memory.
#include <string>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/editor-support/layout/action_timeline_cache.h"
#include "engine/mirel2d/mirel/editor-support/layout/cs_loader.h"
#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/editor-support/layout/layout_source_converter.h"
#include "engine/mirel2d/mirel/editor-support/layout/layout_verifier.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace mirel2d {

Node* CSLoader::createNodeWithFlatBuffersForSimulator(const std::string& filename) {
    mirelstudio::LayoutSourceConverter* converter = mirelstudio::LayoutSourceConverter::getInstance();
    converter->setSimulator(true);
    flatbuffers::FlatBufferBuilder* builder = converter->createFlatBuffersWithXMLFileForSimulator(filename);
    // A conversion that wrote no root has no buffer to read.
    const auto* root = builder->GetSize() != 0
                           ? mirelstudio::csb::verifiedLayoutRoot(builder->GetBufferPointer(), builder->GetSize())
                           : nullptr;
    Node* node = nullptr;
    if (root == nullptr) {
        logWithLevel(40, "createNodeWithFlatBuffersForSimulator: %s is no layout source", filename.c_str());
    } else {
        if (const auto* textures = root->textures()) {
            for (const flatbuffers::String* sheet : *textures) {
                SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet->str());
            }
        }
        const std::string fullPath = FileUtils::normalizePath(FileUtils::getInstance()->fullPathForFilename(filename));
        loading.insert(fullPath);
        node = nodeWithFlatBuffersForSimulator(root->nodeTree());
        loading.erase(fullPath);
    }
    callbackRoot = nullptr;
    converter->deleteFlatBufferBuilder();
    return node;
}

Node* CSLoader::nodeWithFlatBuffersForSimulator(const mirelstudio::csb::NodeTree* entry) {
    const bool outer = simulatorLoad;
    simulatorLoad = true;
    Node* node = nodeWithFlatBuffers(entry);
    simulatorLoad = outer;
    return node;
}

Node* CSLoader::nestedSource(const std::string& filePath, mirelstudio::timeline::ActionTimeline** action) {
    FileUtils* files = FileUtils::getInstance();
    if (filePath.empty() || !files->isFileExist(filePath)) {
        return Node::create();
    }
    if (loading.count(FileUtils::normalizePath(files->fullPathForFilename(filePath))) != 0 ||
        nestingDepth >= kMaxNestingDepth) {
        logWithLevel(40, "nodeWithFlatBuffersForSimulator: %s nests itself or too deep", filePath.c_str());
        return Node::create();
    }
    // The outer source's widgets keep binding against the outer source's handler.
    Node* outerRoot = callbackRoot;
    ++nestingDepth;
    Node* node = createNodeWithFlatBuffersForSimulator(filePath);
    --nestingDepth;
    callbackRoot = outerRoot;
    if (node != nullptr) {
        *action = mirelstudio::timeline::ActionTimelineCache::getInstance()->createActionWithFlatBuffersForSimulator(
            filePath);
    }
    return node;
}

}  // namespace mirel2d
