#pragma once
// A small engine-level scene for screenshots, visual tests and benchmarks:
// lit low-poly ground, boxes and rounded shapes with vertex colours,
// particles, fog, a sun, and two split-screen view cameras, each over a
// skybox camera drawn first (the view cameras clear depth only).
#include <string>

namespace wk {

class Engine;

struct TestSceneOptions {
    bool splitScreen = true;
    // Extra ground detail in triangles (0 keeps the light scene); the
    // benchmark asks for a track-sized scene of about 200 000.
    int extraTriangles = 0;
    int karts = 4;          // kart-sized objects on the ground
    int particleSystems = 2;
};

namespace testscene {
// Colours the visual test looks for.
constexpr unsigned char kSkyTop[3] = {74, 144, 226};
constexpr unsigned char kFog[3] = {200, 222, 240};
}  // namespace testscene

void BuildTestScene(Engine& engine, const TestSceneOptions& options = {});

}  // namespace wk
