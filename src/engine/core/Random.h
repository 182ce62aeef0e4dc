#pragma once
// One seedable generator for the whole program. Integer ranges exclude their
// upper bound; float ranges include both ends.
#include <cstdint>
#include <random>

namespace wk {

class Random {
public:
    static void Seed(uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    // In [0, 1].
    static float Value();
    static std::mt19937& Generator();
};

}  // namespace wk
