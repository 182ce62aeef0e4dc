/*
 * Checks how text becomes glyphs and pixels. The fixture gives the "Display" font a Latin and a
 * CJK face, so one string can mix both scripts. Some tests ask the font for a layout directly and
 * look at line counts and glyph edges. The others put a label on the canvas, run a frame and count
 * opaque pixels in a rasterised picture of the root.
 */
#include <gtest/gtest.h>

#include "UiTestFixture.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRasterizer.h"
#include "engine/ui/Utf8.h"

using namespace wk;

namespace {

class LabelTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        UiFont& f = system().Font("Display");
        // Both faces come from system font paths. If one does not load, the fatal failure here
        // keeps the test body from running.
        ASSERT_TRUE(f.AddFace(test::kLatinFont));
        ASSERT_TRUE(f.AddFace(test::kCjkFont));
    }
    UiLabel* MakeLabel(const std::string& text, Vec2 size, float fontSize = 40) {
        Object* o = Child("Label", {0, 0});
        auto* l = o->AddComponent<UiLabel>();
        l->size = size;
        l->fontSize = fontSize;
        l->SetText(text);
        return l;
    }
    // Opaque pixels of the rasterised frame inside a canvas rectangle.
    int Ink(Vec2 mn, Vec2 mx) {
        Frame();
        UiBitmap pic = RasterizeRoot(*root, Color::Clear());
        int n = 0;
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x) {
                // Bitmap rows run down while screen y runs up, so the row is flipped and sampled
                // at its centre: in a 720 pixel high picture, row 0 is at y 719.5.
                Vec2 c = root->mapping().ScreenToCanvas({x + 0.5f, pic.height - y - 0.5f});
                if (c.x >= mn.x && c.x <= mx.x && c.y >= mn.y && c.y <= mx.y && pic.At(x, y)[3] > 128) ++n;
            }
        return n;
    }
};

}  // namespace

TEST_F(LabelTest, ChineseDisplayNamesRasteriseRealGlyphs) {
    UiLabel* l = MakeLabel("老车站 Rhino 成就解锁！", {800, 100});
    EXPECT_EQ(l->MissingGlyphs(), 0);
    int ink = Ink({-400, -50}, {400, 50});
    EXPECT_GT(ink, 1500);
    // Each ideograph is its own glyph: many different strokes, not one repeated box.
    UiFont& f = system().Font("Display");
    EXPECT_TRUE(f.Covers(U'站'));
    // Thirteen is the number of distinct characters in the text without the space: eight CJK ones,
    // counting the exclamation mark, and the five letters of "Rhino".
    EXPECT_GE(f.atlas().GlyphCount(), 13u);
}

TEST_F(LabelTest, CharactersNoFaceHasShowAVisibleBox) {
    // U+E000 (private use) is in neither face; malformed bytes decode to U+FFFD.
    UiLabel* l = MakeLabel("A\xEE\x80\x80" "B\xFF", {400, 100});
    EXPECT_EQ(DecodeUtf8("B\xFF").back(), kReplacementChar);
    // The bound is one, not two, because only U+E000 is checked below to be in neither face.
    EXPECT_GE(l->MissingGlyphs(), 1);
    const UiFont& f = system().Font("Display");
    EXPECT_FALSE(f.Covers(0xE000));
    EXPECT_GT(Ink({-200, -50}, {200, 50}), 100);
}

TEST_F(LabelTest, WrappingBreaksAtSpacesAndBetweenIdeographs) {
    UiFont& f = system().Font("Display");
    TextStyle style;
    style.size = 30;
    style.maxWidth = 200;
    TextLayout latin = f.Layout("Collect one hundred items in a race", style, 1);
    EXPECT_GE(latin.lines, 3);
    EXPECT_LE(latin.size.x, 200.0f);
    TextLayout han = f.Layout("赢得一场比赛，第三名或更高", style, 1);
    EXPECT_GE(han.lines, 2);
    for (const PlacedGlyph& g : han.glyphs) EXPECT_LE(g.x1, 200.5f);
    // Explicit newlines always break; no wrap width keeps one line otherwise.
    style.maxWidth = 0;
    EXPECT_EQ(f.Layout("Lap\n1/3", style, 1).lines, 2);
    EXPECT_EQ(f.Layout("Collect one hundred items in a race", style, 1).lines, 1);
}

TEST_F(LabelTest, AlignmentShadowAndShrinkStayInsideTheRectangle) {
    UiLabel* l = MakeLabel("1:23.45", {300, 60});
    l->alignment = TextAlign::Left;
    l->effect = UiLabel::Effect::Shadow;
    int left = Ink({-150, -30}, {0, 30});
    int right = Ink({0, -30}, {150, 30});
    EXPECT_GT(left, 200);
    EXPECT_LT(right, left / 4);

    l->alignment = TextAlign::Right;
    EXPECT_GT(Ink({0, -30}, {160, 30}), 200);

    // A long text shrinks into its box instead of spilling out of it.
    l->SetText("Achievement unlocked: every track won");
    l->alignment = TextAlign::Center;
    l->shrinkToFit = true;
    // The label ends at x = 150 on either side, so these strips begin 10 units beyond it and reach
    // the canvas edge at 640.
    EXPECT_EQ(Ink({-640, -360}, {-160, 360}), 0);
    EXPECT_EQ(Ink({160, -360}, {640, 360}), 0);
    EXPECT_GT(Ink({-150, -30}, {150, 30}), 300);
}
