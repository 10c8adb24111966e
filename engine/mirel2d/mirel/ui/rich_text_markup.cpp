/*
 * Turns a markup string into the list of elements that the rich text lays out at its next
 * formatting. One pass goes from "<" to "<": the run of text before it is pushed in the style
 * current at that point, then the tag changes the style or pushes an image or a row break. The
 * style is one flat record rather than a stack, so a closing tag brings back the caller's starting
 * value and not that of an enclosing tag. Malformed markup is no error: the elements pushed before
 * it stay.
 */
#include <array>
#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/ui/rich_text.h"

// The markup of a rich text: "<" keyword "=" value ">" tags opening and "</" keyword ">" closing
// a style, over runs of text.
namespace mirel2d::ui {
namespace {

// A tag is matched by its beginning and the first entry that fits wins, so a keyword that starts
// with another one must stand before it.
constexpr std::array<std::string_view, 9> kKeywords = {"size", "fontname", "outline", "shadow", "link",
                                                       "img",  "color",    "u",       "br"};

// The style at the reading position; tags write it and each text element copies from it when it is
// pushed, so a later tag leaves earlier elements as they are.
struct MarkupStyle {
    float fontSize = 0.0f;
    std::string fontName;
    // Zero or less means no outline.
    int32_t outlineSize = -1;
    Color4B outlineColor = Color4B(0, 0, 0, 0);
    bool shadow = false;
    std::string linkUrl;
    Color4B textColor = Color4B(255, 255, 255, 255);
    bool underline = false;
    // Alpha 0 stands for the colour of the text itself.
    Color4B underlineColor = Color4B(0, 0, 0, 0);
};

// As the C library's atoi, clamped to the integers' range.
int32_t readInteger(const std::string& value) {
    // Reading stops at the first character that is no digit, so the outline value "2=FF0000FF"
    // gives 2; a value without a leading number gives 0.
    const long number = std::strtol(value.c_str(), nullptr, 10);
    if (number > INT32_MAX) {
        return INT32_MAX;
    }
    if (number < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(number);
}

// Eight hex digits RRGGBBAA.
Color4B readColor(const std::string& value) {
    // "FF8000FF" gives red 255, green 128, blue 0 and alpha 255; a value without hex digits gives
    // 0 in all four.
    const auto bits = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 16));
    return Color4B(static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 8),
                   static_cast<uint8_t>(bits));
}

// Between the first two double quotes; after the only one to the end; the whole value without.
std::string readQuoted(const std::string& value) {
    const size_t open = value.find('"');
    if (open == std::string::npos) {
        return value;
    }
    // An img value of "a.png" scale=0.5 yields a.png here; the scale is read separately by the
    // caller.
    const size_t close = value.find('"', open + 1);
    return close == std::string::npos ? value.substr(open + 1) : value.substr(open + 1, close - open - 1);
}

}  // namespace

