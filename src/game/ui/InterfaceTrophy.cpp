// The interface controller's trophy pop-up: a medal just earned slides in
// with its icon, header and description, and goes 3 s later.
#include <array>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/GameData.h"
#include "game/data/Localize.h"
#include "game/data/UtilityBehaviours.h"
#include "game/portal/Plinova.h"
#include "game/ui/InterfaceScript.h"
#include "game/ui/MenuHelpers.h"

namespace wk::game {

namespace {
// The order is the medal numbering: medal 1 takes the first name, medal 10 the last. The same
// numbers form the "Achievement<n>" text keys, so reordering would pair icons with the wrong
// texts.
constexpr std::array<const char*, 10> kTrophyIcons = {
    "AchievementFirstRace",    "AchievementLoseRace",     "AchievementTime",     "AchievementCollectItems",
    "AchievementHitOpponents", "AchievementTurboPads",    "AchievementAllTracks", "AchievementAllCharacters",
    "AchievementWinRaces",     "AchievementFirstPlaceTracks"};
}  // namespace

// Numbers outside 1 to 10 give an empty name; the range test comes before the index is formed.
const char* InterfaceScript::TrophyIcon(int aMedal) {
    return aMedal >= 1 && aMedal <= 10 ? kTrophyIcons[size_t(aMedal - 1)] : "";
}

// The pop-up is only one part: the portal award and the sound follow even when the template cannot
// be made.
void InterfaceScript::DisplayTrophy(int aMedal) {
    lastTrophy = aMedal;
    Log::Message("DisplayTrophy called with medalnumber: " + std::to_string(aMedal));
    Engine& e = engine();
    // Clears earlier pop-ups by tag, so a medal earned within the 3 seconds replaces the last one
    // instead of covering it.
    for (const auto& o : e.Objects())
        if (o->CompareTag(kTrophyTag)) e.Destroy(o.get());
    Object* popup = e.resources().Instantiate(e, kTrophyTemplate);
    if (popup) {
        popup->tag = kTrophyTag;
        popup->SetParent(trophies ? trophies.get() : &object(), false);
        popup->transform().localScale = {1, 1, 1};
        popup->transform().localPosition = {-500, 0, 0};
        auto* destruct = popup->GetComponent<AutoDestruct>();
        // A timer already on the template is reused, so the pop-up does not carry two.
        if (!destruct) destruct = popup->AddComponent<AutoDestruct>();
        destruct->time = 3;
        const std::string n = std::to_string(aMedal);
        menu::SetText(popup->FindChild("Header"), Localize("Achievement" + n + "HeaderText"));
        menu::SetText(popup->FindChild("Description"), Localize("Achievement" + n + "DescriptionText"));
        menu::SetSprite(popup->FindChild("Icon"), TrophyIcon(aMedal));
    } else {
        Log::Error(std::string("DisplayTrophy: no template ") + kTrophyTemplate);
    }
    if (PlinovaManager* portal = GameData::plinovaManager.get()) {
        // Award ids are the medal number plus 5128: medal 1 sends 5129, medal 10 sends 5138.
        portal->giveSilentAward(aMedal + 5128);
        Log::Message("Plinova silent award send with awardId: " + std::to_string(aMedal + 5128));
    } else {
        Log::Error("Trying to send a Plinova silent award, but there's no plinova manager!");
    }
    PlayInterfaceSound("Interface/Trophy");
}

}  // namespace wk::game
