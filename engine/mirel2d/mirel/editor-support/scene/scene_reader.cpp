#include "engine/mirel2d/mirel/editor-support/scene/scene_reader.h"

#include <cstring>
#include <iterator>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/mirel2d/mirel/base/data.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/object_factory.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/editor-support/scene/com_attribute.h"
#include "engine/mirel2d/mirel/editor-support/scene/com_audio.h"
#include "engine/mirel2d/mirel/editor-support/scene/com_controller.h"
#include "engine/mirel2d/mirel/editor-support/scene/com_render.h"
#include "engine/mirel2d/mirel/editor-support/scene/file_extension.h"
#include "engine/mirel2d/mirel/editor-support/scene/scene_entries.h"
#include "engine/mirel2d/mirel/editor-support/scene/trigger_mng.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace mirelstudio {

namespace {

SceneReader* reader = nullptr;

// The factory class a scene component's class name makes, or null for none.
const char* factoryClass(const char* sceneClass) {
    static constexpr std::pair<const char*, const char*> kClasses[] = {
        {"CCSprite", "ComRender"},
        {"CCTMXTiledMap", "ComRender"},
        {"CCParticleSystemQuad", "ComRender"},
        {"CCArmature", "ComRender"},
        {"GUIComponent", "ComRender"},
        {"CCComAudio", "ComAudio"},
        {"CCBackgroundAudio", "ComAudio"},
        {"CCComController", "ComController"},
        {"CCComAttribute", "ComAttribute"},
        {"CCScene", "Scene"},
    };
    for (const auto& [scene, factory] : kClasses) {
        if (std::strcmp(scene, sceneClass) == 0) {
            return factory;
        }
    }
    return nullptr;
}

// Builds game objects from either form of entry.
template <typename Entry>
class GameObjectBuilder {
public:
    GameObjectBuilder(SceneReader::AttachComponentType attach, const SceneReader::ComponentCallback& callback)
        : attach(attach), callback(callback) {}

    // False when game objects nest deeper than the reader takes.
    static bool withinNesting(const Entry& root) {
        std::vector<std::pair<Entry, int>> pending{{root, 1}};
        while (!pending.empty()) {
            auto [entry, depth] = pending.back();
            pending.pop_back();
            for (int i = 0, n = entry.count("gameobjects"); i < n; ++i) {
                const Entry child = entry.element("gameobjects", i);
                if (!child.exists()) {
                    break;
                }
                if (depth + 1 > SceneReader::kMaxNesting) {
                    return false;
                }
                pending.emplace_back(child, depth + 1);
            }
        }
        return true;
    }

    // The game object's node (autoreleased without a parent), or null for an entry that is no
    // "CCNode" (when the class is asked for).
    mirel2d::Node* build(const Entry& entry, mirel2d::Node* parent, bool classRequired) {
        const char* className = entry.text("classname");
        if (classRequired && (className == nullptr || std::strcmp(className, "CCNode") != 0)) {
            return nullptr;
        }
        std::vector<mirel2d::Component*> queued;
        ComRender* render = readComponents(entry, queued);
        mirel2d::Node* node = nullptr;
        if (parent == nullptr) {
            node = mirel2d::Node::create();
            if (render != nullptr) {
                queued.push_back(render);
            }
        } else if (render == nullptr || attach == SceneReader::EMPTY_NODE) {
            node = mirel2d::Node::create();
            if (render != nullptr) {
                queued.push_back(render);
            }
            parent->addChild(node);
        } else {
            node = render->getNode();
            node->retain();
            render->setNode(nullptr);
            parent->addChild(node);
            node->release();
        }
        setProperties(entry, node);
        for (mirel2d::Component* component : queued) {
            node->addComponent(component);
        }
        for (int i = 0, n = entry.count("gameobjects"); i < n; ++i) {
            const Entry child = entry.element("gameobjects", i);
            if (!child.exists()) {
                break;
            }
            build(child, node, true);
        }
        const Entry canvas = entry.member("CanvasSize");
        if (canvas.exists()) {
            node->setContentSize(mirel2d::Size(static_cast<float>(canvas.integer("_width", 0)),
                                               static_cast<float>(canvas.integer("_height", 0))));
        }
        return node;
    }

private:
    // Makes and reads each component; answers the render component, queueing the others.
    ComRender* readComponents(const Entry& entry, std::vector<mirel2d::Component*>& queued) {
        ComRender* render = nullptr;
        for (int i = 0, n = entry.count("components"); i < n; ++i) {
            const Entry element = entry.element("components", i);
            if (!element.exists()) {
                break;
            }
            const char* sceneClass = element.componentClass();
            const char* factory = sceneClass != nullptr ? factoryClass(sceneClass) : nullptr;
            if (factory == nullptr) {
                continue;
            }
            mirel2d::logWithLevel(0, "classname = %s", sceneClass);
            auto* component =
                dynamic_cast<mirel2d::Component*>(mirel2d::ObjectFactory::getInstance()->createObject(factory));
            if (component == nullptr) {
                continue;
            }
            ComponentRecord record = element.record();
            record.foundPaths = &foundPaths;
            const bool read = component->serialize(&record);
            auto* asRender = dynamic_cast<ComRender*>(component);
            if (read && asRender != nullptr && render == nullptr) {
                render = asRender;
            } else if (read) {
                queued.push_back(component);
            }
            if (callback) {
                callback(component, &record);
            }
        }
        return render;
    }

