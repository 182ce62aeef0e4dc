// Frame time of the test scene at 1280x720 offscreen, split screen with a
// sky camera per view, at both quality levels: a track-sized scene of about
// 200 000 triangles, 8 karts and a few hundred particles. Each iteration is
// one frame of 1/60 s, finished on the GPU. Target: "Very Low" under
// 16 ms per frame on llvmpipe with 2 cores:
//   taskset -c 0,1 env LP_NUM_THREADS=2 RenderBench
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/app/TestScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"

namespace {

void RenderTestScene(benchmark::State& state) {
    using namespace wk;
    QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    state.SetLabel(QualitySettings::Current().name);
    Engine engine;
    engine.MakeActive();
    AppConfig config;
    config.mode = AppMode::Offscreen;
    config.width = 1280;
    config.height = 720;
    Application app(engine, config);
    std::string error;
    if (!app.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    TestSceneOptions options;
    options.extraTriangles = 150000;
    options.vehicles = 8;
    options.particleSystems = 4;
    BuildTestScene(engine, options);
    app.Run(90);  // uploads done, particles at their steady count
    app.renderer()->Finish();
    long long sceneTriangles = 0;
    for (MeshRenderer* r : engine.FindObjectsOfType<MeshRenderer>())
        if (r->mesh) sceneTriangles += r->mesh->TriangleCount();
    for (auto _ : state) {
        app.Frame(config.fixedFrameTime);
        app.renderer()->Finish();
    }
    int particles = 0;
    for (ParticleSystem* p : engine.FindObjectsOfType<ParticleSystem>()) particles += p->particleCount();
    const RenderStats& s = app.renderer()->stats();
    state.counters["scene_tris"] = static_cast<double>(sceneTriangles);
    state.counters["drawn_tris"] = static_cast<double>(s.triangles);
    state.counters["draws"] = s.drawCalls;
    state.counters["particles"] = particles;
    QualitySettings::Reset();
}

// Three runs each; the machine is shared, so the fastest run is reported too.
BENCHMARK(RenderTestScene)
    ->ArgName("quality")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(120)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    wk::Log::SetEchoLevel(wk::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
