/*
 * Dresses the driver buttons from the unlocked and new character lists and picks the button that
 * gets the keyboard focus. Start runs DressButton on each button present, and both work out the
 * driver from the button's object name through CharacterOf, so those names are part of the data.
 */
#include "game/ui/CarsPanel.h"

#include "engine/core/Log.h"
#include "engine/ui/UiCollider.h"
#include "engine/ui/UiWidget.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/ui/MenuHelpers.h"

namespace wk::game {

namespace {

// The stars a driver needs; a driver missing from the table needs none shown.
std::string StarsNeeded(const std::string& aCharacter) {
    // Every failure gives an empty label, but only a missing or non-integer entry in an existing
    // table is logged.
    if (!Data::Shared) return "";
    const DicEntryPtr* table = Data::Shared->Find("CharacterUnlockStars");
    if (!table || (*table)->type != DicEntry::EntryType::DICT) return "";
    const DicEntryPtr* e = (*table)->d()->Find(aCharacter);
    if (!e || (*e)->type != DicEntry::EntryType::INT) {
        Log::Warning("CharacterUnlockStars has no whole number for " + aCharacter);
        return "";
    }
    return std::to_string((*e)->i());
}

// Keeps the widget's own alpha, so tinting does not undo a fade.
void Tint(Object* anObject, Color aColor) {
    if (auto* w = anObject ? anObject->GetComponent<UiWidget>() : nullptr) w->color = {aColor.r, aColor.g, aColor.b, w->color.a};
}

}  // namespace

// Drops the last six characters, the length of "Button", then skips leading characters found in
// the set K, a, r, t. "KartRhinoButton" becomes "KartRhino", the first letter outside the set is R
// at index 4, and "Rhino" is left.
std::string CarsPanel::CharacterOf(const std::string& aButtonName) {
    std::string name = aButtonName.size() > 6 ? aButtonName.substr(0, aButtonName.size() - 6) : aButtonName;
    size_t start = name.find_first_not_of("Kart");
    return start == std::string::npos ? std::string() : name.substr(start);
}

void CarsPanel::Start() {
    // Slots count from 1 because the selector children are named that way: entry 0 looks for
    // "Car1Selector".
    for (size_t i = 0; i < CarButton.size(); ++i)
        if (Object* b = CarButton[i].get()) DressButton(*b, int(i) + 1);
    menu::SetText(CollectedStars.get(), std::to_string(GameData::stars));
    // The keyboard focus starts on the current driver, else the first that can be chosen.
    Object* main = nullptr;
    for (const Ref<Object>& b : CarButton) {
        if (!b || !menu::Listed(GameData::unlockedCharacters, CharacterOf(b->name))) continue;
        if (CharacterOf(b->name) == Data::kartPlayerOne) {
            main = b.get();
            break;
        }
        // Remembers the first unlocked driver but keeps looking, as the current driver may come
        // later; with none unlocked, main stays nullptr.
        if (!main) main = b.get();
    }
    menu::MarkMainButton(CarButton, main);
}

void CarsPanel::DressButton(Object& aButton, int aSlot) {
    using menu::Show;
    const std::string character = CharacterOf(aButton.name);
    Object* selector = aButton.FindChild("Car" + std::to_string(aSlot) + "Selector");
    Object* locked = aButton.FindChild("LockedIcon");
    Object* name = aButton.FindChild("CarName");
    Object* badge = aButton.FindChild("NewIcon");
    Object* portrait = aButton.FindChild("CharacterSprite");
    auto* collider = aButton.GetComponent<UiCollider>();
    // The locked look is applied in full first, so a locked driver can simply return below and an
    // unlocked one only reverses what differs.
    Show(selector, false);
    Show(locked, true);
    Show(name, false);
    Show(badge, false);
    Tint(portrait, Color::Black());
    Show(aButton.FindChild("SelectedPlayerSprite"), false);
    if (collider) collider->SetEnabled(false);
    if (locked) menu::SetText(locked->FindChild("UnlockStarsLabel"), StarsNeeded(character));
    if (!menu::Listed(GameData::unlockedCharacters, character)) return;
    Show(selector, true);
    Show(locked, false);
    Show(badge, false);
    Show(name, true);
    Tint(portrait, Color::White());
    if (collider) collider->SetEnabled(true);
    if (menu::Listed(GameData::newCharacters, character)) Show(badge, true);
}

}  // namespace wk::game
