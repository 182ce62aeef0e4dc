/*
 * Checks the builder that turns layout text into a tree of interface objects. Each test passes
 * text, or in one case a path, to UiLayout and inspects either the objects that come out or the
 * message of the DataError thrown. One long sample covers the object types, keys and reusable sets
 * together, while the failure tests assemble short texts of their own. Failed builds are also
 * checked for what they leave under the shared root, so the root's child count matters as much as
 * the message.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UiAnchor.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCollider.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiSystem.h"
#include "game/data/DicEntry.h"
#include "game/ui/UiLayout.h"

using namespace wk;
using game::DataError;
using game::UiLayout;

namespace {

class UiLayoutTest : public ::testing::Test {
protected:
    // The atlas and the language table must be filled before a build, since sprite names are
    // checked against the atlas and #key texts are looked up in the table.
    void SetUp() override {
        engine.MakeActive();
        engine.AddService<Input>();
        UiAtlasBuilder atlas;
        // Every sprite a passing layout names has to be listed here; a new name in kPause needs
        // adding too, or the build fails as the NoSuchSprite case does.
        for (const char* name : {"Panel", "ButtonGreen", "ItemBlock", "ItemRocket", "PanelDark"}) atlas.Add(name, UiBitmap(4, 4));
        UiSystem::Of(engine).SetAtlas(atlas.Build(64, 1));
        Localization& table = Localization::Of(engine);
        table.Set("English (US)", "ResumeButtonText", "Resume");
        table.SetLanguage("English (US)");
        root = engine.CreateObject("Interface");
        root->AddComponent<UiRoot>();
        engine.FlushPending();
    }
    // The file is never opened; its name appears in errors and picks the set to build, so
    // "ui/Pause.txt" selects Pause. A text holding a single set builds under any name, which is
    // why the error cases can call theirs L.
    Object* Build(const std::string& text, const std::string& file = "ui/Pause.txt") {
        return UiLayout::Build(engine, text, file, root);
    }
    // The message of the error building `text`, or "" when it builds.
    std::string ErrorOf(const std::string& text) {
        // Only DataError is caught, so any other exception fails the test. A text that builds
        // leaves its tree under root, which would raise the child counts checked later.
        try {
            Build(text);
        } catch (const DataError& e) {
            return e.what();
        }
        return "";
    }

    Engine engine;
    Object* root = nullptr;
};

// In a set, {0} and {1} stand for the entries of #args: for Item1 with [1, -90], "Item{0}Item"
// becomes "Item1Item" and "#pos:[{1}, 0]" becomes [-90, 0]. The "." line holds the settings of the
// set's own top object.
const char* kPause =
    "// The pause screen.\n"
    "Pause_Begin\n"
    ".                     [#type:Panel, #depth:10]\n"
    "Window                [#type:Sprite, #sprite:Panel, #size:[520, 420], #color:#FFF6E0]\n"
    "Window/ResumeButton   [#type:Button, #sprite:ButtonGreen, #pos:[0, 60], #size:[300, 72], #hover:OnCharacterRollOver]\n"
    "Window/ResumeButton/Label [#type:Label, #key:ResumeButtonText, #fontSize:32, #align:Left, #effect:Shadow, #effectColor:[0, 0, 0, 0.5]]\n"
    "Window/Quit           [#type:Sprite, #sprite:ButtonGreen, #button:true, #collider:[80, 40], #press:none, #active:false]\n"
    "Corner                [#type:Widget, #anchor:TopRight, #pos:[-40, -40]]\n"
    "Pulse                 [#type:Sprite, #sprite:PanelDark, #tween:Alpha, #from:1, #to:0.25, #duration:0.5, #style:PingPong, #ease:EaseInOut]\n"
    "Items                 [#type:Widget]\n"
    "Items/Item1           [#use:Slot, #args:[1, -90]]\n"
    "Items/Item2           [#use:Slot, #args:[2, 0]]\n"
    "Pause_End\n"
    "\n"
    "Slot_Begin\n"
    ".                     [#type:Widget, #pos:[{1}, 0]]\n"
    "Item{0}Item           [#type:Sprite, #sprite:ItemBlock, #size:[80, 80]]\n"
    "Item{0}Amount         [#type:Label, #text:{0}, #fontSize:24]\n"
    "Slot_End\n";

}  // namespace

TEST_F(UiLayoutTest, BuildsTheTreeWithItsFixedNamesAndParts) {
    Object* pause = Build(kPause);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->name, "Pause");
    EXPECT_EQ(pause->Parent(), root);
    EXPECT_EQ(pause->GetComponent<UiPanel>()->depth, 10);
    // The text has no key for the layer, so this value does not come from kPause.
    EXPECT_EQ(pause->layer, 8);

    auto* window = pause->FindChild("Window")->GetComponent<UiSprite>();
    EXPECT_EQ(window->spriteName(), "Panel");
    EXPECT_EQ(window->size, Vec2(520, 420));
    EXPECT_EQ(window->color, Color::Bytes(0xFF, 0xF6, 0xE0));

    Object* resume = pause->FindChild("Window/ResumeButton");
    ASSERT_NE(resume, nullptr);
    // ResumeButton has no #collider; its Button type alone brings one.
    EXPECT_NE(resume->GetComponent<UiCollider>(), nullptr);
    EXPECT_EQ(resume->GetComponent<UiButton>()->hoverMessage, "OnCharacterRollOver");
    // Without #press a button sends "OnButton"; Quit's "#press:none" below gives an empty message
    // instead.
    EXPECT_EQ(resume->GetComponent<UiButton>()->pressMessage, "OnButton");
    EXPECT_FLOAT_EQ(resume->transform().localPosition.y, 60);
    auto* label = resume->FindChild("Label")->GetComponent<UiLabel>();
    EXPECT_EQ(label->text(), "Resume");  // from the localization key
    EXPECT_EQ(label->alignment, TextAlign::Left);
    EXPECT_EQ(label->effect, UiLabel::Effect::Shadow);
    // A colour written as a list takes fractions with alpha as the fourth number, unlike the hex
    // form used for Window.
    EXPECT_FLOAT_EQ(label->effectColor.a, 0.5f);

    Object* quit = pause->FindChild("Window/Quit");
    EXPECT_FALSE(quit->activeSelf());
    // An explicit #collider size switches off fitting to the widget, otherwise the [80, 40] would
    // not hold.
    EXPECT_FALSE(quit->GetComponent<UiCollider>()->fitWidget);
    EXPECT_EQ(quit->GetComponent<UiCollider>()->size, Vec2(80, 40));
    EXPECT_EQ(quit->GetComponent<UiButton>()->pressMessage, "");

    EXPECT_EQ(pause->FindChild("Corner")->GetComponent<UiAnchor>()->point, Vec2(1, 1));
    auto* pulse = pause->FindChild("Pulse")->GetComponent<TweenAlpha>();
    ASSERT_NE(pulse, nullptr);
    EXPECT_FLOAT_EQ(pulse->to, 0.25f);
    EXPECT_EQ(pulse->style, UiTween::Style::PingPong);
    EXPECT_EQ(pulse->ease, Ease::EaseInOut);

    // The used set, with its arguments put in.
    Object* slot2 = pause->FindChild("Items/Item2");
    ASSERT_NE(slot2, nullptr);
    // The Item1 line gives no position itself, so -90 shows that the set's "." settings land on
    // the object that uses the set.
    EXPECT_FLOAT_EQ(pause->FindChild("Items/Item1")->transform().localPosition.x, -90);
    EXPECT_EQ(slot2->FindChild("Item2Item")->GetComponent<UiSprite>()->spriteName(), "ItemBlock");
    EXPECT_EQ(slot2->FindChild("Item2Amount")->GetComponent<UiLabel>()->text(), "2");
}

TEST_F(UiLayoutTest, ErrorsNameTheFileTheLineAndTheKey) {
    const struct {
        const char* entry;     // put on line 3, after "L_Begin" and the root
        const char* expected;  // part of the message after "ui/Pause.txt line 3: "
    } cases[] = {
        {"Box [#type:Sprite, #colour:#FFFFFF]", "Box: key colour: is not a layout key"},
        {"Box [#type:Sprite, #size:[10]]", "Box: key size: needs 2 numbers, not 1"},
        {"Box [#type:Sprite, #size:big]", "Box: key size: needs a list of 2 numbers"},
        {"Box [#type:Sprite, #sprite:NoSuchSprite]", "Box: key sprite: the interface atlas has no sprite \"NoSuchSprite\""},
        {"Box [#type:Slider]", "Box: key type: needs Widget, Panel, Sprite, Label, Texture, Button or Joystick"},
        {"Box [#type:Sprite, #color:#12345]", "Box: key color: needs a colour \"#RRGGBB\""},
        {"Box [#type:Label, #align:Middle]", "Box: key align: needs one of Center, Left, Right"},
        {"Box [#type:Sprite, #text:Hello]", "Box: key text: belongs to a Label"},
        {"Box [#type:Sprite, #depth:1.5]", "Box: key depth: needs a whole number"},
        {"Box [#type:Sprite, #tween:Spin]", "Box: key tween: needs Alpha, Color, Position or Scale"},
        {"Box [#type:Sprite, #tween:Alpha, #from:1]", "Box: key to: a Alpha tween needs it"},
        {"Box [#type:Sprite, #duration:2]", "Box: key duration: belongs to a tween"},
        {"Box [#type:Sprite, #press:Go]", "Box: key press: belongs to a Button"},
        {"Box/Inner [#type:Sprite]", "Box/Inner: its parent Box is not defined above it"},
        {"Box 12", "Box: an object needs its settings as [#key:value, #key:value]"},
        {"Box [#use:Missing]", "no set Missing in the file"},
        {"Box [#use:L]", "Box/Box/Box/Box/Box/Box/Box/Box/Box: sets used inside each other deeper than 8"},
    };
    // The last case makes L use itself: Box holds another L, whose Box holds another, and so on.
    // The path in the message has nine names, the first Box plus eight nested ones, where the
    // depth limit stops it.
    for (const auto& c : cases) {
        std::string text = std::string("L_Begin\n.   [#type:Panel]\n") + c.entry + "\nL_End\n";
        std::string error = ErrorOf(text);
        // Searching backwards from position 0 can match only at the start, so this is a "begins
        // with" test and the message may run on past the expected part.
        EXPECT_EQ(error.rfind(std::string("ui/Pause.txt line 3: ") + c.expected, 0), 0u) << error;
    }
    // A reader error names its line too, and a failed build leaves nothing behind.
    std::string broken = "L_Begin\nBox [#type:Sprite, #size:[1, 2]\n";
    EXPECT_NE(ErrorOf(broken).find("ui/Pause.txt line 2"), std::string::npos) << ErrorOf(broken);
    EXPECT_EQ(root->transform().ChildCount(), 1);  // only the root's camera
    // With two sets and neither called Pause, the builder refuses to choose.
    EXPECT_EQ(ErrorOf("A_Begin\nX [#type:Widget]\nA_End\nB_Begin\nY [#type:Widget]\nB_End\n"),
              "ui/Pause.txt: name the layout to build; the file has no set Pause and 2 others");
}

TEST_F(UiLayoutTest, SetsUsedInsideEachOtherCannotMultiplyPastTheCap) {
    // Ten objects each using a set of ten, six deep: a million objects from a few lines.
    const auto n = [](int i) { return std::to_string(i); };
    std::string text = "Pause_Begin\n.   [#type:Panel]\n";
    for (int i = 0; i < 10; ++i) text.append("A").append(n(i)).append(" [#type:Widget, #use:S1]\n");
    text += "Pause_End\n";
    // Six levels stay below the nesting limit of 8, so the object cap has to be what stops this
    // build. The count passes it by S3: 10 + 100 + 1000 + 10000 = 11110.
    for (int level = 1; level <= 6; ++level) {
        text.append("S").append(n(level)).append("_Begin\n");
        for (int i = 0; i < 10; ++i) {
            text.append("B").append(n(i)).append(" [#type:Widget");
            // The last level uses no further set, which keeps the tree finite.
            if (level < 6) text.append(", #use:S").append(n(level + 1));
            text += "]\n";
        }
        text.append("S").append(n(level)).append("_End\n");
    }
    const std::string error = ErrorOf(text);
    EXPECT_NE(error.find("the layout sets up more than 10000 objects"), std::string::npos) << error;
    EXPECT_EQ(root->transform().ChildCount(), 1) << "nothing of the half-built layout stays";
}

TEST_F(UiLayoutTest, AMissingFileIsAnError) {
    try {
        UiLayout::BuildFile(engine, "/nonexistent/ui/Menu.txt");
        // Reached only when nothing was thrown; without it a silent success would pass.
        FAIL() << "no error";
    } catch (const DataError& e) {
        // Compares the whole text: there is no line number, as no line was read.
        EXPECT_STREQ(e.what(), "/nonexistent/ui/Menu.txt: cannot be read");
    }
}
