/*
 * Collects typed characters in the menu until a line break, then compares them with the cheat
 * phrase, and starts the level on request. The instance registers itself in Scripts::menuScript in
 * Awake and clears that entry in OnDestroy. Outside the "Menu" scene it destroys itself instead.
 */
#include "game/data/MenuScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/data/BundleEntry.h"
#include "game/data/Data.h"
#include "game/data/Scripts.h"
#include "game/data/StartUpAudio.h"
#include "game/ui/Options.h"

namespace wk::game {

void MenuScript::Awake() {
    if (Data::scene != "Menu") {
        // This flag makes later Update and OnDestroy calls do nothing, so a rejected instance does
        // not touch the registered one.
        pRemoved = true;
        engine().Destroy(this);
        return;
    }
    Scripts::menuScript = this;
    Options::SetVisuals();
}

void MenuScript::OnDestroy() {
    if (!pRemoved && Scripts::menuScript.get() == this) Scripts::menuScript.reset();
}

void MenuScript::Update() {
    if (pRemoved) return;
    Input* input = engine().Get<Input>();
    if (!input) return;
    if (input->AnyKey()) {
        const std::string& typed = input->InputString();
        int count = 0;
        for (char c : typed) {
            ++count;
            if (c == '\n' || c == '\r') {
                if (pCheatText == kCheatPhrase) {
                    Data::cheats = true;
                    Data::muteAllSound = false;
                    MuteSoundEffects(false);
                    Log::Message("CHEATS ENABLED!");
                }
                // A wrong phrase is dropped as well, so the next attempt starts from empty text.
                pCheatText.clear();
            } else {
                pCheatText += c;
            }
        }
        // Fifteen or more characters in one frame discard the collected text, but a line break
        // among them has already been handled above.
        if (count >= 15) pCheatText.clear();
    }
    if (input->GetKeyDown("f") && pCheatText != std::string(kCheatPhrase).substr(0, 2)) Options::ToggleFullScreen();
}

void MenuScript::StartGame() {
    // Set before the scene change, because LoaderScript chooses its mode by this value.
    Data::scene = "Level";
    StopAllSoundEffects();
    if (Object* audio = engine().Find("GameAudio")) audio->SetParent(nullptr);
    Data::requiredBundles.push_back(std::make_shared<BundleEntry>("Shared", "Shared"));
    engine().scenes().LoadScene("Loading");
}

}  // namespace wk::game
