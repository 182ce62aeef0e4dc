// Pictures drawn offscreen with GL (a display or Xvfb with Mesa llvmpipe):
// the test scene, render targets, cube maps, image effects, the interface
// list and shader errors. Skipped with a message when no GL context opens.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <tuple>

#include "engine/app/Application.h"
#include "engine/app/TestScene.h"
#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/Shaders.h"
#include "game/camera/CubemapScript.h"
#include "game/camera/RadialBlurDTD.h"
#include "visual/OffscreenTest.h"

namespace wk {
namespace {

float ColourDistance(Color a, const unsigned char b[3]) {
    float dr = a.r * 255 - b[0], dg = a.g * 255 - b[1], db = a.b * 255 - b[2];
    return std::sqrt(dr * dr + dg * dg + db * db);
}

Color Mean(const Image& img, int x0, int y0, int x1, int y1) {
    Color sum{0, 0, 0, 0};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum = sum + img.At(x, y);
    return sum * (1.0f / static_cast<float>((x1 - x0) * (y1 - y0)));
}

// Fraction of the pixels in rows [y0, y1) within `radius` of a colour.
float NearFraction(const Image& img, int y0, int y1, const unsigned char c[3], float radius) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.width; ++x) n += ColourDistance(img.At(x, y), c) < radius;
    return static_cast<float>(n) / static_cast<float>((y1 - y0) * img.width);
}

class Pictures : public OffscreenTest {
protected:
    void Save(const Image& img, const std::string& name) {
        auto dir = std::filesystem::temp_directory_path() / "wildkart-visual";
        std::filesystem::create_directories(dir);
        img.WritePng((dir / (name + ".png")).string());
    }
    Object* Box(const std::string& name, Vec3 at, Vec3 size, Color c, const std::string& shader = "Unlit") {
        MeshBuilder b;
        b.Box({0, 0, 0}, size, c);
        Object* o = engine->CreateObject(name);
        o->transform().SetPosition(at);
        auto m = std::make_shared<Material>(shader);
        m->cull = CullMode::Off;
        o->AddComponent<MeshRenderer>(b.Build(name), m);
        return o;
    }
    Camera* LookingAt(Vec3 from, Vec3 to) {
        Object* o = engine->CreateObject("Camera");
        o->transform().SetPosition(from);
        o->transform().LookAt(to);
        auto* c = o->AddComponent<Camera>();
        c->clearFlags = ClearFlags::SolidColor;
        c->backgroundColor = Color::Black();
        return c;
    }
};

TEST_F(Pictures, TestSceneShowsTwoDifferentViewsWithSkyAboveAndFogAtTheHorizon) {
    BuildTestScene(*engine);
    app->Run(30);
    Image img = app->Capture();
    Save(img, "test_scene");
    ASSERT_EQ(img.width, kW);
    ASSERT_EQ(img.height, kH);

    // Not blank: many colours and real contrast.
    std::set<int> colours;
    double lum = 0, lum2 = 0;
    for (int y = 0; y < kH; y += 2)
        for (int x = 0; x < kW; x += 2) {
            Color c = img.At(x, y);
            colours.insert((int(c.r * 15) << 8) | (int(c.g * 15) << 4) | int(c.b * 15));
            double l = (c.r + c.g + c.b) / 3 * 255;
            lum += l;
            lum2 += l * l;
        }
    double n = (kW / 2) * (kH / 2), mean = lum / n;
    EXPECT_GT(colours.size(), 60u);
    EXPECT_GT(std::sqrt(lum2 / n - mean * mean), 15.0);

    // The two views (top and bottom halves) follow different karts.
    double diff = 0;
    for (int y = 0; y < kH / 2; ++y)
        for (int x = 0; x < kW; ++x) {
            Color a = img.At(x, y), b = img.At(x, y + kH / 2);
            diff += std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
        }
    EXPECT_GT(diff / (kW * kH / 2) * 255 / 3, 8.0);

    for (int view = 0; view < 2; ++view) {
        int top = view * kH / 2, bottom = top + kH / 2;
        // The sky at the top of each view: blue, nearer the zenith colour than the fog.
        // (Clouds cover part of it.)
        Color sky = Mean(img, 0, top, kW, top + 8);
        EXPECT_GT(sky.b, sky.r + 0.1f) << "view " << view;
        EXPECT_GT(NearFraction(img, top, top + 8, testscene::kSkyTop, 40), 0.3f) << "view " << view;
        // Fog where the far ground meets the sky, next to none on the near
        // road (the smoke comes close to its colour).
        float band = 0;
        for (int y = top; y + 6 <= top + (bottom - top) / 2; y += 6)
            band = std::max(band, NearFraction(img, y, y + 6, testscene::kFog, 28));
        EXPECT_GT(band, 0.25f) << "view " << view;
        EXPECT_LT(NearFraction(img, bottom - 20, bottom, testscene::kFog, 28), 0.05f) << "view " << view;
    }
    EXPECT_EQ(app->renderer()->stats().cameras, 4);
}

