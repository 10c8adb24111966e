// Laying a label's letters out: placing every glyph on its line, wrapping at the maximum line
// width, shifting lines for their alignment and building the quads of each atlas page.
#include <emmintrin.h>
#include <xmmintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/string_utils.h"
#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"

namespace mirel2d {

void Label::layoutText() {
    if (fontAtlas == nullptr || currentText.empty()) {
        setContentSize(Size::ZERO);
        return;
    }
    removeAllChildrenWithCleanup(true);
    clearQuads();
    if (richMode) {
        parseMarkup();
    }
    const bool undoPrepare = uiSwitches().labelUndoPrepare;
    if (undoPrepare && !preparedText.empty()) {
        fontAtlas->releaseLetterDefinitions(preparedText);
        preparedText.clear();
    }
    fontAtlas->prepareLetterDefinitions(currentText);
    if (undoPrepare && labelType == LabelType::TTF) {
        preparedText = currentText;
    }
    for (int32_t slot = 0; Texture2D* texture = fontAtlas->getTexture(slot); ++slot) {
        pages.push_back(PageRecord{texture, {}});
    }
    letterQuads.reserve(currentText.size());
    letters.reserve(currentText.size());
    // Rich text wraps its atoms later; placing the same text again would give the same letters.
    // Placing and measuring walk alike, so their widths agree: a text likely to wrap is measured
    // (pens only) and placed once wrapped; another is placed at once and, when it does not fit
    // after all, wrapped from its records and placed again.
    const bool wraps = maxLineWidth > 0.0f && !richMode;
    if (wraps && likelyWraps()) {
        std::vector<LetterPen> pens;
        if (maxLineWidth < measurePens(pens)) {
            wrapLines(pens);
        }
        placeGlyphs();
    } else {
        // The size and the warnings wait for the text as it ends.
        const size_t recordsBefore = letters.size();
        int32_t missing = 0;
        const Size size = placeRecords(missing);
        if (wraps && maxLineWidth < size.width) {
            std::vector<LetterPen> pens;
            pensOfRecords(pens);
            // As many records as a layout measured first leaves.
            letters.resize(recordsBefore);
            wrapLines(pens);
            placeGlyphs();
        } else {
            logMissingLetters(missing);
            setContentSize(size);
        }
    }
    if (labelWidth > 0.0f || (lineCount > 1 && hAlignment != TextHAlignment::LEFT)) {
        alignLines();
    }
    if (richMode) {
        layoutRichAtoms();
        buildRichQuads();
        return;
    }
    // The quads take updateColor's colour as they are built.
    buildLetterQuads();
}

bool Label::likelyWraps() const {
    // A guess, only choosing the cheaper order: letters advance about a third of a line's height.
    const float scale = currentDirectorFacts().contentScaleFactor;
    const float limit = fontScale != 0.0f ? maxLineWidth / fontScale : maxLineWidth;
    return static_cast<float>(currentText.size()) * commonLineHeight / 3.0f > limit * scale;
}

void Label::recordPlaceholder(int32_t index) {
    if (static_cast<size_t>(index) >= letters.size()) {
        letters.resize(static_cast<size_t>(index) + 1);
    }
    LetterInfo& info = letters[static_cast<size_t>(index)];
    info = LetterInfo();
    info.def.validDefinition = false;
    info.atlasIndex = -1;
}

// SSE4.1 rounds the positions up in one instruction. The clones' resolver runs while the program is
// relocated, before ThreadSanitizer's run-time exists, and its instrumented entry would crash there;
// Clang (the sanitizer builds' compiler) takes clones only on a function's first declaration.
#if defined(__SANITIZE_THREAD__) || defined(__clang__)
#define ZUBO_PLACE_GLYPHS_CLONES
#else
#define ZUBO_PLACE_GLYPHS_CLONES __attribute__((target_clones("sse4.1", "default")))
#endif

namespace {

const FontLetterDefinition& missingLetter() {
    static const FontLetterDefinition kMissing = [] {
        FontLetterDefinition missing;
        missing.offsetX = -1.0f;
        missing.offsetY = -1.0f;
        missing.xAdvance = -1;
        return missing;
    }();
    return kMissing;
}

// Most texts repeat few letters: the first ones are looked up once a placement, the others
// remembered by their last code in a small direct-mapped table.
class LetterFinder {
public:
    explicit LetterFinder(const FontAtlas* atlas) : atlas(atlas) {}
    const FontLetterDefinition& find(char16_t c) {
        const FontLetterDefinition* known = nullptr;
        if (c < found.size()) {
            if (!looked[c]) {
                found[c] = atlas->findLetterDefinition(c);
                looked[c] = true;
            }
            known = found[c];
        } else {
            const size_t slot = c % kOtherSlots;
            if (otherCodes[slot] != c) {
                otherFound[slot] = atlas->findLetterDefinition(c);
                otherCodes[slot] = c;
            }
            known = otherFound[slot];
        }
        return known != nullptr ? *known : missingLetter();
    }

private:
    static constexpr size_t kOtherSlots = 256;
    const FontAtlas* atlas;
    std::array<const FontLetterDefinition*, 128> found{};
    std::array<bool, 128> looked{};
    std::array<char16_t, kOtherSlots> otherCodes{};
    std::array<const FontLetterDefinition*, kOtherSlots> otherFound{};
};

}  // namespace

void Label::placementStart(float scale, float& totalHeight, float& startY, float& lineStart) const {
    totalHeight = static_cast<float>(lineCount) * commonLineHeight;
    startY = totalHeight;
    // A line height of 0 cannot be fitted into a box.
    if (labelHeight > 0.0f && lineHeight > 0.0f && commonLineHeight > 0.0f) {
        const float fitted = labelHeight * scale / lineHeight * commonLineHeight;
        if (totalHeight > fitted) {
            totalHeight = std::trunc(fitted / commonLineHeight + 0.1f) * commonLineHeight;
        }
        switch (vAlignment) {
            case TextVAlignment::TOP:
                startY = fitted;
                break;
            case TextVAlignment::CENTER:
                startY = (fitted + totalHeight) * 0.5f;
                break;
            case TextVAlignment::BOTTOM:
                startY = totalHeight;
                break;
        }
    }
    lineStart = 0.0f;
    if (distanceFieldEnabled) {
        startY -= commonLineHeight / 10.0f;
        lineStart = -10.0f;
    }
}

// Inlined into each clone of its callers, so each walk is compiled for their targets.
template <bool kRecords>
[[gnu::always_inline]] inline float Label::walkLetters(float scale, float startY, float lineStart, LetterPen* pens,
                                                       ClipGaps& gaps) {
    float x = lineStart;
    float y = startY;
    float longest = 0.0f;
    int32_t lastAdvance = 0;
    float lastWidth = 0.0f;
    bool firstLine = true;
    bool lineHasClipLetter = false;
    bool topGapSeen = false;
    float topGap = 0.0f;
    float bottomGap = 0.0f;
    const bool clip = kRecords && clipEnabled && labelType == LabelType::TTF;
    const int32_t length = static_cast<int32_t>(currentText.size());
    LetterFinder finder(fontAtlas);
    const bool wholeScale = scale == 1.0f;
    // Locals, not members: the records' stores would make each member be read again per letter.
    const char16_t* const text = currentText.data();
    LetterInfo* const records = kRecords ? letters.data() : nullptr;
    const int32_t* const textKernings = kernings.data();
    const size_t kerningCount = kernings.size();
    const float extraKerning = additionalKerning;
    int32_t placed = 0;
    int32_t missing = 0;
    for (int32_t i = 0; i < length; ++i) {
        const char16_t c = text[i];
        const FontLetterDefinition& def = finder.find(c);
        placed = i + 1;
        if (c == u'\n') {
            if constexpr (kRecords) {
                recordPlaceholder(i);
            } else {
                pens[i] = LetterPen();
            }
            x = lineStart;
            y -= commonLineHeight;
            firstLine = false;
            lineHasClipLetter = false;
            if (y + 0.1f < commonLineHeight) {
                break;
            }
            continue;
        }
        const float kerning = static_cast<float>(kerningCount > static_cast<size_t>(i) ? textKernings[i] : 0);
        // Division by 1 gives its dividend exactly.
        const float left = kerning + def.offsetX + x;
        const float penLeft = std::ceil(wholeScale ? left : left / scale);
        if constexpr (kRecords) {
            const float top = y - def.offsetY;
            LetterInfo& info = records[i];
            info.def = def;
            info.def.letterChar = c;
            info.position = Vec2(penLeft, std::ceil(wholeScale ? top : top / scale));
            info.contentSize = Size(def.width, def.height);
            info.atlasIndex = -1;
            if (!def.validDefinition) {
                missing += c != 0 ? 1 : 0;
                continue;
            }
        } else {
            pens[i] = LetterPen{penLeft, def.width, def.validDefinition};
            if (!def.validDefinition) {
                continue;
            }
        }
        const float right = kerning + static_cast<float>(def.xAdvance) + x;
        longest = std::max(longest, right);
        x = right + extraKerning;
        lastAdvance = def.xAdvance;
        lastWidth = def.width;
        if (clip && def.height > 0.0f) {
            if (firstLine) {
                topGap = topGapSeen ? std::min(topGap, def.offsetY) : def.offsetY;
                topGapSeen = true;
            }
            const float bottom = static_cast<float>(def.clipBottom);
            bottomGap = lineHasClipLetter ? std::min(bottomGap, bottom) : bottom;
            lineHasClipLetter = true;
        }
    }
    letterCount = placed;
    gaps = ClipGaps{topGap, bottomGap, missing};
    if (lastWidth * scale > static_cast<float>(lastAdvance)) {
        return longest - static_cast<float>(lastAdvance) + lastWidth * scale;
    }
    return longest;
}

ZUBO_PLACE_GLYPHS_CLONES float Label::measurePens(std::vector<LetterPen>& pens) {
    letterCount = 0;
    const float scale = currentDirectorFacts().contentScaleFactor;
    float totalHeight = 0.0f;
    float startY = 0.0f;
    float lineStart = 0.0f;
    placementStart(scale, totalHeight, startY, lineStart);
    pens.resize(currentText.size());
    ClipGaps unused;
    return walkLetters<false>(scale, startY, lineStart, pens.data(), unused) / scale;
}

ZUBO_PLACE_GLYPHS_CLONES Size Label::placeRecords(int32_t& missing) {
    const float scale = currentDirectorFacts().contentScaleFactor;
    float totalHeight = 0.0f;
    float startY = 0.0f;
    float lineStart = 0.0f;
    placementStart(scale, totalHeight, startY, lineStart);
    if (letters.size() < currentText.size()) {
        letters.resize(currentText.size());
    }
    ClipGaps gaps;
    const float width = walkLetters<true>(scale, startY, lineStart, nullptr, gaps);
    missing = gaps.missing;
    float height = labelHeight > 0.0f && fontScale != 0.0f ? labelHeight * scale / fontScale : totalHeight;
    if (clipEnabled && labelType == LabelType::TTF) {
        height -= std::trunc((gaps.bottom + gaps.top) / scale) * scale;
        for (int32_t i = 0; i < letterCount; ++i) {
            letters[static_cast<size_t>(i)].position.y -= gaps.bottom / scale;
        }
    }
    return Size(width / scale, height / scale);
}

void Label::logMissingLetters(int32_t missing) const {
    for (int32_t i = 0; missing > 0 && i < letterCount; ++i) {
        const LetterInfo& info = letters[static_cast<size_t>(i)];
        const char16_t c = currentText[static_cast<size_t>(i)];
        if (!info.def.validDefinition && c != 0 && c != u'\n') {
            log("WARNING: can't find letter definition in font file for letter: %c", static_cast<char>(c));
            --missing;
        }
    }
}

bool Label::placeGlyphs() {
    letterCount = 0;
    if (currentText.empty()) {
        return false;
    }
    int32_t missing = 0;
    const Size size = placeRecords(missing);
    logMissingLetters(missing);
    setContentSize(size);
    return true;
}

void Label::pensOfRecords(std::vector<LetterPen>& pens) const {
    pens.resize(static_cast<size_t>(letterCount));
    for (int32_t i = 0; i < letterCount; ++i) {
        const LetterInfo& info = letters[static_cast<size_t>(i)];
        pens[static_cast<size_t>(i)] = LetterPen{info.position.x, info.def.width, info.def.validDefinition};
    }
}

void Label::wrapLines(const std::vector<LetterPen>& pens) {
    const float limit = (fontScale != 0.0f ? maxLineWidth / fontScale : maxLineWidth) + 1.0f;
    const float sx = getScaleX();
    const int32_t count = letterCount;
    const char16_t* const source = currentText.data();
    const LetterPen* const pen = pens.data();
    // A letter is read at most twice and writes at most three letters in all (a break before
    // it, itself and a break after), so the wrapped text fits buffers of three times the text.
    // The word being read is the tail of the output from wordBegin, so a letter is written once.
    const size_t capacity = static_cast<size_t>(count) * 3 + 1;
    std::unique_ptr<char16_t[]> output(new char16_t[capacity]);
    std::unique_ptr<int32_t[]> outputFrom(new int32_t[capacity]);
    char16_t* const out = output.get();
    int32_t* const outFrom = outputFrom.get();
    size_t size = 0;
    size_t wordBegin = 0;
    auto pushLetter = [&](char16_t c, int32_t from) {
        out[size] = c;
        outFrom[size] = from;
        ++size;
    };
    auto trimWord = [&]() {
        size =
            wordBegin + StringUtils::trimmedUTF16Length(std::span<const char16_t>(out + wordBegin, size - wordBegin));
    };
    bool hasLineStart = false;
    bool hasWordStart = false;
    float lineStart = 0.0f;
    float wordStart = 0.0f;
    for (int32_t j = 0; j < count; ++j) {
        const LetterPen& letter = pen[j];
        const char16_t c = source[j];
        if (!letter.valid) {
            if (c == u'\n') {
                trimWord();
                pushLetter(u'\n', j);
                wordBegin = size;
                hasLineStart = false;
                hasWordStart = false;
            }
            continue;
        }
        if (!hasWordStart) {
            wordStart = letter.left * sx;
            hasWordStart = true;
        }
        if (!hasLineStart) {
            lineStart = wordStart;
            hasLineStart = true;
        }
        if (StringUtils::isUnicodeSpace(c)) {
            pushLetter(c, j);
            wordBegin = size;
            hasWordStart = false;
            continue;
        }
        if (size > wordBegin && StringUtils::isCJKUnicode(out[size - 1]) && !StringUtils::isCJKUnicode(c)) {
            wordBegin = size;
            hasWordStart = false;
            pushLetter(c, j);
            continue;
        }
        const float right = (letter.left + letter.width) * sx - lineStart;
        if (right <= limit) {
            pushLetter(c, j);
            continue;
        }
        if (!lineBreakWithoutSpaces && !StringUtils::isCJKUnicode(c)) {
            pushLetter(c, j);
            // The written text loses its trailing spaces and gets a break; the word follows it.
            const size_t kept = static_cast<size_t>(
                StringUtils::lastIndexNotChar16(std::span<const char16_t>(out, wordBegin), u' ') + 1);
            // A word already opening its line (after a line feed or an earlier break) stays there:
            // breaking again would add a blank line for each further letter of a too-wide word.
            const size_t breaks = kept > 0 && out[kept - 1] != u'\n' ? 1 : 0;
            const size_t word = size - wordBegin;
            // The word moves left over the spaces, or right by the break when none precede it.
            std::memmove(out + kept + breaks, out + wordBegin, word * sizeof(char16_t));
            std::memmove(outFrom + kept + breaks, outFrom + wordBegin, word * sizeof(int32_t));
            if (breaks != 0) {
                out[kept] = u'\n';
                outFrom[kept] = -1;
            }
            wordBegin = kept + breaks;
            size = wordBegin + word;
            hasLineStart = false;
            continue;
        }
        trimWord();
        if (size > wordBegin) {
            // The letter opens the next line.
            --j;
        } else {
            pushLetter(c, j);
        }
        pushLetter(u'\n', -1);
        wordBegin = size;
        hasLineStart = false;
        hasWordStart = false;
    }
    const std::u16string text(out, size);
    std::vector<int32_t> wrappedKernings = rewrapKernings(text, std::span<const int32_t>(outFrom, size));
    setCurrentText(text, std::move(wrappedKernings));
}

std::vector<int32_t> Label::rewrapKernings(const std::u16string& text, std::span<const int32_t> from) const {
    // A letter keeps its kerning where both its neighbours are the ones it had before wrapping;
    // the letters beside each break are asked again, in one text of (previous, letter, next) triples
    // since a kerning depends on a letter's neighbours alone.
    const std::u16string& before = currentText;
    const size_t size = text.size();
    std::vector<int32_t> result(size, 0);
    auto sameNeighbour = [&](size_t i, int32_t step) {
        const int32_t source = from[i];
        const int64_t neighbour = static_cast<int64_t>(i) + step;
        const int64_t sourceNeighbour = static_cast<int64_t>(source) + step;
        const bool outside = neighbour < 0 || neighbour >= static_cast<int64_t>(size);
        const bool sourceOutside = sourceNeighbour < 0 || sourceNeighbour >= static_cast<int64_t>(before.size());
        if (outside || sourceOutside) {
            return outside == sourceOutside;
        }
        return text[static_cast<size_t>(neighbour)] == before[static_cast<size_t>(sourceNeighbour)];
    };
    std::u16string triples;
    std::vector<size_t> asked;
    // Plain pointers: the stores into result would otherwise make every length and data pointer be
    // loaded again in the loop.
    const char16_t* const after = text.data();
    const char16_t* const earlier = before.data();
    const int32_t* const sources = from.data();
    const int32_t* const known = kernings.data();
    const size_t knownSize = kernings.size();
    const size_t beforeSize = before.size();
    int32_t* const out = result.data();
    for (size_t i = 0; i < size; ++i) {
        const int32_t source = sources[i];
        const auto at = static_cast<size_t>(source);
        if (source > 0 && i > 0 && i + 1 < size && at + 1 < beforeSize) {
            // Inside both texts, the usual case: both neighbours compared without a branch each.
            if ((after[i - 1] == earlier[at - 1]) & (after[i + 1] == earlier[at + 1])) {
                out[i] = at < knownSize ? known[at] : 0;
                continue;
            }
        } else if (source >= 0 && sameNeighbour(i, -1) && sameNeighbour(i, 1)) {
            result[i] = static_cast<size_t>(source) < kernings.size() ? kernings[static_cast<size_t>(source)] : 0;
            continue;
        }
        if (i == 0 || i + 1 == size) {
            // An end letter has one neighbour: asked alone with it.
            const std::u16string pair = i == 0 ? text.substr(0, std::min<size_t>(2, size)) : text.substr(i - 1, 2);
            int32_t count = 0;
            int32_t* values = fontAtlas->getFont()->getHorizontalKerningForTextUTF16(pair, &count);
            const int32_t at = i == 0 ? 0 : 1;
            if (values != nullptr && at < count) {
                result[i] = values[at];
            }
            delete[] values;
            continue;
        }
        triples.push_back(text[i - 1]);
        triples.push_back(text[i]);
        triples.push_back(text[i + 1]);
        asked.push_back(i);
    }
    if (!asked.empty()) {
        int32_t count = 0;
        int32_t* values = fontAtlas->getFont()->getHorizontalKerningForTextUTF16(triples, &count);
        if (values != nullptr) {
            for (size_t k = 0; k < asked.size() && static_cast<int32_t>(k * 3 + 1) < count; ++k) {
                result[asked[k]] = values[k * 3 + 1];
            }
            delete[] values;
        }
    }
    return result;
}

void Label::alignLines() {
    Size size = Node::getContentSize();
    const float boxWidth = fontScale != 0.0f ? labelWidth / fontScale : labelWidth;
    if (boxWidth > size.width) {
        size.width = boxWidth;
        setContentSize(size);
    }
    const float width = size.width;
    int32_t lineNumber = 0;
    int32_t earlier = 0;
    int32_t lineLength = 0;
    const int32_t length = static_cast<int32_t>(currentText.size());
    for (int32_t i = 0; i <= length; ++i) {
        const char16_t c = i < length ? currentText[static_cast<size_t>(i)] : u'\0';
        if (c != u'\n' && c != u'\0') {
            ++lineLength;
            continue;
        }
        if (lineLength == 0) {
            ++lineNumber;
            continue;
        }
        const int32_t first = lineNumber + earlier;
        const int32_t lastIndex = first + lineLength - 1;
        if (lastIndex < letterCount) {
            const LetterInfo& last = letters[static_cast<size_t>(lastIndex)];
            if (last.def.validDefinition) {
                const float end = last.position.x + last.contentSize.width;
                float shift = 0.0f;
                if (hAlignment == TextHAlignment::CENTER) {
                    shift = std::ceil(width * 0.5f - end * 0.5f);
                } else if (hAlignment == TextHAlignment::RIGHT) {
                    shift = std::ceil(width - end);
                }
                if (shift != 0.0f) {
                    for (int32_t k = first; k < first + lineLength && k < letterCount; ++k) {
                        letters[static_cast<size_t>(k)].position.x += shift;
                    }
                }
            }
        }
        earlier += lineLength;
        lineLength = 0;
        ++lineNumber;
    }
}

namespace {

// The bits of 1/n as a float when n is a power of two from 1 to 2^24, else 0.
int32_t powerOfTwoReciprocalBits(int32_t n) {
    if (n <= 0 || n > (1 << 24) || (n & (n - 1)) != 0) {
        return 0;
    }
    return (127 - std::countr_zero(static_cast<uint32_t>(n))) << 23;
}

}  // namespace

void Label::appendLetterQuad(LetterInfo& info, float left, float top, const Color4B& color) {
    const size_t pageIndex = static_cast<size_t>(info.def.textureID);
    if (pageIndex >= pages.size() || pages[pageIndex].texture == nullptr) {
        return;
    }
    PageRecord& page = pages[pageIndex];
    const int32_t pixelsWide = page.texture->getPixelsWide();
    const int32_t pixelsHigh = page.texture->getPixelsHigh();
    const float right = left + info.def.width;
    const float bottom = top - info.def.height;
    // The four divisions in one: each lane is the same correctly rounded quotient.
    alignas(16) float uv[4];
    const __m128 corners =
        _mm_setr_ps(info.def.U, info.def.U + info.def.width, info.def.V, info.def.V + info.def.height);
    const int32_t wideBits = powerOfTwoReciprocalBits(pixelsWide);
    const int32_t highBits = powerOfTwoReciprocalBits(pixelsHigh);
    if (wideBits != 0 && highBits != 0) {
        // A page of powers of two: multiplying by the exact reciprocal gives the same quotient.
        const __m128 reciprocal = _mm_castsi128_ps(_mm_setr_epi32(wideBits, wideBits, highBits, highBits));
        _mm_store_ps(uv, _mm_mul_ps(corners, reciprocal));
    } else {
        const auto pageWidth = static_cast<float>(pixelsWide);
        const auto pageHeight = static_cast<float>(pixelsHigh);
        _mm_store_ps(uv, _mm_div_ps(corners, _mm_setr_ps(pageWidth, pageWidth, pageHeight, pageHeight)));
    }
    const size_t index = letterQuads.size();
    info.atlasIndex = static_cast<int32_t>(index);
    page.quads.push_back(index);
    // Built whole in place: a long text's quads are most of its layout's stores.
    letterQuads.push_back(LetterQuad{V3F_C4B_T2F_Quad{{Vec3(left, top, 0.0f), color, Tex2F{uv[0], uv[2]}},
                                                      {Vec3(left, bottom, 0.0f), color, Tex2F{uv[0], uv[3]}},
                                                      {Vec3(right, top, 0.0f), color, Tex2F{uv[1], uv[2]}},
                                                      {Vec3(right, bottom, 0.0f), color, Tex2F{uv[1], uv[3]}}},
                                     nullptr});
}

void Label::buildLetterQuads() {
    if (pages.size() == 1) {
        pages[0].quads.reserve(static_cast<size_t>(letterCount));
    }
    // The colour updateColor gives, written with the quads rather than over them afterwards.
    const Color4B color = getTextureAtlas() != nullptr ? letterColor() : Color4B::WHITE;
    for (int32_t i = 0; i < letterCount; ++i) {
        LetterInfo& info = letters[static_cast<size_t>(i)];
        if (info.def.validDefinition) {
            appendLetterQuad(info, info.position.x, info.position.y, color);
        }
    }
}

}  // namespace mirel2d
