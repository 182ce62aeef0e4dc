// Material scrolling, the crowd flip-book, the sky tube, the live cubemap
// and the radial blur, headless (no renderer: nothing is drawn).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/CrowdScrollScript.h"
#include "game/camera/CubemapScript.h"
#include "game/camera/RadialBlurDTD.h"
#include "game/camera/SkyTubeScript.h"
#include "game/camera/TextureScrollScript.h"

namespace wk::game {
namespace {

// Runs the small rendering scripts on a bare engine and reads back the state they leave in
// materials, transforms, cameras and textures, since no picture exists to compare. The tests
// attach a script to an object, advance it by frames of a chosen length or by calling its methods
// directly, then check the numbers. Several tests turn on who owns a material: the scroll script
// writes to the one that both pads share, while the crowd script must leave the shared one alone.
// The cubemap and blur tests also check that what a script sets up goes away when it is switched
// off.
class RenderingUtilities : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<Engine>();
        engine->MakeActive();
    }
    // The mesh is empty because only the material matters here. The test keeps its own pointer to
    // that material, so it can see whether a script wrote to the shared one or to another.
    Object* WithRenderer(const std::string& name, std::shared_ptr<Material> m) {
        Object* o = engine->CreateObject(name);
        o->AddComponent<MeshRenderer>(std::make_shared<Mesh>(), std::move(m));
        return o;
    }
    std::unique_ptr<Engine> engine;
};

TEST_F(RenderingUtilities, TurboPadsScrollTheirSharedMaterialAndResetItWhenDestroyed) {
    auto pad = std::make_shared<Material>("Unlit");
    Object* a = WithRenderer("Turbo1", pad);
    Object* b = WithRenderer("Turbo2", pad);
    a->AddComponent<TextureScrollScript>();
    b->AddComponent<TextureScrollScript>();
    // Two scripts write to one material, yet the offset moves by a single step of 1/60. Each
    // script writes a total of its own instead of adding to what the material holds; adding would
    // move it by 2/60.
    engine->RunFrame(1.0f / 60.0f);
    // -0.0167 wraps to 0.9833 on the first frame.
    EXPECT_NEAR(pad->mainTextureOffset().y, 1 - 1.0f / 60.0f, 1e-5);
    EXPECT_EQ(pad->mainTextureOffset().x, 0);
    // With the frame above this makes 60 frames, one second in all. At one unit per second the
    // offset has gone once round and is back at 0, give or take float rounding.
    for (int i = 0; i < 59; ++i) engine->RunFrame(1.0f / 60.0f);
    EXPECT_NEAR(pad->mainTextureOffset().y, 0, 1e-3);
    auto* flame = a->GetComponent<TextureScrollScript>();
    // Speeds of both signs and a long frame: each component has to stay wrapped, with both 0 and 1
    // allowed as ends.
    flame->ScrollVector = {0.5f, -2};
    engine->RunFrame(0.3f);
    Vec2 acc = flame->pAccumulatedScrollVector;
    EXPECT_GE(acc.x, 0);
    EXPECT_LE(acc.x, 1);
    EXPECT_GE(acc.y, 0);
    EXPECT_LE(acc.y, 1);
    engine->Destroy(a);
    // The destroy is checked after one more frame, whose zero length adds no scrolling of its own.
    engine->RunFrame(0);
    EXPECT_EQ(pad->mainTextureOffset(), (Vec2{0, 0}));  // for the other pad too
}

TEST_F(RenderingUtilities, CrowdShowsPictures2341OnItsOwnMaterialAfterMoreThanAQuarterSecond) {
    auto crowd = std::make_shared<Material>("Unlit");
    Object* o = WithRenderer("Crowd", crowd);
    o->AddComponent<CrowdScrollScript>();
    std::vector<int> changes;
    std::vector<float> offsets;
    // The script starts on picture 1, so that first picture is not recorded as a change.
    int last = 1;
    for (int frame = 1; frame <= 12; ++frame) {
        engine->RunFrame(0.125f);  // exact in binary: 0.25 s is reached, not passed, at frame 2
        auto* s = o->GetComponent<CrowdScrollScript>();
        if (s->tIndex != last) {
            changes.push_back(frame);
            last = s->tIndex;
            // Read through the renderer, because the script gives it a material of its own and the
            // pointer held above no longer leads to it.
            offsets.push_back(o->GetComponent<MeshRenderer>()->sharedMaterial()->mainTextureOffset().y);
        }
    }
    // The wait must be longer than 0.25 s, so the change comes at 0.375 s, frame 3, and the timer
    // then starts again from zero. Carrying the spare 0.125 s over would bring the second change
    // forward to frame 5.
    EXPECT_EQ(changes, (std::vector<int>{3, 6, 9, 12}));
    // The offset is a quarter of the picture's number: 2 gives 0.5, 4 gives 1.0, and then 1 gives
    // 0.25. Quarters are exact in binary, so the floats can be compared for equality.
    EXPECT_EQ(offsets, (std::vector<float>{0.5f, 0.75f, 1.0f, 0.25f}));
    EXPECT_EQ(crowd->mainTextureOffset().y, 0);  // the shared one is untouched
}

