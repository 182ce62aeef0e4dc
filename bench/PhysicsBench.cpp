// Physics as a race uses it: a triangle-mesh ground, a few hundred static
// boxes (walls, scenery), eight capsule bodies, and the ground rays every
// kart and item casts each frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

// The engine is held by value and physics only points at the service added to it, so the pointer
// must not outlive the Scene. All setup happens in the constructor, outside the timed loops.
struct Scene {
    wk::Engine engine;
    wk::Physics* physics = nullptr;

    explicit Scene(int boxes) {
        physics = &engine.AddService<wk::Physics>(engine);
        // A 400 x 400 grid of 2 x 2 cells: 80 000 triangles.
        auto mesh = std::make_shared<wk::CollisionMesh>();
        const int n = 200;
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x) {
                // Vertices go in row by row, n + 1 to a row, which the index arithmetic below
                // relies on. Heights run from 0 to 0.8: x = 1, z = 0 gives 7 % 5 = 2, so 0.4.
                mesh->positions.push_back({x * 2.0f - 200, 0.2f * static_cast<float>((x * 7 + z * 3) % 5), z * 2.0f - 200});
                mesh->uvs.push_back({x / static_cast<float>(n), z / static_cast<float>(n)});
            }
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                // For the first cell a = 0, b = 1, c = 201 and d = 202. The order a, c, d and a,
                // d, b makes the cross product of the edges point up on flat ground.
                uint32_t a = static_cast<uint32_t>(z * (n + 1) + x), b = a + 1, c = a + n + 1, d = c + 1;
                mesh->indices.insert(mesh->indices.end(), {a, c, d, a, d, b});
            }
        wk::Object* ground = engine.CreateObject("Ground");
        ground->layer = wk::Layers::Ground;
        ground->AddComponent<wk::MeshCollider>()->SetMesh(mesh);
        for (int i = 0; i < boxes; ++i) {
            wk::Object* o = engine.CreateObject("InvisibleWall");
            // Twenty to a row, 20 units apart: box 21 lands at x = -170, z = -170, and 400 boxes
            // fill the grid from -190 to 190.
            o->transform().SetPosition({static_cast<float>(i % 20) * 20 - 190, 2, static_cast<float>(i / 20) * 20 - 190});
            o->AddComponent<wk::BoxCollider>()->SetSize({1, 4, 8});
        }
        for (int k = 0; k < 8; ++k) {
            wk::Object* kart = engine.CreateObject("Kart");
            kart->layer = wk::Layers::Player;
            kart->transform().SetPosition({static_cast<float>(k) * 3 - 12, 1, 5});
            kart->AddComponent<wk::CapsuleCollider>()->SetRadius(0.5f);
            auto* rb = kart->AddComponent<wk::Rigidbody>();
            rb->SetFreezeRotation(true);
            rb->SetMass(2000);
        }
        // One simulated second lets the bodies drop from y = 1 and settle before timing starts.
        for (int i = 0; i < 60; ++i) engine.RunFrame(1.0f / 60);
    }
};

// 1000 ground rays (mask 20480) from 1 unit above the ground, 20 long.
void BM_GroundRays1000(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < 1000; ++i) {
            // The 40 by 25 rays start above the highest vertex and stay inside the mesh, x from
            // -180 to 171 and z from -175 to 161.
            wk::Vec3 from{static_cast<float>(i % 40) * 9 - 180, 2, static_cast<float>(i / 40) * 14 - 175};
            hits += wk::Physics::Raycast(from, wk::Vec3::Down(), 20, 20480) ? 1 : 0;
        }
        // Keeps the compiler from dropping the casts as unused work.
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_GroundRays1000)->Arg(0)->Arg(400)->Unit(benchmark::kMillisecond);

// One frame of 1/60 s: one physics step with eight bodies driving on the mesh.
void BM_Frame(benchmark::State& state) {
    Scene scene(400);
    auto bodies = scene.engine.FindObjectsOfType<wk::Rigidbody>();
    for (auto _ : state) {
        // Forward speed is set anew each frame so that contacts cannot slow the load; keeping y
        // leaves falling to the simulation.
        for (auto* b : bodies) b->SetVelocity({0, b->velocity().y, 10});
        scene.engine.RunFrame(1.0f / 60);
    }
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