    static void setProperties(const Entry& entry, mirel2d::Node* node) {
        node->setPosition(mirel2d::Vec2(entry.real("x", 0.0f), entry.real("y", 0.0f)));
        node->setVisible(entry.integer("visible", 1) != 0);
        node->setTag(entry.integer("objecttag", -1));
        node->setLocalZOrder(entry.integer("zorder", 0));
        node->setScaleX(entry.real("scalex", 1.0f));
        node->setScaleY(entry.real("scaley", 1.0f));
        node->setRotation(entry.real("rotation", 0.0f));
        const char* name = entry.text("name");
        node->setName(name != nullptr ? name : "");
    }

    SceneReader::AttachComponentType attach;
    const SceneReader::ComponentCallback& callback;
    std::unordered_map<std::string, std::string> foundPaths;
};

// True, with a line, for a scene whose game objects nest deeper than the reader takes.
template <typename Entry>
bool nestedTooDeep(const Entry& root, const std::string& fileName) {
    if (GameObjectBuilder<Entry>::withinNesting(root)) {
        return false;
    }
    mirel2d::logWithLevel(40, "scene file [%s] nests game objects deeper than %d levels", fileName.c_str(),
                          SceneReader::kMaxNesting);
    return true;
}

}  // namespace

void registerSceneComponents() {
    mirel2d::ObjectFactory::TInfo("ComAttribute", &ComAttribute::createInstance);
    mirel2d::ObjectFactory::TInfo("ComRender", &ComRender::createInstance);
    mirel2d::ObjectFactory::TInfo("ComAudio", &ComAudio::createInstance);
    mirel2d::ObjectFactory::TInfo("ComController", &ComController::createInstance);
}

SceneReader::SceneReader() { registerSceneComponents(); }

SceneReader::~SceneReader() { setRoot(nullptr); }

SceneReader* SceneReader::getInstance() {
    if (reader == nullptr) {
        reader = new SceneReader();
    }
    return reader;
}

void SceneReader::destroyInstance() {
    JsonValueHelper::destroyInstance();
    TriggerMng::destroyInstance();
    delete reader;
    reader = nullptr;
}

void SceneReader::setRoot(mirel2d::Node* root) {
    if (root != nullptr) {
        root->retain();
    }
    if (rootNode != nullptr) {
        rootNode->release();
    }
    rootNode = root;
}

mirel2d::Node* SceneReader::createNodeWithSceneFile(const std::string& fileName, AttachComponentType attachComponent) {
    attachComponentType = attachComponent;
    const std::string extension = upperCaseExtension(fileName);
    if (extension == ".JSON") {
        setRoot(nullptr);
        mirel2d::Node* root = readJson(fileName);
        setRoot(root);
        return root;
    }
    if (extension == ".CSB") {
        mirel2d::Node* root = readBinary(fileName);
        setRoot(root);
        return root;
    }
    mirel2d::log("read file [%s] error!\n", fileName.c_str());
    return nullptr;
}

mirel2d::Node* SceneReader::readJson(const std::string& fileName) {
    mirel2d::FileUtils* files = mirel2d::FileUtils::getInstance();
    rapidjson::Document document;
    if (!JsonValueHelper::parse(document, files->getStringFromFile(files->fullPathForFilename(fileName)))) {
        mirel2d::log("read file [%s] error!\n", fileName.c_str());
        return nullptr;
    }
    const JsonSceneEntry root(document);
    if (nestedTooDeep(root, fileName)) {
        return nullptr;
    }
    mirel2d::Node* node =
        GameObjectBuilder<JsonSceneEntry>(attachComponentType, componentCallback).build(root, nullptr, true);
    TriggerMng::getInstance()->parse(document);
    return node;
}

mirel2d::Node* SceneReader::readBinary(const std::string& fileName) {
    mirel2d::FileUtils* files = mirel2d::FileUtils::getInstance();
    const mirel2d::Data bytes = files->getDataFromFile(files->fullPathForFilename(fileName));
    BinaryTreeLoader tree;
    if (bytes.isNull() || !tree.readBuffer(bytes.getBytes(), bytes.getSize())) {
        mirel2d::log("read file [%s] error!\n", fileName.c_str());
        return nullptr;
    }
    const BinaryTreeView rootView(tree, tree.getRootNode());
    if (!rootView.isObject()) {
        mirel2d::log("read file [%s] error!\n", fileName.c_str());
        return nullptr;
    }
    const BinarySceneEntry root(rootView);
    if (nestedTooDeep(root, fileName)) {
        return nullptr;
    }
    // The binary root is taken as a game object whatever its class.
    mirel2d::Node* node =
        GameObjectBuilder<BinarySceneEntry>(attachComponentType, componentCallback).build(root, nullptr, false);
    TriggerMng::getInstance()->parse(tree, tree.getRootNode());
    return node;
}

mirel2d::Node* SceneReader::getNodeByTag(int32_t tag) const {
    if (rootNode == nullptr) {
        return nullptr;
    }
    std::vector<mirel2d::Node*> pending{rootNode};
    while (!pending.empty()) {
        mirel2d::Node* node = pending.back();
        pending.pop_back();
        if (node->getTag() == tag) {
            return node;
        }
        const auto& children = node->getChildren();
        // Children in order: the first is taken next.
        pending.insert(pending.end(), std::make_reverse_iterator(children.end()),
                       std::make_reverse_iterator(children.begin()));
    }
    return nullptr;
}

}  // namespace mirelstudio
