/*
 * Follows screen fades from their preset name to their end: the change of alpha, the hold, the
 * notice sent to the interface and the removal of the fade object. FadeScript::Fade creates the
 * object under the fade panel, and the tests then move the clock and read its alpha and the list
 * of received notices. Whether a fade removes itself, notifies or stays depends on its preset.
 */
#include <gtest/gtest.h>

#include "UiGameFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSprite.h"
#include "game/ui/FadeScript.h"
#include "game/ui/HoldFade.h"

using namespace wk;
using game::FadeScript;

namespace {

class FadeTest : public test::UiGameFixture {
protected:
    // Looked up anew on each call, because a fade may destroy itself between two checks and a
    // stored pointer would then dangle.
    Object* Fade() const { return fadePanel->FindChild("Fade(Clone)"); }
    float Alpha() const {
        Object* f = Fade();
        // A missing fade gives -1, which no real alpha can be, so it is not mistaken for a clear
        // screen at 0.
        return f ? f->GetComponent<UiSprite>()->color.a : -1.0f;
    }
};

}  // namespace

// The timeline is about 0.3 s to turn black and 1 s of hold, so the notice comes near 1.3. The
// object goes a little later, and the notice must not be sent twice.
TEST_F(FadeTest, QuitFadeTurnsBlackHoldsASecondThenQuits) {
    LogCapture log;
    Object* fade = FadeScript::Fade("FromZeroToBlackQuitGame");
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(log.Contains("Fade received: FromZeroToBlackQuitGame"));
    EXPECT_EQ(fade->Parent(), fadePanel);
    EXPECT_EQ(fade->layer, fadePanel->layer);
    EXPECT_FLOAT_EQ(fade->transform().localPosition.z, -250);
    RunTo(0.15);
    EXPECT_GT(Alpha(), 0.05f);
    EXPECT_LT(Alpha(), 0.95f);
    RunTo(0.5);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    RunTo(1.25);
    EXPECT_TRUE(interface->received.empty());  // still holding black
    EXPECT_FLOAT_EQ(Alpha(), 1);
    RunTo(1.5);
    ASSERT_EQ(interface->received, std::vector<std::string>{"QuitGame"});
    EXPECT_NEAR(interface->lastAt, 1.3, 0.06);
    RunTo(2.0);
    EXPECT_EQ(Fade(), nullptr);  // removed shortly after the notice
    EXPECT_EQ(interface->received.size(), 1u);
}

TEST_F(FadeTest, MenuFadeStaysBlackASecondThenClearsAndRemovesItself) {
    FadeScript::Fade("FromBlackToMenu");
    RunTo(0.9);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_EQ(Fade()->GetComponent<UiSprite>()->color.r, 0);
    RunTo(1.8);
    EXPECT_LT(Alpha(), 0.95f);
    EXPECT_GT(Alpha(), 0.05f);
    RunTo(2.7);
    EXPECT_EQ(Fade(), nullptr);
    EXPECT_TRUE(interface->received.empty());
}

// A name without a preset falls back to zero seconds and "DestroyMe", so a wrong name cannot leave
// the screen covered.
TEST_F(FadeTest, UnknownPresetsAreInstantAndAMissingPanelShowsNothing) {
    EXPECT_STREQ(FadeScript::Preset("FromWhite").method, "DestroyMe");
    EXPECT_FLOAT_EQ(FadeScript::Preset("FromWhite").seconds, 0);
    FadeScript::Fade("FromWhite");
    RunTo(0.1);
    EXPECT_EQ(Fade(), nullptr);

    engine.DestroyImmediate(fadePanel);
    LogCapture log;
    EXPECT_EQ(FadeScript::Fade("FromZeroToBlackRetryGame"), nullptr);
    EXPECT_TRUE(log.Contains("Fade: Cannot parent fade!"));
    RunTo(2.0);
    // Without a panel no fade runs, so the notice that would retry the game never comes either.
    EXPECT_TRUE(interface->received.empty());
    EXPECT_EQ(engine.Find("Fade(Clone)"), nullptr);
}

TEST_F(FadeTest, FadesRunWhileTheGameIsPaused) {
    // At scale 0 game time stands still, so a fade that depended on it would never end and the
    // game could not be resumed.
    engine.time().timeScale = 0;
    FadeScript::Fade("UnpausingFade");
    RunTo(0.3);
    EXPECT_EQ(interface->received, std::vector<std::string>{"UnpauseFade"});
    // No hold: the fade object stays, covering the screen, until something removes it.
    EXPECT_NE(Fade(), nullptr);
    EXPECT_FLOAT_EQ(Alpha(), 1);
}

TEST_F(FadeTest, IntoGameFadeNotifiesTheInterfaceAfterItsHold) {
    FadeScript::Fade("FromBlackToZeroIntoGame");
    RunTo(1.9);
    // Still fully black just before 2 s; the clearing comes after that hold and has ended by 4.3.
    EXPECT_FLOAT_EQ(Alpha(), 1);
    RunTo(4.3);
    EXPECT_EQ(interface->received, std::vector<std::string>{"DestroyMe"});
    EXPECT_NE(Fade(), nullptr);  // the head-up display removes this one itself
    EXPECT_FLOAT_EQ(Alpha(), 0);
}
