// The menu's typed cheat phrase and full-screen key.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "support/GameFixture.h"

namespace wk::game {
namespace {

// Types into the running menu through injected input and checks which texts turn cheats on and
// when F switches full screen. The fixture boots to the menu first, because the menu script is
// what reads the keys. Typed text builds up from frame to frame until Enter or an oversized burst
// clears it, so the tests send it in pieces and look at the state in between.
class MenuTyping : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(BootToMenu());
        input = engine->Get<Input>();
    }
    // One frame in which a key is held and `text` is typed.
    void Type(const std::string& text) {
        input->SetKey("a", true);
        input->InjectText(text);
        RunFrames(1);
        input->SetKey("a", false);
        RunFrames(1);
    }
    void PressF() {
        input->SetKey("f", true);
        RunFrames(1);
        input->SetKey("f", false);
        RunFrames(1);
    }
    Input* input = nullptr;
};

TEST_F(MenuTyping, ThePhraseAndEnterTurnCheatsOnAndUnmute) {
    Data::muteAllSound = true;
    LogCapture log;
    Type("qpnwzkd");
    Type("lruvtsy");
    EXPECT_FALSE(Data::cheats) << "no Enter yet";
    Type("\n");
    EXPECT_TRUE(Data::cheats);
    EXPECT_FALSE(Data::muteAllSound);
    EXPECT_EQ(log.Count("CHEATS ENABLED!"), 1);
}

TEST_F(MenuTyping, AWrongPhraseOrABurstOfTextClearsWhatWasTyped) {
    struct Case {
        const char* name;
        std::vector<std::string> frames;
    };
    // The phrase has 14 letters, so the burst of 15 is just too long to be accepted. The first
    // case would pass only if part of the phrase were enough.
    const Case cases[] = {
        {"wrong phrase, then the right one without its start", {"xyz\n", "nwzkdlruvtsy\n"}},
        {"15 characters in one frame", {"qpnwzkdlruvtsyq", "\n"}},
        {"the phrase after a burst", {"aaaaaaaaaaaaaaaqpnwzkdlruvtsy\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data::cheats = false;
        for (const auto& f : c.frames) Type(f);
        EXPECT_FALSE(Data::cheats);
    }
    // Nothing is typed in between, so leftovers from the last case would spoil the phrase here.
    Type("qpnwzkdlruvtsy\n");
    EXPECT_TRUE(Data::cheats) << "the typed text was cleared each time";
}

TEST_F(MenuTyping, FTogglesFullScreenExceptAfterThePhrasesFirstTwoLetters) {
    PressF();
    EXPECT_EQ(Options::fullScreenToggles, 1);
    Type("qp");
    PressF();
    EXPECT_EQ(Options::fullScreenToggles, 1);
    // Enter clears the two letters, and F works again.
    Type("\n");
    PressF();
    EXPECT_EQ(Options::fullScreenToggles, 2);
}

}  // namespace
}  // namespace wk::game
