// The text field fed through the input-method dispatcher: the typed text, a newline that ends the
// input, deleting whole UTF-8 characters, bullets, the placeholder, delegate vetoes and attachment.
#include "engine/mirel2d/mirel/label/text_field_ttf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/ime_dispatcher.h"
#include "tests/engine/mirel2d/mirel/nodes/director_stage.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace {

using mirel2d::Color4B;
using mirel2d::TextFieldTTF;
using mirel2d::TextInputDispatcher;

// Notes every call; vetoes what it is told to.
class NotingDelegate : public mirel2d::TextFieldDelegate {
public:
    bool onTextFieldAttachWithIME(TextFieldTTF*) override { return note("attach", refuseAttach); }
    bool onTextFieldDetachWithIME(TextFieldTTF*) override { return note("detach", refuseDetach); }
    bool onTextFieldInsertText(TextFieldTTF*, const char* text, size_t length) override {
        // The text is built from its length, so it need not end in a zero byte. takeNewline
        // matches only a newline that arrives alone, not one inside a longer text.
        return note("insert " + std::string(text, length),
                    takeInsert || (takeNewline && std::string(text, length) == "\n"));
    }
    bool onTextFieldDeleteBackward(TextFieldTTF*, const char* text, size_t length) override {
        return note("delete " + std::string(text, length), takeDelete);
    }
    bool onVisit(TextFieldTTF*, mirel2d::IRenderer*, const mirel2d::Mat4&, uint32_t) override {
        return note("visit", skipDrawing);
    }

    std::vector<std::string> calls;
    bool refuseAttach = false;
    bool refuseDetach = false;
    bool takeInsert = false;
    bool takeNewline = false;
    bool takeDelete = false;
    bool skipDrawing = false;

private:
    bool note(const std::string& call, bool answer) {
        // The call is noted before the answer is given, so vetoed calls appear in the list as
        // well.
        calls.push_back(call);
        return answer;
    }
};

// Input goes through the dispatcher, as a keyboard's would, so a test reaches the field only while
// the field is attached.
class MirelTextFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        field = TextFieldTTF::textFieldWithPlaceHolder("name", "Sans", 20);
        ASSERT_NE(field, nullptr);
        // The field is used across the whole test body, so the fixture holds its own reference.
        // TearDown gives it back before the stage and the scope are destroyed.
        field->retain();
    }
    void TearDown() override { field->release(); }

    static TextInputDispatcher* ime() { return TextInputDispatcher::getInstance(); }
    // Goes to whichever delegate is attached at that moment, and has no effect on the fields when
    // there is none.
    void type(const std::string& text) { ime()->sendInsertText(text.data(), text.size()); }

    zubo::testing::DrawingScope scope;
    zubo::testing::DirectorStage stage;
    TextFieldTTF* field = nullptr;
};

TEST_F(MirelTextFieldTest, ThePlaceholderShowsWhileTheFieldIsEmpty) {
    EXPECT_EQ(field->getNodeKind(), TextFieldTTF::kNodeKind);
    EXPECT_EQ(field->getString(), "");
    // The qualified call reads what the label shows. The field's own getString() is the typed text
    // and stays empty while the placeholder is on screen.
    EXPECT_EQ(field->Label::getString(), "name");
    EXPECT_EQ(field->getTextColor(), Color4B(127, 127, 127, 255));
    EXPECT_EQ(field->getSystemFontName(), "Sans");
    EXPECT_FLOAT_EQ(field->getSystemFontSize(), 20.0f);

    // The text colour is remembered while the placeholder shows and appears once there is text:
    // (1, 2, 3, 4) comes back after setString("ab") below.
    field->setTextColor(Color4B(1, 2, 3, 4));
    EXPECT_EQ(field->getTextColor(), Color4B(127, 127, 127, 255)) << "the placeholder keeps its colour";
    field->setColorSpaceHolder(mirel2d::Color3B(9, 8, 7));
    EXPECT_EQ(field->getTextColor(), Color4B(9, 8, 7, 255));
    field->setString("ab");
    EXPECT_EQ(field->getTextColor(), Color4B(1, 2, 3, 4));
    // With text in the field a new placeholder is only stored; it shows when the text is emptied.
    field->setPlaceHolder("other");
    EXPECT_EQ(field->Label::getString(), "ab");
    field->setString("");
    EXPECT_EQ(field->Label::getString(), "other");
    EXPECT_EQ(field->getTextColor(), Color4B(9, 8, 7, 255));
}

TEST_F(MirelTextFieldTest, TypedTextUpToANewlineThenTheInputEnds) {
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_EQ(ime()->getAttachedDelegate(), field);
    // Only the part before the newline is inserted. The newline ends the input and "cd" is dropped
    // with it.
    type("ab\ncd");
    EXPECT_EQ(field->getString(), "ab");
    EXPECT_EQ(field->getCharCount(), 2);
    EXPECT_EQ(ime()->getAttachedDelegate(), nullptr) << "the newline detached the field";

    // Keys one by one: a newline alone ends the input and keeps what was typed.
    ASSERT_TRUE(field->attachWithIME());
    // The "d" comes after the newline has detached the field, so it reaches nobody and the text
    // stays "abc".
    for (const char* key : {"c", "\n", "d"}) {
        type(key);
    }
    EXPECT_EQ(field->getString(), "abc");
    EXPECT_EQ(field->getCharCount(), 3);
    EXPECT_EQ(ime()->getAttachedDelegate(), nullptr);

    field->setString("");
    ASSERT_TRUE(field->attachWithIME());
    // A newline typed into an empty field still ends the input, and the placeholder stays.
    type("\n");
    EXPECT_EQ(field->getString(), "");
    EXPECT_EQ(field->Label::getString(), "name");
    EXPECT_EQ(ime()->getAttachedDelegate(), nullptr);
}

