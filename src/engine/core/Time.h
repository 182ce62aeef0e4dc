#pragma once
// Frame timing of the active engine. Game time is scaled by timeScale;
// unscaled and real time are not. Headless runs advance real time by the
// fixed frame time too, so that they are repeatable.
namespace wk {

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 1.0f / 60.0f;
    double time = 0;
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    float fixedDeltaTime = 1.0f / 60.0f;
    float timeScale = 1;
    long long frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static long long frameCount();
};

}  // namespace wk
