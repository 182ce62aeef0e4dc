#pragma once
// A small engine-level scene for screenshots, visual tests and benchmarks:
// lit low-poly hills, a road ring with kerbs, trees and rocks (with far
// stand-ins), vehicles driving round, smoke and sparks, a trail, fog, a sun,
// clouds on the sky layer, and two split-screen view cameras, each over a
// skybox camera drawn first (the view cameras clear depth only).
#include <string>

namespace wk {

class Engine;

struct TestSceneOptions {
    bool splitScreen = true;
    // Extra scenery (trees and rocks) in triangles beyond the light scene's
    // 24 000 or so; the benchmark asks for a track-sized scene of about 200 000.
    int extraTriangles = 0;
    int vehicles = 4;       // small car-sized objects on the ground
    int particleSystems = 2;
};

namespace testscene {
// Colours the visual test looks for.
constexpr unsigned char kSkyTop[3] = {74, 144, 226};
constexpr unsigned char kFog[3] = {200, 222, 240};
}  // namespace testscene

void BuildTestScene(Engine& engine, const TestSceneOptions& options = {});

}  // namespace wk