TEST_F(MirelTextFieldTest, DeletingRemovesWholeCharacters) {
    field->attachWithIME();
    // "é" is two bytes, so three bytes count as two characters, and one delete must take both
    // bytes to leave "a".
    type("a\xC3\xA9");
    EXPECT_EQ(field->getCharCount(), 2);
    ime()->sendDeleteBackward();
    EXPECT_EQ(field->getString(), "a");
    ime()->sendDeleteBackward();
    EXPECT_EQ(field->getString(), "");
    EXPECT_EQ(field->getCharCount(), 0);
    EXPECT_EQ(field->Label::getString(), "name");
    EXPECT_EQ(field->getTextColor(), Color4B(127, 127, 127, 255));
    // Deleting from an empty field changes nothing.
    ime()->sendDeleteBackward();
    EXPECT_EQ(field->getString(), "");

    // A script's text of continuation bytes alone goes whole, not counted past its start.
    field->setString("\x80\x80");
    EXPECT_EQ(field->getCharCount(), 0);
    ime()->sendDeleteBackward();
    EXPECT_EQ(field->getString(), "");
    // A three byte character followed by one of four bytes. One delete takes exactly the last four
    // bytes.
    field->setString("\xE2\x82\xAC\xF0\x9F\x98\x80");
    ime()->sendDeleteBackward();
    EXPECT_EQ(field->getString(), "\xE2\x82\xAC");
}

TEST_F(MirelTextFieldTest, SecureEntryShowsABulletPerByte) {
    field->setString("a\xC3\xA9");
    field->setSecureTextEntry(true);
    EXPECT_EQ(field->getString(), "a\xC3\xA9");
    // One byte for "a" and two for "é" make three bullets, although the text has two characters.
    // Each bullet is itself three bytes of UTF-8. Only the shown text is masked; getString() still
    // returns what was typed.
    EXPECT_EQ(field->Label::getString(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    field->setSecureTextEntry(false);
    EXPECT_EQ(field->Label::getString(), "a\xC3\xA9");
}

TEST_F(MirelTextFieldTest, TheDelegateMayTakeEveryChange) {
    NotingDelegate delegate;
    field->setDelegate(&delegate);
    // A refused attachment returns false and leaves the field free to try again.
    delegate.refuseAttach = true;
    EXPECT_FALSE(field->attachWithIME());
    delegate.refuseAttach = false;
    ASSERT_TRUE(field->attachWithIME());

    delegate.takeInsert = true;
    type("q");
    EXPECT_EQ(field->getString(), "");
    delegate.takeInsert = false;
    type("r");
    delegate.takeNewline = true;
    // Taken by the delegate, the newline neither enters the text nor ends the input.
    type("\n");
    EXPECT_EQ(ime()->getAttachedDelegate(), field) << "the delegate took the newline";

    delegate.takeDelete = true;
    // The delegate is offered the character about to go, "r", and by taking the call keeps it in
    // the field.
    ime()->sendDeleteBackward();
    EXPECT_EQ(field->getString(), "r");
    delegate.takeDelete = false;

    delegate.refuseDetach = true;
    EXPECT_FALSE(field->detachWithIME());
    delegate.refuseDetach = false;
    EXPECT_TRUE(field->detachWithIME());
    // The delegate is not asked when the field is not attached, which is why the list below holds
    // two "detach" entries for three calls: the refused one and the accepted one.
    EXPECT_FALSE(field->detachWithIME()) << "no longer attached";

    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"attach", "attach", "insert q", "insert r", "insert \n",
                                                        "delete r", "detach", "detach"}));
    // The delegate lives on this function's stack and the field outlives it until TearDown, so the
    // pointer is cleared first.
    field->setDelegate(nullptr);
}

TEST_F(MirelTextFieldTest, AttachingMovesTheInputBetweenFields) {
    TextFieldTTF* other = TextFieldTTF::textFieldWithPlaceHolder("", "Sans", 20);
    NotingDelegate delegate;
    other->setDelegate(&delegate);
    ASSERT_TRUE(field->attachWithIME());
    // Attaching the second field detaches the first, which has no delegate to object. From here
    // typed text reaches only the second.
    ASSERT_TRUE(other->attachWithIME());
    EXPECT_EQ(ime()->getAttachedDelegate(), other);
    type("o");
    EXPECT_EQ(other->getString(), "o");
    EXPECT_EQ(field->getString(), "");

    // The veto belongs to the field that holds the input: the newcomer's attach fails, and the
    // input stays where it was.
    delegate.refuseDetach = true;
    EXPECT_FALSE(field->attachWithIME()) << "the attached field refuses to let go";
    EXPECT_EQ(ime()->getAttachedDelegate(), other);
    delegate.refuseDetach = false;
    // The field may outlive this local delegate, so it must not keep the pointer.
    other->setDelegate(nullptr);
}

TEST_F(MirelTextFieldTest, TheVisitHookSkipsDrawingWhenTheDelegateAsks) {
    NotingDelegate delegate;
    delegate.skipDrawing = true;
    field->setDelegate(&delegate);
    field->visit(stage.director->getRenderer(), mirel2d::Mat4(), 1);
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"visit"});
    delegate.skipDrawing = false;
    // The delegate is asked again on each visit, so its answer can change from one frame to the
    // next. The count of two also shows that an earlier skip does not turn the hook off.
    field->visit(stage.director->getRenderer(), mirel2d::Mat4(), 1);
    EXPECT_EQ(delegate.calls.size(), 2u);
    field->setDelegate(nullptr);
}

}  // namespace