TEST_F(Pictures, FantasticAddsTheSunShadowAndTheImageEffects) {
    BuildTestScene(*engine, {false, 0, 2, 0});
    Object* view = engine->Find("ViewCamera1");
    ASSERT_NE(view, nullptr);
    auto* blur = view->AddComponent<game::RadialBlurDTD>();
    blur->rbShader = "ImageEffect/RadialBlur";
    blur->blurStrength = 6;
    app->Run(10);
    EXPECT_TRUE(blur->isOpenGL);
    Image low = app->Capture();
    EXPECT_EQ(app->renderer()->stats().shadowPasses, 0);
    EXPECT_EQ(app->renderer()->stats().effectPasses, 0);
    QualitySettings::SetQualityLevel(QualitySettings::IndexOf("Fantastic"));
    app->Frame(0);
    Image high = app->Capture();
    Save(high, "fantastic_blur");
    EXPECT_EQ(app->renderer()->stats().shadowPasses, 1);  // the view, not its sky camera
    EXPECT_EQ(app->renderer()->stats().effectPasses, 1);
    // The blur grows with distance from the centre: corners change more than the middle.
    auto change = [&](int x0, int y0) {
        double d = 0;
        for (int y = y0; y < y0 + 20; ++y)
            for (int x = x0; x < x0 + 20; ++x) {
                Color a = low.At(x, y), b = high.At(x, y);
                d += std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
            }
        return d;
    };
    EXPECT_GT(change(0, kH - 20) + change(kW - 20, kH - 20), change(kW / 2 - 10, kH / 2 - 10));
}

// "Very Low" lights meshes with flat faces per vertex, the light of each
// face held by its last vertex; other meshes take the per-pixel flat light.
// Both must give the same picture, on the front and the back of faces.
TEST_F(Pictures, VertexLightMatchesFlatLightOnBothSidesOfFaces) {
    ASSERT_TRUE(QualitySettings::Current().vertexLighting);
    Object* sun = engine->CreateObject("Sun");
    sun->transform().LookAt(Vec3{-0.4f, -1, 0.7f});
    sun->AddComponent<Light>();
    MeshBuilder box, quad;
    box.Box({0, 0, 0}, {2, 2, 2}, Color::Bytes(200, 160, 90));
    // Seen from behind, and lit on that side.
    quad.Quad({3.5f, -1, -0.5f}, {3.5f, 1, -0.5f}, {2, 1, 1}, {2, -1, 1}, Color::Bytes(90, 170, 220));
    auto lit = std::make_shared<Material>("Lit");
    lit->cull = CullMode::Off;
    auto* boxRenderer = engine->CreateObject("Box")->AddComponent<MeshRenderer>(box.Build("Box", MeshBuilder::Uv::Drop), lit);
    auto* quadRenderer = engine->CreateObject("Quad")->AddComponent<MeshRenderer>(quad.Build("Quad", MeshBuilder::Uv::Drop), lit);
    ASSERT_TRUE(boxRenderer->mesh->flatFaces);
    LookingAt({3.5f, 2.5f, -4}, {0.8f, 0, 0});
    app->Run(1);
    Image byVertex = app->Capture();
    for (MeshRenderer* r : {boxRenderer, quadRenderer}) {
        r->mesh->flatFaces = false;
        r->mesh->MarkChanged();
    }
    app->Run(1);
    Image byPixel = app->Capture();
    Save(byVertex, "vertex_light");
    std::set<int> shades;
    int differing = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Color a = byVertex.At(x, y), b = byPixel.At(x, y);
            differing += std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 4.0f / 255;
            shades.insert((int(a.r * 63) << 12) | (int(a.g * 63) << 6) | int(a.b * 63));
        }
    EXPECT_GE(shades.size(), 5u) << "three box faces, two quad sides and the background";
    EXPECT_EQ(differing, 0);
}

