#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiSystem.h"

namespace wk {
namespace {

std::shared_ptr<UiAtlas> SmallAtlas(float pixelsPerUnit = 1) {
    UiAtlasBuilder builder;
    UiBitmap red(8, 4), blue(3, 5);
    red.Clear(Color(1, 0, 0, 1));
    blue.Clear(Color(0, 0, 1, 1));
    builder.Add("Red", red);
    builder.Add("Blue", blue);
    return builder.Build(64, pixelsPerUnit);
}

// The engine's interface drawing the atlas by the GPU on a 1280 x 720 screen.
UiSystem& DrawnAt720(Engine& engine, const std::shared_ptr<UiAtlas>& atlas) {
    engine.rendering = true;
    UiSystem& ui = UiSystem::Of(engine);
    ui.SetAtlas(atlas);
    ui.SetScreenSize(1280, 720);
    return ui;
}

TEST(UiAtlasPixels, ARemakableAtlasGivesItsPixelsToTheTextureAndMakesThemAgainForTheNext) {
    auto atlas = SmallAtlas();
    const std::vector<uint8_t> painted = atlas->image.pixels;
    int remade = 0;
    atlas->remakePixels = [&] {
        ++remade;
        return painted;
    };
    Engine first, second;
    UiSystem::Of(first).SetAtlas(atlas);
    const auto texture = UiSystem::Of(first).AtlasTexture();
    EXPECT_TRUE(texture->Pixels() == painted);
    EXPECT_TRUE(texture->releaseAfterUpload);
    EXPECT_EQ(atlas->image.pixels.capacity(), 0u);  // the memory is given back
    EXPECT_EQ(atlas->SizeOf("Red"), Vec2(8, 4));  // sizes and rectangles stay

    UiSystem::Of(second).SetAtlas(atlas);
    EXPECT_TRUE(UiSystem::Of(second).AtlasTexture()->Pixels() == painted);
    EXPECT_EQ(remade, 1);
    ASSERT_TRUE(atlas->EnsurePixels());
    EXPECT_TRUE(atlas->image.pixels == painted);

    // Without a way to make them again an atlas keeps its pixels.
    auto kept = SmallAtlas();
    Engine third;
    UiSystem::Of(third).SetAtlas(kept);
    UiSystem::Of(third).AtlasTexture();
    EXPECT_FALSE(kept->image.pixels.empty());
}

// Painted at twice the canvas density, the atlas is drawn by the GPU from a
// half-size texture until the screen is large enough to show more.
TEST(UiAtlasPixels, ADenseAtlasIsKeptAtTheSizeTheScreenShows) {
    auto atlas = SmallAtlas(2);
    Engine engine;
    UiSystem& ui = DrawnAt720(engine, atlas);
    auto small = ui.AtlasTexture();
    EXPECT_EQ(small->width(), atlas->image.width / 2);
    EXPECT_EQ(small->height(), atlas->image.height / 2);
    const UiSpriteRect& red = *atlas->Find("Red");
    EXPECT_EQ(small->GetPixel(red.x / 2 + 1, red.y / 2 + 1), Color(1, 0, 0, 1));
    ui.SetScreenSize(1920, 1080);
    auto full = ui.AtlasTexture();
    EXPECT_EQ(full->width(), atlas->image.width);
    EXPECT_EQ(full->GetPixel(red.x + 1, red.y + 1), Color(1, 0, 0, 1));
    engine.rendering = false;  // the CPU rasterizer samples the full atlas
    ui.SetScreenSize(1280, 720);
    EXPECT_EQ(ui.AtlasTexture()->width(), atlas->image.width);
}

// A half-size image at hand (baked by the build) is drawn as it is: the
// full pixels are not made for it; one of the wrong size is not used.
TEST(UiAtlasPixels, AHalfSizeImageAtHandIsDrawnWithoutMakingTheFullPixels) {
    auto atlas = SmallAtlas(2);
    const std::vector<uint8_t> painted = atlas->image.pixels;
    const UiBitmap halved = UiAtlas::Halved(atlas->image);
    int remade = 0;
    atlas->remakePixels = [&] {
        ++remade;
        return painted;
    };
    atlas->ReleasePixels();
    UiBitmap given = halved;
    given.Clear(Color(0, 1, 0, 1));  // told apart from the halved pixels
    atlas->makeHalf = [&] { return given; };
    Engine engine;
    auto small = DrawnAt720(engine, atlas).AtlasTexture();
    EXPECT_EQ(small->width(), halved.width);
    EXPECT_EQ(small->GetPixel(1, 1), Color(0, 1, 0, 1));
    EXPECT_EQ(remade, 0);

    given = UiBitmap(3, 3);
    Engine other;
    EXPECT_TRUE(DrawnAt720(other, atlas).AtlasTexture()->Pixels() == halved.pixels);
    EXPECT_EQ(remade, 1);
}

TEST(UiAtlasPixels, AReleasedTextureReadsMagentaUntilGivenNewPixels) {
    Texture t(2, 2, Color(0, 1, 0, 1));
    t.ReleasePixels();
    EXPECT_TRUE(t.Released());
    EXPECT_EQ(t.Pixels().capacity(), 0u);
    EXPECT_EQ(t.GetPixel(1, 1), Color(1, 0, 1, 1));
    t.SetPixel(0, 0, Color::White());  // ignored, not a crash
    t.Pixels().assign(16, 255);
    t.Apply();
    EXPECT_FALSE(t.Released());
    EXPECT_EQ(t.GetPixel(1, 1), Color::White());
}

}  // namespace
}  // namespace wk
