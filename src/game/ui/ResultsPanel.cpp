/*
 * Builds the results window in three stages. Awake sets the headings; Start picks the cup or the
 * failed panel and makes a pool of hidden rows; Update then fills the rows from ResultRows every
 * frame, so late changes to the standings still show. A coroutine begun in Start checks for
 * unlocks after a delay and takes the news from the interface controller's flags.
 */
#include "game/ui/ResultsPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/GenericFunctionsScript.h"
#include "game/data/Scripts.h"
#include "game/karts/KartController.h"
#include "game/karts/KartData.h"
#include "game/ui/InterfacePanel.h"
#include "game/ui/InterfaceScript.h"
#include "game/ui/PanelHelpers.h"
#include "game/ui/ResultsRows.h"

namespace wk::game {

using panel::Child;
using panel::SetSprite;
using panel::SetText;
using panel::Show;

void ResultsPanel::Awake() {
    const std::string title = InterfacePanel::DisplayTrackName(Data::track);
    if (UiLabel* h = Header.get()) h->SetText(title);
    if (UiLabel* h = HeaderShadow.get()) h->SetText(title);
    Show(submitButton, Data::branding == "Plinova");
}

void ResultsPanel::Start() {
    const int p = GameData::playerData[0].playerControllerRacePosition;
    const std::string sprite = p == 1 ? "CupGoldBig" : p == 2 ? "CupSilverBig" : p == 3 ? "CupBronzeBig" : "";
    // Past third place there is no cup sprite to set; the cup is hidden below instead.
    for (UiSprite* s : {cup.get(), cupShadow.get()})
        if (s && p <= 3) s->SetSprite(sprite);
    Object* cupObject = object().FindChild("Cup");
    if (p >= 4 || GameData::splitScreen) Show(cupObject, false);
    // In single play position 4 swaps the cup for the failed panel; split screen shows neither.
    Show(failedPanel, !GameData::splitScreen && p >= 4);
    // Stars count towards the total in single play only.
    if (GameData::splitScreen) Show(object().FindChild("Stars"), false);

    trackName = SharedEntry({"Tracks", Data::track, "Name"}).s();
    Object* rows = object().FindChild("CharacterResults");
    // With nothing beside them, the rows take the middle of the window.
    if (rows && GameData::splitScreen) rows->transform().localPosition.x = 0;
    for (Ref<Object>& row : Character) {
        Object* r = engine().resources().Instantiate(engine(), CharacterResult);
        if (!r) {
            Log::Error("ResultsPanel: no result row template \"" + CharacterResult + "\"");
            // The slots share one template, so the next try would fail as well. Update skips slots
            // that are left empty.
            break;
        }
        r->SetParent(rows ? rows : &object(), false);
        // Set after the parenting, so the row ends up at scale one whatever the template held.
        r->transform().localScale = Vec3::One();
        // Rows start hidden and Update shows those that have a result, so spare ones never appear.
        r->SetActive(false);
        row = r;
    }
    if (UiLabel* stars = CollectedStars.get()) stars->SetText(std::to_string(StarsOfRace()));
    StartCoroutine(UnlockAfterOpening());
}

void ResultsPanel::Update() {
    const std::vector<ResultRow> rows = ResultRows();
    // Bounded by both lists: results beyond the pool of rows are dropped.
    for (size_t a = 0; a < rows.size() && a < Character.size(); ++a) {
        Object* row = Character[a].get();
        if (!row) continue;
        const ResultRow& r = rows[a];
        // Rows go down in steps of 42 from 150: the first at 150, the second at 108, the fourth at
        // 24.
        row->transform().localPosition = {0, 150 - 42 * static_cast<float>(a), 0};
        row->SetActive(true);
        SetText(Child(row, "CharacterNameLabel"), r.name);
        SetSprite(Child(row, "BackgroundSprite/CharacterSprite"), "Character" + r.character);
        SetText(Child(row, "PositionLabel"), std::to_string(a + 1));
        SetText(Child(row, "RaceTimeLabel"), GenericFunctionsScript::ConvertTimeToStringMSS(r.time));
        Object* marker = Child(row, "PlayerSprite");
        Show(Child(row, "NewRecordLabel"), r.newRecord);
        // A negative ID means the row belongs to no player, so it carries no marker.
        if (r.playerID < 0) {
            Show(marker, false);
            continue;
        }
        // Split screen marks each player by number, such as "P2Small"; single play uses the one
        // marker whatever the ID.
        if (GameData::splitScreen) SetSprite(marker, "P" + std::to_string(r.playerID) + "Small");
        else SetSprite(marker, "P1Small");
        Show(marker, true);
    }
}

Routine ResultsPanel::UnlockAfterOpening() {
    // Counted in real time, so the wait does not depend on the game's time scale.
    co_await RoutineUtil::WaitForRealSeconds(unlockDelay);
    UnlockCheck();
}

// Two unlocks use the left and right windows; a single one uses the centre window, whose label
// says which kind it was.
void ResultsPanel::UnlockCheck() {
    InterfaceScript* ui = Scripts::interfaceScript.get();
    // Without a controller both flags are false and no window opens.
    carUnlocked = ui && ui->carUnlocked;
    trackUnlocked = ui && ui->trackUnlocked;
    if (carUnlocked && trackUnlocked) {
        Show(unlockedWindowLeft, true);
        Show(unlockedWindowRight, true);
    } else if (carUnlocked || trackUnlocked) {
        if (UiLabel* l = unlockedWindowCenterLabel.get())
            panel::SetTextKey(&l->object(), carUnlocked ? "NewCarUnlockedText" : "NewTrackUnlockedText");
        Show(unlockedWindowCenter, true);
    } else {
        Log::Message("Nothing unlocked, showing nothing");
    }
    // Clears the controller's flags once they have been read, so the next results panel does not
    // announce the same unlock again.
    if (ui) ui->carUnlocked = ui->trackUnlocked = false;
    carUnlocked = trackUnlocked = false;
}

}  // namespace wk::game