// A mesh that only the renderer reads gives its arrays to the GPU: the
// same picture from the second frame on, the counts the ground check reads
// kept, and a mesh not marked so keeps its arrays.
TEST_F(Pictures, UploadOnlyMeshesDrawTheSameAfterLettingGoOfTheirArrays) {
    Object* kept = Box("Kept", {-1.5f, 0, 0}, {2, 2, 2}, Color::Bytes(200, 160, 90));
    Object* given = Box("Given", {1.5f, 0, 0}, {2, 2, 2}, Color::Bytes(90, 170, 220));
    Mesh& mesh = *given->GetComponent<MeshRenderer>()->mesh;
    mesh.freeArraysWhenUploaded = true;
    LookingAt({0, 2, -6}, {0, 0, 0});
    app->Run(1);
    Image first = app->Capture();
    EXPECT_TRUE(mesh.arraysFreed());
    EXPECT_EQ(mesh.vertices.capacity(), 0u);
    EXPECT_EQ(mesh.TriangleCount(0), 12);
    EXPECT_FALSE(kept->GetComponent<MeshRenderer>()->mesh->vertices.empty());
    app->Run(1);
    Image second = app->Capture();
    int lit = 0, differing = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Color a = first.At(x, y), b = second.At(x, y);
            lit += a.b > 0.5f && a.r < 0.5f;
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_GT(lit, 1000) << "the blue box is drawn";
    EXPECT_EQ(differing, 0);
}

TEST_F(Pictures, CameraDrawsIntoATextureThatAnotherCameraShows) {
    Object* green = Box("Green", {0, 100, 5}, {4, 4, 1}, Color::Bytes(0, 255, 0));
    green->layer = 20;
    Camera* capture = LookingAt({0, 100, 0}, {0, 100, 5});
    capture->cullingMask = 1u << 20;
    capture->targetTexture = std::make_shared<RenderTexture>(64, 64);
    capture->depth = -1;
    // A screen showing the captured texture, seen by the main camera.
    MeshBuilder b;
    b.Quad({-2, -2, 0}, {-2, 2, 0}, {2, 2, 0}, {2, -2, 0}, Color::White());
    auto m = std::make_shared<Material>("Unlit");
    m->SetMainTexture(capture->targetTexture);
    m->cull = CullMode::Off;
    engine->CreateObject("Screen")->AddComponent<MeshRenderer>(b.Build("Screen"), m);
    Camera* main = LookingAt({0, 0, -5}, {0, 0, 0});
    main->cullingMask = ~(1u << 20);
    app->Run(2);
    Image img = app->Capture();
    Color c = img.At(kW / 2, kH / 2);
    EXPECT_GT(c.g, 0.9f);
    EXPECT_LT(c.r, 0.1f);
    EXPECT_LT(img.At(5, 5).g, 0.1f);  // black around the screen
}

