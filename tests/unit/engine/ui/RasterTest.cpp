#include <gtest/gtest.h>

#include "UiTestFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiRasterizer.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiTexture.h"

using namespace wk;

namespace {

UiBitmap Solid(int w, int h, Color c) {
    UiBitmap b(w, h);
    b.Clear(c);
    return b;
}

class RasterTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        UiAtlasBuilder builder;
        builder.Add("Red", Solid(20, 20, {1, 0, 0, 1}));
        // A frame: blue border of 8 pixels around a white centre, sliced by 8.
        UiBitmap frame = Solid(24, 24, {0, 0, 1, 1});
        for (int y = 8; y < 16; ++y)
            for (int x = 8; x < 16; ++x) frame.Set(x, y, Color::White());
        builder.Add("Frame", frame, {8, 8, 8, 8});
        system().SetAtlas(builder.Build(256, 2));
    }
    Color At(const UiBitmap& pic, Vec2 canvas) {
        Vec2 s = root->mapping().CanvasToScreen(canvas);
        return pic.Get(static_cast<int>(s.x), pic.height - 1 - static_cast<int>(s.y));
    }
    UiSprite* Sprite(const std::string& sprite, Vec2 at, Vec2 size, int depth = 0, Object* parent = nullptr) {
        auto* s = Child(sprite, at, parent)->AddComponent<UiSprite>();
        s->SetSprite(sprite);
        s->size = size;
        s->depth = depth;
        return s;
    }
};

}  // namespace

TEST_F(RasterTest, DepthOrderSlicedBordersAndInheritedAlpha) {
    Sprite("Frame", {0, 0}, {400, 200});
    Sprite("Red", {150, 0}, {100, 100}, 3);
    Object* faded = Child("Faded", {-150, 0});
    faded->AddComponent<UiWidget>()->color.a = 0.5f;
    Sprite("Red", {0, 0}, {60, 60}, 3, faded);
    Frame();
    UiBitmap pic = RasterizeRoot(*root, Color::Black());

    // Sliced: the border keeps 4 units (8 pixels at 2 per unit) and the centre stretches.
    Color edge = At(pic, {-198, 0}), centre = At(pic, {0, 0});
    EXPECT_GT(edge.b, 0.9f);
    EXPECT_LT(edge.r, 0.1f);
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_GT(centre.g, 0.9f);
    EXPECT_GT(At(pic, {-190, 0}).g, 0.9f);
    // The deeper sprite is drawn over the frame.
    Color red = At(pic, {150, 0});
    EXPECT_GT(red.r, 0.9f);
    EXPECT_LT(red.g, 0.1f);
    // Half of the parent's alpha: red over white gives pink.
    Color pink = At(pic, {-150, 0});
    EXPECT_GT(pink.r, 0.9f);
    EXPECT_NEAR(pink.g, 0.5f, 0.05f);
    // Outside every widget the background shows.
    EXPECT_LT(At(pic, {300, 300}).r, 0.01f);
}

TEST_F(RasterTest, PanelsOrderTheirWholeSubtreeAndHiddenWidgetsDrawNothing) {
    Object* low = Child("LowPanel", {0, 0});
    low->AddComponent<UiPanel>()->depth = 0;
    Object* high = Child("HighPanel", {0, 0});
    high->AddComponent<UiPanel>()->depth = 1;
    // Created first but in the higher panel: drawn last despite its lower own depth.
    Sprite("Frame", {0, 0}, {100, 100}, -10, high);
    Sprite("Red", {0, 0}, {100, 100}, 10, low);
    UiSprite* hidden = Sprite("Red", {300, 0}, {100, 100});
    hidden->SetEnabled(false);
    Frame();
    UiBitmap pic = RasterizeRoot(*root, Color::Black());
    EXPECT_GT(At(pic, {0, 0}).g, 0.9f);     // the frame's white centre is on top
    EXPECT_LT(At(pic, {300, 0}).r, 0.01f);  // a disabled widget is not drawn
}

TEST_F(RasterTest, TextureWidgetsAndUnknownSprites) {
    auto tex = std::make_shared<Texture>(2, 1, Color::White());
    tex->SetPixel(0, 0, {0, 1, 0, 1});
    tex->SetPixel(1, 0, {1, 1, 0, 1});
    tex->wrapMode = TextureWrap::Clamp;
    auto* t = Child("TrackImageTexture", {0, 0})->AddComponent<UiTexture>();
    t->mainTexture = tex;
    t->size = {200, 100};
    LogCapture log;
    Sprite("NoSuchSprite", {300, 0}, {50, 50});
    Frame();
    Frame();
    UiBitmap pic = RasterizeRoot(*root, Color::Black());
    EXPECT_GT(At(pic, {-90, 0}).g, 0.9f);
    EXPECT_LT(At(pic, {-90, 0}).r, 0.1f);
    EXPECT_GT(At(pic, {90, 0}).r, 0.9f);
    EXPECT_EQ(log.Count("Interface atlas has no sprite \"NoSuchSprite\""), 1);
}
