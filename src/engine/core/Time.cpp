/*
 * Answers the static Time calls from the TimeState of the active engine, looked up anew on each
 * call, so the results follow whichever engine is active.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace wk {
namespace {
TimeState& T() { return Engine::Active().time(); }
}  // namespace

// Inside a fixed step this gives the fixed length, so the same movement code works in both kinds
// of update.
float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::smoothDeltaTime() { return T().smoothDeltaTime; }
float Time::time() { return static_cast<float>(T().time); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtimeSinceStartup); }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
float Time::timeScale() { return T().timeScale; }
// A negative scale is stored as 0: -0.5 stops game time and cannot reverse it.
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
long long Time::frameCount() { return T().frameCount; }

}  // namespace wk
