// A label's rich mode: its text parsed as markup, the atoms laid out into lines over the letters
// the atlas placed, quads in the markup's colours, pictures and emotes as child sprites, and the
// click events of character ranges.
#include <algorithm>

#include "engine/mirel2d/mirel/actions/action_instant.h"
#include "engine/mirel2d/mirel/actions/action_fillers.h"
#include "engine/mirel2d/mirel/actions/action_sequence.h"
#include "engine/mirel2d/mirel/base/string_utils.h"
#include "engine/mirel2d/mirel/label/emote_animation.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"

namespace mirel2d {
namespace {

using namespace RichDetail;

// How long an emote with a variant plays before it freezes on its still picture.
constexpr float kVariantDelaySeconds = 2.0f;

}  // namespace

// Only marks the content as dirty; the text is parsed and laid out again at the next content
// update, which getClickEvent also forces.
void Label::setRichMode(bool value) {
    if (value != richMode) {
        richMode = value;
        contentDirty = true;
    }
}

void Label::setRichColorDef(const std::string& tag) {
    colorTable = &RichColorDef::getInstance()->find(tag);
    setColor(colorFromRgb((*colorTable)[4]));
}

// Leaves currentText holding just the characters of the markup, so that the letters placed for it
// match the CHAR atoms one to one, in order. Markup that yields A, B, a picture and C gives "ABC",
// and the third letter belongs to the third CHAR atom. layoutRichAtoms and buildRichQuads both
// rely on this pairing.
void Label::parseMarkup() {
    // These pointers refer to atoms that the parse is about to replace.
    imageAtoms.clear();
    mirel2d::parseRichText(sourceText, RichDialect::LABEL, rgbOf(getDisplayedColor()), *colorTable, *this, rich);
    std::u16string characters;
    for (const auto& atom : rich.atoms) {
        if (atom->kind == AtomKind::CHAR) {
            characters.push_back(static_cast<const AtomChar&>(*atom).code);
        }
    }
    // The line count stays that of the marked-up text.
    currentText = characters;
    // Kernings follow currentText, so they are computed after it has been swapped.
    computeKernings();
}

// Size and glyph rectangle stay unset until layoutRichAtoms copies them from the placed letter.
std::unique_ptr<AtomChar> Label::makeChar(char16_t code) { return std::make_unique<AtomChar>(code); }

std::unique_ptr<AtomImage> Label::makePicture(const std::string& file) {
    auto atom = std::make_unique<AtomImage>(file);
    if (atom->getSprite() == nullptr) {
        return nullptr;
    }
    // A TTF label lays out in units divided by fontScale, so the picture is shrunk to match: at a
    // fontScale of 2, a picture 40 wide counts as 20. This has to happen before the layout, which
    // reads the atom's size.
    if (labelType == LabelType::TTF) {
        atom->setImageScale(1.0f / fontScale);
    }
    Node::addChild(atom->getSprite(), 0, Node::INVALID_TAG);
    return atom;
}

std::unique_ptr<AtomImage> Label::makeEmote(int32_t number, int32_t variant) {
    // Emote 7 starts on ui_emote_0070000.png, and its frame 12 is ui_emote_0070012.png.
    auto atom = std::make_unique<AtomImage>(StringUtils::format("ui_emote_%03d0000.png", number));
    Sprite* sprite = atom->getSprite();
    if (sprite == nullptr) {
        return nullptr;
    }
    runEmoteAnimation(sprite,
                      [number](int32_t frame) { return StringUtils::format("ui_emote_%03d%04d.png", number, frame); });
    // A variant of 0 or more ends the animation on a still: number 7 with variant 2 shows
    // emote/7/00002.png. The animation is stopped first, or its next frame would replace the
    // still. The callback holds a bare sprite pointer, which works because the atom's destructor
    // stops the sprite's actions before releasing it.
    if (variant >= 0) {
        const std::string still = StringUtils::format("emote/%d/%05d.png", number, variant);
        sprite->runAction(Sequence::create(DelayTime::create(kVariantDelaySeconds), CallFunc::create([sprite, still] {
                                               sprite->stopAllActions();
                                               sprite->setSpriteFrame(
                                                   SpriteFrameCache::getInstance()->getSpriteFrameByName(still));
                                           })));
    }
    if (labelType == LabelType::TTF) {
        atom->setImageScale(pictureScale / fontScale);
    }
    Node::addChild(sprite, 0, Node::INVALID_TAG);
    return atom;
}

// Works downwards from y = 0 with negative positions, then lifts every atom by the total height so
// that 0 is the bottom of the label. A character's final y is the top of its glyph, which is what
// getClickEvent expects. With no atoms the content size is left as it was.
void Label::layoutRichAtoms() {
    if (rich.atoms.empty()) {
        return;
    }
    auto maxWidth = static_cast<int32_t>(labelDimensions.width);
    auto maxHeight = static_cast<int32_t>(labelDimensions.height);
    if (labelType == LabelType::TTF) {
        maxWidth = static_cast<int32_t>(static_cast<float>(maxWidth) / fontScale);
        maxHeight = static_cast<int32_t>(static_cast<float>(maxHeight) / fontScale);
    }
    const auto base = static_cast<int32_t>(commonLineHeight);
    int32_t x = 0;
    int32_t y = 0;
    int32_t widest = 0;
    int32_t lineHeight = base;
    size_t record = 0;
    std::vector<AtomBase*> line;
    // Closes the line once its height is known. Characters sit at the bottom of a tall line: with
    // a base of 20 and a picture 50 high, they start at 20 - 50 = -30, less their own offset,
    // while the picture's top goes to 50 - 50 - 1 = -1.
    auto finishLine = [&] {
        const int32_t bottom = y + lineHeight;
        for (AtomBase* atom : line) {
            if (atom->kind == AtomKind::CHAR) {
                atom->setPositionY(static_cast<float>(base - bottom) -
                                   static_cast<const AtomChar*>(atom)->glyphRect.origin.y);
            } else {
                atom->setPositionY(atom->size.height - static_cast<float>(bottom) - 1.0f);
            }
        }
        y = bottom;
    };
    for (const auto& owned : rich.atoms) {
        AtomBase* atom = owned.get();
        if (atom->kind == AtomKind::CHAR) {
            if (record >= static_cast<size_t>(letterCount)) {
                continue;
            }
            // The counter advances even for a letter without a valid definition; otherwise every
            // later character would take its neighbour's metrics. buildRichQuads counts in the
            // same way.
            const LetterInfo& letter = letters[record++];
            if (!letter.def.validDefinition) {
                continue;
            }
            auto& character = static_cast<AtomChar&>(*atom);
            // A letter without an advance takes half the line height, so 10 on a line of 20.
            const float advance =
                letter.def.xAdvance != 0 ? static_cast<float>(letter.def.xAdvance) : commonLineHeight * 0.5f;
            // The height reaches from the line's top to the glyph's lower edge: an offset of 4 and
            // a height of 18 give 22, which stretches a line of 20.
            character.size = Size(advance, letter.def.height + letter.def.offsetY);
            const float offsetX = letter.def.offsetX * (labelType == LabelType::TTF ? fontScale : 1.0f);
            character.glyphRect = Rect(offsetX, letter.def.offsetY, letter.def.width, letter.def.height);
        }
        const auto w = static_cast<int32_t>(additionalKerning + atom->size.width);
        const auto h = static_cast<int32_t>(atom->size.height);
        // An atom that exactly reaches the edge also wraps: with a width of 100 and x at 90, a
        // width of 10 moves to the next line and 9 stays. A width of 0 means that only EOL breaks
        // lines. The atom that causes the break becomes the first of the new line.
        if (atom->kind == AtomKind::EOL || (maxWidth != 0 && maxWidth <= x + w)) {
            finishLine();
            line.assign(1, atom);
            atom->setPositionX(0.0f);
            x = w;
            widest = std::max(widest, w);
            lineHeight = std::max(base, h);
        } else {
            line.push_back(atom);
            atom->setPositionX(static_cast<float>(x));
            x += w;
            lineHeight = std::max(lineHeight, h);
            widest = std::max(widest, x);
        }
        if (atom->kind == AtomKind::IMAGE) {
            imageAtoms.push_back(static_cast<AtomImage*>(atom));
        }
    }
    // The last line has no break after it, so it is closed here.
    if (!line.empty()) {
        finishLine();
    }
    // Text shorter than the box stays at its top: 40 of text in a box of 100 is lifted by 100.
    // addPositionY goes through the virtual setter, so picture sprites move with their atoms.
    const int32_t total = std::max(y, maxHeight);
    for (const auto& atom : rich.atoms) {
        atom->addPositionY(static_cast<float>(total));
    }
    setContentSize(Size(static_cast<float>(widest), static_cast<float>(total)));
}

// Must follow layoutRichAtoms, whose positions it uses. A markup colour lasts until the next COLOR
// atom and replaces only red, green and blue; the alpha stays the label's displayed opacity.
void Label::buildRichQuads() {
    Color4B color(getDisplayedColor().r, getDisplayedColor().g, getDisplayedColor().b, getDisplayedOpacity());
    size_t record = 0;
    for (const auto& atom : rich.atoms) {
        if (atom->kind == AtomKind::COLOR) {
            const Color3B rgb = colorFromRgb(static_cast<const AtomColor&>(*atom).color);
            color = Color4B(rgb.r, rgb.g, rgb.b, color.a);
        } else if (atom->kind == AtomKind::CHAR && record < static_cast<size_t>(letterCount)) {
            LetterInfo& letter = letters[record++];
            if (letter.def.validDefinition) {
                const Vec2 at = static_cast<const AtomChar&>(*atom).getDrawPosition();
                appendLetterQuad(letter, at.x, at.y, color);
            }
        }
    }
}

void Label::visitPictures(IRenderer* renderer, uint32_t flags) {
    for (AtomImage* atom : imageAtoms) {
        // The atom keeps its sprite alive even after it has left the label, so the parent decides
        // whether it is still drawn.
        if (Sprite* sprite = atom->getSprite(); sprite != nullptr && sprite->getParent() == this) {
            sprite->visit(renderer, getModelViewTransform(), flags);
        }
    }
}

// Brings the content up to date first, so that the point is tested against current positions. The
// first character hit in text order decides the answer, even when it belongs to no event.
std::string Label::getClickEvent(const Vec2& where) {
    applyPendingFont();
    if (contentDirty) {
        updateContent();
    }
    Vec2 point = where;
    // Atom positions are in layout units: at a fontScale of 2, the point (30, 40) is tested as
    // (15, 20).
    if (labelType == LabelType::TTF) {
        point = Vec2(point.x / fontScale, point.y / fontScale);
    }
    for (const auto& atom : rich.atoms) {
        if (atom->kind != AtomKind::CHAR) {
            continue;
        }
        const Vec2& at = atom->position;
        if (at.x <= point.x && point.x <= at.x + atom->size.width && at.y - atom->size.height <= point.y &&
            point.y <= at.y) {
            const int32_t index = static_cast<const AtomChar&>(*atom).eventIndex;
            // Indices count from 1, so index 1 reads eventNames[0]. An index of 0 or one past the
            // names gives an empty string.
            return index >= 1 && static_cast<size_t>(index) <= rich.eventNames.size()
                       ? rich.eventNames[static_cast<size_t>(index) - 1]
                       : std::string();
        }
    }
    return std::string();
}

}  // namespace mirel2d