TEST_F(Pictures, SmallerMipLevelsShowTheSamePictureTheRightWayUp) {
    // Red over blue, drawn large (the full-size level) and far off (a level
    // of a few texels): an incomplete chain samples black, a flipped level
    // shows blue on top.
    std::vector<uint8_t> px(64 * 64 * 4, 255);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &px[static_cast<size_t>(y * 64 + x) * 4];
            p[0] = y < 32 ? 255 : 0, p[1] = 0, p[2] = y < 32 ? 0 : 255;
        }
    auto texture = Texture::FromPixels("RedOverBlue", 64, 64, px);
    texture->filterMode = FilterMode::Trilinear;
    for (auto [name, x, z, half] : {std::tuple{"Near", -1.2f, 0.0f, 1.0f}, std::tuple{"Far", 3.0f, 60.0f, 1.0f}}) {
        MeshBuilder b;
        b.Quad({-half, -half, 0}, {-half, half, 0}, {half, half, 0}, {half, -half, 0}, Color::White());
        auto m = std::make_shared<Material>("Unlit");
        m->SetMainTexture(texture);
        m->cull = CullMode::Off;
        Object* o = engine->CreateObject(name);
        o->transform().SetPosition({x, 0, z});
        o->AddComponent<MeshRenderer>(b.Build(name), m);
    }
    LookingAt({0, 0, -4}, {0, 0, 0});
    app->Run(2);
    Image img = app->Capture();
    Save(img, "mip_levels");
    // Rows a quarter in from the top and bottom of each quad's middle column.
    auto rowColours = [&](int x, int yTop, int yBottom) { return std::pair{img.At(x, yTop), img.At(x, yBottom)}; };
    int nearX = -1, farX = -1, nearTop = kH, nearBottom = 0, farTop = kH, farBottom = 0;
    for (int x = 0; x < kW; ++x)
        for (int y = 0; y < kH; ++y) {
            const Color c = img.At(x, y);
            if (c.r + c.b < 0.3f) continue;
            const bool far = x > kW / 2;
            (far ? farX : nearX) = x;
            int& top = far ? farTop : nearTop;
            int& bottom = far ? farBottom : nearBottom;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    ASSERT_GE(nearX, 0);
    ASSERT_GE(farX, 0) << "the far quad is missing (an incomplete mip chain draws black)";
    ASSERT_GT(farBottom - farTop, 3);
    for (auto [top, bottom] : {rowColours(nearX - 2, nearTop + (nearBottom - nearTop) / 4, nearBottom - (nearBottom - nearTop) / 4),
                               rowColours(farX - 1, farTop + (farBottom - farTop) / 4, farBottom - (farBottom - farTop) / 4)}) {
        EXPECT_GT(top.r, 0.6f);
        EXPECT_LT(top.b, 0.4f);
        EXPECT_GT(bottom.b, 0.6f);
        EXPECT_LT(bottom.r, 0.4f);
    }
}

TEST_F(Pictures, WarmingUpTheProgramsLeavesThePictureAsItWas) {
    Box("Lit", {-1, 0, 0}, {1, 1, 1}, Color::Bytes(200, 120, 40), "Lit");
    Box("Clear", {1, 0, 0}, {1, 1, 1}, Color(0.2f, 0.4f, 1, 0.5f), "Unlit/Transparent");
    engine->CreateObject("Sun")->AddComponent<Light>();
    LookingAt({0, 1, -4}, {0, 0, 0});
    app->Run(2);
    const Image before = app->Capture();
    // The interface is warmed on the screen itself, its corner pixel included.
    auto red = std::make_shared<Texture>(8, 8, Color::Bytes(255, 0, 0));
    red->filterMode = FilterMode::Trilinear;
    red->wrapMode = TextureWrap::Clamp;
    int steps = 0;
    while (app->renderer()->WarmUpStep(QualitySettings::Current(), {red}) && steps < 100) ++steps;
    EXPECT_GT(steps, 0);
    EXPECT_LT(steps, 100) << "the warm-up never ends";
    EXPECT_FALSE(app->renderer()->WarmUpStep(QualitySettings::Current(), {red}));
    EXPECT_TRUE(app->Capture().rgba == before.rgba) << "the warm-up drew on the screen";
    app->Run(1);
    EXPECT_TRUE(app->Capture().rgba == before.rgba) << "the warm-up changed the next picture";
}

