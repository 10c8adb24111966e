/*
 * Builds node trees from JSON layouts. The text is parsed, its sprite frames are registered, and
 * then the node tree is walked depth first: each entry's class name picks a loader from a table
 * filled by init, the loader makes and configures the node from the entry's options, and
 * components and children are attached afterwards. The current file's folder and version sit in
 * members that the loaders read along the way, so a nested sub-graph saves and restores them
 * around its own load. A loader that returns null drops its entry together with everything below
 * it.
 */
#include <string>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/object_factory.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/editor-support/layout/action_timeline_cache.h"
#include "engine/mirel2d/mirel/editor-support/layout/audio_component_protocol.h"
#include "engine/mirel2d/mirel/editor-support/layout/cs_loader.h"
#include "engine/mirel2d/mirel/editor-support/layout/gui_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/layout_file_names.h"
#include "engine/mirel2d/mirel/editor-support/layout/layout_readers.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_properties_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_reader_protocol.h"
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline_data.h"
#include "engine/mirel2d/mirel/nodes/component.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/particle_system_quad.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/nodes/tmx_tiled_map.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/ui/layout.h"
#include "engine/mirel2d/mirel/ui/list_view.h"
#include "engine/mirel2d/mirel/ui/page_view.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_message_box.h"
#include "platform/win32/win32_text.h"

namespace mirel2d {
namespace {

using mirelstudio::JsonValueHelper;

const JsonValueHelper* helper() { return JsonValueHelper::getInstance(); }

// Both init and isKnownWidgetClass go by this table, so a name added here gets a node loader and
// also takes the built-in branch of loadWidget.
const char* const kWidgetClasses[] = {"Panel",       "Button",     "CheckBox", "ImageView",  "TextAtlas", "LabelAtlas",
                                      "LabelBMFont", "TextBMFont", "Text",     "LoadingBar", "TextField", "Slider",
                                      "Layout",      "ScrollView", "ListView", "PageView",   "Widget",    "Label"};

std::u16string wide(const std::string& text) {
    // The first call has no output buffer and only returns the number of UTF-16 units needed: "é"
    // is two bytes in UTF-8 and gives 1. As the length is passed explicitly, no terminator is
    // counted; the string adds its own. Empty text gives 0 and skips the second call.
    const int32_t size =
        winapi::MultiByteToWideChar(winapi::CP_UTF8, 0, text.data(), static_cast<int32_t>(text.size()), nullptr, 0);
    std::u16string result(static_cast<size_t>(size), u'\0');
    if (size > 0) {
        winapi::MultiByteToWideChar(winapi::CP_UTF8, 0, text.data(), static_cast<int32_t>(text.size()), result.data(),
                                    size);
    }
    return result;
}

// The editor's progress boxes: the file's UTF-8 text as it is, an OK button, no owner.
void showProgress(const std::string& text, const char* caption) {
    // MessageBoxW returns only once the box is closed, so loading pauses at each of these calls.
    // The temporary strings live until the call has returned.
    winapi::MessageBoxW(nullptr, wide(text).c_str(), wide(caption).c_str(), winapi::MB_OK);
}

std::string textOf(const rapidjson::Value& json, const char* key) {
    // A null result becomes an empty string, because building a std::string from a null pointer is
    // undefined.
    const char* value = helper()->getStringValue_json(json, key);
    return value != nullptr ? value : "";
}

// The skews of a node's options, each only when it is not 0.
void applySkews(Node* node, const rapidjson::Value& options) {
    const float rotationSkewX = helper()->getFloatValue_json(options, "rotationSkewX");
    const float rotationSkewY = helper()->getFloatValue_json(options, "rotationSkewY");
    const float skewX = helper()->getFloatValue_json(options, "skewX");
    const float skewY = helper()->getFloatValue_json(options, "skewY");
    if (rotationSkewX != 0.0f) {
        node->setRotationSkewX(rotationSkewX);
    }
    if (rotationSkewY != 0.0f) {
        node->setRotationSkewY(rotationSkewY);
    }
    if (skewX != 0.0f) {
        node->setSkewX(skewX);
    }
    if (skewY != 0.0f) {
        node->setSkewY(skewY);
    }
}

// The property reader of a JSON layout's widgets lives for one widget; it is a Ref.
struct ReaderRelease {
    // unique_ptr calls this in place of delete, on whichever path loadWidget returns.
    void operator()(mirelstudio::WidgetPropertiesReader* reader) const { reader->release(); }
};

}  // namespace

void CSLoader::init() {
    // Assignment replaces the whole table, so running init again gives the same entries rather
    // than adding to old ones. Names are matched exactly, including case.
    _nodeLoaders = {{"Node", &CSLoader::loadPlainNode},
                    {"SubGraph", &CSLoader::loadSubGraph},
                    {"Sprite", &CSLoader::loadSprite},
                    {"Particle", &CSLoader::loadParticle},
                    {"TMXTiledMap", &CSLoader::loadTMXTiledMap}};
    for (const char* name : kWidgetClasses) {
        _nodeLoaders[name] = &CSLoader::loadWidget;
    }
    _componentLoaders = {{"ComAudio", &CSLoader::loadComAudio}};
    // The widgets and their readers by name, as the GUI layouts have them.
    mirelstudio::GUIReader::getInstance();
}

bool CSLoader::isKnownWidgetClass(const std::string& classname) {
    for (const char* name : kWidgetClasses) {
        if (classname == name) {
            return true;
        }
    }
    return false;
}

bool CSLoader::isCustomWidgetClass(const std::string& classname) {
    // An object is really made here just to test its type, so each call costs a construction. A
    // null result also fails the cast and gives false.
    Ref* probe = ObjectFactory::getInstance()->createObject(classname);
    return dynamic_cast<ui::Widget*>(probe) != nullptr;
}

Node* CSLoader::createNodeFromJson(const std::string& filename) {
    // For "ui/main.json" the folder is "ui/", and file names in the layout are appended to it. The
    // GUI reader keeps its own copy, so the two have to be set together; with recording off both
    // are empty.
    _jsonPath = _recordJsonPath ? directoryPartOf(filename) : std::string();
    mirelstudio::GUIReader::getInstance()->setFilePath(_jsonPath);
    return loadNodeWithFile(filename);
}

Node* CSLoader::loadNodeWithFile(const std::string& fileName) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = FileUtils::normalizePath(files->fullPathForFilename(fileName));
    const std::string content = files->getStringFromFile(fileName);
    showProgress(content, "loadNodeWithFile0");
    // The path is normalised as in loadSubGraph, so a sub-graph that names this file in another
    // spelling is still recognised while the tree is built.
    loading.insert(fullPath);
    Node* node = loadNodeWithContent(content);
    loading.erase(fullPath);
    showProgress(content, "loadNodeWithFile1");
    // The timeline is taken from the text already read, and is passed on even when no node came
    // out.
    mirelstudio::timeline::ActionTimelineCache::getInstance()->loadAnimationActionWithContent(fileName, content);
    return node;
}

