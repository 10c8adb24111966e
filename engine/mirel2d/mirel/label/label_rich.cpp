// The rich label's parse and its atoms: character atoms measured by the label's TrueType font,
// pictures and emotes as child sprites.
#include "engine/mirel2d/mirel/label/label_rich.h"

#include <algorithm>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/string_utils.h"
#include "engine/mirel2d/mirel/fonts/font_free_type.h"
#include "engine/mirel2d/mirel/label/emote_animation.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"

namespace mirel2d {
namespace {

using namespace RichDetail;

}  // namespace

LabelRich* LabelRich::create() {
    return autoreleasedIfInitialised(new LabelRich(), [](LabelRich* label) { return label->init(); });
}

// The sprites are detached while the atoms still exist, since dropImages finds them by walking
// rich.atoms. The atoms drop their own references afterwards, when rich is destroyed.
LabelRich::~LabelRich() {
    dropImages();
    releaseFont();
}

bool LabelRich::init() {
    // Set before the string because parse dereferences colorTable without a null check.
    colorTable = &RichColorDef::getInstance()->find("");
    return initWithString("", "", 12.0f, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP);
}

std::string LabelRich::getDescription() const {
    return StringUtils::format("<LabelRich | FontName = %s, FontSize = %.1f, Label = '%s'>", fontName.c_str(),
                               static_cast<double>(fontSize), text.c_str());
}

// Entry 4 is the fifth colour: "light" gives 0x795648, so the font colour becomes (121, 86, 72).
void LabelRich::setRichColorDef(const std::string& tag) {
    colorTable = &RichColorDef::getInstance()->find(tag);
    setFontColor(colorFromRgb((*colorTable)[4]));
}

Vec2 LabelRich::getLastCharPosition() const {
    if (rich.atoms.empty()) {
        return Vec2(0.0f, fontSize);
    }
    const AtomBase& last = *rich.atoms.back();
    Vec2 end(last.position.x + last.size.width, last.position.y);
    if (last.kind == AtomKind::IMAGE) {
        end.y += last.size.height;
    }
    return end;
}

void LabelRich::updateTexture() {
    // buildTexture hands over one reference, released here once showTexture has had the texture. A
    // null result is passed on as well.
    Texture2D* texture = buildTexture();
    showTexture(texture, fontSize);
    if (texture != nullptr) {
        texture->release();
    }
}

void LabelRich::releaseFont() {
    if (font != nullptr) {
        font->release();
        font = nullptr;
    }
}

// The size is cut to a whole number, so 12.7 asks for 12. If the named font cannot be made, a
// second request is tried before giving up.
bool LabelRich::createFont() {
    releaseFont();
    const auto size = static_cast<int32_t>(fontSize);
    font = FontFreeType::create(fontName, size, GlyphCollection::DYNAMIC, nullptr);
    if (font == nullptr) {
        font = FontFreeType::create("", size, GlyphCollection::DYNAMIC, nullptr);
    }
    return font != nullptr;
}

// Must run before rich is refilled or cleared, because imageAtoms points into it. The parent test
// leaves alone a sprite that has already been taken out of this label.
void LabelRich::dropImages() {
    for (const auto& atom : rich.atoms) {
        if (atom->kind == AtomKind::IMAGE) {
            if (Sprite* sprite = static_cast<AtomImage&>(*atom).getSprite(); sprite->getParent() == this) {
                removeChild(sprite, true);
            }
        }
    }
    imageAtoms.clear();
}

// Needs the font from createFont, as the parser calls back into makeChar, which measures with it.
void LabelRich::parse() {
    dropImages();
    std::u16string units;
    StringUtils::UTF8ToUTF16(text, units);
    parseRichText(units, RichDialect::RICH_LABEL, rgbOf(fontColor), *colorTable, *this, rich);
}

std::unique_ptr<AtomChar> LabelRich::makeChar(char16_t code) {
    auto atom = std::make_unique<AtomChar>(code);
    int32_t width = 0;
    int32_t height = 0;
    int32_t advance = 0;
    bool needsFree = false;
    unsigned char* bitmap = font->getGlyphBitmap(code, &width, &height, &atom->glyphRect, &advance, &needsFree);
    if (needsFree) {
        delete[] bitmap;
    }
    // Narrow glyphs get at least half the font size: at 12, a glyph 3 wide takes 6, and drawGlyphs
    // centres it in that space. The bitmap itself is not kept; drawing fetches it again.
    atom->size = Size(std::max(atom->glyphRect.size.width, fontSize * 0.5f), atom->glyphRect.size.height);
    return atom;
}

std::unique_ptr<AtomImage> LabelRich::makePicture(const std::string& file) {
    auto atom = std::make_unique<AtomImage>(file);
    if (atom->getSprite() == nullptr) {
        return nullptr;
    }
    addChild(atom->getSprite());
    return atom;
}

std::unique_ptr<AtomImage> LabelRich::makeEmote(int32_t number, int32_t /*variant*/) {
    // Emote 7 starts as emote/7/00000.png, and its frame 3 is emote/7/00003.png.
    auto atom = std::make_unique<AtomImage>(StringUtils::format("emote/%d/00000.png", number));
    Sprite* sprite = atom->getSprite();
    if (sprite == nullptr) {
        return nullptr;
    }
    runEmoteAnimation(sprite,
                      [number](int32_t frame) { return StringUtils::format("emote/%d/%05d.png", number, frame); });
    addChild(sprite);
    return atom;
}

}  // namespace mirel2d
