/*
 * Fixes the layer names, their numbers and the bit masks made from them, where layer n is bit n.
 * Unknown names and numbers must give harmless results: -1, an empty name or an empty mask.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"

using namespace wk;

TEST(Layers, NamesNumbersAndMasks) {
    struct {
        const char* name;
        int layer;
    } table[] = {{"Default", 0},  {"Ignore Raycast", 2}, {"Interface", 8}, {"Skybox", 9},  {"Player", 10},
                 {"Destructibles", 11}, {"Ground", 12}, {"Items", 13},         {"Puddles", 14}};
    for (const auto& row : table) {
        EXPECT_EQ(Layers::NameToLayer(row.name), row.layer) << row.name;
        EXPECT_EQ(Layers::LayerToName(row.layer), row.name);
    }
    EXPECT_EQ(Layers::NameToLayer("ground"), -1) << "names are case-sensitive";
    // 5 is in range but unnamed; 40 is beyond the 32 bits of a mask.
    EXPECT_EQ(Layers::LayerToName(5), "");
    EXPECT_EQ(Layers::LayerToName(40), "");
    // The masks the game's rays use.
    EXPECT_EQ(Layers::Mask(Layers::Ground), 4096);
    // 4096 (bit 12) + 16384 (bit 14) = 20480. The unknown name below adds no bit.
    EXPECT_EQ(Layers::GetMask({"Ground", "Puddles"}), 20480);
    EXPECT_EQ(Layers::GetMask({"Ground", "Lava"}), 4096);
    EXPECT_EQ(Layers::Mask(32), 0);
    EXPECT_EQ(Layers::kDefaultRaycastLayers & Layers::Mask(Layers::IgnoreRaycast), 0);
}
