/*
 * Runs the title as one coroutine: Start blanks the panel and hands over to MenuPanelSequence,
 * which brings the pieces back between timed waits. Objects are switched through Show, which skips
 * a missing one, so an incomplete scene still plays to the end. The interface controller and the
 * audio manager are looked up in Scripts and may be absent.
 */
#include "game/ui/MenuPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/audio/GlobalAudio.h"
#include "game/data/Data.h"
#include "game/data/DicEntry.h"
#include "game/data/GameData.h"
#include "game/data/GenericFunctionsScript.h"
#include "game/karts/KartData.h"
#include "game/data/Localize.h"
#include "game/data/Scripts.h"
#include "game/portal/InterstitialAdsScript.h"
#include "game/ui/InterfaceScript.h"
#include "game/ui/MenuHelpers.h"

namespace wk::game {

using menu::Show;

void MenuPanel::Start() {
    Time::SetTimeScale(1);
    // Everything goes off first and the two exceptions come back on after it; in the reverse order
    // the loop would hide them again.
    for (Transform* t : object().transform().Children()) t->object().SetActive(false);
    Show(background, true);
    Show(object().FindChild("SmallPrint"), true);
    StartCoroutine(MenuPanelSequence());
}

void MenuPanel::PlayTitleScreen() { PlayInterfaceSound("Interface/TitleScreen"); }
void MenuPanel::PlayTitleZRT() { PlayInterfaceSound("Interface/TitleZRT"); }
void MenuPanel::PlayTitleKorvo() { PlayInterfaceSound("Interface/TitleKorvo"); }

Routine MenuPanel::MenuPanelSequence() {
    InterfaceScript* ui = Scripts::interfaceScript.get();
    if (ui) Show(ui->optionsPanel, false);
    Log::Message("MenuPanelSequence started!");
    Show(mainMenuBackgroundTexture, true);
    Show(menuButtons, true);
    if (Object* buttons = menuButtons.get()) {
        // One flag drives both groups in opposite directions, so just one of them is visible.
        Show(buttons->FindChild("SinglePlayer"), !GameData::enableTwoPlayerButton);
        Show(buttons->FindChild("MultiPlayer"), GameData::enableTwoPlayerButton);
    }
    if (GlobalAudio* audio = Scripts::audioManager.get()) {
        audio->StopAllMusic();
        audio->PlayMusic("MenuMusic", SharedEntry({"Misc", "MusicVolume"}).f(), -1);
    }
    Show(object().FindChild("Logo"), true);
    co_await Wait::Seconds(1);
    // The fade is requested while the backdrop still covers the menu; the backdrop goes a frame
    // later.
    GenericFunctionsScript::Fade("FromBlackToMenu");
    co_await Wait::NextFrame();
    Show(background, false);
    co_await Wait::Seconds(1.25f);
    // Adding up the waits, the jingles come about 2.25, 3.75 and 4.25 seconds after the start, and
    // the options strip at about 5.55.
    PlayTitleScreen();
    co_await Wait::Seconds(1.5f);
    PlayTitleZRT();
    co_await Wait::Seconds(0.5f);
    PlayTitleKorvo();
    if (Data::platform != "PC" && GameData::numPlays >= 2) InterstitialAdsScript::ShowInterstitial("StartUp");
    Show(brandingBadge, Data::branding == "Plinova");
    Show(brandingButton, false);
    co_await Wait::Seconds(1.3f);
    // Looked up again because the controller may have gone during the waits, which would leave the
    // earlier raw pointer dangling.
    if ((ui = Scripts::interfaceScript.get())) Show(ui->optionsPanel, true);
    Log::Message("MenuPanelSequence started!");
}

}  // namespace wk::game
