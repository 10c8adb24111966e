// The script module "mirelui_probe" of the test copy of the client: game scripts show a UI scene
// through it before the script bindings of the toolkit exist. run_scene(description) runs a scene of
// the description's steps, separated by ";", each words separated by spaces (positions of the
// bottom-left corner in the UI's points, y up):
//   color R G B A X Y W H                    a colour layer
//   gradient R G B A R G B A X Y W H         a gradient layer, from the first colour at its top to
//                                            the second at its bottom
//   sprite FILE X Y                          a sprite of the picture
//   async FILE X Y                           a sprite of the picture the texture cache loads on its
//                                            thread; its arrival logs "probe: async FILE loaded"
//                                            (or "failed")
//   label TEXT FILE W H FIRST X Y            an atlas label: W x H characters of the picture, the
//                                            first one the character code FIRST
//   item NORMAL SELECTED X Y NAME TEXT       an item of the scene's menu: activated, it logs
//                                            "probe: item NAME" and the label shows TEXT
//   skeleton FILE ATLAS ANIMATION TIME X Y   a skeleton animation node of the JSON skeleton file
//                                            over the atlas file, its skeleton's origin at X Y,
//                                            stepped TIME seconds into ANIMATION and paused there
//   layout X Y W H CLIP R G B                a layout clipping by CLIP ("stencil" or "scissor")
//                                            on a solid background; the widgets after it are its
//   widget NAME X Y W H                      a touch-enabled widget (in the last layout, at X Y
//                                            in it): its touch events log "probe: widget NAME
//                                            BEGAN" (MOVED, ENDED, CANCELED) and its clicks
//                                            "probe: widget NAME click"
// The scene is drawn in the director's 2D projection. Once a scene runs, the keys pressed log "probe: key CODE" (the
// toolkit's code), the text typed "probe: text HEX HEX..." (its UTF-8 bytes) and backspace "probe: delete".
#include <Python.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/ime_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_input.h"
#include "engine/mirel2d/mirel/nodes/label_atlas.h"
#include "engine/mirel2d/mirel/nodes/layer_color.h"
#include "engine/mirel2d/mirel/nodes/menu.h"
#include "engine/mirel2d/mirel/nodes/menu_item.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"
#include "engine/mirel2d/spine/nodes/skeleton_animation.h"
#include "engine/mirel2d/mirel/ui/layout.h"
#include "engine/python/bind/call.h"
#include "engine/python/bind/module.h"
#include "engine/utils/log_front.h"