TEST_F(Pictures, LiveCubemapReflectsWhatIsOnEachSide) {
    Box("Red", {30, 0, 0}, {2, 60, 60}, Color::Bytes(255, 0, 0));
    Box("Blue", {-30, 0, 0}, {2, 60, 60}, Color::Bytes(0, 0, 255));
    Box("Green", {0, 30, 0}, {60, 2, 60}, Color::Bytes(0, 255, 0));
    MeshBuilder b;
    b.Sphere({0, 0, 0}, 1, 3, Color::White());
    auto chrome = std::make_shared<Material>("Lit/Reflective");
    chrome->SetFloat("_Reflectivity", 1);
    Object* ball = engine->CreateObject("Ball");
    ball->AddComponent<MeshRenderer>(b.Build("Ball"), chrome);
    ball->AddComponent<game::CubemapScript>();
    LookingAt({0, 0, -4}, {0, 0, 0});
    app->Run(2);
    Image img = app->Capture();
    Save(img, "cubemap");
    // The ball spans about 200 pixels; its right side faces +X (red), its
    // left side -X (blue), its top +Y (green).
    Color right = img.At(kW / 2 + 70, kH / 2), left = img.At(kW / 2 - 70, kH / 2), top = img.At(kW / 2, kH / 2 - 70);
    EXPECT_GT(right.r, right.b + 0.3f) << right.r << " " << right.g << " " << right.b;
    EXPECT_GT(left.b, left.r + 0.3f) << left.r << " " << left.g << " " << left.b;
    EXPECT_GT(top.g, top.r + 0.3f) << top.r << " " << top.g << " " << top.b;
}

TEST_F(Pictures, InterfaceListDrawsOverTheCamerasInCanvasUnits) {
    LookingAt({0, 0, -5}, {0, 0, 0})->backgroundColor = Color::Bytes(0, 0, 80);
    Renderer* r = app->renderer();
    r->SetInterfaceCallback([](InterfaceDrawList& list, int w, int h) {
        list.SetCanvas(-640, 640, -360, 360);  // a centred virtual canvas
        list.Quad(nullptr, {-640, 260, 200, 100}, {0, 0, 1, 1}, Color(1, 0.5f, 0, 1));  // upper left corner
        list.Quad(nullptr, {-50, -50, 100, 100}, {0, 0, 1, 1}, Color(1, 1, 1, 0.5f));   // half see-through
    });
    app->Run(1);
    Image img = app->Capture();
    Color corner = img.At(10, 10), centre = img.At(kW / 2, kH / 2), outside = img.At(kW / 2, 10);
    EXPECT_NEAR(corner.r, 1, 0.02);
    EXPECT_NEAR(corner.g, 0.5f, 0.02);
    EXPECT_NEAR(centre.r, 0.5f, 0.03);
    EXPECT_NEAR(centre.b, (0.5f + 80.0f / 255 * 0.5f), 0.03);
    EXPECT_NEAR(outside.b, 80.0f / 255, 0.02);
    EXPECT_TRUE(r->interfaceList().Empty());
}

