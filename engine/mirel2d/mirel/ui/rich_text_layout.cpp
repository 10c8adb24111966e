#include <algorithm>
#include <cmath>
#include <string>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/nodes/layer_color.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/ui/rich_text.h"

// Rich text layout: elements become labels, sprites and nodes in rows, text broken where its
// measured letters stop fitting; the rows are stacked from the top and aligned.
namespace mirel2d::ui {
namespace {

constexpr int32_t kRendererZ = 1;
// A rest of at most this many characters is measured whole; a longer one by a window of its first
// characters wider than the row, so that a long text costs time in proportion to its length
// rather than to its square.
constexpr size_t kWholeRest = 512;

// Lead bytes count as characters; continuation bytes (and 0xFE, 0xFF) do not.
bool startsCharacter(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value < 0x80 || (value >= 0xC0 && value <= 0xFD);
}

// The byte after `count` characters from `from`, at most the end; a character is its first byte
// and the bytes after it that start none.
size_t advanceCharacters(const std::string& text, size_t from, size_t count) {
    size_t position = from;
    for (size_t i = 0; i < count && position < text.size(); ++i) {
        ++position;
        while (position < text.size() && !startsCharacter(text[position])) {
            ++position;
        }
    }
    return position;
}

size_t characterCount(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), startsCharacter));
}

float elementWidth(const Node* node) { return node->getContentSize().width * node->getScaleX(); }

float elementHeight(const Node* node) { return node->getContentSize().height * node->getScaleY(); }

// The font (a file the name resolves to, else a system font) and the text effects.
Label* createTextLabel(const RichElementText* element, const std::string& text) {
    std::string path;
    Label* label = nullptr;
    if (FileUtils::getInstance()->getFontPathByName(element->getFontName(), path)) {
        label = Label::createWithTTF(text, path, element->getFontSize(), Size::ZERO, TextHAlignment::LEFT,
                                     TextVAlignment::TOP);
    } else {
        label = Label::createWithSystemFont(text, element->getFontName(), element->getFontSize(), Size::ZERO,
                                            TextHAlignment::LEFT, TextVAlignment::TOP);
    }
    if (label == nullptr) {
        return nullptr;
    }
    if (element->getOutLine() > 0) {
        label->enableOutline(element->getOutLineColor(), element->getOutLine());
    }
    if (element->getShadow()) {
        label->enableShadow(Color4B(0, 0, 0, 255), Size(2, -2), 0);
    }
    return label;
}

// The text colour, the underline band (held as the label's user data until the rows are placed)
// and the element's colour and opacity.
void finishTextLabel(Label* label, const RichElementText* element) {
    label->setTextColor(element->getTextColor());
    if (element->getUnderLineSize() > 0) {
        const Color4B underline = element->getUnderLineColor();
        const Color4B color = underline.a != 0 ? underline : element->getTextColor();
        LayerColor* band =
            LayerColor::create(color, label->getContentSize().width, static_cast<float>(element->getUnderLineSize()));
        if (band != nullptr) {
            band->retain();
            if (auto* old = static_cast<Node*>(label->getUserData())) {
                old->release();
            }
            label->setUserData(band);
        }
    }
    label->setColor(element->getColor());
    label->setOpacity(element->getOpacity());
}

// The right edge of a letter in the label's space; false when the character has no letter.
bool letterRightEdge(Label* label, size_t index, float* edge) {
    Sprite* letter = label->getLetter(static_cast<int32_t>(index));
    if (letter == nullptr) {
        return false;
    }
    *edge = label->getFontScale() * (letter->getContentSize().width * 0.5f + letter->getPositionX());
    return true;
}

// How many of the label's characters fit in `available`, from the estimate `length` refined by
// the letters' edges; at least one on an empty row.
size_t fittingLength(Label* label, int64_t length, float available, float rowWidth) {
    float edge = 0.0f;
    if (length > 0 && letterRightEdge(label, static_cast<size_t>(length - 1), &edge)) {
        if (available > edge) {
            float last = edge;
            for (;;) {
                ++length;
                float next = 0.0f;
                if (!letterRightEdge(label, static_cast<size_t>(length - 1), &next)) {
                    break;
                }
                last = next;
                if (!(next < available)) {
                    break;
                }
            }
            if (!(last + 0.1f < available)) {
                --length;
            }
        } else if (edge > available) {
            for (;;) {
                --length;
                if (length <= 0) {
                    break;
                }
                float next = 0.0f;
                if (!letterRightEdge(label, static_cast<size_t>(length - 1), &next) || !(next > available)) {
                    break;
                }
            }
        }
    }
    length = std::max<int64_t>(length, 0);
    if (length == 0 && available + 0.1f >= rowWidth) {
        length = 1;
    }
    return static_cast<size_t>(length);
}

}  // namespace

