// Frame time at 1280x720, at both quality levels: the test scene and a real
// track offscreen, split screen with a sky camera per view (a track-sized
// scene of about 200 000 triangles, 8 karts and a few hundred particles);
// and a real race in one view as a player sees it, in a window. Each
// iteration is one frame of 1/60 s, finished on the GPU. On llvmpipe with
// two cores:
//   taskset -c 0,1 env LP_NUM_THREADS=2 RenderBench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

#include <ctime>

#include <unistd.h>

#include "engine/app/Application.h"
#include "engine/app/ShotScenes.h"
#include "content/GameContent.h"
#include "content/tracks/TrackLayout.h"
#include "content/tracks/TrackSpec.h"
#include "engine/app/TestScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "game/data/Data.h"
#include "game/data/Loader.h"
#include "game/data/UserData.h"
#include "game/karts/KartPlayer.h"
#include "game/ui/Options.h"

namespace {

void Measure(benchmark::State& state, wk::Application& app);

double ClockMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
double ThreadMs() { return ClockMs(CLOCK_THREAD_CPUTIME_ID); }
// The whole process: the main thread and the driver's rasterizer threads.
double ProcessMs() { return ClockMs(CLOCK_PROCESS_CPUTIME_ID); }

// A 1280x720 offscreen picture at the benchmark's quality level; `build`
// fills the scene (false: skipped with its message), then the frames are timed.
template <class Build>
void RenderScene(benchmark::State& state, const std::string& label, Build build) {
    using namespace wk;
    QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    state.SetLabel(QualitySettings::Current().name + label);
    Engine engine;
    engine.MakeActive();
    AppConfig config;
    config.mode = AppMode::Offscreen;
    config.width = 1280;
    config.height = 720;
    Application app(engine, config);
    std::string error;
    if (!app.Open(&error) || !build(engine, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Measure(state, app);
}

void RenderTestScene(benchmark::State& state) {
    RenderScene(state, "", [](wk::Engine& engine, std::string*) {
        using namespace wk;
        TestSceneOptions options;
        options.extraTriangles = 150000;
        options.vehicles = 8;
        options.particleSystems = 4;
        BuildTestScene(engine, options);
        return true;
    });
}

// Frames until uploads are done and particles reach their steady count,
// then the timed frames, each finished on the GPU, and the scene's counts;
// where the main thread's time goes: main_ms (its processor time a frame),
// render_ms (of which drawing, the driver's vertex work and binning
// included) and gather_ms (of which finding, culling and sorting parts);
// cpu_ms, the processor time of every thread a frame (a software
// rasterizer's threads included), steadier than wall time on a busy machine.
void Measure(benchmark::State& state, wk::Application& app) {
    using namespace wk;
    Engine& engine = app.engine();
    AppConfig config = app.config();
    app.Run(90);
    app.renderer()->Finish();
    long long sceneTriangles = 0;
    for (MeshRenderer* r : engine.FindObjectsOfType<MeshRenderer>())
        if (r->mesh) sceneTriangles += r->mesh->TriangleCount();
    double mainMs = 0, renderMs = 0, gatherMs = 0;
    const double processStarted = ProcessMs();
    for (auto _ : state) {
        const double started = ThreadMs();
        app.Frame(config.fixedFrameTime);
        mainMs += ThreadMs() - started;
        renderMs += app.renderer()->stats().cpuMs;
        gatherMs += app.renderer()->stats().gatherMs;
        app.renderer()->Finish();
    }
    const double processMs = ProcessMs() - processStarted;
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    int particles = 0;
    for (ParticleSystem* p : engine.FindObjectsOfType<ParticleSystem>()) particles += p->particleCount();
    // The processor-side copies that drawn meshes and their textures hold.
    std::set<const Mesh*> meshes;
    std::set<const Texture*> textures;
    for (MeshRenderer* r : engine.FindObjectsOfType<MeshRenderer>()) {
        for (const Mesh* m : {r->mesh.get(), r->lodMesh.get()})
            if (m) meshes.insert(m);
        for (const auto& material : r->materials)
            if (material)
                for (const auto& [name, texture] : material->Textures())
                    if (texture) textures.insert(texture.get());
    }
    double cpuBytes = 0;
    for (const Mesh* m : meshes) {
        cpuBytes += static_cast<double>(m->vertices.size() * sizeof(Vec3) + m->normals.size() * sizeof(Vec3) +
                                        m->uv.size() * sizeof(Vec2) + m->colors.size() * sizeof(Color));
        for (int s = 0; s < m->SubMeshCount(); ++s) cpuBytes += static_cast<double>(m->Triangles(s).size() * 4);
    }
    for (const Texture* t : textures) cpuBytes += static_cast<double>(t->Pixels().size());
    state.counters["mesh_tex_cpu_mb"] = cpuBytes / (1024.0 * 1024.0);
    const RenderStats& s = app.renderer()->stats();
    state.counters["scene_tris"] = static_cast<double>(sceneTriangles);
    state.counters["drawn_tris"] = static_cast<double>(s.triangles);
    state.counters["draws"] = s.drawCalls;
    state.counters["shadow_maps"] = s.shadowPasses;
    state.counters["effect_passes"] = s.effectPasses;
    state.counters["particles"] = particles;
    state.counters["main_ms"] = mainMs / frames;
    state.counters["cpu_ms"] = processMs / frames;
    state.counters["render_ms"] = renderMs / frames;
    state.counters["gather_ms"] = gatherMs / frames;
    QualitySettings::Reset();
}

// A real track (built by the content library, as the game builds it) with
// the eight kart models on the grid, seen split screen from behind two of
// them, each view over a sky camera. The karts stand still; the test scene
// above carries the particles.
void RenderTrack(benchmark::State& state) {
    RenderScene(state, " CityTrack1", [](wk::Engine& engine, std::string* error) {
        using namespace wk;
        const std::string track = "CityTrack1";
        content::SetUpGame(engine);
        engine.scenes().LoadImmediately(track, false);
        content::TrackLayout layout = content::TrackLayout::Build(content::LoadTrackSpec(track));
        const auto& grid = layout.StartPositions();
        for (size_t i = 0; i < grid.size(); ++i) {
            Object* kart = game::Loader::LoadSceneObject("Shared", "Karts/Kart_Prefab");
            if (!kart) {
                *error = "no kart template";
                return false;
            }
            kart->transform().SetPosition(grid[i].position);
            kart->transform().SetRotation(grid[i].rotation);
        }
        for (int v = 0; v < 2; ++v) {
            const auto& behind = grid[v == 0 ? grid.size() - 1 : grid.size() / 2];
            Vec3 f = behind.rotation * Vec3::Forward();
            Rect rect{0, v == 0 ? 0.5f : 0.0f, 1, 0.5f};
            Object* view = engine.CreateObject("ViewCamera" + std::to_string(v + 1));
            view->transform().SetPosition(behind.position - f * 9 + Vec3{0, 3.5f, 0});
            view->transform().LookAt(behind.position + f * 25 + Vec3{0, 1, 0});
            auto* camera = view->AddComponent<Camera>();
            camera->rect = rect;
            camera->depth = static_cast<float>(v);
            camera->clearFlags = ClearFlags::DepthOnly;
            camera->cullingMask &= ~static_cast<uint32_t>(Layers::Mask(Layers::Skybox) | Layers::Mask(Layers::Interface));
            Object* sky = engine.CreateObject("SkyCamera" + std::to_string(v + 1));
            sky->transform().SetRotation(view->transform().Rotation());
            auto* skyCamera = sky->AddComponent<Camera>();
            skyCamera->rect = rect;
            skyCamera->depth = -10 + static_cast<float>(v);
            skyCamera->clearFlags = ClearFlags::SolidColor;
            skyCamera->cullingMask = static_cast<uint32_t>(Layers::Mask(Layers::Skybox));
        }
        return true;
    });
}

// A race as the player sees it: the game's own way into it (the "hud" shot's
// setup: boot, menu, loading), the head-up display on, seven computer karts
// and the player's kart (on autopilot) driving, physics and audio running,
// one view drawn into a window and presented each frame. The game's stores
// are class-wide, so one race is started for all runs; each run switches
// the detail level the way the game's options do.
struct Race {
    wk::Engine engine;
    std::unique_ptr<wk::Application> app;
    std::string error;
};

Race& TheRace() {
    static std::unique_ptr<Race> race = [] {
        using namespace wk;
        auto made = std::make_unique<Race>();
        Race& r = *made;
        r.engine.MakeActive();
        const auto store = std::filesystem::temp_directory_path() / ("wk_renderbench_" + std::to_string(::getpid()));
        std::filesystem::remove_all(store);
        game::UserData::UseStoreFolder(store.string());
        AppConfig config;
        config.vsync = false;
        r.app = std::make_unique<Application>(r.engine, config);
        const ShotSceneSetup* hud = ShotScenes::Find("hud");
        if (!r.app->Open(&r.error) || !hud || !(*hud)(r.engine, {"--track", "CityTrack1"}, &r.error)) {
            if (r.error.empty()) r.error = "no hud scene";
            return made;
        }
        game::KartPlayer::driveItself = true;
        // Through the intro and the countdown, into the race.
        for (int i = 0; i < 60 * 6; ++i) r.app->Frame(1.0f / 60.0f);
        return made;
    }();
    return *race;
}

void RenderRace(benchmark::State& state) {
    using namespace wk;
    Race& race = TheRace();
    if (!race.error.empty()) {
        state.SkipWithError(race.error.c_str());
        return;
    }
    race.engine.MakeActive();
    game::Data::highDetails = state.range(0) > 0;
    game::Options::SetVisuals();
    state.SetLabel(QualitySettings::Current().name + " CityTrack1 race, one view, window");
    Measure(state, *race.app);
}

// Both quality levels, three runs each; the machine is shared, so the
// fastest run is reported too.
void BothLevels(benchmark::internal::Benchmark* b) {
    b->ArgName("quality")
        ->Arg(0)
        ->Arg(1)
        ->Iterations(120)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->Unit(benchmark::kMillisecond);
}
BENCHMARK(RenderTestScene)->Apply(BothLevels);
BENCHMARK(RenderTrack)->Apply(BothLevels);
BENCHMARK(RenderRace)->Apply(BothLevels);

}  // namespace

int main(int argc, char** argv) {
    wk::Log::SetEchoLevel(wk::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
