#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/label/rich_color_def.h"
#include "engine/mirel2d/mirel/label/rich_detail.h"

namespace mirel2d {

// The two markup dialects: the rich label's, and the one a Label reads in its rich mode (more
// table letters, picture scale, emote variants, events recorded as characters are made).
enum class RichDialect { RICH_LABEL, LABEL };

// What a parse asks of the label that owns the atoms.
class RichAtomFactory {
public:
    virtual ~RichAtomFactory() = default;
    virtual std::unique_ptr<RichDetail::AtomChar> makeChar(char16_t code) = 0;
    // The picture's atom with its sprite shown by the label; null when the picture cannot be had.
    virtual std::unique_ptr<RichDetail::AtomImage> makePicture(const std::string& file) = 0;
    // The emote's atom, animated; variant is -1 without one. Null when its first frame cannot be had.
    virtual std::unique_ptr<RichDetail::AtomImage> makeEmote(int32_t number, int32_t variant) = 0;
    virtual void setPictureScale(float /*scale*/) {}
};

// A parsed text and the parser's state that outlives one parse.
struct RichText {
    std::vector<std::unique_ptr<RichDetail::AtomBase>> atoms;
    std::vector<std::string> eventNames;
    uint32_t previousColor = 0xFFFFFF;
    uint32_t currentColor = 0xFFFFFF;
    int32_t currentEvent = RichDetail::kNoEvent;

    // Deletes the atoms and forgets the event names; the colours stay.
    void clear();
};

// Parses the text into out's atoms (cleared first). The first atom, and the colour of "#n", is
// baseColor (0xRRGGBB); table letters index the table.
void parseRichText(const std::u16string& text, RichDialect dialect, uint32_t baseColor, const RichColorTable& table,
                   RichAtomFactory& factory, RichText& out);

}  // namespace mirel2d
