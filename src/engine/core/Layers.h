#pragma once
// The layer table: numbers 0-31, a few of them named. Objects carry a layer
// number; ray masks and camera culling masks are bit sets over these numbers.
#include <initializer_list>
#include <string>
#include <string_view>

namespace wk {

struct Layers {
    static constexpr int kCount = 32;
    static constexpr int Default = 0;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Interface = 8;
    static constexpr int Skybox = 9;
    static constexpr int Player = 10;
    static constexpr int Destructibles = 11;
    static constexpr int Ground = 12;
    static constexpr int Items = 13;
    static constexpr int Puddles = 14;

    static constexpr int kAllLayers = -1;
    // What a ray tests when no mask is given: everything but "Ignore Raycast".
    static constexpr int kDefaultRaycastLayers = ~(1 << IgnoreRaycast);

    // -1 for a name that is not in the table.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    static constexpr int Mask(int layer) { return layer >= 0 && layer < kCount ? 1 << layer : 0; }
    // Mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace wk