namespace zubo::testing {
namespace {

// The text field every scene's typing goes to.
class ProbeField final : public mirel2d::IMEDelegate {
public:
    bool mayAttachWithIME() override { return true; }
    bool mayDetachWithIME() override { return true; }
    void insertText(const char* text, size_t length) override {
        std::string bytes;
        for (size_t i = 0; i < length; ++i) {
            char hex[4];
            std::snprintf(hex, sizeof(hex), " %02x", static_cast<unsigned char>(text[i]));
            bytes += hex;
        }
        common::LogInfo("probe: text%s", bytes.c_str());
    }
    void deleteBackward() override { common::LogInfo("probe: delete"); }
};

ProbeField& Field() {
    static ProbeField field;
    return field;
}

mirel2d::Color4B ReadColour(std::istringstream& words) {
    int r = 0, g = 0, b = 0, a = 0;
    words >> r >> g >> b >> a;
    return mirel2d::Color4B(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                            static_cast<uint8_t>(a));
}

const char* TouchName(mirel2d::ui::Widget::TouchEventType type) {
    switch (type) {
        case mirel2d::ui::Widget::TouchEventType::BEGAN:
            return "BEGAN";
        case mirel2d::ui::Widget::TouchEventType::MOVED:
            return "MOVED";
        case mirel2d::ui::Widget::TouchEventType::ENDED:
            return "ENDED";
        case mirel2d::ui::Widget::TouchEventType::CANCELED:
            return "CANCELED";
    }
    return "?";
}

// A layout step's clipping layout, or a widget step's widget added to the last layout (the scene
// when there is none); false for a step of another kind or one it cannot make.
bool AddWidgetStep(const std::string& kind, std::istringstream& words, mirel2d::Scene* scene,
                   mirel2d::ui::Layout** layout, bool* made) {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    if (kind == "layout") {
        std::string clip;
        int r = 0, g = 0, b = 0;
        words >> x >> y >> width >> height >> clip >> r >> g >> b;
        if (clip != "stencil" && clip != "scissor") {
            *made = false;
            return true;
        }
        *layout = mirel2d::ui::Layout::create();
        (*layout)->setContentSize(mirel2d::Size(width, height));
        (*layout)->setPosition(mirel2d::Vec2(x, y));
        (*layout)->setClippingType(clip == "stencil" ? mirel2d::ui::Layout::ClippingType::STENCIL
                                                     : mirel2d::ui::Layout::ClippingType::SCISSOR);
        (*layout)->setClippingEnabled(true);
        (*layout)->setBackGroundColor(
            mirel2d::Color3B(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)));
        (*layout)->setBackGroundColorType(mirel2d::ui::Layout::BackGroundColorType::SOLID);
        scene->addChild(*layout);
        *made = true;
        return true;
    }
    if (kind == "widget") {
        std::string name;
        words >> name >> x >> y >> width >> height;
        mirel2d::ui::Widget* widget = mirel2d::ui::Widget::create();
        widget->ignoreContentAdaptWithSize(false);
        widget->setContentSize(mirel2d::Size(width, height));
        widget->setAnchorPoint(mirel2d::Vec2(0, 0));
        widget->setPosition(mirel2d::Vec2(x, y));
        widget->setTouchEnabled(true);
        widget->addTouchEventListener([name](mirel2d::Ref*, mirel2d::ui::Widget::TouchEventType type) {
            common::LogInfo("probe: widget %s %s", name.c_str(), TouchName(type));
        });
        widget->addClickListener([name](mirel2d::Ref*) { common::LogInfo("probe: widget %s click", name.c_str()); });
        if (*layout != nullptr) {
            (*layout)->addChild(widget);
        } else {
            scene->addChild(widget);
        }
        *made = true;
        return true;
    }
    return false;
}

// The node of one step added to the scene (the label remembered for the items, the items gathered
// for the menu, the last layout for the widgets); false for a step it cannot make.
bool AddStep(const std::string& step, mirel2d::Scene* scene, mirel2d::LabelAtlas** label,
             mirel2d::Vector<mirel2d::MenuItem*>* items, mirel2d::ui::Layout** layout) {
    std::istringstream words(step);
    std::string kind;
    if (!(words >> kind)) {
        return true;
    }
    if (bool made = false; AddWidgetStep(kind, words, scene, layout, &made)) {
        return made;
    }
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    mirel2d::Node* node = nullptr;
    if (kind == "color") {
        const mirel2d::Color4B colour = ReadColour(words);
        words >> x >> y >> width >> height;
        node = mirel2d::LayerColor::create(colour, width, height);
    } else if (kind == "gradient") {
        const mirel2d::Color4B top = ReadColour(words);
        const mirel2d::Color4B bottom = ReadColour(words);
        words >> x >> y >> width >> height;
        auto* layer = mirel2d::LayerGradient::create(top, bottom);
        if (layer != nullptr) {
            layer->setContentSize(mirel2d::Size(width, height));
        }
        node = layer;
    } else if (kind == "sprite") {
        std::string file;
        words >> file >> x >> y;
        node = mirel2d::Sprite::create(file);
    } else if (kind == "async") {
        std::string file;
        words >> file >> x >> y;
        // The scene waits for the picture, which may arrive after the scene has gone.
        scene->retain();
        mirel2d::Director::getInstance()->getTextureCache()->addImageAsync(
            file, [scene, file, x, y](mirel2d::Texture2D* texture) {
                mirel2d::Sprite* sprite = texture != nullptr ? mirel2d::Sprite::createWithTexture(texture) : nullptr;
                if (sprite != nullptr) {
                    sprite->setAnchorPoint(mirel2d::Vec2(0, 0));
                    sprite->setPosition(x, y);
                    scene->addChild(sprite);
                }
                common::LogInfo("probe: async %s %s", file.c_str(), sprite != nullptr ? "loaded" : "failed");
                scene->release();
            });
        return true;
    } else if (kind == "label") {
        std::string text, file;
        int itemWidth = 0, itemHeight = 0, first = 0;
        words >> text >> file >> itemWidth >> itemHeight >> first >> x >> y;
        *label = mirel2d::LabelAtlas::create(text, file, itemWidth, itemHeight, first);
        node = *label;
    } else if (kind == "item") {
        std::string normal, selected, name, text;
        words >> normal >> selected >> x >> y >> name >> text;
        mirel2d::MenuItemImage* item =
            mirel2d::MenuItemImage::create(normal, selected, "", [label, name, text](mirel2d::Ref*) {
                common::LogInfo("probe: item %s", name.c_str());
                if (*label != nullptr) {
                    (*label)->setString(text);
                }
            });
        if (item == nullptr) {
            return false;
        }
        item->setAnchorPoint(mirel2d::Vec2(0, 0));
        item->setPosition(x, y);
        items->pushBack(item);
        return true;
    } else if (kind == "skeleton") {
        std::string file, atlas, animation;
        float time = 0.0f;
        words >> file >> atlas >> animation >> time >> x >> y;
        spine::SkeletonAnimation* skeleton = spine::SkeletonAnimation::createWithFile(file, atlas);
        if (skeleton == nullptr || skeleton->setAnimation(0, animation, false) == nullptr) {
            return false;
        }
        skeleton->update(time);
        skeleton->setTimeScale(0.0f);
        skeleton->setPosition(x, y);
        scene->addChild(skeleton);
        return true;
    } else {
        return false;
    }
    if (node == nullptr) {
        return false;
    }
    node->setAnchorPoint(mirel2d::Vec2(0, 0));
    node->setPosition(x, y);
    scene->addChild(node);
    return true;
}

// Runs the scene of the description as the director's next scene; false (logged) for a step it
// cannot make, and then no scene runs.
bool RunScene(std::string description) {
    mirel2d::Director* director = mirel2d::Director::getInstance();
    mirel2d::Scene* scene = mirel2d::Scene::create();
    static mirel2d::LabelAtlas* label = nullptr;
    label = nullptr;
    mirel2d::Vector<mirel2d::MenuItem*> items;
    mirel2d::ui::Layout* layout = nullptr;
    std::istringstream steps(description);
    std::string step;
    while (std::getline(steps, step, ';')) {
        if (!AddStep(step, scene, &label, &items, &layout)) {
            common::LogError("probe: cannot make '%s'", step.c_str());
            return false;
        }
    }
    if (!items.empty()) {
        mirel2d::Menu* menu = mirel2d::Menu::createWithArray(items);
        menu->setPosition(0, 0);
        scene->addChild(menu);
    }
    mirel2d::EventListenerKeyboard* keys = mirel2d::EventListenerKeyboard::create();
    keys->onKeyPressed = [](mirel2d::EventKeyboard::KeyCode code, mirel2d::Event*) {
        common::LogInfo("probe: key %d", static_cast<int>(code));
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    // Pictures land on whole pixels, as numpy places them.
    director->setProjection(mirel2d::Director::Projection::_2D);
    if (director->getRunningScene() == nullptr) {
        director->runWithScene(scene);
    } else {
        director->replaceScene(scene);
    }
    Field().attachWithIME();
    return true;
}

PyMethodDef g_functions[] = {
    python::bind::Function<"run_scene", &RunScene>(),
    python::bind::kEndOfTable,
};

extern "C" void initmirelui_probe() {
    python::bind::CreateModule({"mirelui_probe", "the UI probe of the test client", g_functions});
}

// Offered to the interpreter before it starts, as the program's own modules are.
[[maybe_unused]] const bool g_offered =
    PyImport_AppendInittab(const_cast<char*>("mirelui_probe"), initmirelui_probe) == 0;

}  // namespace
}  // namespace zubo::testing
