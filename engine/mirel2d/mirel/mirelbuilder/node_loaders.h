#pragma once

#include "engine/mirel2d/mirel/mirelbuilder/node_loader.h"

namespace mirelbuilder {

// The default loaders: each makes the node of its class with the class's plain create; their
// property handlers keep the bases' for every name they do not list.

class LayerLoader : public NodeLoader {
public:
    static LayerLoader* create();
    size_t GetMemSize() const override { return sizeof(LayerLoader); }

protected:
    mirel2d::Node* createNode(mirel2d::Node* parent, CCBReader* reader) override;
};

class LayerColorLoader : public LayerLoader {
public:
    static LayerColorLoader* create();
    size_t GetMemSize() const override { return sizeof(LayerColorLoader); }

protected:
    mirel2d::Node* createNode(mirel2d::Node* parent, CCBReader* reader) override;
};

class LayerGradientLoader : public LayerLoader {
public:
    static LayerGradientLoader* create();
    size_t GetMemSize() const override { return sizeof(LayerGradientLoader); }

protected:
    mirel2d::Node* createNode(mirel2d::Node* parent, CCBReader* reader) override;
};

class SpriteLoader : public NodeLoader {
public:
    static SpriteLoader* create();
    size_t GetMemSize() const override { return sizeof(SpriteLoader); }

protected:
    mirel2d::Node* createNode(mirel2d::Node* parent, CCBReader* reader) override;
};

class LabelBMFontLoader : public NodeLoader {
public:
    static LabelBMFontLoader* create();
    size_t GetMemSize() const override { return sizeof(LabelBMFontLoader); }

protected:
    mirel2d::Node* createNode(mirel2d::Node* parent, CCBReader* reader) override;
};

class LabelTTFLoader : public NodeLoader {
public:
    static LabelTTFLoader* create();
    size_t GetMemSize() const override { return sizeof(LabelTTFLoader); }

protected:
    mirel2d::Node* createNode(mirel2d::Node* parent, CCBReader* reader) override;
};

class Scale9SpriteLoader : public NodeLoader {
public:
    static Scale9SpriteLoader* create();
    size_t GetMemSize() const override { return sizeof(Scale9SpriteLoader); }

protected:
    mirel2d::Node* createNode(mirel2d::Node* parent, CCBReader* reader) override;
};

class ScrollViewLoader : public NodeLoader {
public:
    static ScrollViewLoader* create();
    size_t GetMemSize() const override { return sizeof(ScrollViewLoader); }

protected:
    mirel2d::Node* createNode(mirel2d::Node* parent, CCBReader* reader) override;
};

class CCBFileLoader : public NodeLoader {
public:
    static CCBFileLoader* create();
    size_t GetMemSize() const override { return sizeof(CCBFileLoader); }

protected:
    mirel2d::Node* createNode(mirel2d::Node* parent, CCBReader* reader) override;
    void onHandlePropTypeCCBFile(mirel2d::Node* node, mirel2d::Node* parent, const char* name, mirel2d::Node* value,
                                 CCBReader* reader) override;
};

class MenuLoader : public LayerLoader {
public:
    static MenuLoader* create();
    size_t GetMemSize() const override { return sizeof(MenuLoader); }

protected:
    mirel2d::Node* createNode(mirel2d::Node* parent, CCBReader* reader) override;
};

class MenuItemLoader : public NodeLoader {
public:
    size_t GetMemSize() const override { return sizeof(MenuItemLoader); }

protected:
    mirel2d::Node* createNode(mirel2d::Node* parent, CCBReader* reader) override = 0;
};

class MenuItemImageLoader : public MenuItemLoader {
public:
    static MenuItemImageLoader* create();
    size_t GetMemSize() const override { return sizeof(MenuItemImageLoader); }

protected:
    mirel2d::Node* createNode(mirel2d::Node* parent, CCBReader* reader) override;
};

class ControlLoader : public NodeLoader {
public:
    size_t GetMemSize() const override { return sizeof(ControlLoader); }

protected:
    mirel2d::Node* createNode(mirel2d::Node* parent, CCBReader* reader) override = 0;
};

class ControlButtonLoader : public ControlLoader {
public:
    static ControlButtonLoader* create();
    size_t GetMemSize() const override { return sizeof(ControlButtonLoader); }

protected:
    mirel2d::Node* createNode(mirel2d::Node* parent, CCBReader* reader) override;
};

class ParticleSystemQuadLoader : public NodeLoader {
public:
    static ParticleSystemQuadLoader* create();
    size_t GetMemSize() const override { return sizeof(ParticleSystemQuadLoader); }

protected:
    mirel2d::Node* createNode(mirel2d::Node* parent, CCBReader* reader) override;
};

}  // namespace mirelbuilder