Node* CSLoader::loadNodeWithContent(const std::string& content) {
    rapidjson::Document document;
    if (!JsonValueHelper::parse(document, content)) {
        logWithLevel(0, "GetParseError %s\n", "the text is no JSON document");
    }
    showProgress("ParseSucess!", "loadNodeWithContent0");
    // Has to be set before loadNode runs, because attachJsonChild decides by it how widget
    // children are placed.
    _jsonVersion = textOf(document, "mirel2dVersion");
    showProgress(_jsonVersion, "loadNodeWithContent1");
    // The two arrays run in parallel by index: with the folder "ui/", "a.plist" and "a.png" at
    // index 0 load "ui/a.plist" and "ui/a.png". This comes before the tree because loadSprite
    // looks its frames up by name.
    const int textures = helper()->getArrayCount_json(document, "textures");
    for (int i = 0; i < textures; ++i) {
        const char* plist = helper()->getStringValueFromArray_json(document, "textures", i);
        const char* image = helper()->getStringValueFromArray_json(document, "texturesPng", i);
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(_jsonPath + (plist != nullptr ? plist : ""),
                                                                 _jsonPath + (image != nullptr ? image : ""));
    }
    return loadNode(helper()->getSubDictionary_json(document, "nodeTree"));
}

Node* CSLoader::loadNode(const rapidjson::Value& json) {
    // The root enters with jsonDepth 0 and the 128th level with 127, so the 129th level is the
    // first one dropped. The counter is not reset for sub-graphs, so levels in nested JSON files
    // count towards the same limit.
    if (jsonDepth >= kMaxJsonNodeDepth) {
        logWithLevel(0, "JSON layout nests nodes deeper than %d levels: the deeper entries are dropped",
                     kMaxJsonNodeDepth);
        return nullptr;
    }
    ++jsonDepth;
    // Kept as a separate method so that its early returns cannot skip the decrement below.
    Node* node = loadNodeAtLevel(json);
    --jsonDepth;
    return node;
}

