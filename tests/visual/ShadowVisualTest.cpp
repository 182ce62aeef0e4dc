// The sun's shadow in "Fantastic", drawn offscreen with GL: how dark it
// makes the ground, and split-screen views that share one map drawing as
// each would with a map of its own. Skipped without a GL context.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "visual/OffscreenTest.h"

namespace wk {
namespace {

const Vec3 kSunDir = Vec3{-0.4f, -1, 0.7f}.Normalized();

float Difference(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

class Shadows : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        if (IsSkipped()) return;
        QualitySettings::SetQualityLevel(QualitySettings::IndexOf("Fantastic"));
        engine->CreateObject("Sun")->AddComponent<Light>()->transform().LookAt(kSunDir);
        // Grey ground, and posts standing on it in a row down the road.
        Lit("Ground", {-100, -1, -100}, {100, 0, 100});
        for (int i = 0; i < 9; ++i) {
            float z = 4.0f + 8.0f * static_cast<float>(i);
            Lit("Post" + std::to_string(i), {-1, 0, z}, {1, 6, z + 2});
        }
    }
    void Lit(const std::string& name, Vec3 min, Vec3 max) {
        MeshBuilder b;
        b.Box((min + max) * 0.5f, max - min, Color::Bytes(128, 128, 128));
        auto m = std::make_shared<Material>("Lit");
        m->cull = CullMode::Off;
        engine->CreateObject(name)->AddComponent<MeshRenderer>(b.Build(name), m);
    }
    Camera* View(const std::string& name, Vec3 at, Rect rect) {
        Object* o = engine->CreateObject(name);
        o->transform().SetPosition(at);
        o->transform().LookAt(at + Vec3{0, -0.4f, 1});
        auto* c = o->AddComponent<Camera>();
        c->rect = rect;
        c->clearFlags = ClearFlags::SolidColor;
        return c;
    }
    int ShadowMaps() const { return app->renderer()->stats().shadowPasses; }
};

// The ground in full shadow keeps the ambient light and (1 - strength) of
// the sun's; sunlit ground keeps all of it. A filter whose taps weigh
// wrongly makes the shadow too dark or too light.
TEST_F(Shadows, FullShadowTakesTheLightsStrengthFromTheSunOnly) {
    View("View", {0, 8, -16}, {0, 0, 1, 1});
    app->Run(2);
    ASSERT_EQ(ShadowMaps(), 1);
    Image img = app->Capture();
    const Light& sun = *engine->FindObjectsOfType<Light>()[0];
    // The renderer's defaults without render settings: this ambient, no fog.
    const Color ambient = Color::Bytes(120, 130, 150), albedo = Color::Bytes(128, 128, 128);
    const float diffuse = -kSunDir.y;
    auto shade = [&](float sunShare) {
        Color s = sun.color * (sun.intensity * diffuse * sunShare);
        return Color{albedo.r * (ambient.r + s.r), albedo.g * (ambient.g + s.g), albedo.b * (ambient.b + s.b), 1};
    };
    const Color lit = shade(1), shadowed = shade(1 - sun.shadowStrength);
    int litPixels = 0, shadowPixels = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Color c = img.At(x, y);
            litPixels += Difference(c, lit) < 4.0f / 255;
            shadowPixels += Difference(c, shadowed) < 4.0f / 255;
        }
    EXPECT_GT(litPixels, 50000);
    EXPECT_GT(shadowPixels, 300);
}

// Two views some metres apart share one map that holds both; each draws
// its half as with a map of its own (the same texels, and no shadow beyond
// its own square, where the other view's part of the map would give one),
// and views far apart keep a map each.
TEST_F(Shadows, SplitViewsShareAMapAndDrawAsWithTheirOwn) {
    Camera* top = View("Top", {0, 8, -16}, {0, 0.5f, 1, 0.5f});
    Camera* bottom = View("Bottom", {-2, 8, 4}, {0, 0, 1, 0.5f});
    app->Run(2);
    EXPECT_EQ(ShadowMaps(), 1);
    Image both = app->Capture();
    auto differing = [&](const Image& alone, int y0) {
        int n = 0;
        for (int y = y0; y < y0 + kH / 2; ++y)
            for (int x = 0; x < kW; ++x) n += Difference(both.At(x, y), alone.At(x, y)) > 4.0f / 255;
        return n;
    };
    int shaded = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) shaded += both.At(x, y).r < 0.45f;
    EXPECT_GT(shaded, 1000) << "shadows in the picture";

    bottom->SetEnabled(false);
    app->Run(1);
    EXPECT_EQ(ShadowMaps(), 1);
    EXPECT_LE(differing(app->Capture(), 0), 0) << "the top view";
    bottom->SetEnabled(true);
    top->SetEnabled(false);
    app->Run(1);
    EXPECT_LE(differing(app->Capture(), kH / 2), 0) << "the bottom view";

    top->SetEnabled(true);
    bottom->transform().SetPosition({-80, 3, -2});
    app->Run(1);
    EXPECT_EQ(ShadowMaps(), 2);
}

}  // namespace
}  // namespace wk
