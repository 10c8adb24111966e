#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/base/ref.h"

namespace mirel2d {
class Node;
}  // namespace mirel2d

namespace mirel2d::ui {

// One piece of a rich text: a run of text, an image, a node of the caller's or a line break.
class RichElement : public Ref {
public:
    enum class Type : int32_t { TEXT = 0, IMAGE = 1, CUSTOM = 2, BR = 3 };

    bool init(int32_t tag, const Color3B& color, uint8_t opacity);
    Type getType() const { return type; }
    bool isTouchEnabled() const { return touchEnabled; }
    void setTouchEnabled(bool enabled) { touchEnabled = enabled; }
    virtual int32_t getTag() const { return tag; }
    virtual void setTag(int32_t value) { tag = value; }
    virtual Color3B getColor() const { return color; }
    virtual void setColor(Color3B value) { color = value; }
    virtual uint8_t getOpacity() const { return opacity; }
    virtual void setOpacity(uint8_t value) { opacity = value; }

protected:
    RichElement(Type type, const Color3B& color) : type(type), color(color) {}

private:
    Type type;
    bool touchEnabled = false;
    int32_t tag = -1;
    Color3B color;
    uint8_t opacity = 255;
};

class RichElementText : public RichElement {
public:
    static RichElementText* create(int32_t tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                   const std::string& fontName, float fontSize);
    static RichElementText* create(const std::string& text, const std::string& fontFile, float fontSize);
    bool init(int32_t tag, const Color3B& color, uint8_t opacity, const std::string& text, const std::string& fontName,
              float fontSize);
    bool init(const std::string& text, const std::string& fontFile, float fontSize);

    virtual std::string getText() const { return text; }
    virtual void setText(std::string value) { text = std::move(value); }
    virtual std::string getFontName() const { return fontName; }
    virtual void setFontName(std::string value) { fontName = std::move(value); }
    virtual float getFontSize() const { return fontSize; }
    virtual void setFontSize(float value) { fontSize = value; }
    virtual Color4B getTextColor() const { return textColor; }
    virtual void setTextColor(Color4B value) { textColor = value; }
    virtual int32_t getOutLine() const { return outlineSize; }
    virtual void setOutLine(int32_t value) { outlineSize = value; }
    virtual Color4B getOutLineColor() const { return outlineColor; }
    virtual void setOutLineColor(Color4B value) { outlineColor = value; }
    virtual bool getShadow() const { return shadow; }
    virtual void setShadow(bool value) { shadow = value; }
    virtual std::string getLinkUrl() const { return linkUrl; }
    // A URL makes the element touchable; an empty one leaves that as it was.
    void setLinkUrl(std::string url);
    // An alpha of 0 draws the underline in the text's colour.
    virtual Color4B getUnderLineColor() const { return underlineColor; }
    virtual void setUnderLineColor(Color4B value) { underlineColor = value; }
    // The underline's thickness; none unless above 0.
    virtual int32_t getUnderLineSize() const { return underlineSize; }
    virtual void setUnderLineSize(int32_t value) { underlineSize = value; }

protected:
    RichElementText() : RichElement(Type::TEXT, Color3B::WHITE) {}

private:
    std::string text;
    std::string fontName;
    float fontSize = 0.0f;
    Color4B textColor = Color4B(255, 255, 255, 255);
    int32_t outlineSize = -1;
    Color4B outlineColor = Color4B(0, 0, 0, 255);
    bool shadow = false;
    std::string linkUrl;
    Color4B underlineColor = Color4B(0, 0, 0, 0);
    int32_t underlineSize = -1;
};

class RichElementImage : public RichElement {
public:
    static RichElementImage* create(int32_t tag, const Color3B& color, uint8_t opacity, const std::string& filePath);
    static RichElementImage* create(const std::string& filePath);

    bool init(int32_t tag, const Color3B& color, uint8_t opacity, const std::string& filePath);
    bool init(const std::string& filePath);
    const std::string& getFilePath() const { return filePath; }
    virtual float getScale() const { return scale; }
    virtual void setScale(float value) { scale = value; }

protected:
    RichElementImage() : RichElement(Type::IMAGE, Color3B::WHITE) {}

private:
    std::string filePath;
    float scale = 1.0f;
};

class RichElementCustomNode : public RichElement {
public:
    static RichElementCustomNode* create(int32_t tag, const Color3B& color, uint8_t opacity, Node* customNode);
    static RichElementCustomNode* create(Node* customNode);

    ~RichElementCustomNode() override;
    bool init(int32_t tag, const Color3B& color, uint8_t opacity, Node* customNode);
    bool init(Node* customNode);
    Node* getCustomNode() const { return customNode; }

protected:
    RichElementCustomNode() : RichElement(Type::CUSTOM, Color3B::BLACK) {}

private:
    void hold(Node* node);

    Node* customNode = nullptr;
};

// Breaks the line, without a row of its own.
class RichElementBr : public RichElement {
public:
    static RichElementBr* create(int32_t tag = -1);

protected:
    RichElementBr() : RichElement(Type::BR, Color3B::BLACK) {}
};

}  // namespace mirel2d::ui
