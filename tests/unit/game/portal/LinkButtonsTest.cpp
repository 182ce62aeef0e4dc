// The link button and the Jovarra branding button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCollider.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "game/data/Data.h"
#include "game/portal/BrandingButtonJovarra.h"
#include "game/portal/OpenURL.h"
#include "unit/game/ui/UiGameFixture.h"

namespace wk::game {
namespace {

// Exercises two portal buttons, one that opens a web page and one that swaps its face for a badge.
// SetUp puts a recorder in place of the platform's URL opener, so a click ends up in `opened` and
// no browser starts. Each test builds a button with Button, adds the script under test and lets
// time run with RunTo before it checks the result.
class LinkButtonsTest : public wk::test::UiGameFixture {
protected:
    void SetUp() override {
        UiGameFixture::SetUp();
        Platform::SetUrlOpener([this](const std::string& a) { opened.push_back(a); });
    }
    void TearDown() override {
        // The opener holds a pointer to this fixture, so it has to go before the fixture does; a
        // later call would write into a destroyed vector.
        Platform::SetUrlOpener(nullptr);
        UiGameFixture::TearDown();
    }
    Object* Button(const std::string& aName) {
        Object* o = engine.CreateObject(aName, root);
        o->AddComponent<UiSprite>()->SetSprite("ButtonBlue");
        o->AddComponent<UiCollider>();
        o->AddComponent<UiButton>();
        return o;
    }
    std::vector<std::string> opened;
};

TEST_F(LinkButtonsTest, ALinkOpensTheBrandingPageAndCannotBePressedWithLinksOff) {
    Object* link = Button("Link");
    auto* url = link->AddComponent<OpenURL>();
    RunTo(0.2);
    url->OnClick();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("wildkart.example"), std::string::npos);

    // Cleared before the second button gets its script. With links off the collider is removed, so
    // no press can reach the button.
    Data::clickLinks = false;
    Object* off = Button("LinkOff");
    off->AddComponent<OpenURL>();
    RunTo(0.4);
    EXPECT_EQ(off->GetComponent<UiCollider>(), nullptr);
}

TEST_F(LinkButtonsTest, TheJovarraBuildSwapsTheButtonsFaceForItsBadgeOnce) {
    Object* plain = Button("PlainBranding");
    plain->AddComponent<BrandingButtonJovarra>();
    RunTo(0.1);
    EXPECT_EQ(plain->GetComponent<UiSprite>()->spriteName(), "ButtonBlue");

    Data::branding = "Jovarra";
    Object* button = Button("BrandingButton");
    button->AddComponent<BrandingButtonJovarra>();
    RunTo(0.2);
    // The outer button stays in the scene but takes no more presses; the badge's own button, which
    // targets "Interface", handles them.
    EXPECT_FALSE(button->GetComponent<UiCollider>()->enabled());
    ASSERT_NE(button->FindChild("BrandingJovarra/JovarraBrandingButton"), nullptr);
    EXPECT_EQ(button->FindChild("BrandingJovarra/JovarraBrandingButton")->GetComponent<UiButton>()->targetName, "Interface");
    // Wherever the badge is pressed, the press is the branding link's.
    for (UiButton* b : button->FindChild("BrandingJovarra")->GetComponentsInChildren<UiButton>(true))
        EXPECT_EQ(b->object().name, "JovarraBrandingButton");
    // Hiding and showing the button again must not build a second badge, hence the single child
    // below.
    button->SetActive(false);
    button->SetActive(true);
    RunTo(0.3);
    EXPECT_EQ(button->transform().Children().size(), 1u) << "one badge, however often it is shown";
}

}  // namespace
}  // namespace wk::game
