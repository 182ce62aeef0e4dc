// The settings window on the booted game: each choice takes effect at once,
// the window opens showing the current choices, and they survive a restart.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiButton.h"
#include "game/audio/GlobalAudio.h"
#include "game/camera/CameraScript.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/Scripts.h"
#include "game/ui/InterfaceScript.h"
#include "engine/storage/SettingsStore.h"
#include "game/data/UserData.h"
#include "game/ui/Options.h"
#include "game/ui/PlayerSettings.h"
#include "game/ui/Settings.h"
#include "support/GameFixture.h"

namespace wk::game {
namespace {

// Presses the buttons of the real settings window and compares the result with the static game
// data, the audio, the language and the window's own display. Choices travel from a button to that
// data and to the user's store, and are read back when the game starts. Boot must come first in a
// test because it fetches the interface, and Restart repeats it on a new engine. The settings are
// static, so they are reset on both sides of each test.
class SettingsTest : public wk::test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        PlayerSettings::ResetForTests();
    }
    void TearDown() override {
        PlayerSettings::ResetForTests();
        GameFixture::TearDown();
    }
    void Boot() {
        std::string error;
        ASSERT_TRUE(BootToMenu(&error)) << error;
        RunFrames(2);
        ui = Scripts::interfaceScript.get();
        ASSERT_NE(ui, nullptr);
    }
    // The game closed and started again on the same store.
    void Restart() {
        // The old engine goes first, before the stores are reset and a new one is made. The static
        // settings are cleared as well, so whatever the next boot shows must have been read from
        // the store and not left in memory.
        engine.reset();
        ResetStores();
        PlayerSettings::ResetForTests();
        engine = std::make_unique<Engine>();
        engine->MakeActive();
        content::SetUpGame(*engine);
        // Boot fetches the interface again, as the old pointer went with the old engine.
        Boot();
    }
    void Press(const std::string& aButton) {
        Object* b = ui->settingsPanel->FindChild(aButton);
        ASSERT_NE(b, nullptr) << aButton;
        // A group's chosen button is disabled, so it can't be pressed again. Tests have to pick a
        // choice that differs from the current one.
        ASSERT_TRUE(b->GetComponent<UiButton>()->enabled()) << aButton << " is already the chosen one";
        // Down and up together make the click.
        b->GetComponent<UiButton>()->PointerDown();
        b->GetComponent<UiButton>()->PointerUp();
    }
    // The choice is read from the disabled state of the button. A name that isn't found gives
    // false.
    bool Chosen(const std::string& aButton) {
        Object* b = ui->settingsPanel->FindChild(aButton);
        return b && !b->GetComponent<UiButton>()->enabled();
    }

    InterfaceScript* ui = nullptr;
};

