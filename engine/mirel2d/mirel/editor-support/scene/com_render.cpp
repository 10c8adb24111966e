/*
 * Builds a display node from a scene entry and keeps a reference to it for the life of the
 * component. Loading runs from serialize through makeNode, which picks a loader by resource type,
 * class name and file extension, and ends in setNode. Attaching is a separate step: onEnter adds
 * the node to the owner and onExit removes it. The component's own reference lets the node outlive
 * that removal, so it can be added again later.
 */
#include "engine/mirel2d/mirel/editor-support/scene/com_render.h"

#include "engine/mirel2d/mirel/base/data.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data_manager.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature_animation.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/editor-support/layout/gui_reader.h"
#include "engine/mirel2d/mirel/editor-support/scene/component_entry.h"
#include "engine/mirel2d/mirel/editor-support/scene/component_record.h"
#include "engine/mirel2d/mirel/editor-support/scene/file_extension.h"
#include "engine/mirel2d/mirel/nodes/particle_system_quad.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/nodes/tmx_tiled_map.h"
#include "engine/mirel2d/mirel/ui/widget.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace mirelstudio {

namespace {

// Position of the file data child in a binary render entry.
constexpr int kRenderFileData = 4;

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The comparison is with upper-case text, so the argument has to come from upperCaseExtension and
// include the dot.
bool isJsonFile(const std::string& extension) { return extension == ".JSON" || extension == ".EXPORTJSON"; }

// The name of the first armature an armature file holds; empty when it has none or cannot be read.
std::string firstArmatureName(const std::string& path, const std::string& extension) {
    // Both forms hold an "armature_data" array, and its first element's "name" is the result. The
    // file is parsed here just for that name; makeArmature afterwards hands the same path to the
    // armature manager to load the data itself.
    mirel2d::FileUtils* files = mirel2d::FileUtils::getInstance();
    if (isJsonFile(extension)) {
        rapidjson::Document document;
        if (!JsonValueHelper::parse(document, files->getStringFromFile(path))) {
            mirel2d::log("read json file[%s] error!\n", path.c_str());
            return "";
        }
        const JsonValueHelper& json = *JsonValueHelper::getInstance();
        const char* name =
            json.getStringValue_json(json.getDictionaryFromArray_json(document, "armature_data", 0), "name");
        return name != nullptr ? name : "";
    }
    const mirel2d::Data bytes = files->getDataFromFile(path);
    BinaryTreeLoader tree;
    // The null check comes first, so the loader is not given an empty buffer.
    if (bytes.isNull() || !tree.readBuffer(bytes.getBytes(), bytes.getSize())) {
        return "";
    }
    const BinaryTreeView first = BinaryTreeView(tree, tree.getRootNode()).member("armature_data").child(0);
    const char* name = first.isObject() ? first.member("name").value() : nullptr;
    // The text is copied into the returned string while the tree and its bytes are still alive.
    return name != nullptr ? name : "";
}

}  // namespace

ComRender::ComRender() { setName(COMPONENT_NAME); }

ComRender::ComRender(mirel2d::Node* node, const char* componentName) {
    // The member initialiser has already made render null, so setNode finds no old node to release
    // here.
    setNode(node);
    setName(componentName != nullptr ? componentName : COMPONENT_NAME);
}

// Drops the component's reference; the node lives on if something else, such as a parent, still
// retains it.
ComRender::~ComRender() { setNode(nullptr); }

ComRender* ComRender::create() {
    return mirel2d::autoreleasedIfInitialised(new ComRender(), [](ComRender* made) { return made->init(); });
}

ComRender* ComRender::create(mirel2d::Node* node, const char* componentName) {
    return mirel2d::autoreleasedIfInitialised(new ComRender(node, componentName),
                                              [](ComRender* made) { return made->init(); });
}

mirel2d::Ref* ComRender::createInstance() { return create(); }

// The new node is retained before the old one is released so that setting the same node again is
// harmless. With a single reference the count goes from 1 to 2 and back to 1; releasing first
// would take it to 0 and destroy the node about to be stored.
void ComRender::setNode(mirel2d::Node* node) {
    if (node != nullptr) {
        node->retain();
    }
    if (render != nullptr) {
        render->release();
    }
    render = node;
}