void RichText::formatText() {
    if (!formatTextDirty) {
        return;
    }
    dropRenderers();
    elementRenders.clear();
    touchableRenderers.clear();
    rowsFull = false;
    addNewLine();
    const bool oneRow = isIgnoreContentAdaptWithSize();
    for (RichElement* element : richElements) {
        if (rowsFull) {
            break;
        }
        switch (element->getType()) {
            case RichElement::Type::TEXT: {
                auto* text = static_cast<RichElementText*>(element);
                if (text->getText().size() > kMaxTextLength) {
                    logWithLevel(30, "RichText: a text element of %zu bytes is longer than %zu; it is not shown",
                                 text->getText().size(), kMaxTextLength);
                } else if (!oneRow) {
                    placeTextElement(text, element);
                } else if (Label* label = createTextLabel(text, text->getText())) {
                    finishTextLabel(label, text);
                    placeLabel(label, element);
                }
                break;
            }
            case RichElement::Type::IMAGE: {
                auto* image = static_cast<RichElementImage*>(element);
                if (!oneRow) {
                    placeImageElement(image->getFilePath(), image->getColor(), image->getOpacity(), element);
                } else if (Sprite* sprite = Sprite::create(image->getFilePath())) {
                    sprite->setColor(image->getColor());
                    sprite->setOpacity(image->getOpacity());
                    sprite->setScale(image->getScale());
                    placeLabel(sprite, element);
                }
                break;
            }
            case RichElement::Type::CUSTOM: {
                Node* node = static_cast<RichElementCustomNode*>(element)->getCustomNode();
                if (node == nullptr) {
                    break;
                }
                if (!oneRow) {
                    placeNodeElement(node, element);
                } else {
                    placeLabel(node, element);
                }
                break;
            }
            case RichElement::Type::BR:
                if (!oneRow) {
                    addNewLine();
                }
                break;
        }
    }
    // Cleared first: the size the layout sets must not format again.
    formatTextDirty = false;
    layoutRenderers();
}

// A custom element holds its node and the node its element: the link is cut as the node goes.
void RichText::dropRenderers() {
    for (Node* renderer : elementRenderersContainer->getChildren()) {
        renderer->setUserObject(nullptr);
    }
    elementRenderersContainer->removeAllChildren();
}

void RichText::addNewLine() {
    if (elementRenders.size() >= kMaxRows) {
        if (!rowsFull) {
            logWithLevel(30, "RichText: the text needs more than %zu rows; the rest is not shown", kMaxRows);
        }
        rowsFull = true;
        return;
    }
    leftSpaceWidth = getCustomSize().width;
    elementRenders.push_back(std::make_unique<Vector<Node*>>());
}

void RichText::pushRendererToCurrentLine(Node* renderer) {
    if (!elementRenders.empty()) {
        elementRenders.back()->pushBack(renderer);
    }
}

// Onto the current row, as the element's node (touchable for a touch-enabled element).
void RichText::placeLabel(Node* renderer, RichElement* element) {
    if (rowsFull) {
        return;
    }
    renderer->setUserObject(element);
    pushRendererToCurrentLine(renderer);
    if (element != nullptr && element->isTouchEnabled()) {
        touchableRenderers.pushBack(renderer);
    }
}

void RichText::placeNodeElement(Node* renderer, RichElement* element) {
    const float width = elementWidth(renderer);
    leftSpaceWidth -= width;
    if (leftSpaceWidth < 0.0f) {
        addNewLine();
        if (rowsFull) {
            return;
        }
        pushRendererToCurrentLine(renderer);
        leftSpaceWidth -= width;
    } else {
        pushRendererToCurrentLine(renderer);
    }
    renderer->setUserObject(element);
    if (element != nullptr && element->isTouchEnabled()) {
        touchableRenderers.pushBack(renderer);
    }
}

void RichText::placeImageElement(const std::string& filePath, const Color3B& color, uint8_t opacity,
                                 RichElement* element) {
    Sprite* sprite = Sprite::create(filePath);
    if (sprite == nullptr) {
        return;
    }
    sprite->setColor(color);
    sprite->setOpacity(opacity);
    sprite->setScale(static_cast<RichElementImage*>(element)->getScale());
    placeNodeElement(sprite, element);
}

