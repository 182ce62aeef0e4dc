#pragma once
// The settings window: groups of buttons of which one is chosen (music and
// sound on or off and their volumes, full screen and its resolution,
// effects quality, mouse inversion and speed, the camera's view, the
// language). It opens showing the current choices; each press applies its
// choice at once (audio, pictures, input, camera, texts) and stores it with
// the progress.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace wk::game {

class Settings : public Behaviour {
public:
    // Answers the window's buttons ("OnButton").
    void Awake() override;
    // Clears every group's mark, then marks the current choices.
    void OnEnable() override;
    void OnButton(Object* aButton);
    void OnButton(const std::string& aButtonName);
    // A chosen button shows its highlight, cannot be pressed and has a grey label.
    void SetButtonState(Object* aButton, bool aState);
    void ResetButtonStates(Object* aParent);
    // Marks the buttons of the current settings.
    void ShowCurrentChoices();

    Ref<Object> music, musicVolume, sound, soundVolume, fullscreen, fullscreenResolution, effectsQuality, invertMouse,
        mouseSensitivity, camera, language;
    Ref<Object> aButton;
    Color normalColor{0.137f, 0.149f, 0.290f, 1};
    Color greyColor{1, 1, 1, 1};

private:
    void Apply(const std::string& aButtonName);
    void Mark(const Ref<Object>& aGroup, const std::string& aButtonName);
};

}  // namespace wk::game
