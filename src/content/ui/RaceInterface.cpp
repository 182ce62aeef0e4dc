/*
 * Assembles the scene object "Interface". The root and its controller come first, then the layouts
 * below them, whose children are looked up by path and handed to the head-up display's panel or to
 * the controller. A required child that is missing throws while the interface is being built, not
 * later when a panel first uses it. The race and menu panels come last and receive the same
 * controller.
 */
#include "content/ui/RaceInterface.h"

#include <cctype>
#include <stdexcept>
#include <string>

#include "content/GameContent.h"
#include "content/ui/InterfacePanels.h"
#include "content/ui/PanelLayout.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSprite.h"
#include "game/ui/InterfacePanel.h"
#include "game/ui/InterfaceScript.h"
#include "game/ui/UiLayout.h"

namespace wk::content {

namespace {

// "right ctrl" reads "Right Ctrl".
std::string KeyLabel(const std::string& aKey) {
    std::string out = aKey;
    // The test for i == 0 comes first so that out[i - 1] is never read before the start. The cast
    // to unsigned char is needed because toupper is undefined for negative values.
    for (size_t i = 0; i < out.size(); ++i)
        if (i == 0 || out[i - 1] == ' ') out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[i])));
    return out;
}

// The item slots' hints name the keys of the item axes of each block.
void NameItemKeys(Engine& anEngine, Object* aHud) {
    const Input* input = anEngine.Get<Input>();
    if (!input) return;
    for (int block = 0; block < 3; ++block) {
        // Block 0 uses the bare axis names and the others add a suffix: block 2, slot 2 reads the
        // axis "UseSecondItemPlayer2" for the label at "Player2/Items/Key2".
        const std::string suffix = block > 0 ? "Player" + std::to_string(block) : "";
        for (int slot = 1; slot <= 2; ++slot) {
            const AxisSpec* axis = input->FindAxis((slot == 1 ? "UseItem" : "UseSecondItem") + suffix);
            Object* hint = aHud->FindChild("Player" + std::to_string(block) + "/Items/Key" + std::to_string(slot));
            UiLabel* label = hint ? hint->GetComponent<UiLabel>() : nullptr;
            // Hints are optional: a layout without one, or with no label on it, is passed over
            // without an error.
            if (!label) continue;
            // A slot without a main key has its hint hidden, even if an alternative key is set.
            if (!axis || axis->positiveKey.empty()) {
                hint->SetActive(false);
                continue;
            }
            std::string text = KeyLabel(axis->positiveKey);
            // With the keys "right ctrl" and "e" the hint reads "Right Ctrl / E".
            if (!axis->altPositiveKey.empty()) text += " / " + KeyLabel(axis->altPositiveKey);
            label->SetText(text);
        }
    }
}

}  // namespace

void LinkHudShot();

Object* BuildSceneInterface(Engine& anEngine) {
    LinkHudShot();
    Object* root = anEngine.CreateObject("Interface");
    root->AddComponent<UiRoot>();
    auto* controller = root->AddComponent<game::InterfaceScript>();

    Object* hud = Layout(anEngine, root, "InterfacePanel");
    Object* card = Layout(anEngine, root, "CinematicPanel");
    Object* fades = Layout(anEngine, root, "FadePanel");
    // Shown by the controller once the level has loaded; its set-up runs then.
    hud->SetActive(false);
    card->SetActive(false);

    auto* panel = hud->AddComponent<game::InterfacePanel>();
    panel->brandingButton = Need(hud, "BrandingButton");
    panel->controlButtons = Need(hud, "ControlButtons");
    panel->soundButtonSprite = NeedComponent<UiSprite>(hud, "ControlButtons/SoundButton");
    panel->countDown = Need(hud, "CountDown");
    panel->touchControls = Need(hud, "TouchControls");
    panel->primaryFireButton = Need(hud, "TouchControls/PrimaryFireButton");
    panel->secondaryFireButton = Need(hud, "TouchControls/SecondaryFireButton");
    // The result is dropped on purpose: the call only makes a layout without the joystick fail
    // here. Joystick2 and ShadowHeader below are checked the same way.
    Need(hud, "TouchControls/Joystick");
    panel->twoPlayerControls = Need(hud, "TouchControls/TwoPlayers");
    panel->secondaryFireButtonOne = Need(hud, "TouchControls/TwoPlayers/SecondaryFireButton1");
    panel->secondaryFireButtonTwo = Need(hud, "TouchControls/TwoPlayers/SecondaryFireButton2");
    Need(hud, "TouchControls/TwoPlayers/Joystick2");
    NameItemKeys(anEngine, hud);

    // The fade holder is left active here, unlike the head-up display and the title card.
    controller->fadePanel = fades;
    controller->interfacePanel = hud;
    controller->cinematicPanel = card;
    controller->timeToBeat = NeedComponent<UiLabel>(card, "Record/TimeToBeat");
    Need(card, "Title/Header/ShadowHeader");
    // Space and Return skip the intro, as does a controller's A.
    AddKeys(Need(card, "SkipButton"), "space", true, "a");
    BuildRacePanels(anEngine, root, *controller);
    BuildMenuPanels(anEngine, root, *controller);
    return root;
}

}  // namespace wk::content
