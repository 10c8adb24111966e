#include "engine/mirel2d/mirel/mirelbuilder/node_loaders.h"

#include <cstring>
#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/extension/control_button.h"
#include "engine/mirel2d/mirel/extension/scroll_view.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_file.h"
#include "engine/mirel2d/mirel/nodes/layer.h"
#include "engine/mirel2d/mirel/nodes/layer_color.h"
#include "engine/mirel2d/mirel/nodes/menu.h"
#include "engine/mirel2d/mirel/nodes/menu_item.h"
#include "engine/mirel2d/mirel/nodes/particle_system_quad.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/ui/scale9_sprite.h"

namespace mirelbuilder {

namespace {

template <typename T>
T* madeLoader() {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) T(), [](T*) { return true; });
}

}  // namespace

LayerLoader* LayerLoader::create() { return madeLoader<LayerLoader>(); }

mirel2d::Node* LayerLoader::createNode(mirel2d::Node*, CCBReader*) { return mirel2d::Layer::create(); }

LayerColorLoader* LayerColorLoader::create() { return madeLoader<LayerColorLoader>(); }

mirel2d::Node* LayerColorLoader::createNode(mirel2d::Node*, CCBReader*) { return mirel2d::LayerColor::create(); }

LayerGradientLoader* LayerGradientLoader::create() { return madeLoader<LayerGradientLoader>(); }

mirel2d::Node* LayerGradientLoader::createNode(mirel2d::Node*, CCBReader*) { return mirel2d::LayerGradient::create(); }

SpriteLoader* SpriteLoader::create() { return madeLoader<SpriteLoader>(); }

mirel2d::Node* SpriteLoader::createNode(mirel2d::Node*, CCBReader*) { return mirel2d::Sprite::create(); }

LabelBMFontLoader* LabelBMFontLoader::create() { return madeLoader<LabelBMFontLoader>(); }

mirel2d::Node* LabelBMFontLoader::createNode(mirel2d::Node*, CCBReader*) { return mirel2d::Label::create(); }

LabelTTFLoader* LabelTTFLoader::create() { return madeLoader<LabelTTFLoader>(); }

mirel2d::Node* LabelTTFLoader::createNode(mirel2d::Node*, CCBReader*) { return mirel2d::Label::create(); }

Scale9SpriteLoader* Scale9SpriteLoader::create() { return madeLoader<Scale9SpriteLoader>(); }

mirel2d::Node* Scale9SpriteLoader::createNode(mirel2d::Node*, CCBReader*) {
    mirel2d::ui::Scale9Sprite* sprite = mirel2d::ui::Scale9Sprite::create();
    if (sprite != nullptr) {
        sprite->setAnchorPoint(mirel2d::Vec2(0, 0));
    }
    return sprite;
}

ScrollViewLoader* ScrollViewLoader::create() { return madeLoader<ScrollViewLoader>(); }

mirel2d::Node* ScrollViewLoader::createNode(mirel2d::Node*, CCBReader*) {
    return mirel2d::extension::ScrollView::create();
}

CCBFileLoader* CCBFileLoader::create() { return madeLoader<CCBFileLoader>(); }

mirel2d::Node* CCBFileLoader::createNode(mirel2d::Node*, CCBReader*) { return CCBFile::create(); }

MenuLoader* MenuLoader::create() { return madeLoader<MenuLoader>(); }

mirel2d::Node* MenuLoader::createNode(mirel2d::Node*, CCBReader*) {
    mirel2d::Menu* menu = mirel2d::Menu::create();
    if (menu != nullptr) {
        menu->setContentSize(mirel2d::Size(0, 0));
    }
    return menu;
}

MenuItemImageLoader* MenuItemImageLoader::create() { return madeLoader<MenuItemImageLoader>(); }

mirel2d::Node* MenuItemImageLoader::createNode(mirel2d::Node*, CCBReader*) { return mirel2d::MenuItemImage::create(); }

ControlButtonLoader* ControlButtonLoader::create() { return madeLoader<ControlButtonLoader>(); }

mirel2d::Node* ControlButtonLoader::createNode(mirel2d::Node*, CCBReader*) {
    return mirel2d::extension::ControlButton::create();
}

ParticleSystemQuadLoader* ParticleSystemQuadLoader::create() { return madeLoader<ParticleSystemQuadLoader>(); }

mirel2d::Node* ParticleSystemQuadLoader::createNode(mirel2d::Node*, CCBReader*) {
    return mirel2d::ParticleSystemQuad::create();
}

void CCBFileLoader::onHandlePropTypeCCBFile(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                            mirel2d::Node* value, CCBReader* reader) {
    if (auto* placeholder = dynamic_cast<CCBFile*>(node); placeholder != nullptr && std::strcmp(name, "ccbFile") == 0) {
        placeholder->setEmbeddedNode(value);
    } else {
        NodeLoader::onHandlePropTypeCCBFile(node, parent, name, value, reader);
    }
}

}  // namespace mirelbuilder
