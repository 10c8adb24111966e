// Text objects through an orthographic camera over a 640 x 480 viewport, where a node at (x, y) lies on
// the screen at (x + 320, 240 - y), drawn by the recording font (lines 10 high, characters 6 wide).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/space/camera.h"
#include "engine/world/scene/scene.h"
#include "engine/world/objects/text_object.h"
#include "engine/world/objects/text_object_mgr.h"
#include "tests/engine/world/drawn_object_stand_ins.h"
#include "tests/support/recording_log.h"

namespace zubo::world::testing {
namespace {

// Places text objects at chosen screen points, draws them and inspects what reached the recording
// font's queue: position, scale, colour and background, or nothing when a text is culled or can't
// be drawn. The renderer must know the font and the scene must have an active camera, so the
// fixture sets up both before a test creates its texts. The last tests go through the manager and
// the factory, which draw, report, count and destroy texts as a group.
class TextObjectTest : public ::testing::Test {
protected:
    TextObjectTest() {
        renderer.font = &font;
        camera = scene->CreateCamera(true);
        camera->SetOrtho(640.0f, 480.0f, 1.0f, 100.0f);
    }
    // "abcd": 24 wide and 10 high at scale 1, so 12 either side of its centre.
    TextObject* Plate(float screenX, float screenY) {
        TextObject* text = scene->CreateTextObject("abcd", &font, 2);
        // Inverts the screen mapping: screen (100, 50) becomes node (-220, 190). Depth 10 lies
        // between the camera's near and far planes at 1 and 100.
        text->GetSpaceNode()->SetPosition({screenX - 320.0f, 240.0f - screenY, 10.0f});
        return text;
    }

