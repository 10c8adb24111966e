// Both markup dialects as tables: what each command makes, what it uses of the text, and where
// an unfinished command ends.
#include "engine/mirel2d/mirel/label/rich_text_parser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using mirel2d::RichDialect;
using mirel2d::RichText;
using namespace mirel2d::RichDetail;

// The colour each parse starts from. It becomes atom 0, and #l falls back to it when only one
// colour has been set since.
constexpr uint32_t kBase = 0x123456;

// Characters of 12 x 12; pictures and emotes are noted, and none can be had.
class NotingFactory : public mirel2d::RichAtomFactory {
public:
    std::unique_ptr<AtomChar> makeChar(char16_t code) override {
        auto atom = std::make_unique<AtomChar>(code);
        atom->size = mirel2d::Size(12, 12);
        return atom;
    }
    std::unique_ptr<AtomImage> makePicture(const std::string& file) override {
        asked.push_back("p:" + file);
        // A null answer means the parser adds no atom, yet the command's text is still used up:
        // "#p(face.png)z" leaves just the "z".
        return nullptr;
    }
    std::unique_ptr<AtomImage> makeEmote(int32_t number, int32_t variant) override {
        // A negative variant means none was given, so 12 alone is noted as "emote:12" and 12 with
        // variant 3 as "emote:12_3".
        asked.push_back("emote:" + std::to_string(number) + (variant >= 0 ? "_" + std::to_string(variant) : ""));
        return nullptr;
    }
    // std::to_string writes six decimals, so 1.5 becomes "1.500000" and its first four characters
    // "1.50". That form holds for scales from 0 up to 10.
    void setPictureScale(float scale) override { asked.push_back("scale:" + std::to_string(scale).substr(0, 4)); }

    std::vector<std::string> asked;
};

// The atoms after the first (the base colour) as words: "c:x" a character, "#RRGGBB" a colour,
// "E1" an event start, "e" its end, "L" a line end.
std::string Words(const RichText& text) {
    // A character is written bare, so letters and marks can look alike: in "E1 p r i c e e" the
    // first "e" is the letter and the second the end of the event.
    std::string out;
    // Atom 0 is left to the caller, which checks it for the base colour. An empty list gives an
    // empty string.
    for (size_t i = 1; i < text.atoms.size(); ++i) {
        const AtomBase& atom = *text.atoms[i];
        char word[32] = "";
        switch (atom.kind) {
            case AtomKind::CHAR:
                // Only the low byte of the code is printed, which is enough for the ASCII texts in
                // the tables.
                std::snprintf(word, sizeof(word), "%c", static_cast<char>(static_cast<const AtomChar&>(atom).code));
                break;
            case AtomKind::COLOR:
                std::snprintf(word, sizeof(word), "#%06X",
                              static_cast<unsigned>(static_cast<const AtomColor&>(atom).color));
                break;
            case AtomKind::EVENT_START:
                std::snprintf(word, sizeof(word), "E%d",
                              static_cast<int>(static_cast<const AtomEventStart&>(atom).eventIndex));
                break;
            case AtomKind::EVENT_END:
                std::snprintf(word, sizeof(word), "e");
                break;
            case AtomKind::EOL:
                std::snprintf(word, sizeof(word), "L");
                break;
            case AtomKind::IMAGE:
                std::snprintf(word, sizeof(word), "I");
                break;
        }
        out += (out.empty() ? "" : " ") + std::string(word);
    }
    return out;
}

// One row: the markup, the words its atoms should make, and the factory requests joined by spaces.
struct Case {
    const char16_t* text;
    const char* atoms;
    const char* asked;
};

// Each row gets a new factory and a new result, so nothing carries over between rows. A failed
// ASSERT ends the whole table, since reading atom 0 as a colour is only valid once its kind is
// known.
void Check(RichDialect dialect, const std::vector<Case>& cases) {
    const mirel2d::RichColorTable& table = mirel2d::RichColorDef::getInstance()->find("");
    for (const Case& c : cases) {
        NotingFactory factory;
        RichText text;
        mirel2d::parseRichText(c.text, dialect, kBase, table, factory, text);
        ASSERT_FALSE(text.atoms.empty());
        ASSERT_EQ(text.atoms[0]->kind, AtomKind::COLOR);
        EXPECT_EQ(static_cast<const AtomColor&>(*text.atoms[0]).color, kBase);
        EXPECT_EQ(Words(text), c.atoms) << "text "
                                        << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        std::string asked;
        for (const std::string& entry : factory.asked) {
            asked += (asked.empty() ? "" : " ") + entry;
        }
        // Compared even when nothing should have been asked, so an unwanted request fails the row
        // too.
        EXPECT_EQ(asked, c.asked);
    }
}