bool RichText::initWithStr(std::string str, const std::string& fontFile, float fontSize, const Size& size,
                           const Color4B& color) {
    if (str.size() > kMaxTextLength) {
        logWithLevel(30, "RichText: a markup text of %zu bytes is longer than %zu; it is refused", str.size(),
                     kMaxTextLength);
        return false;
    }
    if (!init()) {
        return false;
    }
    // Makes the layout wrap into rows. The size has to be set before the parsing below, because a
    // line feed copies its width.
    ignoreContentAdaptWithSize(false);
    setContentSize(size);
    MarkupStyle style;
    style.fontSize = fontSize;
    style.fontName = fontFile;
    style.textColor = color;

    const auto pushText = [&](const std::string& text) {
        RichElementText* element = RichElementText::create(text, style.fontName, style.fontSize);
        if (style.outlineSize > 0) {
            element->setOutLine(style.outlineSize);
            element->setOutLineColor(style.outlineColor);
        }
        element->setShadow(style.shadow);
        if (!style.linkUrl.empty()) {
            element->setLinkUrl(style.linkUrl);
        }
        element->setTextColor(style.textColor);
        if (style.underline) {
            element->setUnderLineSize(2);
            // The fallback is settled when the text is pushed, so "<u=>", whose colour reads as 0,
            // underlines each run in the text colour of that run.
            element->setUnderLineColor(style.underlineColor.a != 0 ? style.underlineColor : style.textColor);
        }
        pushBackElement(element);
    };
    // Only the first line feed breaks; a node as wide as the text gives it a row of its own.
    const auto pushRun = [&](const std::string& run) {
        // "a\nb\nc" becomes the text "a", the break node and the text "b\nc"; a feed at either end
        // of the run adds no empty text on that side.
        const size_t feed = run.find('\n');
        if (feed == std::string::npos) {
            pushText(run);
            return;
        }
        if (feed > 0) {
            pushText(run.substr(0, feed));
        }
        Node* lineBreak = Node::create();
        // In a row 200 wide with 50 taken, the node finds 150 left, moves to a new row and fills
        // it, so the text after it has to open another. That row adds 1 to the height.
        lineBreak->setContentSize(Size(getContentSize().width, 1.0f));
        pushBackElement(RichElementCustomNode::create(lineBreak));
        if (feed + 1 < run.size()) {
            pushText(run.substr(feed + 1));
        }
    };

    size_t position = 0;
    while (position < str.size()) {
        const size_t open = str.find('<', position);
        const std::string run = str.substr(position, open == std::string::npos ? std::string::npos : open - position);
        if (!run.empty()) {
            pushRun(run);
        }
        if (open == std::string::npos) {
            break;
        }
        size_t keywordAt = open + 1;
        // A "<" at the very end opens nothing.
        if (keywordAt >= str.size()) {
            break;
        }
        const bool closing = str[keywordAt] == '/';
        if (closing) {
            ++keywordAt;
        }
        std::string_view keyword;
        for (std::string_view candidate : kKeywords) {
            if (str.compare(keywordAt, candidate.size(), candidate) == 0) {
                keyword = candidate;
                break;
            }
        }
        // Only the "<" is dropped and reading resumes right behind it: "a <3" shows as "a 3", in
        // two text elements. Moving past it is also what keeps the loop advancing.
        if (keyword.empty()) {
            position = open + 1;
            continue;
        }
        const size_t close = str.find('>', keywordAt);
        // A tag left open ends the markup.
        if (close == std::string::npos) {
            break;
        }
        position = close + 1;
        const std::string tag = str.substr(keywordAt, close - keywordAt);
        // The first "=" ends the keyword and later ones belong to the value, which is how
        // "outline=2=00FF00FF" carries both a size and a colour.
        const size_t equals = tag.find('=');
        const std::string value = equals == std::string::npos ? std::string() : tag.substr(equals + 1);

        if (keyword == "size") {
            style.fontSize = closing ? fontSize : static_cast<float>(readInteger(value));
        } else if (keyword == "fontname") {
            style.fontName = closing ? fontFile : readQuoted(value);
        } else if (keyword == "outline") {
            if (closing) {
                style.outlineSize = -1;
                style.outlineColor = Color4B(0, 0, 0, 0);
            } else {
                style.outlineSize = readInteger(value);
                const size_t colorAt = value.find('=');
                // Without a second "=" the outline colour stays as an earlier outline tag left it.
                if (colorAt != std::string::npos) {
                    style.outlineColor = readColor(value.substr(colorAt + 1));
                }
            }
        } else if (keyword == "shadow") {
            style.shadow = !closing;
        } else if (keyword == "link") {
            style.linkUrl = closing ? std::string() : readQuoted(value);
        } else if (keyword == "img") {
            RichElementImage* image = RichElementImage::create(readQuoted(value));
            const size_t scaleAt = value.find("scale=");
            if (scaleAt != std::string::npos) {
                // The 6 is the length of "scale=", so the number is read from the character after
                // the "=".
                image->setScale(std::strtof(value.c_str() + scaleAt + 6, nullptr));
            }
            pushBackElement(image);
        } else if (keyword == "color") {
            style.textColor = closing ? color : readColor(value);
        } else if (keyword == "u") {
            style.underline = !closing;
            if (closing) {
                style.underlineColor = Color4B(0, 0, 0, 0);
            } else {
                // A bare "<u>" underlines in white, not in the text colour.
                style.underlineColor = equals != std::string::npos ? readColor(value) : Color4B(255, 255, 255, 255);
            }
        } else {
            pushBackElement(RichElementBr::create());
        }
    }
    return true;
}

}  // namespace mirel2d::ui