TEST_F(SettingsTest, ChoicesTakeEffectAndAreShownAndKeptAfterARestart) {
    Boot();
    ui->OnButton("SettingsButton");
    RunFrames(2);
    // These are the defaults, and the presses below move each of them to another value so that a
    // choice that was not kept would show.
    EXPECT_TRUE(Chosen("Music/MusicOnButton"));
    EXPECT_TRUE(Chosen("MusicVolume/MusicVolume100Button"));
    EXPECT_TRUE(Chosen("Camera/CameraThirdPersonButton"));
    EXPECT_TRUE(Chosen("EffectsQuality/EffectsQualityLowButton"));

    Press("Music/MusicOffButton");
    Press("MusicVolume/MusicVolume50Button");
    Press("SoundVolume/SoundVolume25Button");
    Press("EffectsQuality/EffectsQualityHighButton");
    Press("Camera/CameraFirstPersonButton");
    Press("InvertMouse/InvertMouseOnButton");
    Press("MouseSensitivity/MouseSensitivityHighButton");
    Press("Language/LanguageChineseButton");
    RunFrames(2);
    // One chosen button per group.
    EXPECT_TRUE(Chosen("MusicVolume/MusicVolume50Button"));
    EXPECT_FALSE(Chosen("MusicVolume/MusicVolume100Button"));
    EXPECT_TRUE(Chosen("SoundVolume/SoundVolume25Button"));

    EXPECT_FALSE(Data::music);
    AudioSource* music = Scripts::audioManager->GetMusic("MenuMusic");
    ASSERT_NE(music, nullptr);
    // Switching music off mutes the source but keeps it, so the lookup above still finds it.
    EXPECT_TRUE(music->mute);
    EXPECT_FLOAT_EQ(Data::musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(Data::sfxVolume, 0.25f);
    EXPECT_TRUE(Data::highDetails);
    // A lower bound, as the count may include calls made before the quality button was pressed.
    EXPECT_GE(Options::setVisualsCalls, 2);
    EXPECT_STREQ(PlayerSettings::CameraSetting(), "KartNear");
    EXPECT_TRUE(GameData::invertMouse);
    EXPECT_EQ(Localization::Of(*engine).language(), "简体中文");
    EXPECT_EQ(Localization::Of(*engine).Get("SettingsButtonText"), "设置");

    Restart();
    EXPECT_FALSE(Data::music);
    EXPECT_FLOAT_EQ(Data::musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(Data::sfxVolume, 0.25f);
    EXPECT_TRUE(Data::highDetails);
    // The first-person button stores the driver view, the same choice that gave the camera setting
    // KartNear before the restart.
    EXPECT_EQ(PlayerSettings::cameraView, PlayerSettings::kDriverView);
    EXPECT_TRUE(GameData::invertMouse);
    EXPECT_GT(GameData::sensitivity, 6);
    EXPECT_EQ(Localization::Of(*engine).language(), "简体中文");
    ui->OnButton("SettingsButton");
    RunFrames(2);
    for (const char* chosen : {"Music/MusicOffButton", "MusicVolume/MusicVolume50Button", "SoundVolume/SoundVolume25Button",
                               "EffectsQuality/EffectsQualityHighButton", "Camera/CameraFirstPersonButton",
                               "InvertMouse/InvertMouseOnButton", "MouseSensitivity/MouseSensitivityHighButton",
                               "Language/LanguageChineseButton"})
        EXPECT_TRUE(Chosen(chosen)) << chosen;
}

TEST_F(SettingsTest, TheResolutionButtonsPickTheirSizeALaterDigitWinning) {
    Boot();
    ui->OnButton("SettingsButton");
    RunFrames(1);
    Press("FullscreenResolution/FullscreenResolution0Button");
    EXPECT_EQ(Data::fullScreenWidth, 1024);
    EXPECT_EQ(Data::fullScreenHeight, 768);
    Press("FullscreenResolution/FullscreenResolution1Button");
    EXPECT_EQ(Data::fullScreenWidth, 1280);
    Press("FullscreenResolution/FullscreenResolution2Button");
    EXPECT_EQ(Data::fullScreenHeight, 1080);
    // A name with both digits: the later rule, 1920 x 1080.
    ui->settingsPanel->GetComponent<Settings>()->OnButton("FullscreenResolution12Button");
    // No button has this name, so the handler is called directly. The name contains both 1 and 2,
    // and the 2 decides: 1920 and not 1280.
    EXPECT_EQ(Data::fullScreenWidth, 1920);
}

TEST_F(SettingsTest, DamagedStoredSettingsKeepTheDefaults) {
    // Written before the boot, because the settings are read while the game starts.
    UserData::Store().SetString(PlayerSettings::kStoreKey, "MusicVolume [#broken\n");
    Boot();
    EXPECT_FLOAT_EQ(Data::musicVolume, 1.0f);
    // Each line is judged by itself: a volume of 7 and an unknown view are dropped and keep their
    // defaults, while the valid 0.5 after them is still taken.
    UserData::Store().SetString(PlayerSettings::kStoreKey, "MusicVolume 7\nCameraView Upside\nSFXVolume 0.5\n");
    PlayerSettings::Load(true);
    EXPECT_FLOAT_EQ(Data::musicVolume, 1.0f);
    EXPECT_EQ(PlayerSettings::cameraView, PlayerSettings::kChaseView);
    EXPECT_FLOAT_EQ(Data::sfxVolume, 0.5f);
}

}  // namespace
}  // namespace wk::game