TEST_F(Pictures, ShaderErrorsNameTheShader) {
    Renderer* r = app->renderer();
    std::string error;
    EXPECT_FALSE(r->AddShader("Broken/Glow", "void main() { gl_Position = vec4(0.0); }", "this is not glsl", &error));
    EXPECT_NE(error.find("Shader 'Broken/Glow' (fragment) does not compile"), std::string::npos) << error;
    EXPECT_FALSE(r->HasShader("Broken/Glow"));
    for (const auto& s : gl::BuiltInShaders()) EXPECT_TRUE(r->HasShader(s.name)) << s.name;  // compiled on first use
    EXPECT_TRUE(r->AddShader("Flat/Red", "void main() { gl_Position = vec4(0.0); }",
                             "out vec4 c; void main() { c = vec4(1.0, 0.0, 0.0, 1.0); }", &error))
        << error;
    // A material of a shader that does not exist is reported once and not drawn.
    LogCapture log;
    Object* o = Box("Ghost", {0, 0, 0}, {1, 1, 1}, Color::White(), "Glow/Missing");
    o->GetComponent<MeshRenderer>()->sharedMaterial()->name = "GhostMaterial";
    LookingAt({0, 0, -5}, {0, 0, 0});
    app->Run(3);
    EXPECT_EQ(log.Count("Shader 'Glow/Missing' does not exist (material 'GhostMaterial')"), 1);
    EXPECT_LT(app->Capture().At(kW / 2, kH / 2).r, 0.05f);
}

}  // namespace
}  // namespace wk

namespace wk {
namespace {

struct PauseProbe : Behaviour {
    std::vector<bool> pauses;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

// The same shaders under the ES 3.0 header, as a web build compiles them.
TEST(GlesDialect, TestSceneDrawsOnAnEs3Context) {
    Engine engine;
    engine.MakeActive();
    AppConfig config;
    config.mode = AppMode::Offscreen;
    config.gles = true;
    config.width = 320;
    config.height = 180;
    Application app(engine, config);
    std::string error;
    if (!app.Open(&error)) GTEST_SKIP() << "no GLES 3.0 context here: " << error;
    EXPECT_NE(app.renderer()->DeviceVersion().find("OpenGL ES"), std::string::npos) << app.renderer()->DeviceVersion();
    QualitySettings::SetQualityLevel(1);  // shadow and effect shaders too
    BuildTestScene(engine);
    app.Run(5);
    QualitySettings::Reset();
    Image img = app.Capture();
    Color sky = Mean(img, 0, 0, img.width, 4);
    EXPECT_GT(sky.b, sky.r + 0.1f);
    EXPECT_GT(app.renderer()->stats().shadowPasses, 0);
    // Built-in programs are compiled on first use: every one must compile in this dialect too.
    for (const auto& s : gl::BuiltInShaders()) EXPECT_TRUE(app.renderer()->HasShader(s.name)) << s.name;
}

TEST(Window, ReportsFocusChangesFollowsItsSizeAndQuits) {
    Engine engine;
    engine.MakeActive();
    engine.AddService<Input>();
    AppConfig config;
    config.width = 320;
    config.height = 200;
    config.vsync = false;
    Application app(engine, config);
    std::string error;
    if (!app.Open(&error)) GTEST_SKIP() << "no window can be opened here: " << error;
    auto* probe = engine.CreateObject("Probe")->AddComponent<PauseProbe>();
    app.Frame(1.0f / 60.0f);  // the probe wakes
    EXPECT_EQ(app.renderer()->screenWidth(), app.pixelWidth());
    EXPECT_EQ(engine.Get<Input>()->ScreenWidth(), 320);
    for (auto event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(event);
        SDL_PushEvent(&e);
        app.Frame(1.0f / 60.0f);
    }
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));

    ASSERT_TRUE(app.SetFullScreen(false, 400, 240));
    for (int i = 0; i < 100 && app.renderer()->screenWidth() != 400; ++i) {
        app.Frame(1.0f / 60.0f);
        SDL_Delay(5);
    }
    EXPECT_EQ(app.renderer()->screenWidth(), 400);
    EXPECT_EQ(app.renderer()->screenHeight(), 240);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(app.Run(1000), 0);
    EXPECT_TRUE(app.quitting());
    EXPECT_LT(engine.time().frameCount, 200);
}

}  // namespace
}  // namespace wk
