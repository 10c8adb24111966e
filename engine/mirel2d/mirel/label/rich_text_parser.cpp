// The markup of rich texts: '#' starts a command (a colour, a picture, an emote, an event range or
// a line end); every other character is text. A command answers how many characters after its
// letter it used; an unfinished one at the end of the text ends the parse.
#include "engine/mirel2d/mirel/label/rich_text_parser.h"

#include <cstdlib>

namespace mirel2d {
namespace {

using namespace RichDetail;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Returns -1 for anything that is not a hex digit, which is what ends the digit loop in hexColor.
int32_t HexValue(char16_t c) {
    if (IsDigit(c)) {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

// Holds references to the caller's text, table, factory and result, so it must not outlive them;
// parseRichText builds one and runs it within a single expression.
class Parser {
public:
    Parser(const std::u16string& text, RichDialect dialect, uint32_t baseColor, const RichColorTable& table,
           RichAtomFactory& factory, RichText& out)
        : text(text), dialect(dialect), baseColor(baseColor), table(table), factory(factory), out(out) {}

    void run() {
        // Moves the colour left by the previous parse into previousColor, so a "#l" that comes
        // before any other colour command returns to that one.
        addColor(baseColor);
        for (size_t at = 0; at < text.size(); ++at) {
            const char16_t c = text[at];
            if (c == u'#') {
                const int32_t used = command(at + 1);
                // Negative means the '#' was the last character: the atoms made so far stay and
                // the '#' is not shown.
                if (used < 0) {
                    return;
                }
                // The count includes the command's letter, and the loop adds one more for the '#'.
                // For "#Rx" command gets index 1 and returns 1, at becomes 1, and the next turn
                // reads 'x' at 2.
                at += static_cast<size_t>(used);
            } else if (c == u'\n') {
                out.atoms.push_back(std::make_unique<AtomEOL>());
            } else {
                addChar(c);
            }
        }
    }

private:
    bool labelDialect() const { return dialect == RichDialect::LABEL; }

    void addColor(uint32_t rgb) {
        // rgb is a copy, so "#l" can pass previousColor itself although it is overwritten here.
        // After red then green, "#l" gives red and leaves green as previous; a second "#l" goes
        // back to green.
        out.previousColor = out.currentColor;
        out.currentColor = rgb;
        out.atoms.push_back(std::make_unique<AtomColor>(rgb));
    }

    void addChar(char16_t code) {
        std::unique_ptr<AtomChar> atom = factory.makeChar(code);
        // A character the factory has no atom for is left out, and the parse goes on.
        if (atom == nullptr) {
            return;
        }
        // In the LABEL dialect each character carries the index of the event it lies in; in the
        // other one the range shows only through the start and end atoms around it.
        if (labelDialect()) {
            atom->eventIndex = out.currentEvent;
        }
        out.atoms.push_back(std::move(atom));
    }

    void addImage(std::unique_ptr<AtomImage> atom) {
        if (atom != nullptr) {
            out.atoms.push_back(std::move(atom));
        }
    }

    // The characters from `from` up to the next ')' (or the end of the text), and how many
    // characters that is with the ')'.
    std::u16string bracketed(size_t from, size_t* used) const {
        // from may equal the text's size but not exceed it, or substr throws; opensBracket
        // guarantees this for a caller that passes at + 2.
        size_t end = from;
        while (end < text.size() && text[end] != u')') {
            ++end;
        }
        *used = end - from + (end < text.size() ? 1 : 0);
        return text.substr(from, end - from);
    }

    // Makes one byte of each UTF-16 unit by keeping its low eight bits, so the result has as many
    // bytes as the argument has units.
    static std::string lowBytes(const std::u16string& units) {
        std::string bytes;
        bytes.reserve(units.size());
        for (char16_t unit : units) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
        }
        return bytes;
    }

    bool opensBracket(size_t at) const { return at + 1 < text.size() && text[at + 1] == u'('; }

    // at is the index just after the '#'. Letters common to both dialects come first, then those
    // of LABEL, then digits. The result counts from the letter itself, 0 meaning that nothing was
    // recognised.
    int32_t command(size_t at) {
        if (at >= text.size()) {
            return -1;
        }
        const char16_t c = text[at];
        switch (c) {
            case u'#':
                addChar(u'#');
                return 1;
            case u'R':
                addColor(table[0]);
                return 1;
            case u'G':
                addColor(table[1]);
                return 1;
            case u'B':
                addColor(table[2]);
                return 1;
            case u'Y':
                addColor(table[3]);
                return 1;
            case u'W':
                addColor(table[4]);
                return 1;
            case u'K':
                addColor(table[5]);
                return 1;
            case u'n':
                // Returns to the text's base colour in LABEL; in RICH_LABEL it is the same table
                // entry as 'W'.
                addColor(labelDialect() ? baseColor : table[4]);
                return 1;
            case u'l':
                addColor(out.previousColor);
                return 1;
            case u'c':
                return hexColor(at);
            case u'E':
                return eventStart(at);
            case u'e':
                // The end atom is added in both dialects, and also when no event is open.
                if (labelDialect()) {
                    out.currentEvent = kNoEvent;
                }
                out.atoms.push_back(std::make_unique<AtomEventEnd>());
                return 1;
            case u'p':
                return picture(at);
            case u'r':
                out.atoms.push_back(std::make_unique<AtomEOL>());
                return 1;
            default:
                break;
        }
        // In RICH_LABEL these letters are no commands: "#U" falls through to 0 and shows as "U".
        if (labelDialect()) {
            switch (c) {
                case u'U':
                    addColor(table[6]);
                    return 1;
                case u'O':
                    addColor(table[7]);
                    return 1;
                case u'P':
                    addColor(table[8]);
                    return 1;
                case u'D':
                    addColor(table[9]);
                    return 1;
                case u's':
                    return pictureScale(at);
                default:
                    break;
            }
        }
        if (IsDigit(c)) {
            return emote(at);
        }
        // Drops the '#' alone; the character after it is then read again as ordinary text or a
        // line end.
        return 0;
    }

    int32_t hexColor(size_t at) {
        uint32_t value = 0;
        int32_t digits = 0;
        // Stops at six digits, the first other character or the end of the text. "#cF0g" gives
        // 0x0000F0 and returns 3, leaving 'g' as text; with no digit at all the colour is 0. Text
        // that itself starts with a hex digit needs all six digits before it.
        for (size_t next = at + 1; digits < 6 && next < text.size() && HexValue(text[next]) >= 0; ++next) {
            value = value * 16 + static_cast<uint32_t>(HexValue(text[next]));
            ++digits;
        }
        addColor(value);
        return 1 + digits;
    }

    // A command whose argument stands in brackets: the argument goes to use; without a bracket
    // only the command's letter is used.
    template <class Use>
    int32_t bracketedCommand(size_t at, Use use) {
        if (!opensBracket(at)) {
            return 1;
        }
        size_t used = 0;
        use(lowBytes(bracketed(at + 2, &used)));
        // The 2 stands for the letter and the '('. For "p(a.png)" bracketed counts 6 with the ')',
        // so 8 are used; without the ')' the argument runs to the end of the text and 7 are used.
        return static_cast<int32_t>(2 + used);
    }

    int32_t eventStart(size_t at) {
        return bracketedCommand(at, [this](std::string name) {
            out.eventNames.push_back(std::move(name));
            // Taken after the push, so indices start at 1 and the name of event i is eventNames[i
            // - 1].
            const auto index = static_cast<int32_t>(out.eventNames.size());
            if (labelDialect()) {
                out.currentEvent = index;
            }
            out.atoms.push_back(std::make_unique<AtomEventStart>(index));
        });
    }

    int32_t picture(size_t at) {
        // The bracket is used up even if the factory answers null, so a missing picture leaves no
        // stray file name in the text.
        return bracketedCommand(at, [this](const std::string& file) { addImage(factory.makePicture(file)); });
    }

    int32_t pictureScale(size_t at) {
        // Adds no atom; the scale goes straight to the factory. strtof gives 0 when the argument
        // does not begin with a number.
        return bracketedCommand(
            at, [this](const std::string& number) { factory.setPictureScale(std::strtof(number.c_str(), nullptr)); });
    }

    // Here at is already the first digit, so the digit count is the number of characters used.
    // "#1234" is emote 123 followed by the text "4".
    int32_t emote(size_t at) {
        int32_t number = 0;
        int32_t digits = 0;
        for (size_t next = at; digits < 3 && next < text.size() && IsDigit(text[next]); ++next) {
            number = number * 10 + (text[next] - u'0');
            ++digits;
        }
        int32_t variant = -1;
        const size_t after = at + static_cast<size_t>(digits);
        // The variant is a single digit. "#12_3" gives number 12, variant 3 and 4 characters used;
        // without a digit after it the '_' stays text.
        if (labelDialect() && after + 1 < text.size() && text[after] == u'_' && IsDigit(text[after + 1])) {
            variant = text[after + 1] - u'0';
            digits += 2;
        }
        addImage(factory.makeEmote(number, variant));
        return digits;
    }

    const std::u16string& text;
    const RichDialect dialect;
    const uint32_t baseColor;
    const RichColorTable& table;
    RichAtomFactory& factory;
    RichText& out;
};

}  // namespace

// Keeping the colours lets the next parse see the last one through previousColor.
void RichText::clear() {
    atoms.clear();
    eventNames.clear();
    currentEvent = kNoEvent;
}

void parseRichText(const std::u16string& text, RichDialect dialect, uint32_t baseColor, const RichColorTable& table,
                   RichAtomFactory& factory, RichText& out) {
    out.clear();
    // An empty text leaves no atoms, not even the base colour's, and does not touch the colours.
    if (text.empty()) {
        return;
    }
    Parser(text, dialect, baseColor, table, factory, out).run();
}

}  // namespace mirel2d
