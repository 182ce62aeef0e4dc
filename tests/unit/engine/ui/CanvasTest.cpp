/*
 * Checks how a canvas of 1280 x 720 units is fitted to windows of other shapes, and that camera,
 * pointer and anchors agree on the result. The first test covers the mapping alone, as plain
 * arithmetic. The others resize the screen or window, run a frame and compare what the scene
 * objects show with the same mapping.
 */
#include <gtest/gtest.h>

#include "UiTestFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasMapping.h"
#include "engine/ui/UiAnchor.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCollider.h"
#include "engine/ui/UiSprite.h"

using namespace wk;

TEST(CanvasMapping, TheWholeCanvasFitsEveryAspectAndTheSpareIsVisible) {
    struct Case {
        float w, h;
        float scale;
        Vec2 visible;
    } cases[] = {
        {1280, 720, 1, {1280, 720}},
        {1920, 1080, 1.5f, {1280, 720}},
        {1024, 768, 0.8f, {1280, 960}},          // 4:3: taller
        {2560, 1080, 1.5f, {2560 / 1.5f, 720}},  // 21:9: wider
        {720, 1280, 0.5625f, {1280, 1280 / 0.5625f}},  // portrait phone
    };
    // The scale is the smaller of width / 1280 and height / 720. For 1024 x 768 these are 0.8 and
    // about 1.07, so 0.8 is used, and the visible height is 768 / 0.8 = 960.
    for (const auto& c : cases) {
        CanvasMapping m = CanvasMapping::For(c.w, c.h);
        EXPECT_FLOAT_EQ(m.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_NEAR(m.visibleSize.x, c.visible.x, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(m.visibleSize.y, c.visible.y, 0.01f) << c.w << "x" << c.h;
        // The canvas centre is the screen centre and the corners map back and forth.
        Vec2 centre = m.CanvasToScreen({0, 0});
        EXPECT_FLOAT_EQ(centre.x, c.w / 2);
        EXPECT_FLOAT_EQ(centre.y, c.h / 2);
        Vec2 corner = m.ScreenToCanvas({c.w, c.h});
        EXPECT_NEAR(corner.x, m.VisibleMax().x, 0.01f);
        EXPECT_NEAR(corner.y, m.VisibleMax().y, 0.01f);
        Vec2 back = m.CanvasToScreen(m.ScreenToCanvas({17, 33}));
        EXPECT_NEAR(back.x, 17, 1e-3f);
        EXPECT_NEAR(back.y, 33, 1e-3f);
    }
    // A degenerate window does not divide by zero.
    CanvasMapping zero = CanvasMapping::For(0, 0);
    EXPECT_GT(zero.scale, 0);
}

class CanvasRootTest : public test::UiFixture {};

TEST_F(CanvasRootTest, TheRootCameraSeesTheVisibleCanvasOnTheInterfaceLayer) {
    system().SetScreenSize(1024, 768);
    Frame();
    Camera* cam = root->camera();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->orthographic);
    // Half the visible height: 960 / 2.
    EXPECT_FLOAT_EQ(cam->orthographicSize, 480);
    EXPECT_TRUE(cam->DrawsLayer(8));
    EXPECT_FALSE(cam->DrawsLayer(0));
    EXPECT_EQ(rootObject->layer, 8);
    // The canvas point (640, 360) is drawn where the camera projects it.
    Vec3 s = cam->WorldToScreenPoint({640, 360, 0}, 1024, 768);
    // With scale 0.8 this is (512 + 640 * 0.8, 384 + 360 * 0.8) = (1024, 672), so the camera and
    // the mapping must place it alike.
    Vec2 expected = root->mapping().CanvasToScreen({640, 360});
    EXPECT_NEAR(s.x, expected.x, 0.5f);
    EXPECT_NEAR(s.y, expected.y, 0.5f);
}

TEST_F(CanvasRootTest, PointersAtAnotherAspectHitTheButtonTheyAreOver) {
    input->SetWindowSize(1024, 768);
    Object* b = Child("CornerButton", {560, 300});
    b->AddComponent<UiSprite>()->size = {100, 60};
    b->AddComponent<UiCollider>();
    auto* button = b->AddComponent<UiButton>();
    button->targetName = "";
    Frame();
    // Canvas (560, 300) on a 1024 x 768 window: scale 0.8, centre (512, 384).
    input->SetMousePosition({512 + 560 * 0.8f, 384 + 300 * 0.8f});
    input->SetMouseButton(0, true);
    Frame();
    // The pointer is at (960, 624). Read with the default window's mapping it would be canvas
    // (320, 264), well left of the button, which starts at x 510.
    EXPECT_TRUE(button->pressed());
    EXPECT_TRUE(input->PointerOverUi());
    // The canvas centre, away from the button. The mouse button is still held, yet the pointer no
    // longer counts as over the interface.
    input->SetMousePosition({512, 384});
    Frame();
    EXPECT_FALSE(input->PointerOverUi());
}

TEST_F(CanvasRootTest, AnchorsFollowTheVisibleEdges) {
    Object* a = Child("TopLeft", {0, 0});
    auto* anchor = a->AddComponent<UiAnchor>();
    // Left edge and top edge. The offset is added in canvas units with y up, so (20, -20) moves
    // inwards: x is -853.3 + 20 and y is 360 - 20 = 340.
    anchor->point = {0, 1};
    anchor->offset = {20, -20};
    system().SetScreenSize(2560, 1080);  // visible width 1706.7
    Frame();
    EXPECT_NEAR(a->transform().localPosition.x, -2560 / 3.0f + 20, 0.05f);
    EXPECT_NEAR(a->transform().localPosition.y, 340, 0.05f);
    // A second size shows that the anchor is worked out again after a change: the left edge is now
    // -640, giving -620.
    system().SetScreenSize(1280, 720);
    Frame();
    EXPECT_NEAR(a->transform().localPosition.x, -620, 0.05f);
}
