/*
 * Keeps the table from class names to node loaders and fills it with the stock ones. The map holds
 * one reference to each loader in it: registering takes it and purging can give it back. Lookups
 * hand out the stored pointer without adding a reference.
 */
#include "engine/mirel2d/mirel/mirelbuilder/node_loader_library.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/mirelbuilder/node_loaders.h"

namespace mirelbuilder {

NodeLoaderLibrary* NodeLoaderLibrary::getInstance() {
    // A function-local static is initialised once, even if several threads arrive together.
    // Nothing here deletes the instance, so its loaders stay registered until a purge.
    static NodeLoaderLibrary* instance = [] {
        auto* library = new NodeLoaderLibrary();
        library->registerDefaultLoaders();
        return library;
    }();
    return instance;
}

NodeLoaderLibrary* NodeLoaderLibrary::create() {
    // There is nothing to set up, so the initialiser simply succeeds; the new library starts
    // empty, without the default loaders.
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) NodeLoaderLibrary(),
                                              [](NodeLoaderLibrary*) { return true; });
}

NodeLoaderLibrary::~NodeLoaderLibrary() { purge(true); }

void NodeLoaderLibrary::registerDefaultLoaders() {
    registerLoader("CCNode", NodeLoader::create());
    registerLoader("CCLayer", LayerLoader::create());
    registerLoader("CCLayerColor", LayerColorLoader::create());
    registerLoader("CCLayerGradient", LayerGradientLoader::create());
    registerLoader("CCSprite", SpriteLoader::create());
    registerLoader("CCLabelBMFont", LabelBMFontLoader::create());
    registerLoader("CCLabelTTF", LabelTTFLoader::create());
    registerLoader("CCScale9Sprite", Scale9SpriteLoader::create());
    registerLoader("CCScrollView", ScrollViewLoader::create());
    registerLoader("CCBFile", CCBFileLoader::create());
    registerLoader("CCMenu", MenuLoader::create());
    registerLoader("CCMenuItemImage", MenuItemImageLoader::create());
    registerLoader("CCControlButton", ControlButtonLoader::create());
    registerLoader("CCParticleSystemQuad", ParticleSystemQuadLoader::create());
}

void NodeLoaderLibrary::registerLoader(const char* className, NodeLoader* loader) {
    if (className == nullptr || loader == nullptr) {
        return;
    }
    // Retain only when the name was really inserted. Retaining a rejected duplicate would leave a
    // reference that purge, which walks the map, could not give back.
    if (loaders.emplace(className, loader).second) {
        loader->retain();
    }
}

NodeLoader* NodeLoaderLibrary::findLoader(const char* className) const {
    if (className == nullptr) {
        return nullptr;
    }
    auto found = loaders.find(className);
    return found == loaders.end() ? nullptr : found->second;
}

// With release false the entries are dropped but their references stay counted, so the caller
// takes over releasing them.
void NodeLoaderLibrary::purge(bool release) {
    if (release) {
        for (auto& [name, loader] : loaders) {
            loader->release();
        }
    }
    loaders.clear();
}

}  // namespace mirelbuilder
