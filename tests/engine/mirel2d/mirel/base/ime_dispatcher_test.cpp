/*
 * Checks how the one shared text input dispatcher attaches a single delegate at a time and passes
 * typed text to it, and how characters become UTF-8. A delegate registers when constructed and
 * leaves when destroyed, so a test's fields must be gone before the next test relies on an empty
 * dispatcher. Field answers the dispatcher's questions from two flags and records the calls that
 * reach it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/ime_dispatcher.h"
#include "engine/mirel2d/mirel/base/text_utils.h"

namespace {

using mirel2d::IMEDelegate;
using mirel2d::TextInputDispatcher;

// A text field stand-in: says yes or no to attaching and detaching, keeps what reaches it.
class Field : public IMEDelegate {
public:
    explicit Field(bool mayAttach = true, bool mayDetach = true) : attach(mayAttach), detach(mayDetach) {}

    bool mayAttachWithIME() override { return attach; }
    bool mayDetachWithIME() override { return detach; }
    void onAttachedWithIME() override { notes.push_back("attached"); }
    void onDetachedWithIME() override { notes.push_back("detached"); }
    void insertText(const char* text, size_t length) override { typed.emplace_back(text, length); }
    void deleteBackward() override { notes.push_back("backspace"); }

    // Read anew at each question, so a test can change the answer between two calls.
    bool attach;
    bool detach;
    std::vector<std::string> notes;
    std::vector<std::string> typed;
};

// Never registered: a delegate whose constructor's registration was taken back.
class Unregistered : public Field {
public:
    // The base constructor has registered the object before this body runs. Removing it here
    // leaves a live delegate that the dispatcher doesn't know.
    Unregistered() { TextInputDispatcher::getInstance()->removeDelegate(this); }
};

TextInputDispatcher* dispatcher() { return TextInputDispatcher::getInstance(); }

TEST(TextInputDispatcher, AttachAndDetachFollowTheDelegatesAnswers) {
    struct Case {
        const char* name;
        bool firstMayDetach;
        bool secondMayAttach;
        bool secondAttaches;
        std::vector<std::string> firstNotes;
    };
    // A change needs a yes from both sides: the new delegate to attach and the attached one to
    // detach. After a refusal the first field stays attached and has no "detached" note.
    const Case cases[] = {
        {"both agree", true, true, true, {"attached", "detached"}},
        {"the attached one refuses to detach", false, true, false, {"attached"}},
        {"the new one refuses to attach", true, false, false, {"attached"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both fields die at the end of each round, so the next case starts with nothing attached.
        Field first(true, c.firstMayDetach);
        Field second(c.secondMayAttach, true);
        ASSERT_TRUE(first.attachWithIME());
        EXPECT_EQ(second.attachWithIME(), c.secondAttaches);
        EXPECT_EQ(dispatcher()->getAttachedDelegate(), c.secondAttaches ? &second : &first);
        EXPECT_EQ(first.notes, c.firstNotes);
    }
    EXPECT_EQ(dispatcher()->getAttachedDelegate(), nullptr) << "destroying the attached delegate detaches it";
}

TEST(TextInputDispatcher, RefusalsAndRepeatsSendNoNotes) {
    Unregistered stranger;
    EXPECT_FALSE(stranger.attachWithIME()) << "never registered";
    EXPECT_FALSE(dispatcher()->attachDelegate(nullptr));

    Field reluctant(false, true);
    EXPECT_FALSE(reluctant.attachWithIME()) << "the base answer is no";

    Field field;
    ASSERT_TRUE(field.attachWithIME());
    // The answer is yes, but no second "attached" note is sent.
    EXPECT_TRUE(field.attachWithIME()) << "attaching the attached one again";
    EXPECT_EQ(field.notes, std::vector<std::string>{"attached"});
    EXPECT_FALSE(reluctant.detachWithIME()) << "not the attached one";

    field.detach = false;
    EXPECT_FALSE(field.detachWithIME());
    EXPECT_EQ(dispatcher()->getAttachedDelegate(), &field);
    field.detach = true;
    EXPECT_TRUE(field.detachWithIME());
    EXPECT_EQ(field.notes, (std::vector<std::string>{"attached", "detached"}));
    EXPECT_FALSE(field.detachWithIME()) << "nothing attached";
}

TEST(TextInputDispatcher, RemovingTheAttachedDelegateNotifiesNobody) {
    Field field;
    ASSERT_TRUE(field.attachWithIME());
    // Unlike detaching, removal neither asks the delegate nor tells it, so no "detached" note
    // follows.
    dispatcher()->removeDelegate(&field);
    EXPECT_EQ(dispatcher()->getAttachedDelegate(), nullptr);
    EXPECT_EQ(field.notes, std::vector<std::string>{"attached"});
    dispatcher()->removeDelegate(&field);
    dispatcher()->addDelegate(&field);
    // The second add must not make a second entry, or the single removal below would leave the
    // field registered and able to attach.
    dispatcher()->addDelegate(&field);
    dispatcher()->removeDelegate(&field);
    EXPECT_FALSE(field.attachWithIME()) << "added once however often it is added";
}

TEST(TextInputDispatcher, HasDelegatesWhileAnyTextObjectLives) {
    EXPECT_FALSE(dispatcher()->hasDelegates());
    {
        auto field = std::make_unique<Field>();
        EXPECT_TRUE(dispatcher()->hasDelegates()) << "none attached";
        // The result says whether a delegate is registered, not whether the character reached one:
        // nothing is attached here.
        EXPECT_TRUE(dispatcher()->insertCharacter(U'a'));
    }
    EXPECT_FALSE(dispatcher()->hasDelegates());
    EXPECT_FALSE(dispatcher()->insertCharacter(U'a'));
}

TEST(TextInputDispatcher, TypedCharactersReachTheAttachedDelegateOnly) {
    Field attached;
    Field idle;
    // Nothing is attached yet, so both calls are dropped and must not turn up in the lists checked
    // at the end.
    dispatcher()->sendInsertText("lost", 4);
    dispatcher()->sendDeleteBackward();
    ASSERT_TRUE(attached.attachWithIME());
    // The first four take 1, 2, 3 and 4 bytes in UTF-8. The others insert nothing: a control
    // character, both ends of the surrogate range and two values past U+10FFFF. insertCharacter
    // still returns true for them.
    const char32_t typed[] = {U'a', U'\u00e9', U'\u20ac', U'\U0001F600', 8, 0xD800, 0xDFFF, 0x110000, 0xFFFFFFFF};
    for (char32_t code : typed) {
        EXPECT_TRUE(dispatcher()->insertCharacter(code));
    }
    // A null text is ignored even with a length. The call after it accounts for the one
    // "backspace" note.
    dispatcher()->sendInsertText(nullptr, 3);
    dispatcher()->sendDeleteBackward();
    // A character beyond the basic plane arrives whole: an empty insertion would clear a field.
    EXPECT_EQ(attached.typed, (std::vector<std::string>{"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}));
    EXPECT_EQ(attached.notes, (std::vector<std::string>{"attached", "backspace"}));
    EXPECT_TRUE(idle.typed.empty());
    EXPECT_TRUE(idle.notes.empty());
}

// Python's UTF-8 codec made the expected bytes of every character, U+0000 to U+10FFFF.
TEST(TextInputDispatcher, CharactersEncodeAsPythonsUtf8Codec) {
    std::ifstream file(std::string(ZUBO_MIREL_FIXTURE_DIR) + "/utf8_code_points.bin", std::ios::binary);
    ASSERT_TRUE(file);
    const std::string expected((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string encoded;
    encoded.reserve(expected.size());
    // UTF-8 needs at most four bytes per character, and the length is returned, so there is no
    // room for an ending zero.
    char bytes[4];
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        const size_t length = mirel2d::utils::encodeUtf8(code, bytes);
        // Surrogates have no UTF-8 form. They must give length 0 and add nothing to the text that
        // is compared.
        if (code >= 0xD800 && code <= 0xDFFF) {
            ASSERT_EQ(length, 0U) << std::hex << static_cast<uint32_t>(code);
            continue;
        }
        encoded.append(bytes, length);
    }
    // The total is 128 * 1 + 1920 * 2 + 61440 * 3 + 1048576 * 4 = 4382592 bytes. Sizes are
    // compared first, and the contents only as true or false, so a failure doesn't print
    // megabytes.
    EXPECT_EQ(encoded.size(), expected.size());
    EXPECT_TRUE(encoded == expected);
    EXPECT_EQ(mirel2d::utils::encodeUtf8(0x110000, bytes), 0U);
}

}  // namespace
