#pragma once
// The driver selection. The first time it shows, each driver button is
// dressed from the progression lists: a locked driver is a black
// silhouette with the stars it needs and cannot be pressed; an unlocked
// one shows its name, its colours and a "new" badge when just unlocked.
// The stars label shows the stars collected. Presses go to the interface
// controller's kart rule, which also locks these buttons after the pick.
#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace wk::game {

class CarsPanel : public Behaviour {
public:
    // Dresses the buttons and the stars label.
    void Start() override;
    static void DressButton(Object& aButton, int aSlot);
    // "KartRhinoButton" → "Rhino".
    static std::string CharacterOf(const std::string& aButtonName);

    std::array<Ref<Object>, 9> CarButton;
    Ref<Object> CollectedStars;
};

}  // namespace wk::game
