#include "engine/mirel2d/mirel/ui/rich_element.h"

#include <new>
#include <utility>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirel2d::ui {

bool RichElement::init(int32_t tagValue, const Color3B& colorValue, uint8_t opacityValue) {
    tag = tagValue;
    color = colorValue;
    opacity = opacityValue;
    return true;
}

RichElementText* RichElementText::create(int32_t tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                         const std::string& fontName, float fontSize) {
    return autoreleasedIfInitialised(new (std::nothrow) RichElementText(), [&](RichElementText* element) {
        return element->init(tag, color, opacity, text, fontName, fontSize);
    });
}

RichElementText* RichElementText::create(const std::string& text, const std::string& fontFile, float fontSize) {
    return autoreleasedIfInitialised(new (std::nothrow) RichElementText(),
                                     [&](RichElementText* element) { return element->init(text, fontFile, fontSize); });
}

bool RichElementText::init(int32_t tagValue, const Color3B& colorValue, uint8_t opacityValue,
                           const std::string& textValue, const std::string& fontNameValue, float fontSizeValue) {
    return RichElement::init(tagValue, colorValue, opacityValue) && init(textValue, fontNameValue, fontSizeValue);
}

bool RichElementText::init(const std::string& textValue, const std::string& fontFile, float fontSizeValue) {
    text = textValue;
    fontName = fontFile;
    fontSize = fontSizeValue;
    return true;
}

void RichElementText::setLinkUrl(std::string url) {
    linkUrl = std::move(url);
    if (!linkUrl.empty()) {
        setTouchEnabled(true);
    }
}

RichElementImage* RichElementImage::create(int32_t tag, const Color3B& color, uint8_t opacity,
                                           const std::string& filePath) {
    return autoreleasedIfInitialised(new (std::nothrow) RichElementImage(), [&](RichElementImage* element) {
        return element->init(tag, color, opacity, filePath);
    });
}

RichElementImage* RichElementImage::create(const std::string& filePath) {
    return autoreleasedIfInitialised(new (std::nothrow) RichElementImage(),
                                     [&](RichElementImage* element) { return element->init(filePath); });
}

bool RichElementImage::init(int32_t tagValue, const Color3B& colorValue, uint8_t opacityValue,
                            const std::string& path) {
    return RichElement::init(tagValue, colorValue, opacityValue) && init(path);
}

bool RichElementImage::init(const std::string& path) {
    filePath = path;
    return true;
}

RichElementCustomNode* RichElementCustomNode::create(int32_t tag, const Color3B& color, uint8_t opacity,
                                                     Node* customNode) {
    return autoreleasedIfInitialised(new (std::nothrow) RichElementCustomNode(), [&](RichElementCustomNode* element) {
        return element->init(tag, color, opacity, customNode);
    });
}

RichElementCustomNode* RichElementCustomNode::create(Node* customNode) {
    return autoreleasedIfInitialised(new (std::nothrow) RichElementCustomNode(),
                                     [&](RichElementCustomNode* element) { return element->init(customNode); });
}

RichElementCustomNode::~RichElementCustomNode() {
    if (customNode != nullptr) {
        customNode->release();
    }
}

void RichElementCustomNode::hold(Node* node) {
    if (node != nullptr) {
        node->retain();
    }
    if (customNode != nullptr) {
        customNode->release();
    }
    customNode = node;
}

bool RichElementCustomNode::init(int32_t tagValue, const Color3B& colorValue, uint8_t opacityValue, Node* node) {
    return RichElement::init(tagValue, colorValue, opacityValue) && init(node);
}

bool RichElementCustomNode::init(Node* node) {
    hold(node);
    return true;
}

RichElementBr* RichElementBr::create(int32_t tag) {
    return autoreleasedIfInitialised(new (std::nothrow) RichElementBr(), [&](RichElementBr* element) {
        element->setTag(tag);
        return true;
    });
}

}  // namespace mirel2d::ui