Node* CSLoader::loadNodeAtLevel(const rapidjson::Value& json) {
    const char* name = helper()->getStringValue_json(json, "classname");
    const std::string classname = name != nullptr ? name : "";
    const auto loader = _nodeLoaders.find(classname);
    // An unknown class loses its children as well, since they are read only after the node exists.
    if (name == nullptr || loader == _nodeLoaders.end()) {
        logWithLevel(0, "Not supported NodeType: %s", classname.c_str());
        return nullptr;
    }
    const rapidjson::Value& options = helper()->getSubDictionary_json(json, "options");
    // The loader sees only the options, not the whole entry. Components are listed inside the
    // options too, while children sit beside them in the entry.
    Node* node = (this->*loader->second)(options);
    if (node == nullptr) {
        return nullptr;
    }
    const int components = helper()->getArrayCount_json(options, "components");
    for (int i = 0; i < components; ++i) {
        if (Component* component = loadComponent(helper()->getDictionaryFromArray_json(options, "components", i))) {
            node->addComponent(component);
        }
    }
    const int children = helper()->getArrayCount_json(json, "children");
    for (int i = 0; i < children; ++i) {
        // The child comes back with its own subtree complete before it is attached. A null child
        // is skipped and its siblings still load.
        if (Node* child = loadNode(helper()->getDictionaryFromArray_json(json, "children", i))) {
            attachJsonChild(node, child);
        }
    }
    return node;
}

void CSLoader::attachJsonChild(Node* node, Node* child) {
    // These two containers take children through attachChild and return here, so the position
    // shift below never applies to them.
    if (dynamic_cast<ui::PageView*>(node) != nullptr || dynamic_cast<ui::ListView*>(node) != nullptr) {
        attachChild(node, child);
        return;
    }
    auto* widget = dynamic_cast<ui::Widget*>(child);
    auto* parent = dynamic_cast<ui::Widget*>(node);
    // Older files placed widget children from their widget parent's anchor point.
    if (_jsonVersion != "3.x" && widget != nullptr && parent != nullptr &&
        dynamic_cast<ui::Layout*>(parent) == nullptr) {
        if (widget->getPositionType() == ui::Widget::PositionType::PERCENT) {
            // A parent anchor of (0.5, 0.5) turns a child's (0.25, 0) into (0.75, 0.5). The
            // position in points is moved as well, by the same anchor expressed in points.
            widget->setPositionPercent(parent->getAnchorPoint() + widget->getPositionPercent());
            widget->setPosition(widget->getPosition() + parent->getAnchorPointInPoints());
        } else {
            // With a 200 by 100 parent anchored at (0.5, 0.5), a child at (10, -20) moves by (100,
            // 50) to (110, 30).
            const Size size = parent->getContentSize();
            widget->setPosition(widget->getPosition() + Vec2(parent->getAnchorPoint().x * size.width,
                                                             parent->getAnchorPoint().y * size.height));
        }
    }
    node->addChild(child);
}

// Most setters run only when the value differs from the default tested here, so a node keeps what
// it already has where the file gives a default. The tag and the action data are the exception and
// are always written.
void CSLoader::applyNodeJsonProperties(Node* node, const rapidjson::Value& options) {
    const JsonValueHelper* h = helper();
    const float x = h->getFloatValue_json(options, "x");
    const float y = h->getFloatValue_json(options, "y");
    const float scaleX = h->getFloatValue_json(options, "scaleX", 1.0f);
    const float scaleY = h->getFloatValue_json(options, "scaleY", 1.0f);
    const float rotation = h->getFloatValue_json(options, "rotation");
    const float anchorX = h->getFloatValue_json(options, "anchorPointX", 0.5f);
    const float anchorY = h->getFloatValue_json(options, "anchorPointY", 0.5f);
    const float width = h->getFloatValue_json(options, "width");
    const float height = h->getFloatValue_json(options, "height");
    const int zOrder = h->getIntValue_json(options, "ZOrder");
    const bool visible = h->getBooleanValue_json(options, "visible");
    const int opacity = h->getIntValue_json(options, "opacity", 255);
    const int red = h->getIntValue_json(options, "colorR", 255);
    const int green = h->getIntValue_json(options, "colorG", 255);
    const int blue = h->getIntValue_json(options, "colorB", 255);
    if (x != 0.0f || y != 0.0f) {
        node->setPosition(Vec2(x, y));
    }
    if (scaleX != 1.0f) {
        node->setScaleX(scaleX);
    }
    if (scaleY != 1.0f) {
        node->setScaleY(scaleY);
    }
    if (rotation != 0.0f) {
        node->setRotation(rotation);
    }
    applySkews(node, options);
    if (anchorX != 0.5f || anchorY != 0.5f) {
        node->setAnchorPoint(Vec2(anchorX, anchorY));
    }
    // One non-zero side sets both: width 100 with height 0 gives Size(100, 0). When both are 0 the
    // node keeps its own size, such as the one a sprite takes from its texture.
    if (width != 0.0f || height != 0.0f) {
        node->setContentSize(Size(width, height));
    }
    if (zOrder != 0) {
        node->setLocalZOrder(zOrder);
    }
    // A node the file does not call visible is hidden.
    if (!visible) {
        node->setVisible(false);
    }
    if (opacity != 255) {
        // The cast keeps only the low eight bits, so values belong in 0 to 255: 300 would become
        // 44. The same holds for the colour channels below.
        node->setOpacity(static_cast<uint8_t>(opacity));
    }
    if (red != 255 || green != 255 || blue != 255) {
        node->setColor(Color3B(static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue)));
    }
    node->setTag(h->getIntValue_json(options, "tag"));
    // Replaces any user object set before, so the root of a sub-graph ends up with the action tag
    // of the entry that includes it, not the one from its own file.
    node->setUserObject(mirelstudio::timeline::ActionTimelineData::create(h->getIntValue_json(options, "actionTag")));
}

