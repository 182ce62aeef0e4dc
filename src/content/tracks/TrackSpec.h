#pragma once
// A track as its data file describes it: theme, light, the closed centre
// line (control points with height and road width), the start grid and the
// features placed along the path. Read from assets/tracks/<name>.txt.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace wk::content {

// Bad track data; the message names the file and what is wrong.
class TrackError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

enum class Theme { Western, City, Farm, Jurassic };

struct ControlPoint {
    std::string key;  // the entry's name in the file ("C01")
    Vec3 position;    // x, height, z
    float width = 14; // full road width
};

// One feature along the path: `at` (and `to` for spans) are path fractions,
// `side` runs from -1 (left road edge) to 1 (right road edge).
struct TrackFeature {
    enum class Kind { Items, Star, Turbo, Puddle, Hazard, Vent, Jump, Bridge, Tunnel, Dynamic, Stand };
    std::string key;
    Kind kind = Kind::Items;
    float at = 0;
    float to = 0;
    float side = 0;
    float height = 0;  // jumps: the ramp's rise
};

struct TrackGrid {
    int count = 8;
    float behind = 6;   // from the line to slot 1
    float spacing = 4;  // along the path between slots
    float side = 3.5f;  // sideways offset, alternating left and right
};

struct TrackSpec {
    std::string name;
    std::string file;
    Theme theme = Theme::Western;
    Color sun, ambient, fog;
    float fogDensity = 0.002f;
    float verge = 4;  // slow strip beside the road on each side
    int seed = 1;
    std::vector<ControlPoint> path;
    TrackGrid grid;
    std::vector<TrackFeature> features;

    std::vector<const TrackFeature*> Features(TrackFeature::Kind aKind) const;
};

const char* ThemeName(Theme aTheme);

// Parses the text of a track file; `aFile` names it in error messages.
TrackSpec ParseTrackSpec(const std::string& aName, const std::string& aFile, const std::string& aText);
// Reads assets/tracks/<aName>.txt.
TrackSpec LoadTrackSpec(const std::string& aName);

}  // namespace wk::content
