// Driver animation as a race has it: 8 characters of 10 parts, 9 clips each,
// every clip moving and turning every part. One iteration is one frame of
// all 8 characters; times are per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/ClipBuilder.h"
#include "engine/core/Engine.h"

namespace {

constexpr int kCharacters = 8;
constexpr int kParts = 10;
constexpr int kClips = 9;
constexpr float kFrame = 1.0f / 60.0f;
const char* const kClipNames[kClips] = {"Idle", "Right", "Left", "Reverse", "Use", "Hit", "Yeah", "Victory", "Defeat"};

// Parts nest in pairs: Body0, Body0/Arm1, Body2, Body2/Arm3, ...
std::string PartPath(int p) {
    return p % 2 == 0 ? "Body" + std::to_string(p) : "Body" + std::to_string(p - 1) + "/Arm" + std::to_string(p);
}

std::shared_ptr<wk::AnimationClip> MakeClip(int c) {
    wk::ClipBuilder b(kClipNames[c], 1.0f);
    b.Wrap(wk::WrapMode::Loop);
    for (int p = 0; p < kParts; ++p) {
        float a = 0.1f * static_cast<float>(c + p);
        b.Position(PartPath(p), wk::Interpolation::Smooth)
            .Spread({{0, 0, 0}, {a, 0.2f, 0}, {0, a, 0.1f}, {-a, 0, 0}, {0, 0, 0}});
        b.Euler(PartPath(p), wk::Interpolation::Smooth)
            .Spread({{0, 0, 0}, {10 * a, 0, 5}, {0, -20 * a, 0}, {0, 0, -5}, {0, 0, 0}});
    }
    return b.Build();
}

struct Race {
    wk::Engine engine;
    std::vector<wk::Animation*> anims;

    Race() {
        std::vector<std::shared_ptr<wk::AnimationClip>> clips;
        for (int c = 0; c < kClips; ++c) clips.push_back(MakeClip(c));
        for (int k = 0; k < kCharacters; ++k) {
            wk::Object* root = engine.CreateObject("Character" + std::to_string(k));
            for (int p = 0; p < kParts; p += 2) {
                wk::Object* body = engine.CreateObject("Body" + std::to_string(p), root);
                engine.CreateObject("Arm" + std::to_string(p + 1), body);
            }
            auto* anim = root->AddComponent<wk::Animation>();
            for (const auto& clip : clips) anim->AddClip(clip);
            anims.push_back(anim);
        }
    }
};

// Steering: each character mid-way through a cross-fade between two clips,
// asked for it again every frame as the drivers do.
void BM_SteeringCrossFade(benchmark::State& state) {
    Race race;
    for (auto* a : race.anims) {
        a->Play("Idle");
        a->Advance(kFrame);
    }
    int frame = 0;
    for (auto _ : state) {
        // Alternate the target every 0.2 s so that two states stay blended.
        const char* target = (frame++ / 12) % 2 ? "Left" : "Right";
        for (auto* a : race.anims) {
            a->CrossFade(target, 0.3f);
            a->Advance(kFrame);
        }
    }
}
BENCHMARK(BM_SteeringCrossFade)->Unit(benchmark::kMicrosecond);

// Worst case: all nine clips of every character playing at once.
void BM_AllNineClipsBlended(benchmark::State& state) {
    Race race;
    for (auto* a : race.anims)
        for (int c = 0; c < kClips; ++c) {
            wk::AnimationState* s = a->GetState(kClipNames[c]);
            s->enabled = true;
            s->weight = 1.0f / kClips;
            s->time = 0.1f * static_cast<float>(c);
        }
    for (auto _ : state)
        for (auto* a : race.anims) a->Advance(kFrame);
    int playing = 0;
    for (auto* a : race.anims)
        for (int c = 0; c < kClips; ++c) playing += a->IsPlaying(kClipNames[c]);
    state.counters["states"] = playing;
}
BENCHMARK(BM_AllNineClipsBlended)->Unit(benchmark::kMicrosecond);

// The same steering load through the engine's frame loop.
void BM_EngineFrame(benchmark::State& state) {
    Race race;
    for (auto* a : race.anims) a->Play("Idle");
    int frame = 0;
    for (auto _ : state) {
        const char* target = (frame++ / 12) % 2 ? "Left" : "Right";
        for (auto* a : race.anims) a->CrossFade(target, 0.3f);
        race.engine.RunFrame(kFrame);
    }
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