TEST_F(RenderingUtilities, SkyTubeSpinsAboutItsZAxisAndBreathes) {
    Object* o = engine->CreateObject("SkyTube");
    auto* tube = o->AddComponent<SkyTubeScript>();
    // Called by hand, so exactly one step runs and the random turn made in Start stays out of the
    // result.
    tube->FixedUpdate();
    Quat q = o->transform().Rotation();
    EXPECT_NEAR(Quat::Angle(q, Quat::AngleAxis(20, {0, 0, 1})), 0, 1e-3);
    EXPECT_NEAR(o->transform().localScale.z, 1, 1e-6);
    tube->FixedUpdate();
    // The step adds the quaternion's z component, not an angle, to 20 degrees. After the first
    // turn z is sin(10°), about 0.174, so the total is about 40.17 degrees.
    float expected = 20 + (q.z + 20);
    EXPECT_NEAR(Quat::Angle(o->transform().Rotation(), Quat::AngleAxis(expected, {0, 0, 1})), 0, 1e-3);
    // A turn about z leaves q.x at 0, so the sine is 0 and the scale is still 1 here.
    EXPECT_NEAR(o->transform().localScale.z, 1 + 0.04f * std::sin(4 * q.x), 1e-6);
    // Before its first frame it turns by a random angle, about z only.
    Random::Seed(5);
    Object* p = engine->CreateObject("SkyTube2");
    p->AddComponent<SkyTubeScript>()->Start();
    Quat r = p->transform().Rotation();
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 0, 1e-6);
}

TEST_F(RenderingUtilities, CubemapMakesItsHiddenCameraAndCubeAndDropsThemWhenDisabled) {
    auto chrome = std::make_shared<Material>("Lit/Reflective");
    Object* o = WithRenderer("Trophy", chrome);
    o->transform().SetPosition({4, 2, 1});
    auto* script = o->AddComponent<CubemapScript>();
    // Carries out the pending work without running a frame, so the camera is checked as it was set
    // up, before any update.
    engine->FlushPending();
    Object* camObj = engine->Find("CubemapCamera");
    ASSERT_NE(camObj, nullptr);
    Camera* cam = camObj->GetComponent<Camera>();
    EXPECT_EQ(cam, script->pCam);
    EXPECT_FALSE(cam->enabled());
    // As 32 bits, -5 is 0xFFFFFFFB: every bit is set except bit 2, so the camera draws all layers
    // but layer 2.
    EXPECT_EQ(cam->cullingMask, static_cast<uint32_t>(-5));
    EXPECT_EQ(cam->farClipPlane, 200);
    EXPECT_EQ(cam->clearFlags, ClearFlags::SolidColor);
    EXPECT_EQ(cam->backgroundColor, Color::Black());
    EXPECT_EQ(camObj->transform().Position(), (Vec3{4, 2, 1}));
    ASSERT_TRUE(script->rtex);
    EXPECT_TRUE(script->rtex->IsCube());
    EXPECT_EQ(script->rtex->width(), 256);
    EXPECT_EQ(script->rtex->depthBits(), 16);
    EXPECT_EQ(chrome->GetTexture("_Cube"), script->rtex);
    // The capture camera follows the object.
    o->transform().SetPosition({0, 5, 0});
    engine->RunFrame(1.0f / 60.0f);
    EXPECT_EQ(script->pCam->transform().Position(), (Vec3{0, 5, 0}));
    // From the next frame on, camObj and cam point to a removed object and must not be used. The
    // material has to let go of the texture as well, or it would go on holding the cubemap.
    o->SetActive(false);
    engine->RunFrame(1.0f / 60.0f);
    EXPECT_EQ(engine->Find("CubemapCamera"), nullptr);
    EXPECT_EQ(script->rtex, nullptr);
    EXPECT_EQ(chrome->GetTexture("_Cube"), nullptr);
}

TEST_F(RenderingUtilities, RadialBlurNeedsItsShaderAndSetsTheBlurProperties) {
    {
        LogCapture log;
        Object* o = engine->CreateObject("Cam");
        Camera* cam = o->AddComponent<Camera>();
        // No shader name is set, so the script reports it and adds no effect to the camera.
        o->AddComponent<RadialBlurDTD>();
        engine->RunFrame(1.0f / 60.0f);
        EXPECT_TRUE(log.Contains("shader missing!"));
        EXPECT_TRUE(cam->ImageEffects().empty());
    }
    Object* o = engine->CreateObject("Cam2");
    Camera* cam = o->AddComponent<Camera>();
    auto* blur = o->AddComponent<RadialBlurDTD>();
    blur->rbShader = "ImageEffect/RadialBlur";
    blur->blurStrength = 3;
    blur->deltaCenterX = 12;
    engine->RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(blur->isOpenGL);  // headless: no graphics device
    ASSERT_EQ(cam->ImageEffects().size(), 1u);
    ImageEffect* e = cam->ImageEffects()[0];
    EXPECT_EQ(e->material->shader(), "ImageEffect/RadialBlur");
    // Nothing is drawn, so the test makes the call that fills in the material before a blur pass.
    // It copies the script's fields each time, which is why the change to isOpenGL below shows up
    // at the second call.
    e->prepare(*e->material, 640, 360);
    EXPECT_EQ(e->material->GetFloat("_BlurStrength"), 3);
    EXPECT_EQ(e->material->GetFloat("_BlurWidth"), 1);
    EXPECT_EQ(e->material->GetFloat("_iHeight"), 1);
    EXPECT_EQ(e->material->GetFloat("_iWidth"), 1);
    EXPECT_EQ(e->material->GetFloat("_iDeltaCenterX"), 12);
    blur->isOpenGL = true;
    e->prepare(*e->material, 640, 360);
    EXPECT_EQ(e->material->GetFloat("_iHeight"), 640);  // width into height, as authored
    EXPECT_EQ(e->material->GetFloat("_iWidth"), 360);
    blur->SetEnabled(false);
    EXPECT_TRUE(cam->ImageEffects().empty());
    blur->SetEnabled(true);
    // One effect and not two: enabling again puts back the one that disabling took out.
    EXPECT_EQ(cam->ImageEffects().size(), 1u);
}

}  // namespace
}  // namespace wk::game