Node* CSLoader::loadPlainNode(const rapidjson::Value& json) {
    Node* node = Node::create();
    applyNodeJsonProperties(node, json);
    return node;
}

Node* CSLoader::loadSubGraph(const rapidjson::Value& json) {
    const std::string fileName = textOf(json, "fileName");
    Node* node = nullptr;
    if (!fileName.empty()) {
        // A sub-graph naming a file being loaded, or nesting too deep, stays an empty node.
        const std::string fullPath = FileUtils::normalizePath(FileUtils::getInstance()->fullPathForFilename(fileName));
        // nestingDepth is 0 in the outermost file, so sixteen nested loads can be open at once and
        // a seventeenth is refused.
        if (loading.count(fullPath) != 0 || nestingDepth >= kMaxNestingDepth) {
            logWithLevel(40, "loadSubGraph: %s nests itself or too deep", fileName.c_str());
        } else {
            // The nested file's own folder and version hold while it loads.
            const std::string outerPath = _jsonPath;
            const std::string outerVersion = _jsonVersion;
            ++nestingDepth;
            // Goes through the suffix dispatch, so a JSON layout can include a binary one as well
            // as another JSON file. A nested JSON file overwrites the folder and the version,
            // hence the copies above.
            node = createNode(fileName);
            --nestingDepth;
            _jsonPath = outerPath;
            _jsonVersion = outerVersion;
            // The nested load also changed the folder held by the GUI reader, which restoring
            // _jsonPath alone would not undo.
            mirelstudio::GUIReader::getInstance()->setFilePath(outerPath);
        }
    }
    // Covers a missing name, a refused nesting and a failed load alike, so the entry's children
    // still have a parent.
    if (node == nullptr) {
        node = Node::create();
    }
    // Applied on top of the nested root's own values: a scaleX of 2 from the nested file stays
    // when this entry gives 1, since defaults are not written.
    applyNodeJsonProperties(node, json);
    return node;
}

Node* CSLoader::loadSprite(const rapidjson::Value& json) {
    Sprite* sprite = nullptr;
    if (const char* name = helper()->getStringValue_json(json, "fileName")) {
        // A registered frame wins over a file of the same name. Only when no frame matches is the
        // name read as an image below _jsonPath, and a failed image falls back to a blank sprite
        // so the entry and its children survive.
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
            sprite = Sprite::createWithSpriteFrame(frame);
        } else {
            sprite = Sprite::create(_jsonPath + name);
        }
        if (sprite == nullptr) {
            sprite = Sprite::create();
            logWithLevel(0, "filePath is empty. Create a sprite with no texture");
        }
    } else {
        sprite = Sprite::create();
    }
    applyNodeJsonProperties(sprite, json);
    if (helper()->getBooleanValue_json(json, "flipX")) {
        sprite->setFlippedX(true);
    }
    if (helper()->getBooleanValue_json(json, "flipY")) {
        sprite->setFlippedY(true);
    }
    return sprite;
}

Node* CSLoader::loadParticle(const rapidjson::Value& json) {
    ParticleSystemQuad* particles = ParticleSystemQuad::create(textOf(json, "plistFile"));
    if (particles != nullptr) {
        // Set after creation, so the count in the layout replaces the one the particle file
        // brought along.
        particles->setTotalParticles(helper()->getIntValue_json(json, "particleNum"));
        applyNodeJsonProperties(particles, json);
    }
    return particles;
}

