// The keyboard and pad focus: moving between the shown buttons, pressing
// the focused one and the back button, skipping what cannot be pressed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCollider.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiSprite.h"

using namespace wk;

namespace {

struct Presses : Behaviour {
    std::vector<std::string> names;
    void Awake() override {
        RegisterMessage("OnButton", [this](const MessageArg& a) {
            if (Object* const* o = std::get_if<Object*>(&a)) names.push_back((*o)->name);
        });
    }
};

// Three buttons in a row with a back button above and a locked one below:
//
//   Back
//   Left   Middle   Right
//          Locked
class FocusTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        presses = engine.CreateObject("Interface")->AddComponent<Presses>();
        focus = rootObject->AddComponent<UiFocus>();
        for (auto [name, at] : std::vector<std::pair<std::string, Vec2>>{
                 {"TracksBackButton", {-500, 300}}, {"Left", {-300, 0}}, {"Middle", {0, 0}}, {"Right", {300, 0}},
                 {"Locked", {0, -200}}}) {
            Object* o = Child(name, at);
            o->AddComponent<UiSprite>()->size = {200, 100};
            o->AddComponent<UiCollider>();
            o->AddComponent<UiButton>();
        }
        engine.Find("Locked")->GetComponent<UiCollider>()->SetEnabled(false);
        Frame();
    }
    UiButton* Button(Object* aParent, const std::string& aName, Vec2 at) {
        Object* o = Child(aName, at, aParent);
        o->AddComponent<UiSprite>()->size = {200, 100};
        o->AddComponent<UiCollider>();
        return o->AddComponent<UiButton>();
    }
    // A hidden panel over the fixture's buttons.
    Object* Panel(const std::string& aName, int aDepth) {
        Object* o = Child(aName, {0, 0});
        o->AddComponent<UiPanel>()->depth = aDepth;
        o->SetActive(false);
        return o;
    }
    void Key(const char* name) {
        input->SetKey(name, true);
        Frame();
        input->SetKey(name, false);
        Frame();
    }
    void Pad(ControllerButton b) {
        input->SetControllerButton(0, b, true);
        Frame();
        input->SetControllerButton(0, b, false);
        Frame();
    }
    std::string Focused() const { return focus->focused() ? focus->focused()->object().name : ""; }

    Presses* presses = nullptr;
    UiFocus* focus = nullptr;
};

TEST_F(FocusTest, TheFirstKeyShowsTheFocusThenArrowsMoveAndEnterPresses) {
    EXPECT_FALSE(focus->ringShown());
    Key("right");
    EXPECT_TRUE(focus->ringShown());
    EXPECT_TRUE(presses->names.empty());
    const std::string first = Focused();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, "Left");  // the first button that does not lead back
    Key("down");  // nothing pressable below
    Key("right");
    Key("right");
    EXPECT_EQ(Focused(), "Right");
    Key("right");  // nothing further right
    EXPECT_EQ(Focused(), "Right");
    Key("left");
    Key("return");
    Key("space");
    EXPECT_EQ(presses->names, (std::vector<std::string>{"Middle", "Middle"}));
}

TEST_F(FocusTest, ALockedButtonIsNeverFocusedNorPressed) {
    Key("down");
    for (int i = 0; i < 4; ++i) Key("down");
    Key("return");
    EXPECT_NE(Focused(), "Locked");
    EXPECT_EQ(std::count(presses->names.begin(), presses->names.end(), "Locked"), 0);
}

TEST_F(FocusTest, ThePadMovesByDpadAndStickPressesWithAAndGoesBackWithB) {
    input->AttachController(7, "pad");
    Pad(ControllerButton::DpadDown);  // shows the focus
    Pad(ControllerButton::DpadDown);
    input->SetControllerAxis(0, ControllerAxis::LeftX, 0.9f);
    Frame();
    input->SetControllerAxis(0, ControllerAxis::LeftX, 0);
    Frame();
    EXPECT_EQ(Focused(), "Middle");
    Pad(ControllerButton::A);
    Pad(ControllerButton::B);
    EXPECT_EQ(presses->names, (std::vector<std::string>{"Middle", "TracksBackButton"}));
}

TEST_F(FocusTest, EscapePressesTheBackButtonAndNothingWithoutOne) {
    Key("escape");
    EXPECT_EQ(presses->names, std::vector<std::string>{"TracksBackButton"});
    engine.Find("TracksBackButton")->SetActive(false);
    Key("escape");
    EXPECT_EQ(presses->names.size(), 1u);
}

TEST_F(FocusTest, NoFocusableButtonLeavesTheKeysAlone) {
    for (UiButton* b : rootObject->GetComponentsInChildren<UiButton>()) b->focusable = false;
    Key("right");
    Key("return");
    EXPECT_FALSE(focus->ringShown());
    EXPECT_TRUE(presses->names.empty());
}

TEST_F(FocusTest, APanelOpensOnItsMainButtonWhichEnterPressesAtOnce) {
    Object* title = Panel("Title", 30);
    Button(title, "SettingsButton", {-500, 0});
    Button(title, "PlayButton", {0, 0})->focusFirst = true;
    title->SetActive(true);
    Frame();
    EXPECT_EQ(Focused(), "PlayButton");
    // A strip coming up beside it (no main button of its own) leaves the focus.
    Object* strip = Panel("Strip", 61);
    Button(strip, "StripButton", {0, -300});
    strip->SetActive(true);
    Frame();
    Key("return");  // no key before: the ring was hidden, Enter still presses
    EXPECT_EQ(presses->names, std::vector<std::string>{"PlayButton"});

    // A panel that marks its main button a frame after it shows (when it
    // dresses its buttons) still opens on it; one without a main button on
    // its first button that does not lead back, not on the nearest one.
    title->SetActive(false);
    strip->SetActive(false);
    Object* tracks = Panel("Tracks", 40);
    Button(tracks, "TracksBackButton2", {-500, 300});
    Button(tracks, "LockedTrack", {0, 0});
    UiButton* open = Button(tracks, "OpenTrack", {300, 0});
    tracks->SetActive(true);
    Frame();
    open->focusFirst = true;
    Frame();
    EXPECT_EQ(Focused(), "OpenTrack");
    tracks->SetActive(false);
    Object* settings = Panel("Settings", 40);
    Button(settings, "MusicToggle", {-400, 200});
    Button(settings, "SoundToggle", {300, 0});
    settings->SetActive(true);
    Frame();
    EXPECT_EQ(Focused(), "MusicToggle");
}

TEST_F(FocusTest, KeysHeldFromThePanelBeforeDoNotActInTheNextOne) {
    Object* next = Panel("Next", 40);
    Button(next, "Main", {0, 0})->focusFirst = true;
    Button(next, "Beside", {300, 0});
    Key("right");  // shows the ring
    input->SetKey("right", true);
    Frame();
    next->SetActive(true);
    for (int i = 0; i < 60; ++i) Frame();  // held for a second: no repeats in the new panel
    EXPECT_EQ(Focused(), "Main");
    input->SetKey("right", false);
    Frame();

    // Enter going down in the frame the panel comes up belongs to the one before.
    next->SetActive(false);
    Frame();
    input->SetKey("return", true);
    next->SetActive(true);
    Frame();
    input->SetKey("return", false);
    Frame();
    EXPECT_TRUE(presses->names.empty());
    Key("return");
    EXPECT_EQ(presses->names, std::vector<std::string>{"Main"});
}

}  // namespace
