/*
 * Multiplies the body's velocity by 0.9 on each Update, so 10 becomes 9 and then 8.1, and adds a
 * downward force proportional to its mass, so that heavy and light bodies are pressed down alike.
 */
#include "game/race/ApplyFriction.h"

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

namespace wk::game {

void ApplyFriction::Update() {
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) return;
    body->SetVelocity(body->velocity() * 0.9f);
    body->AddForce({0, -200.0f * body->mass(), 0});
}

}  // namespace wk::game