// Each pass places what fits of the rest on the current row and opens the next one, until the
// rest fits whole. The first estimate comes from the width of the whole rest (of a window of it
// when it is long): the refinement stops at a letterless character, so the estimate decides where
// such a break falls.
void RichText::placeTextElement(RichElementText* textElement, RichElement* element) {
    const std::string& text = textElement->getText();
    size_t offset = 0;
    size_t window = kWholeRest;
    for (;;) {
        // The labels that only measured go with the pass; those placed are held by their row.
        AutoreleasePool pass("rich text row");
        const float available = leftSpaceWidth;
        const bool longRest = advanceCharacters(text, offset, kWholeRest) < text.size();
        size_t restEnd = longRest ? advanceCharacters(text, offset, window) : text.size();
        std::string rest = text.substr(offset, restEnd - offset);
        Label* label = createTextLabel(textElement, rest);
        while (label != nullptr && restEnd < text.size() && label->getContentSize().width <= available) {
            window *= 2;
            restEnd = advanceCharacters(text, offset, window);
            rest = text.substr(offset, restEnd - offset);
            label = createTextLabel(textElement, rest);
        }
        if (label == nullptr) {
            return;
        }
        const float width = label->getContentSize().width;
        leftSpaceWidth = available - width;
        // An empty text has no width to break by: it is placed whole.
        if ((leftSpaceWidth >= 0.0f && restEnd >= text.size()) || width <= 0.0f) {
            finishTextLabel(label, textElement);
            placeLabel(label, element);
            return;
        }
        const float overstep = (width - available) / width;
        const auto estimate = static_cast<int64_t>(static_cast<float>(characterCount(rest)) * (1.0f - overstep));
        const size_t length = fittingLength(label, estimate, available, getCustomSize().width);
        const size_t leftEnd = advanceCharacters(text, offset, length);
        if (length > 0) {
            if (Label* left = createTextLabel(textElement, text.substr(offset, leftEnd - offset))) {
                finishTextLabel(left, textElement);
                placeLabel(left, element);
            }
        }
        addNewLine();
        if (rowsFull) {
            return;
        }
        offset = leftEnd;
        window = std::max(kWholeRest, length * 2);
    }
}

void RichText::placeInContainer(Node* renderer, float x, float y) {
    renderer->setAnchorPoint(Vec2::ZERO);
    renderer->setPosition(std::ceil(x), std::ceil(y));
    elementRenderersContainer->addChild(renderer, kRendererZ);
    if (auto* band = static_cast<Node*>(renderer->getUserData())) {
        band->setPosition(std::ceil(x), std::ceil(y - 1.0f));
        elementRenderersContainer->addChild(band);
        renderer->setUserData(nullptr);
        band->release();
    }
}

void RichText::layoutSingleRow() {
    float x = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    for (Node* renderer : *elementRenders.front()) {
        placeInContainer(renderer, x, 0.0f);
        width += elementWidth(renderer);
        height = std::max(height, std::ceil(elementHeight(renderer)));
        x += elementWidth(renderer);
    }
    elementRenderersContainer->setContentSize(Size(width, height));
    lineHeights.push_back(height);
    lineWidths.push_back(width);
}

void RichText::layoutRows() {
    float total = 0.0f;
    for (const auto& row : elementRenders) {
        float width = 0.0f;
        float height = 0.0f;
        for (Node* renderer : *row) {
            width += elementWidth(renderer);
            height = std::max(height, std::ceil(elementHeight(renderer)));
        }
        lineWidths.push_back(std::ceil(width));
        lineHeights.push_back(height);
        total += height;
    }
    const float customWidth = getCustomSize().width;
    const float contentHeight = static_cast<float>(elementRenders.size()) * verticalSpace + total;
    float y = contentHeight;
    for (size_t i = 0; i < elementRenders.size(); ++i) {
        const float lineHeight = lineHeights[i];
        float x = 0.0f;
        if (horizontalAlign == CENTER) {
            x = (customWidth - lineWidths[i]) * 0.5f;
        } else if (horizontalAlign == RIGHT) {
            x = customWidth - lineWidths[i];
        }
        y -= lineHeight + verticalSpace;
        for (Node* renderer : *elementRenders[i]) {
            const float height = elementHeight(renderer);
            float nodeY = y;
            if (verticalAlign == MID) {
                nodeY = (lineHeight - height) * 0.5f + y;
            } else if (verticalAlign == TOP) {
                nodeY = lineHeight - height + y;
            }
            const float width = elementWidth(renderer);
            placeInContainer(renderer, x, nodeY);
            x += width;
        }
    }
    elementRenderersContainer->setContentSize(Size(customWidth, contentHeight));
}

void RichText::layoutRenderers() {
    lineHeights.clear();
    lineWidths.clear();
    const bool oneRow = isIgnoreContentAdaptWithSize();
    if (oneRow) {
        layoutSingleRow();
    } else {
        layoutRows();
    }
    elementRenders.clear();
    fitContentSizeToTexture(oneRow ? getVirtualRendererSize() : getCustomSize());
    elementRenderersContainer->setPosition(0.0f, 0.0f);
}

}  // namespace mirel2d::ui
