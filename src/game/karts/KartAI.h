#pragma once
// The computer driver: follows the waypoints on a lane that changes every
// 10 to 14 waypoints, sets its throttle and top speed by a rubber band
// against the leading human, draws free items after its first crate and
// uses its items by simple rules.
#include "game/karts/KartController.h"

namespace wk::game {

class KartAI : public KartController {
public:
    void UpdateSpecific() override;
    // Sets pAISpeed (the throttle) and pRubberbandHandicap (the top-speed bonus).
    void CalculateSpeed();
    // Uses or discards the front item.
    void UseItems();

private:
    void ChooseLane();
    // Returns false when the rocket is kept for a later attempt.
    bool FireRockets();
};

// Makes "KartAI" a driver class.
void RegisterKartAI();

}  // namespace wk::game
