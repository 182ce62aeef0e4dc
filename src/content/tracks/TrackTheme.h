#pragma once
// The look of each theme: ground, road and sky colours, and which props,
// buildings and plants line its tracks.
#include "content/tracks/TrackSpec.h"
#include "engine/core/Math.h"

namespace wk::content {

struct TrackTheme {
    Color road, roadDark, line, kerbA, kerbB;
    Color verge, vergeDark;
    Color ground, groundAlt, hill, hillHigh;
    Color rock, rockDark, wood, water;
    Color skyTop, skyHorizon, skyGlow;
    Color farA, farB;    // distant scenery in the skybox
    Color plant, plantDark, trunk;
    Color accentA, accentB, accentC;  // buildings, flags, crowds
    float hilliness = 6;              // height of the rolling land beyond the walls
    float wildHeight = 20;            // height the land rises to far from the track
};

const TrackTheme& ThemeLook(Theme aTheme);

}  // namespace wk::content