void ComRender::onEnter() {
    if (getOwner() != nullptr && render != nullptr) {
        getOwner()->addChild(render);
    }
}

void ComRender::onExit() {
    if (getOwner() != nullptr && render != nullptr) {
        // The true argument also cleans up the node, which stops its running actions and scheduled
        // callbacks. The node itself survives because this component still retains it.
        getOwner()->removeChild(render, true);
    }
}

mirel2d::Node* ComRender::makeArmature(const ComponentRecord& record, const std::string& path) {
    const std::string extension = upperCaseExtension(path);
    if (!isJsonFile(extension) && extension != ".CSB") {
        return nullptr;
    }
    const std::string name = firstArmatureName(path, extension);
    if (name.empty()) {
        return nullptr;
    }
    // The file's data has to be registered first, since Armature::create is given just a name and
    // no path.
    ArmatureDataManager::getInstance()->addArmatureFileInfo(path);
    Armature* armature = Armature::create(name);
    if (armature == nullptr) {
        return nullptr;
    }
    // The starting movement is optional; without one the armature is returned with no animation
    // started.
    if (const char* movement = ComponentEntry::text(record, "selectedactionname")) {
        armature->getAnimation()->play(movement);
    }
    return armature;
}

// Resource type 0 means that the path names a file to load, and type 1 that it names a frame in a
// sprite sheet. Other types, including the -1 of a missing one, give null, as does a class name
// that is not handled or a file name that does not match its kind.
mirel2d::Node* ComRender::makeNode(const ComponentRecord& record, const ComponentEntry& entry) {
    const std::string& kind = entry.className;
    if (entry.resourceType == 0) {
        const std::string path = fullPathOf(record, entry.path);
        if (kind == "CCSprite") {
            // The test looks for the text anywhere in the path and is case-sensitive, so
            // "hero.png" passes and "hero.PNG" gives null. The armature and GUI branches compare
            // an upper-cased extension instead.
            return contains(path, ".png") || contains(path, ".pvr.ccz") ? mirel2d::Sprite::create(path) : nullptr;
        }
        if (kind == "CCTMXTiledMap") {
            return contains(path, ".tmx") ? mirel2d::TMXTiledMap::create(path) : nullptr;
        }
        if (kind == "CCParticleSystemQuad") {
            if (!contains(path, ".plist")) {
                return nullptr;
            }
            mirel2d::ParticleSystemQuad* particles = mirel2d::ParticleSystemQuad::create(path);
            if (particles != nullptr) {
                // Puts the system at the owner's origin, whatever position creation gave it.
                particles->setPosition(mirel2d::Vec2(0.0f, 0.0f));
            }
            return particles;
        }
        if (kind == "CCArmature") {
            return makeArmature(record, path);
        }
        if (kind == "GUIComponent") {
            const std::string extension = upperCaseExtension(path);
            if (isJsonFile(extension)) {
                return GUIReader::getInstance()->widgetFromJsonFile(path.c_str());
            }
            return extension == ".CSB" ? GUIReader::getInstance()->widgetFromBinaryFile(path.c_str()) : nullptr;
        }
        return nullptr;
    }
    if (entry.resourceType == 1 && kind == "CCSprite" && contains(entry.plistFile, ".plist") &&
        contains(entry.path, ".png")) {
        // The sheet's frames must be in the cache before the sprite is made, because the entry's
        // path serves here as a frame name and not as a file.
        mirel2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(entry.plistFile);
        return mirel2d::Sprite::createWithSpriteFrameName(entry.path);
    }
    return nullptr;
}

bool ComRender::serialize(void* data) {
    if (data == nullptr) {
        return false;
    }
    const auto& record = *static_cast<const ComponentRecord*>(data);
    const ComponentEntry entry = ComponentEntry::read(record, kRenderFileData);
    if (!entry.hasClassName) {
        return false;
    }
    // The name is taken before the node is made, so it changes even when the resource cannot be
    // loaded.
    if (entry.hasName) {
        setName(entry.name);
    }
    mirel2d::Node* node = makeNode(record, entry);
    // On failure the method leaves before setNode, so a node from an earlier load stays in place.
    if (node == nullptr) {
        return false;
    }
    setNode(node);
    return true;
}

}  // namespace mirelstudio
