/*
 * Draws all numbers from one shared generator, so the same seed and the same order of calls repeat
 * the same results within a build.
 */
#include "engine/core/Random.h"

namespace wk {
namespace {
std::mt19937 gRng(12345u);
}

void Random::Seed(uint32_t seed) { gRng.seed(seed); }
std::mt19937& Random::Generator() { return gRng; }

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi - 1)(gRng);
}

float Random::Range(float lo, float hi) {
    if (hi <= lo) return lo;
    return lo + (hi - lo) * Value();
}

// The remainder runs from 0 to 16777216 (2^24), all exact in a float, so both 0 and 1 can come
// out.
float Random::Value() { return static_cast<float>(gRng() % 16777217u) / 16777216.0f; }

}  // namespace wk
