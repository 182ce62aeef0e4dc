// wildkart-sim shot: renders a named scene offscreen for some seconds of
// fixed-time frames and writes the last picture as a PNG.
#include <cmath>
#include <cstdio>

#include "engine/app/Application.h"
#include "engine/app/ShotScenes.h"
#include "engine/app/TestScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"
#include "game/data/Data.h"
#include "engine/render/Renderer.h"
#include "sim/Command.h"

namespace wk::sim {
namespace {

// Renders a scene to a PNG: the options are checked, the scene's setup function is found by name,
// an offscreen application is opened on a new engine, the setup fills that engine, and after a
// fixed number of frames the picture is captured and written. The built-in test scene is
// registered under a name like the others and reads its own option from the same arguments. Every
// refusal or failure ends the command with status 1.
bool SetupTest(Engine& engine, const ShotArgs& args, std::string* error) {
    TestSceneOptions options;
    options.splitScreen = !Flag(args, "--single");
    BuildTestScene(engine, options);
    return true;
}
ShotSceneRegistration testScene("test", SetupTest);

bool ParseSize(const std::string& text, int* w, int* h) {
    int a = 0, b = 0;
    char x = 0;
    // "1280x720" fills all three fields: 1280, 'x' and 720. The outputs are written only after
    // both sides are found to lie within 16 to 8192, so a refused size leaves them as they were.
    if (std::sscanf(text.c_str(), "%d%c%d", &a, &x, &b) != 3 || (x != 'x' && x != 'X') || a < 16 || b < 16 ||
        a > 8192 || b > 8192)
        return false;
    *w = a;
    *h = b;
    return true;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "wildkart-sim shot: %s\n", message.c_str());
    return 1;
}

int RunShot(const Args& args) {
    std::string scene = Option(args, "--scene", "test");
    std::string out = Option(args, "--out");
    std::string quality = Option(args, "--quality", "low");
    float seconds = 0;
    try {
        seconds = std::stof(Option(args, "--seconds", "1"));
    } catch (...) {
        return Fail("--seconds needs a number, not '" + Option(args, "--seconds") + "'");
    }
    if (out.empty()) return Fail("--out F.png is required");
    // Written as a negation so that NaN, which stof accepts as "nan", is refused too: NaN >= 0 is
    // false.
    if (!(seconds >= 0) || seconds > 600) return Fail("--seconds must be between 0 and 600");
    AppConfig config;
    config.mode = AppMode::Offscreen;
    if (!ParseSize(Option(args, "--size", "1280x720"), &config.width, &config.height))
        return Fail("--size must look like 1280x720, not '" + Option(args, "--size") + "'");
    if (quality != "low" && quality != "high") return Fail("--quality is low or high, not '" + quality + "'");
    const ShotSceneSetup* setup = ShotScenes::Find(scene);
    if (!setup) {
        std::string names;
        for (const auto& [name, fn] : ShotScenes::All()) names += (names.empty() ? "" : ", ") + name;
        return Fail("no scene '" + scene + "' (scenes: " + names + ")");
    }

    Log::SetEcho(true);
    const int level = QualitySettings::IndexOf(quality == "high" ? "Fantastic" : "Very Low");
    // Set before the engine and the application exist, so that both start at the chosen level; it
    // is set again after the scene's setup.
    QualitySettings::SetQualityLevel(level);
    Engine engine;
    engine.MakeActive();
    Application app(engine, config);
    std::string error;
    if (!app.Open(&error)) return Fail(error);
    // The setup needs the active engine and the opened application, and gets the whole argument
    // list so that a scene can have options of its own.
    if (!(*setup)(engine, args, &error)) return Fail("scene '" + scene + "': " + error);
    // A game scene applies the game's own visual options (now, or when its
    // level has loaded): the command's level wins.
    QualitySettings::SetQualityLevel(level);
    game::Data::highDetails = quality == "high";
    // Rounded to the nearest whole frame: at a frame time of 1/60 s, 0.5 seconds make 30 frames.
    // --seconds 0 still runs one frame, so there is a picture to capture.
    int frames = std::max(1, static_cast<int>(std::lround(seconds / config.fixedFrameTime)));
    app.Run(frames);
    Image picture = app.Capture();
    if (!picture.WritePng(out)) return Fail("cannot write " + out);
    const RenderStats& s = app.renderer()->stats();
    std::printf("wrote %s: %dx%d, scene %s, %d frames, quality %s, %d cameras, %d draw calls, %lld triangles\n",
                out.c_str(), picture.width, picture.height, scene.c_str(), frames,
                QualitySettings::Current().name.c_str(), s.cameras, s.drawCalls, s.triangles);
    return 0;
}

Registration reg("shot", "render a scene offscreen: --scene NAME --seconds S --out F.png [--size WxH] [--quality low|high]",
                 RunShot);

}  // namespace
}  // namespace wk::sim
