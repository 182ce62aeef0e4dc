/*
 * Holds the fixed colours and land heights of the four themes. One builder function per theme
 * fills a TrackTheme, and ThemeLook keeps the four results for the rest of the run, handing out
 * read-only references. The builders set every field of the struct, so its default values do not
 * show through in any theme.
 */
#include "content/tracks/TrackTheme.h"

namespace wk::content {

namespace {

// Shortens the tables below; channels run from 0 to 255, as they do for the colours in a track
// file.
constexpr Color B(int r, int g, int b) { return Color::Bytes(r, g, b); }

// Fields are assigned by name, so their order does not matter. A field added to TrackTheme keeps
// its default here until each of the four builders sets it.
TrackTheme Western() {
    TrackTheme t;
    t.road = B(128, 104, 88);
    t.roadDark = B(112, 90, 76);
    t.line = B(250, 236, 200);
    t.kerbA = B(214, 64, 48);
    t.kerbB = B(248, 240, 226);
    t.verge = B(222, 168, 96);
    t.vergeDark = B(204, 148, 82);
    t.ground = B(232, 176, 104);
    t.groundAlt = B(214, 150, 86);
    t.hill = B(204, 110, 64);
    t.hillHigh = B(176, 84, 52);
    t.rock = B(190, 98, 60);
    t.rockDark = B(150, 72, 46);
    t.wood = B(150, 96, 56);
    t.water = B(70, 150, 190);
    t.skyTop = B(70, 140, 214);
    t.skyHorizon = B(250, 206, 150);
    t.skyGlow = B(255, 170, 110);
    t.farA = B(196, 104, 70);
    t.farB = B(160, 80, 60);
    t.plant = B(96, 160, 72);
    t.plantDark = B(70, 128, 58);
    t.trunk = B(120, 80, 46);
    t.accentA = B(200, 60, 50);
    t.accentB = B(240, 200, 80);
    t.accentC = B(60, 120, 180);
    t.hilliness = 5;
    t.wildHeight = 34;
    return t;
}

// The flattest of the four, with the lowest hilliness and wildHeight.
TrackTheme City() {
    TrackTheme t;
    t.road = B(86, 90, 100);
    t.roadDark = B(74, 78, 88);
    t.line = B(250, 250, 250);
    t.kerbA = B(40, 110, 220);
    t.kerbB = B(245, 245, 245);
    t.verge = B(120, 186, 86);
    t.vergeDark = B(100, 166, 74);
    t.ground = B(132, 196, 96);
    // A grey beside the green ground, where Western uses two close sandy shades.
    t.groundAlt = B(170, 172, 168);
    t.hill = B(112, 170, 84);
    t.hillHigh = B(96, 150, 76);
    t.rock = B(160, 160, 166);
    t.rockDark = B(120, 122, 130);
    t.wood = B(160, 110, 70);
    t.water = B(60, 140, 210);
    t.skyTop = B(60, 130, 230);
    t.skyHorizon = B(200, 226, 250);
    t.skyGlow = B(255, 240, 210);
    t.farA = B(120, 140, 176);
    t.farB = B(150, 168, 200);
    t.plant = B(70, 170, 80);
    t.plantDark = B(50, 140, 70);
    t.trunk = B(110, 80, 60);
    t.accentA = B(240, 120, 60);
    t.accentB = B(90, 190, 230);
    t.accentC = B(240, 210, 90);
    t.hilliness = 2;
    t.wildHeight = 8;
    return t;
}

TrackTheme Farm() {
    TrackTheme t;
    t.road = B(150, 118, 86);
    t.roadDark = B(134, 104, 76);
    t.line = B(250, 246, 220);
    t.kerbA = B(220, 60, 60);
    t.kerbB = B(250, 250, 240);
    t.verge = B(150, 200, 70);
    t.vergeDark = B(132, 182, 62);
    t.ground = B(120, 196, 74);
    t.groundAlt = B(232, 204, 96);
    t.hill = B(98, 172, 64);
    t.hillHigh = B(84, 150, 58);
    t.rock = B(170, 166, 150);
    t.rockDark = B(130, 126, 116);
    // Red, unlike the browns the other themes use for wood.
    t.wood = B(196, 60, 50);
    t.water = B(80, 160, 220);
    t.skyTop = B(90, 160, 236);
    t.skyHorizon = B(220, 236, 250);
    t.skyGlow = B(255, 246, 200);
    t.farA = B(110, 170, 90);
    t.farB = B(90, 140, 110);
    t.plant = B(60, 150, 60);
    t.plantDark = B(44, 120, 50);
    t.trunk = B(116, 82, 52);
    t.accentA = B(200, 50, 44);
    t.accentB = B(246, 226, 120);
    t.accentC = B(250, 250, 250);
    // The two heights are independent: Farm rolls more than Western (7 against 5) but rises to
    // little more than half as high far from the track (18 against 34).
    t.hilliness = 7;
    t.wildHeight = 18;
    return t;
}

TrackTheme Jurassic() {
    TrackTheme t;
    t.road = B(110, 96, 90);
    t.roadDark = B(96, 82, 78);
    t.line = B(250, 220, 120);
    t.kerbA = B(250, 170, 40);
    // The dark one of the pair here; in the other themes kerbB is nearly white.
    t.kerbB = B(60, 50, 46);
    t.verge = B(96, 150, 60);
    t.vergeDark = B(80, 130, 52);
    t.ground = B(70, 140, 62);
    t.groundAlt = B(120, 100, 70);
    t.hill = B(60, 118, 58);
    t.hillHigh = B(90, 84, 76);
    t.rock = B(112, 100, 96);
    t.rockDark = B(80, 70, 70);
    t.wood = B(110, 80, 50);
    t.water = B(50, 150, 150);
    t.skyTop = B(120, 110, 190);
    t.skyHorizon = B(250, 176, 120);
    t.skyGlow = B(255, 120, 60);
    t.farA = B(70, 90, 80);
    t.farB = B(96, 70, 70);
    t.plant = B(50, 150, 70);
    t.plantDark = B(36, 110, 56);
    t.trunk = B(100, 76, 50);
    t.accentA = B(240, 90, 40);
    t.accentB = B(200, 210, 80);
    t.accentC = B(230, 220, 200);
    // The largest hilliness and wildHeight of the four themes.
    t.hilliness = 9;
    t.wildHeight = 40;
    return t;
}

}  // namespace

// The reference stays valid until the program ends, and repeated calls for a theme return the same
// object, so callers may keep it instead of copying.
const TrackTheme& ThemeLook(Theme aTheme) {
    // The first call builds all four looks, whichever theme is asked for. Initialisation of local
    // statics is thread-safe, so concurrent first calls build them once.
    static const TrackTheme western = Western(), city = City(), farm = Farm(), jurassic = Jurassic();
    switch (aTheme) {
        case Theme::Western: return western;
        case Theme::City: return city;
        case Theme::Farm: return farm;
        case Theme::Jurassic: return jurassic;
    }
    // A value outside the enumerators falls back to the Western look.
    return western;
}

}  // namespace wk::content
