// The interface's own data and art: the painted atlas has every sprite the
// game names, the shipped layouts and texts read cleanly, and the sample
// sheet draws real pictures and Chinese glyphs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/ui/AtlasPainter.h"
#include "content/ui/InterfaceSetup.h"
#include "content/ui/UiSheet.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiSystem.h"
#include "game/data/DicEntry.h"
#include "game/ui/LocalizationText.h"
#include "game/ui/UiLayout.h"

using namespace wk;

namespace {

// The names are put together the same way in which they are numbered or grouped, so a new item,
// medal or driver has to be added here to be covered. A name that is missing from this list is not
// checked at all.
std::vector<std::string> SpriteNamesTheGameUses() {
    std::vector<std::string> names = {"ItemBlock", "CountDownLightRed", "CountDownLightGreen", "P1Small", "P2Small",
                                      "P1Big", "P2Big", "SoundOnBtn", "SoundOffBtn", "NewIcon", "FontA1Gold",
                                      "FontA2Silver", "FontA3Bronze"};
    for (const char* item : {"Rocket", "Homing", "Hammer", "Tornado", "Balloon", "Block", "Turbo", "Tank"})
        names.push_back(std::string("Item") + item);
    // Places run from 1 to 8, matching the eight karts of a race. The metal variants of the first
    // three are separate sprites and are listed above.
    for (int n = 1; n <= 8; ++n) names.push_back("FontA" + std::to_string(n));
    for (const char* metal : {"Gold", "Silver", "Bronze"})
        for (const char* size : {"Big", "Small"}) names.push_back(std::string("Cup") + metal + size);
    for (const char* medal : {"FirstRace", "LoseRace", "Time", "CollectItems", "HitOpponents", "TurboPads", "AllTracks",
                              "AllCharacters", "WinRaces", "FirstPlaceTracks"})
        names.push_back(std::string("Achievement") + medal);
    for (const char* driver : {"Rhino", "Flamingo", "Cat", "Croc", "Dog", "GuineaPig", "Baboon", "Pig", "Parrot", "Empty"})
        names.push_back(std::string("Character") + driver);
    return names;
}

// Opaque pixels of one sprite in the atlas.
int Ink(const UiAtlas& atlas, const std::string& name) {
    // The name must be in the atlas, as the result is used without a check for null. The image
    // must have been painted as well; the test below makes sure of both first.
    const UiSpriteRect* r = atlas.Find(name);
    int n = 0;
    for (int y = r->y; y < r->y + r->height; ++y)
        for (int x = r->x; x < r->x + r->width; ++x) n += atlas.image.At(x, y)[3] > 200;
    return n;
}

}  // namespace

TEST(InterfaceAtlas, HoldsEverySpriteTheGameNamesEachWithRealPixels) {
    auto atlas = content::InterfaceAtlas();
    ASSERT_NE(atlas, nullptr);
    // The pixels have to be filled in before Ink reads the image. This is a fatal check, since the
    // loop would otherwise read pixels that are not there.
    ASSERT_TRUE(atlas->EnsurePixels());
    EXPECT_FLOAT_EQ(atlas->pixelsPerUnit, 2);
    for (const std::string& name : SpriteNamesTheGameUses()) {
        ASSERT_TRUE(atlas->Has(name)) << name;
        // More than a sixth of the box has to be opaque: a sprite of 60 by 60 needs over 600 such
        // pixels.
        const UiSpriteRect* r = atlas->Find(name);
        // Each covers a good part of its own box: drawn, not a stray dot.
        EXPECT_GT(Ink(*atlas, name), r->width * r->height / 6) << name;
    }
    // Portraits differ from one another (no copied placeholder).
    EXPECT_NE(Ink(*atlas, "CharacterRhino"), Ink(*atlas, "CharacterPig"));
    // Buttons and panels are sliced.
    for (const char* framed : {"ButtonGreen", "Panel", "PanelDark"}) EXPECT_TRUE(atlas->Find(framed)->Sliced()) << framed;
}

// Two sizes are 16:9 and one is 4:3, so the layout is also tried at a narrower shape. The share of
// coloured and dark pixels is compared, not the exact picture, which leaves room for changes in
// the art.
TEST(InterfaceSheet, DrawsSpritesAndChineseTextAtEverySize) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{1024, 768}}) {
        UiBitmap pic = content::RenderUiSheet(w, h);
        ASSERT_EQ(pic.width, w);
        // Many colours: sprites drawn, not a flat backdrop.
        int coloured = 0, dark = 0;
        // Every third pixel in both directions is enough for a share and keeps the test quick. At
        // 1280 by 720 that makes 426 * 240 = 102240 samples, of which more than 2556 must be
        // coloured and more than 1022 dark.
        for (int y = 0; y < pic.height; y += 3)
            for (int x = 0; x < pic.width; x += 3) {
                Color c = pic.Get(x, y);
                // The gap between the strongest and the weakest channel measures how colourful a
                // pixel is. Grey, black and white have almost none, so only real colour counts.
                coloured += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.45f;
                dark += c.r + c.g + c.b < 0.6f;
            }
        int samples = (pic.width / 3) * (pic.height / 3);
        EXPECT_GT(coloured, samples / 40) << w << "x" << h;
        EXPECT_GT(dark, samples / 100) << w << "x" << h;  // ink outlines and text
    }
    // The sheet's Chinese labels come from the CJK face, not the missing-glyph box.
    Engine engine;
    engine.MakeActive();
    Object* root = content::BuildUiSheet(engine);
    // One frame is run before the labels are asked about missing glyphs, so that they have been
    // started and laid out.
    engine.RunFrame(1.0f / 60.0f);
    int chinese = 0;
    for (UiLabel* l : root->GetComponentsInChildren<UiLabel>()) {
        EXPECT_EQ(l->MissingGlyphs(), 0) << l->text();
        // Counts the labels that hold this Chinese text. Without at least one, the check for
        // missing glyphs could pass on a sheet with nothing but Latin letters.
        chinese += l->text().find("成就") != std::string::npos;
    }
    EXPECT_GE(chinese, 1);
}

