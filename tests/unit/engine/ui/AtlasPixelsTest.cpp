#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiSystem.h"

namespace wk {
namespace {

std::shared_ptr<UiAtlas> SmallAtlas() {
    UiAtlasBuilder builder;
    UiBitmap red(8, 4), blue(3, 5);
    red.Clear(Color(1, 0, 0, 1));
    blue.Clear(Color(0, 0, 1, 1));
    builder.Add("Red", red);
    builder.Add("Blue", blue);
    return builder.Build(64, 2);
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
    EXPECT_TRUE(atlas->image.pixels.empty());
    EXPECT_EQ(atlas->SizeOf("Red"), Vec2(4, 2));  // sizes and rectangles stay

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

TEST(UiAtlasPixels, AReleasedTextureReadsMagentaUntilGivenNewPixels) {
    Texture t(2, 2, Color(0, 1, 0, 1));
    t.ReleasePixels();
    EXPECT_TRUE(t.Released());
    EXPECT_EQ(t.GetPixel(1, 1), Color(1, 0, 1, 1));
    t.SetPixel(0, 0, Color::White());  // ignored, not a crash
    t.Pixels().assign(16, 255);
    t.Apply();
    EXPECT_FALSE(t.Released());
    EXPECT_EQ(t.GetPixel(1, 1), Color::White());
}

}  // namespace
}  // namespace wk
