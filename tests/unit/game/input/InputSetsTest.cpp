// Players' input sets from the Shared text, the getters' order, and the
// pause key.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/data/TextLoader.h"
#include "game/input/InputManager.h"
#include "game/race/LevelScript.h"
#include "support/GameFixture.h"

namespace wk::game {
namespace {

// Each player stands for one case: a list of sets, a single set name, no Input property, and a
// list with an unknown set and a Gamepad set. The entry names end in the platform that SetUp
// chooses.
constexpr const char* kShared = R"(
Player_Begin
Player1PC [#Input:[KeysA, MouseA]]
Player2PC [#Input:KeysB]
Player3PC [#Nothing:1]
Player4PC [#Input:[KeysA, Missing, Pad]]
Player_End
Input_Begin
KeysA [#Type:Keyboard, #Fire:Left Shift, #Brake:Space]
KeysB [#Type:Keyboard, #Fire:Right Ctrl]
MouseA [#Type:Mouse, #Fire:0, #Look:1]
Pad [#Type:Gamepad, #Fire:3]
Input_End
)";

class InputSets : public test::GameFixture {
protected:
    // The base SetUp goes first because engine is used below. The shared text and the platform
    // must be in place before Player() is called, since the sets are looked up then.
    void SetUp() override {
        GameFixture::SetUp();
        Data::Shared = std::make_shared<Dict>();
        TextLoader::LoadText(kShared, *Data::Shared);
        Data::platform = "PC";
        input = engine->Get<Input>();
    }
    // Players take the shared entries in order of creation, so a test that needs the third entry
    // has to create two others first.
    std::shared_ptr<PlayerBaseData> Player() {
        auto p = PlayerBaseData::Create(std::string("P").append(std::to_string(Data::playerBaseList.size())));
        p->SetKeyInput();
        return p;
    }
    void Frame() {
        // The engine frame comes first so that the getters poll the key state it leaves. The
        // manager is a plain member, not a component, and has to be updated by hand.
        engine->RunFrame(kFrame);
        manager.UpdateInput();
    }
    Input* input = nullptr;
    InputManager manager;
};

// A getter reporting a fixed value, to order against the built-in ones.
struct Fixed : InputGetter {
    float value;
    explicit Fixed(float v) : value(v) {}
    void UpdateInput() override {}
    // Answers to "Fire" alone. UpdateInput does nothing, so the value holds until Reset.
    float GetAction(const std::string& a) const override { return a == "Fire" ? value : 0; }
    void Reset() override { value = 0; }
};

TEST_F(InputSets, SetsBecomeGettersAndKeyNamesMatchInAnyCase) {
    auto one = Player();
    auto two = Player();
    EXPECT_EQ(one->index, 0);
    EXPECT_EQ(two->index, 1);
    EXPECT_EQ(one->input.GetterCount(), 2u);
    // The set says "Left Shift"; the lower-case name must match it.
    input->SetKey("left shift", true);
    input->SetMouseButton(1, true);
    Frame();
    EXPECT_EQ(one->input["Fire"], 1);
    EXPECT_EQ(one->input["Look"], 1);
    EXPECT_EQ(one->input["Brake"], 0);
    EXPECT_EQ(one->input["Unknown"], 0);
    EXPECT_EQ(two->input["Fire"], 0);
    input->SetKey("right ctrl", true);
    Frame();
    EXPECT_EQ(two->input["Fire"], 1);
}

TEST_F(InputSets, MissingEntriesAreLoggedAndKeepWhatWasBuilt) {
    // Uses up the first two entries, before the log capture starts.
    Player();
    Player();
    LogCapture log;
    auto three = Player();
    EXPECT_TRUE(log.Contains("Player3 input property was not found in SharedData.txt -> Player -> Input"));
    auto four = Player();
    EXPECT_TRUE(log.Contains("Unable to find property Missing in SharedData.txt -> Input"));
    EXPECT_TRUE(log.Contains("PlayerBaseData::AddInputSetSpecific is not overridden by child."));
    // Only KeysA became a getter: Missing was logged and skipped, and the Gamepad set ended in the
    // base class's message.
    EXPECT_EQ(four->input.GetterCount(), 1u);
    auto five = Player();
    EXPECT_TRUE(log.Contains("Player5 was not found in SharedData.txt -> Player"));
    EXPECT_EQ(five->input.GetterCount(), 0u);
}

TEST_F(InputSets, TheFirstGetterAboveOneHundredthWins) {
    struct Case {
        float first, second, expected;
    };
    // The size counts, not the sign, so -0.2 wins over 1. At 0.005 the first getter is passed
    // over, and 0.01 itself is not above the limit, so the last case gives 0.
    const Case cases[] = {{0.5f, 1, 0.5f}, {0.005f, 1, 1}, {-0.2f, 1, -0.2f}, {0.01f, 0.008f, 0}};
    for (const Case& c : cases) {
        PlayerInput in;
        in.AddInputGetter(std::make_shared<Fixed>(c.first));
        in.AddInputGetter(std::make_shared<Fixed>(c.second));
        EXPECT_FLOAT_EQ(in["Fire"], c.expected) << c.first << " then " << c.second;
    }
}

TEST_F(InputSets, LockedPlayersKeepTheirValuesUntilReset) {
    auto one = Player();
    input->SetKey("space", true);
    Frame();
    manager.LockAllInput();
    input->SetKey("space", false);
    // The key is up by now, but a locked player is not refreshed and still reports 1.
    Frame();
    EXPECT_EQ(one->input["Brake"], 1);
    // Reset works in spite of the lock.
    manager.ResetInput();
    EXPECT_EQ(one->input["Brake"], 0);
    manager.UnlockAllInput();
    input->SetKey("space", true);
    Frame();
    EXPECT_EQ(one->input["Brake"], 1);
}

TEST_F(InputSets, PauseKeysToggleOnceAndOnlyWhilePausingIsAllowed) {
    Data::scene = "Level";
    engine->CreateObject("Level")->AddComponent<LevelScript>();
    // Lets the new LevelScript register itself, which the assertion below depends on.
    engine->FlushPending();
    ASSERT_TRUE(Scripts::levelScript);
    // Holds the keys for one frame and releases them in the next, so each call gives one fresh
    // press.
    auto press = [&](std::initializer_list<const char*> keys) {
        for (const char* k : keys) input->SetKey(k, true);
        Frame();
        for (const char* k : keys) input->SetKey(k, false);
        Frame();
    };
    Data::pausingAllowed = false;
    press({"p"});
    EXPECT_FALSE(Data::pause);
    Data::pausingAllowed = true;
    // Both pause keys go down in the same frame. If each toggled, the two would cancel out and
    // pause would stay false.
    press({"p", "escape"});
    EXPECT_TRUE(Data::pause);
    EXPECT_EQ(Time::timeScale(), 0);
    press({"escape"});
    EXPECT_FALSE(Data::pause);
    EXPECT_EQ(Time::timeScale(), 1);
    manager.AttemptPause();
    EXPECT_TRUE(Data::pause);
}

}  // namespace
}  // namespace wk::game