Node* CSLoader::loadTMXTiledMap(const rapidjson::Value& json) {
    const std::string file = textOf(json, "tmxFile");
    // A file name takes precedence. Inline XML is used only together with a resource path; without
    // both there is no map and the entry is dropped.
    if (!file.empty()) {
        return TMXTiledMap::create(file);
    }
    const std::string xml = textOf(json, "tmxString");
    const std::string resourcePath = textOf(json, "resourcePath");
    if (!xml.empty() && !resourcePath.empty()) {
        return TMXTiledMap::createWithXML(xml, resourcePath);
    }
    return nullptr;
}

Node* CSLoader::loadWidget(const rapidjson::Value& json) {
    // This is the class name inside the options, which can differ from the one that chose this
    // loader: an entry of class "Widget" may name a custom class here and take the second branch.
    const char* name = helper()->getStringValue_json(json, "classname");
    if (name == nullptr) {
        return nullptr;
    }
    const std::string classname = name;
    std::unique_ptr<mirelstudio::WidgetPropertiesReader, ReaderRelease> reader(
        new mirelstudio::WidgetPropertiesReader0300());
    ObjectFactory* factory = ObjectFactory::getInstance();
    ui::Widget* widget = nullptr;
    if (isKnownWidgetClass(classname)) {
        const std::string guiClass = mirelstudio::toGUIClassName(classname);
        widget = dynamic_cast<ui::Widget*>(factory->createObject(guiClass));
        // The reader is looked up under the mapped class name plus "Reader", so both names have to
        // be registered with the factory. If only the reader is lacking, the widget is still
        // returned, with just its skews and action data set.
        auto* widgetReader =
            dynamic_cast<mirelstudio::WidgetReaderProtocol*>(factory->createObject(guiClass + "Reader"));
        if (widget != nullptr && widgetReader != nullptr) {
            reader->setPropsForAllWidgetFromJsonDictionary(widgetReader, widget, json);
        }
    } else if (isCustomWidgetClass(classname)) {
        widget = dynamic_cast<ui::Widget*>(factory->createObject(classname));
        auto* widgetReader = dynamic_cast<mirelstudio::WidgetReaderProtocol*>(
            factory->createObject(mirelstudio::readerNameForWidget(widget)));
        if (widget != nullptr && widgetReader != nullptr) {
            reader->setPropsForAllWidgetFromJsonDictionary(widgetReader, widget, json);
            rapidjson::Document custom;
            // The custom properties are a JSON document stored as a string inside the options,
            // hence the second parse. They are applied after the common properties.
            if (!JsonValueHelper::parse(custom, textOf(json, "customProperty"))) {
                logWithLevel(0, "GetParseError %s\n", "the custom properties are no JSON document");
            }
            reader->setPropsForAllCustomWidgetFromJsonDictionary(classname, widget, custom);
        } else {
            logWithLevel(0, "Widget or WidgetReader doesn't exists!!!  Please check your protocol buffers file.");
        }
    }
    if (widget != nullptr) {
        // Widgets do not pass through applyNodeJsonProperties, so their skews and the action tag
        // are set here for both branches.
        applySkews(widget, json);
        widget->setUserObject(
            mirelstudio::timeline::ActionTimelineData::create(helper()->getIntValue_json(json, "actionTag")));
    }
    return widget;
}

Component* CSLoader::loadComponent(const rapidjson::Value& json) {
    const auto loader = _componentLoaders.find(textOf(json, "componentType"));
    // An unknown or absent component type gives null, which loadNodeAtLevel skips without dropping
    // the node.
    return loader != _componentLoaders.end() ? (this->*loader->second)(json) : nullptr;
}

Component* CSLoader::loadComAudio(const rapidjson::Value& json) {
    Ref* made = ObjectFactory::getInstance()->createObject("ComAudio");
    auto* component = dynamic_cast<Component*>(made);
    if (component == nullptr) {
        logWithLevel(40, "loadComAudio: no audio component is registered");
        return nullptr;
    }
    component->setName(textOf(json, "componentName"));
    component->setEnabled(helper()->getBooleanValue_json(json, "componentEnabled"));
    // The cast starts from the Ref because the audio protocol is a separate base from Component. A
    // component without that protocol is still returned, with only its name and enabled flag set.
    if (auto* audio = dynamic_cast<mirelstudio::AudioComponentProtocol*>(made)) {
        audio->setAudioFile(textOf(json, "comAudioFilePath").c_str());
        audio->setAudioLoop(helper()->getBooleanValue_json(json, "comAudioloop"));
    }
    return component;
}

}  // namespace mirel2d
