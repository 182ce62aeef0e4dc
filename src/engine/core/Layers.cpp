/*
 * Looks layers up by name or by number with a linear scan of one small table; GetMask goes through
 * the same lookup and turns the numbers into bits.
 */
#include "engine/core/Layers.h"

#include <array>
#include <utility>

namespace wk {
namespace {
constexpr std::array<std::pair<int, std::string_view>, 9> kNames{{
    {Layers::Default, "Default"},
    {Layers::IgnoreRaycast, "Ignore Raycast"},
    {Layers::Interface, "Interface"},
    {Layers::Skybox, "Skybox"},
    {Layers::Player, "Player"},
    {Layers::Destructibles, "Destructibles"},
    {Layers::Ground, "Ground"},
    {Layers::Items, "Items"},
    {Layers::Puddles, "Puddles"},
}};
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    for (const auto& [layer, n] : kNames)
        if (n == name) return layer;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    for (const auto& [l, n] : kNames)
        if (l == layer) return std::string(n);
    return "";
}

int Layers::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // An unknown name gives -1, which Mask turns into 0. "Player" and "Ground" give 1024 | 4096 =
    // 5120.
    for (std::string_view n : names) mask |= Mask(NameToLayer(n));
    return mask;
}

}  // namespace wk
