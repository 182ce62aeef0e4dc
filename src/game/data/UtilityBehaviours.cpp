/*
 * Removes scene objects after a delay or on a message, and marks others as persistent.
 */
#include "game/data/UtilityBehaviours.h"

#include "engine/core/Engine.h"

namespace wk::game {

void AutoDestruct::Start() {
    // Zero is the field's initial value, so content that sets no time gets two seconds.
    if (time == 0) time = 2;
    engine().Destroy(&object(), time);
}

void Destroy::Awake() {
    RegisterMessage("DestroyMe", [this] { DestroyMe(); });
    RegisterMessage("DestroyMeDelayed", [this] { DestroyMeDelayed(); });
}

void Destroy::DestroyMe() { engine().Destroy(&object()); }
void Destroy::DestroyMeDelayed() { engine().Destroy(&object(), 5.0f); }

void DontDestroyMe::Awake() { object().MarkPersistent(); }

}  // namespace wk::game