// A letter that is no command loses its # and stays as text, as in "#Cx". Digits are read greedily
// up to a limit: six for a colour, so "#c1234567" leaves "7", and three for an emote, so "#1234"
// asks for 123 and leaves "4". Without any digits #c is black.
TEST(MirelRichTextParser, TheRichLabelsDialect) {
    // #l steps back one colour: after #R#G it gives red again, and after #R alone the base. An
    // unclosed name runs to the end of the text and still counts, while #E or #p without a
    // parenthesis is dropped and the next letter kept.
    Check(RichDialect::RICH_LABEL, {
                                       {u"#Rab", "#FF0000 a b", ""},
                                       {u"#Cx", "C x", ""},
                                       {u"#cFF8000x", "#FF8000 x", ""},
                                       {u"#c", "#000000", ""},
                                       {u"#c1234567", "#123456 7", ""},
                                       {u"ab#", "a b", ""},
                                       {u"a##b", "a # b", ""},
                                       {u"#G#B#Y#W#K", "#00FF00 #0000FF #FFFF00 #FFFFFF #000000", ""},
                                       {u"#n", "#FFFFFF", ""},
                                       {u"#R#l", "#FF0000 #123456", ""},
                                       {u"#R#G#l", "#FF0000 #00FF00 #FF0000", ""},
                                       {u"#E(buy)price#e", "E1 p r i c e e", ""},
                                       {u"#E(a)x#E(b)y", "E1 x E2 y", ""},
                                       {u"#Ex", "x", ""},
                                       {u"#E(abc", "E1", ""},
                                       {u"#p(face.png)z", "z", "p:face.png"},
                                       {u"#p(face.png", "", "p:face.png"},
                                       {u"#pq", "q", ""},
                                       {u"a#rb\nc", "a L b L c", ""},
                                       {u"\n", "L", ""},
                                       {u"#12x", "x", "emote:12"},
                                       {u"#1234", "4", "emote:123"},
                                       {u"#12_3", "_ 3", "emote:12"},
                                       {u"#U#O#P#D", "U O P D", ""},
                                       {u"#s(2)", "s ( 2 )", ""},
                                   });
}

// Where this dialect differs: #U, #O, #P and #D are colours, #n returns to the base colour instead
// of white, #s sets the picture scale and an emote may have a variant.
TEST(MirelRichTextParser, TheLabelsDialect) {
    // The underscore belongs to the emote only when a digit follows: "#12_3x" asks for variant 3,
    // while "#12_x" and "#7_" leave the underscore as text. An unclosed "#s(2" still sets the
    // scale.
    Check(RichDialect::LABEL, {
                                  {u"#U#O#P#D", "#800080 #FFA500 #FFC0CB #FFD700", ""},
                                  {u"#n", "#123456", ""},
                                  {u"#s(1.5)a", "a", "scale:1.50"},
                                  {u"#s(2", "", "scale:2.00"},
                                  {u"#12_3x", "x", "emote:12_3"},
                                  {u"#12_x", "_ x", "emote:12"},
                                  {u"#7_", "_", "emote:7"},
                                  {u"#E(buy", "E1", ""},
                                  {u"#p(a.png", "", "p:a.png"},
                                  {u"#Rab#", "#FF0000 a b", ""},
                              });
}

TEST(MirelRichTextParser, EventNamesAndTheEventsCharactersRecord) {
    const mirel2d::RichColorTable& table = mirel2d::RichColorDef::getInstance()->find("");
    NotingFactory factory;
    RichText text;
    // "p" and "r" fall inside event 1 and "z" after its end. The unclosed last command starts
    // event 2 with no characters, so 2 is still current when the text runs out.
    mirel2d::parseRichText(u"#E(buy)pr#ez#E(sell", RichDialect::LABEL, kBase, table, factory, text);
    EXPECT_EQ(text.eventNames, (std::vector<std::string>{"buy", "sell"}));
    std::vector<int32_t> events;
    for (const auto& atom : text.atoms) {
        if (atom->kind == AtomKind::CHAR) {
            events.push_back(static_cast<const AtomChar&>(*atom).eventIndex);
        }
    }
    EXPECT_EQ(events, (std::vector<int32_t>{1, 1, kNoEvent}));
    EXPECT_EQ(text.currentEvent, 2);

    // The rich label's characters take their event when drawn, not when parsed.
    mirel2d::parseRichText(u"#E(buy)price#e", RichDialect::RICH_LABEL, kBase, table, factory, text);
    EXPECT_EQ(text.eventNames, std::vector<std::string>{"buy"});
    EXPECT_EQ(text.currentEvent, kNoEvent);
    // Atom 2 is the "p", after the base colour and the event start. Its index is still 0 here,
    // whereas the laid out label gives that same letter 1.
    EXPECT_EQ(static_cast<const AtomChar&>(*text.atoms[2]).eventIndex, 0);

    // A name's characters keep their low byte.
    mirel2d::parseRichText(u"#E(\u0142)", RichDialect::LABEL, kBase, table, factory, text);
    // U+0142 has the low byte 0x42, which is "B".
    EXPECT_EQ(text.eventNames, std::vector<std::string>{"B"});

    // An empty text makes no atoms at all, not even the base colour, and still clears the names of
    // the previous parse.
    mirel2d::parseRichText(u"", RichDialect::LABEL, kBase, table, factory, text);
    EXPECT_TRUE(text.atoms.empty());
    EXPECT_TRUE(text.eventNames.empty());
}

// An unknown tag is no error: it falls back to a default table, the same one the empty tag gives.
TEST(MirelRichTextParser, ColourTables) {
    auto* defs = mirel2d::RichColorDef::getInstance();
    EXPECT_EQ(defs->find("light")[4], 0x795648u);
    EXPECT_EQ(defs->find("dark")[9], 0xFFF000u);
    EXPECT_EQ(defs->find("no such tag")[7], 0xFFA500u);
    // Comparing addresses shows that both lookups return one shared table rather than equal
    // copies.
    EXPECT_EQ(&defs->find(""), &defs->find("other"));
}

}  // namespace
