/*
 * Dresses the track buttons once from the saved progress, using each button's name as the key into
 * the lists of unlocked, new and record tracks. The first unlocked button in array order becomes
 * the main one; it stays null when no track is open.
 */
#include "game/ui/TracksPanel.h"

#include <string>

#include "engine/ui/UiCollider.h"
#include "game/data/GameData.h"
#include "game/ui/MenuHelpers.h"

namespace wk::game {

namespace {

// "CityTrack1Button" → "CityTrack1".
std::string TrackOf(const std::string& aButtonName) {
    // Cuts the six letters of "Button" without checking them; names of six characters or fewer are
    // returned whole.
    return aButtonName.size() > 6 ? aButtonName.substr(0, aButtonName.size() - 6) : aButtonName;
}

int BestPosition(const std::string& aTrack) {
    // 9 stands for no result and lies above 3, so a missing list, a missing track or an entry that
    // is not an integer earns no cup.
    if (!GameData::trackFinishPositions) return 9;
    const DicEntryPtr* e = GameData::trackFinishPositions->Find(aTrack);
    return e && (*e)->type == DicEntry::EntryType::INT ? (*e)->i() : 9;
}

}  // namespace

void TracksPanel::Start() {
    Object* firstOpen = nullptr;
    for (size_t i = 0; i < TrackButton.size(); ++i)
        if (Object* b = TrackButton[i].get()) {
            // Slots count from 1, so index 0 looks for Track1Selector.
            DressButton(*b, int(i) + 1);
            if (!firstOpen && menu::Listed(GameData::unlockedTracks, TrackOf(b->name))) firstOpen = b;
        }
    menu::MarkMainButton(TrackButton, firstOpen);
}

void TracksPanel::DressButton(Object& aButton, int aSlot) {
    using menu::Show;
    const std::string track = TrackOf(aButton.name);
    Object* selector = aButton.FindChild("Track" + std::to_string(aSlot) + "Selector");
    Object* locked = aButton.FindChild("LockedIcon");
    Object* badge = aButton.FindChild("NewIcon");
    Object* stopwatch = aButton.FindChild("StopwatchIcon");
    auto* collider = aButton.GetComponent<UiCollider>();
    // The locked look is set first, so a locked track can simply return below.
    Show(selector, true);
    Show(locked, true);
    Show(badge, false);
    if (collider) collider->SetEnabled(false);
    Show(stopwatch, false);
    if (!menu::Listed(GameData::unlockedTracks, track)) return;
    if (collider) collider->SetEnabled(true);
    Show(selector, true);
    Show(locked, false);
    const int best = BestPosition(track);
    if (best <= 3) {
        menu::SetSprite(badge, best == 2 ? "CupSilverSmall" : best == 3 ? "CupBronzeSmall" : "CupGoldSmall");
        Show(badge, true);
    }
    // Comes after the cup because both use the same badge, and the later sprite wins.
    if (menu::Listed(GameData::newTracks, track)) {
        menu::SetSprite(badge, "NewIcon");
        Show(badge, true);
    }
    if (menu::Listed(GameData::setTrackRecords, track)) Show(stopwatch, true);
}

}  // namespace wk::game
