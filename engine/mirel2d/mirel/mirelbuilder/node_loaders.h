#pragma once

#include "engine/mirel2d/mirel/mirelbuilder/node_loader.h"
#include "engine/mirel2d/mirel/mirelbuilder/shared_handlers.h"

namespace mirelbuilder {

// The default loaders: each makes the node of its class with the class's plain create and handles
// the names its class adds; every other name goes to the handler of the loader it derives from.

class LayerLoader : public NodeLoader {
public:
    static LayerLoader* create();
    size_t GetMemSize() const override { return sizeof(LayerLoader); }

protected:
    mirel2d::Node* createNode(mirel2d::Node* parent, CCBReader* reader) override;
    void onHandlePropTypeCheck(mirel2d::Node* node, mirel2d::Node* parent, const char* name, bool value,
                               CCBReader* reader) override;
};

// The opacity, colour and blend handlers the coloured nodes' loaders share: "opacity", "color" and
// "blendFunc" set on the node, any other name of those kinds logged.
template <typename Base>
class ColouredLoader : public Base {
protected:
    void onHandlePropTypeByte(mirel2d::Node* node, mirel2d::Node*, const char* name, uint8_t value,
                              CCBReader*) override {
        handleOpacity(node, name, value);
    }
    void onHandlePropTypeColor3(mirel2d::Node* node, mirel2d::Node*, const char* name, const mirel2d::Color3B& value,
                                CCBReader*) override {
        handleColour(node, name, value);
    }
    void onHandlePropTypeBlendMode(mirel2d::Node* node, mirel2d::Node*, const char* name,
                                   const mirel2d::BlendFunc& value, CCBReader*) override {
        handleBlendFunc(node, name, value);
    }
};

class LayerColorLoader : public ColouredLoader<LayerLoader> {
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
    void onHandlePropTypePoint(mirel2d::Node* node, mirel2d::Node* parent, const char* name, const mirel2d::Vec2& value,
                               CCBReader* reader) override;
    void onHandlePropTypeByte(mirel2d::Node* node, mirel2d::Node* parent, const char* name, uint8_t value,
                              CCBReader* reader) override;
    void onHandlePropTypeColor3(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                const mirel2d::Color3B& value, CCBReader* reader) override;
    void onHandlePropTypeBlendMode(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                   const mirel2d::BlendFunc& value, CCBReader* reader) override;
};

class SpriteLoader : public ColouredLoader<NodeLoader> {
public:
    static SpriteLoader* create();
    size_t GetMemSize() const override { return sizeof(SpriteLoader); }

protected:
    mirel2d::Node* createNode(mirel2d::Node* parent, CCBReader* reader) override;
    void onHandlePropTypeSpriteFrame(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                     mirel2d::SpriteFrame* value, CCBReader* reader) override;
    void onHandlePropTypeFlip(mirel2d::Node* node, mirel2d::Node* parent, const char* name, const FlipPair& value,
                              CCBReader* reader) override;
};

class LabelBMFontLoader : public ColouredLoader<NodeLoader> {
public:
    static LabelBMFontLoader* create();
    size_t GetMemSize() const override { return sizeof(LabelBMFontLoader); }

protected:
    mirel2d::Node* createNode(mirel2d::Node* parent, CCBReader* reader) override;
    void onHandlePropTypeFntFile(mirel2d::Node* node, mirel2d::Node* parent, const char* name, const std::string& value,
                                 CCBReader* reader) override;
    void onHandlePropTypeText(mirel2d::Node* node, mirel2d::Node* parent, const char* name, const std::string& value,
                              CCBReader* reader) override;
};

class LabelTTFLoader : public ColouredLoader<NodeLoader> {
public:
    static LabelTTFLoader* create();
    size_t GetMemSize() const override { return sizeof(LabelTTFLoader); }

protected:
    mirel2d::Node* createNode(mirel2d::Node* parent, CCBReader* reader) override;
    void onHandlePropTypeText(mirel2d::Node* node, mirel2d::Node* parent, const char* name, const std::string& value,
                              CCBReader* reader) override;
    void onHandlePropTypeFontTTF(mirel2d::Node* node, mirel2d::Node* parent, const char* name, const std::string& value,
                                 CCBReader* reader) override;
    void onHandlePropTypeFloatScale(mirel2d::Node* node, mirel2d::Node* parent, const char* name, float value,
                                    CCBReader* reader) override;
    void onHandlePropTypeIntegerLabeled(mirel2d::Node* node, mirel2d::Node* parent, const char* name, int32_t value,
                                        CCBReader* reader) override;
    void onHandlePropTypeSize(mirel2d::Node* node, mirel2d::Node* parent, const char* name, const mirel2d::Size& value,
                              CCBReader* reader) override;
};

class Scale9SpriteLoader : public ColouredLoader<NodeLoader> {
public:
    static Scale9SpriteLoader* create();
    size_t GetMemSize() const override { return sizeof(Scale9SpriteLoader); }

protected:
    mirel2d::Node* createNode(mirel2d::Node* parent, CCBReader* reader) override;
    void onHandlePropTypeSize(mirel2d::Node* node, mirel2d::Node* parent, const char* name, const mirel2d::Size& value,
                              CCBReader* reader) override;
    void onHandlePropTypeFloat(mirel2d::Node* node, mirel2d::Node* parent, const char* name, float value,
                               CCBReader* reader) override;
    void onHandlePropTypeSpriteFrame(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                     mirel2d::SpriteFrame* value, CCBReader* reader) override;
    void onHandlePropTypeBlendMode(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                   const mirel2d::BlendFunc& value, CCBReader* reader) override;
};

class ScrollViewLoader : public NodeLoader {
public:
    static ScrollViewLoader* create();
    size_t GetMemSize() const override { return sizeof(ScrollViewLoader); }

protected:
    mirel2d::Node* createNode(mirel2d::Node* parent, CCBReader* reader) override;
    void onHandlePropTypeCCBFile(mirel2d::Node* node, mirel2d::Node* parent, const char* name, mirel2d::Node* value,
                                 CCBReader* reader) override;
    void onHandlePropTypeCheck(mirel2d::Node* node, mirel2d::Node* parent, const char* name, bool value,
                               CCBReader* reader) override;
    void onHandlePropTypeFloat(mirel2d::Node* node, mirel2d::Node* parent, const char* name, float value,
                               CCBReader* reader) override;
    void onHandlePropTypeIntegerLabeled(mirel2d::Node* node, mirel2d::Node* parent, const char* name, int32_t value,
                                        CCBReader* reader) override;
    void onHandlePropTypeSize(mirel2d::Node* node, mirel2d::Node* parent, const char* name, const mirel2d::Size& value,
                              CCBReader* reader) override;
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
    void onHandlePropTypeCheck(mirel2d::Node* node, mirel2d::Node* parent, const char* name, bool value,
                               CCBReader* reader) override;
    void onHandlePropTypeBlock(mirel2d::Node* node, mirel2d::Node* parent, const char* name, const BlockData& value,
                               CCBReader* reader) override;
};

class MenuItemImageLoader : public MenuItemLoader {
public:
    static MenuItemImageLoader* create();
    size_t GetMemSize() const override { return sizeof(MenuItemImageLoader); }

protected:
    mirel2d::Node* createNode(mirel2d::Node* parent, CCBReader* reader) override;
    void onHandlePropTypeSpriteFrame(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                     mirel2d::SpriteFrame* value, CCBReader* reader) override;
};

class ControlLoader : public NodeLoader {
public:
    size_t GetMemSize() const override { return sizeof(ControlLoader); }

protected:
    mirel2d::Node* createNode(mirel2d::Node* parent, CCBReader* reader) override = 0;
    void onHandlePropTypeCheck(mirel2d::Node* node, mirel2d::Node* parent, const char* name, bool value,
                               CCBReader* reader) override;
    void onHandlePropTypeBlockControl(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                      const BlockControlData& value, CCBReader* reader) override;
};

class ControlButtonLoader : public ControlLoader {
public:
    static ControlButtonLoader* create();
    size_t GetMemSize() const override { return sizeof(ControlButtonLoader); }

protected:
    mirel2d::Node* createNode(mirel2d::Node* parent, CCBReader* reader) override;
    void onHandlePropTypeCheck(mirel2d::Node* node, mirel2d::Node* parent, const char* name, bool value,
                               CCBReader* reader) override;
    void onHandlePropTypeString(mirel2d::Node* node, mirel2d::Node* parent, const char* name, const std::string& value,
                                CCBReader* reader) override;
    void onHandlePropTypeFontTTF(mirel2d::Node* node, mirel2d::Node* parent, const char* name, const std::string& value,
                                 CCBReader* reader) override;
    void onHandlePropTypeFloatScale(mirel2d::Node* node, mirel2d::Node* parent, const char* name, float value,
                                    CCBReader* reader) override;
    void onHandlePropTypePoint(mirel2d::Node* node, mirel2d::Node* parent, const char* name, const mirel2d::Vec2& value,
                               CCBReader* reader) override;
    void onHandlePropTypeSize(mirel2d::Node* node, mirel2d::Node* parent, const char* name, const mirel2d::Size& value,
                              CCBReader* reader) override;
    void onHandlePropTypeSpriteFrame(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                     mirel2d::SpriteFrame* value, CCBReader* reader) override;
    void onHandlePropTypeColor3(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                const mirel2d::Color3B& value, CCBReader* reader) override;
};

class ParticleSystemQuadLoader : public NodeLoader {
public:
    static ParticleSystemQuadLoader* create();
    size_t GetMemSize() const override { return sizeof(ParticleSystemQuadLoader); }

protected:
    mirel2d::Node* createNode(mirel2d::Node* parent, CCBReader* reader) override;
    void onHandlePropTypeIntegerLabeled(mirel2d::Node* node, mirel2d::Node* parent, const char* name, int32_t value,
                                        CCBReader* reader) override;
    void onHandlePropTypePoint(mirel2d::Node* node, mirel2d::Node* parent, const char* name, const mirel2d::Vec2& value,
                               CCBReader* reader) override;
    void onHandlePropTypeFloat(mirel2d::Node* node, mirel2d::Node* parent, const char* name, float value,
                               CCBReader* reader) override;
    void onHandlePropTypeInteger(mirel2d::Node* node, mirel2d::Node* parent, const char* name, int32_t value,
                                 CCBReader* reader) override;
    void onHandlePropTypeFloatVar(mirel2d::Node* node, mirel2d::Node* parent, const char* name, const FloatPair& value,
                                  CCBReader* reader) override;
    void onHandlePropTypeTexture(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                 mirel2d::Texture2D* value, CCBReader* reader) override;
    void onHandlePropTypeColor4FVar(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                    const Color4FVar& value, CCBReader* reader) override;
    void onHandlePropTypeBlendMode(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                   const mirel2d::BlendFunc& value, CCBReader* reader) override;
};

}  // namespace mirelbuilder