    DrawItemRenderer renderer;
    RecordingFont font;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
    ICamera* camera = nullptr;
};

TEST_F(TextObjectTest, TheTextIsMeasuredOnceAndDrawnAtItsScreenPoint) {
    TextObject* text = Plate(100, 50);
    EXPECT_FLOAT_EQ(text->GetWidth(), 24.0f);
    EXPECT_FLOAT_EQ(text->GetHeight(), 10.0f);
    text->SetScale(1.5f, 2.0f);
    text->SetColor(0xFF00FFFF);
    text->Draw();
    ASSERT_EQ(font.queued.size(), 1u);
    const RecordingFont::Queued& drawn = font.queued[0];
    // Half sizes 12 x 1.5 = 18 and 5 x 2 = 10, whole pixels.
    EXPECT_FLOAT_EQ(drawn.x, 100.0f - 18.0f);
    // The queue holds the top left corner, so a text centred at (100, 50) is queued at (82, 40).
    EXPECT_FLOAT_EQ(drawn.y, 50.0f - 10.0f);
    EXPECT_EQ(drawn.color, 0xFF00FFFFu);
    EXPECT_FLOAT_EQ(drawn.scaleX, 1.5f);
    EXPECT_EQ(drawn.image, nullptr);
    EXPECT_EQ(drawn.encoding, 2);
}

TEST_F(TextObjectTest, TextsNearTheEdgesAreCulledByTheirExtents) {
    CountedTexture image(48, 20);
    struct CullCase {
        const char* what;
        float x, y;
        bool withImage;
        float backgroundX, backgroundY;
        bool drawn;
    };
    // The text reaches 12 to each side and 5 up and down. At x = 650 it spans 638 to 662 and
    // crosses the edge at 640; at 653 it starts at 641 and is culled. At y = 484 it starts at 479,
    // just inside 480. A background scaled by 2 reaches 24 to each side, so at 653 it starts at
    // 629 and the text is drawn; one scaled by 0.5 reaches only 6, and the text's own 12 still
    // decides.
    const CullCase cases[] = {
        {"centre past the right edge by less than half", 650, 100, false, 1, 1, true},
        {"left edge past the right edge", 653, 100, false, 1, 1, false},
        {"right edge before the left edge", -13, 100, false, 1, 1, false},
        {"bottom edge above the top", 100, -6, false, 1, 1, false},
        {"top edge just inside the bottom", 100, 484, false, 1, 1, true},
        {"a smaller background keeps the text's extent", 653, 100, true, 0.5f, 0.5f, false},
        {"a wider background widens it", 653, 100, true, 2, 1, true},
    };
    for (const CullCase& c : cases) {
        font.queued.clear();
        TextObject* text = Plate(c.x, c.y);
        if (c.withImage) {
            text->SetBackground(&image);
            text->SetBackgroundScale(c.backgroundX, c.backgroundY);
        }
        text->Draw();
        EXPECT_EQ(font.queued.size(), c.drawn ? 1u : 0u) << c.what;
        // The image is local to the test while the text lives on in the scene, so the text must
        // let go of it first.
        text->SetBackground(nullptr);
    }
    // Each reference taken by SetBackground was given back when the background was set to null,
    // leaving just the one.
    EXPECT_EQ(image.references, 1);
}

TEST_F(TextObjectTest, TheBackgroundIsScaledToTheTextAndAnEmptyOneSkipped) {
    CountedTexture image(48, 20);
    TextObject* text = Plate(200, 200);
    text->SetBackground(&image);
    text->SetBackgroundScale(2.0f, 1.0f);
    text->Draw();
    ASSERT_EQ(font.queued.size(), 1u);
    EXPECT_EQ(font.queued[0].image, &image);
    EXPECT_FLOAT_EQ(font.queued[0].imageX, 200.0f - 24.0f);
    // The image is first fitted to the text, half width 12 over 24, and then multiplied by the
    // background scale of 2, giving 1. Its left edge is therefore 12 x 2 = 24 left of the centre.
    // Vertically 5 over 10 gives 0.5.
    EXPECT_FLOAT_EQ(font.queued[0].imageScaleX, 12.0f / 24.0f * 2.0f);
    EXPECT_FLOAT_EQ(font.queued[0].imageScaleY, 5.0f / 10.0f);
    // A width of 0 leaves no ratio for fitting the image to the text, so the background is left
    // out.
    CountedTexture empty(0, 20);
    text->SetBackground(&empty);
    text->Draw();
    ASSERT_EQ(font.queued.size(), 2u);
    EXPECT_EQ(font.queued[1].image, nullptr) << "the text draws alone";
    text->SetBackground(nullptr);
}

TEST_F(TextObjectTest, NothingIsDrawnWithoutACameraOrAFont) {
    TextObject* text = Plate(100, 100);
    scene->SetActiveCamera(nullptr);
    text->Draw();
    EXPECT_TRUE(font.queued.empty());
    // The camera is restored so that the second half depends on the font alone.
    ASSERT_TRUE(scene->SetActiveCamera(camera));
    // A font the renderer no longer has is never drawn with.
    renderer.font = nullptr;
    text->Draw();
    EXPECT_TRUE(font.queued.empty());
}

TEST_F(TextObjectTest, TheManagerDrawsTheVisibleAndWritesTheirTexts) {
    Plate(100, 100);
    TextObject* hidden = Plate(200, 100);
    hidden->SetVisible(false, false, false);
    auto* texts = static_cast<TextObjectMgr*>(scene->GetObjectMgr(kTextObject));
    ASSERT_NE(texts, nullptr);
    texts->DrawAll();
    EXPECT_EQ(font.queued.size(), 1u);
    utils::XmlDocHandle document;
    ASSERT_TRUE(document.NewDocument("Render"));
    scene->DumpManagerStatistics(*document.Get());
    uint32_t count = 0;
    document->GetAttrUInt("TextObjectMgr", "num", &count, 0);
    // The hidden text isn't drawn but is still counted.
    EXPECT_EQ(count, 2u);
    std::string text;
    // Both texts read "abcd", so the check doesn't depend on which entry is found first.
    document->GetAttrString("TextObjectMgr/TextData", "text", &text, "");
    EXPECT_EQ(text, "abcd");
}

TEST_F(TextObjectTest, TextsLeftAtTheEndAreCountedAndDestroyed) {
    zubo::testing::EngineWideLog log;
    TextObjectFactory& factory = TextObjectFactory::Instance();
    // Made without a scene, yet counted together with the scene's plate, since both come from the
    // same factory.
    factory.Create("one", &font, 2);
    Plate(10, 10);
    EXPECT_EQ(factory.GetLiveCount(), 2u);
    factory.Shutdown();
    EXPECT_TRUE(log.Contains("There're 2 text objects in the factory!"));
    EXPECT_EQ(factory.GetLiveCount(), 0u);
    // Shutdown also destroys the text the scene was using, and the scene's manager must no longer
    // list it.
    EXPECT_EQ(scene->GetObjectMgr(kTextObject)->GetCount(), 0);
}

}  // namespace
}  // namespace zubo::world::testing