TEST(InterfaceTexts, TheShippedTextsReadIntoEnglishUs) {
    Localization table;
    int n = game::LoadLocalizationText(content::ReadAsset("Localization.txt"), "Localization.txt", table);
    EXPECT_GT(n, 50);
    EXPECT_TRUE(table.HasLanguage("English (US)"));
    // The language has to be chosen before each group of lookups, as Get answers from the current
    // one. The same key is read in both languages to show that the switch takes effect.
    table.SetLanguage("English (US)");
    EXPECT_EQ(table.Get("ResumeButtonText"), "Resume");
    EXPECT_EQ(table.Get("JurassicTrack4"), "Raptor Gorge");
    table.SetLanguage("简体中文");
    EXPECT_EQ(table.Get("JurassicTrack4"), "火地群岛");
    EXPECT_EQ(table.Get("Achievement2DescriptionText"), "输掉一场比赛，第四场或更差");
    table.SetLanguage("English (US)");
    EXPECT_NE(table.Get("BrandingURL").find('.'), std::string::npos);  // OpenURL tells addresses by their dot
    // An unknown key comes back as itself, so a missing text shows up on screen as its key instead
    // of as an empty label.
    EXPECT_EQ(table.Get("NoSuchKey"), "NoSuchKey");
}

TEST(InterfaceTexts, ErrorsNameTheFileAndLine) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"A_Begin\nPlay Play\nA_End\n", "Texts.txt line 1: the set A has no \"Language\" name"},
        {"Stray Text\n", "Texts.txt line 1: \"Stray\" stands outside a language set"},
        {"A_Begin\nLanguage English (US)\nList [a, b]\nA_End\n", "Texts.txt line 3: key List holds a text, not a LIST"},
        {"A_Begin\nLanguage English (US)\nBroken [#a:1\n", "Texts.txt line 3"},
    };
    for (const auto& c : cases) {
        Localization table;
        try {
            game::LoadLocalizationText(c.text, "Texts.txt", table);
            // Reached only if nothing was thrown. Without it a text that is wrongly accepted would
            // pass in silence.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const game::DataError& e) {
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for a prefix.
            EXPECT_EQ(std::string(e.what()).rfind(c.expected, 0), 0u) << e.what();
        }
    }
}

TEST(InterfaceLayouts, EveryShippedLayoutBuildsWithItsFixedChildNames) {
    Engine engine;
    engine.MakeActive();
    engine.AddService<Input>();
    // The interface has to be set up in this engine before any layout is built, as the layouts
    // draw on what it provides. If it fails, the rest would only report follow-on errors.
    ASSERT_TRUE(content::SetUpInterface(engine));
    Object* root = engine.CreateObject("Interface");
    root->AddComponent<UiRoot>();
    int built = 0;
    // The directory gives its files in no fixed order, so no layout may depend on another one
    // having been built before. All of them are built under the same root, and files with other
    // extensions are skipped.
    for (const auto& file : std::filesystem::directory_iterator(content::AssetsDir() + "/ui")) {
        if (file.path().extension() != ".txt") continue;
        LogCapture log;
        ASSERT_NO_THROW(game::UiLayout::BuildFile(engine, file.path().string(), root)) << file.path();
        ++built;
    }
    // Guards against an empty or wrong folder, where the loop would check nothing and still pass.
    EXPECT_GE(built, 1);
    Object* hud = root->FindChild("InterfacePanel");
    ASSERT_NE(hud, nullptr);
    // The blocks 0 to 2 cover the player IDs karts can have: 0 without split screen, 1 and 2 with
    // it. The same child names must exist in each block, since code finds them by path and a
    // renamed child would only be noticed when it is looked up.
    for (int block = 0; block < 3; ++block) {
        std::string p = "Player" + std::to_string(block) + "/";
        for (const char* child : {"Lap/LapCounterLabel", "Position/TotalPositionsSprite", "Position/PlayerPositionSprite",
                                  "Items/Item1/Item1Item", "Items/Item3/Item3Amount", "Countdown/BackgroundBar/Light3",
                                  "TimeBG/Time", "FinalLap", "Finished/CupSprite", "RaceOver"})
            EXPECT_NE(hud->FindChild(p + child), nullptr) << p + child;
    }
    // Not the same set as the portraits in the atlas: the list has "Dragon" here and no "Empty".
    for (const char* driver : {"Rhino", "Flamingo", "Cat", "Croc", "Dog", "GuineaPig", "Baboon", "Pig", "Parrot", "Dragon"})
        EXPECT_NE(hud->FindChild(std::string("Characters/") + driver + "/PlayerSprite"), nullptr) << driver;
    // The caption appears as a readable English text, so no raw key is left in the label after
    // building.
    EXPECT_EQ(hud->FindChild("Player0/Lap/LapCaption")->GetComponent<UiLabel>()->text(), "Lap");
}
