// Medal progress against the Shared targets.
#include <gtest/gtest.h>

#include "game/portal/PortalBridges.h"
#include "game/race/MedalsManager.h"
#include "game/ui/InterfaceScript.h"
#include "support/GameFixture.h"

namespace wk::game {
namespace {

using M = MedalsManager;

// Drives the medal manager with single reports and checks the stored progress, the announcements
// and what reaches a portal. Progress lives in the shared medalProgression table under "Medal"
// plus the number, and UpdateMedal either adds to an entry or raises it, depending on the medal.
// SetUp boots to the menu first, as the manager comes from there, then registers an interface to
// receive the trophies.
class Medals : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(BootToMenu());
        medals = Scripts::medalsManager.get();
        ASSERT_NE(medals, nullptr);
        ui = engine->CreateObject("Interface")->AddComponent<InterfaceScript>();
        Scripts::interfaceScript = ui;
    }
    // Returns a reference into the live table, so a test can both preset and read progress through
    // it.
    int& Progress(int n) { return (*GameData::medalProgression)["Medal" + std::to_string(n)]->i(); }
    MedalsBaseManager* medals = nullptr;
    InterfaceScript* ui = nullptr;
};

TEST_F(Medals, CountingMedalsAreCappedAndAnnouncedOnce) {
    Progress(M::HIT25OPPONENTS) = 24;
    LogCapture log;
    medals->UpdateMedal(M::HIT25OPPONENTS, 1);
    EXPECT_EQ(Progress(M::HIT25OPPONENTS), 25);
    EXPECT_TRUE(medals->IsMedalObtained(M::HIT25OPPONENTS));
    // The medal already stands at 25 of 25, so this report neither raises the count nor announces
    // it again.
    medals->UpdateMedal(M::HIT25OPPONENTS, 1);
    EXPECT_EQ(log.Count("Unlocked Medal: 5"), 1);
    EXPECT_EQ(ui->lastTrophy, 5);

    Progress(M::COLLECT100ITEMS) = 95;
    // 95 + 10 would be 105; the stored value stops at the target of 100.
    medals->UpdateMedal(M::COLLECT100ITEMS, 10);
    EXPECT_EQ(Progress(M::COLLECT100ITEMS), 100);
    EXPECT_TRUE(log.Contains("Unlocked Medal: 4"));
    EXPECT_EQ(medals->GetMedalProgression(M::COLLECT100ITEMS), "100/100");
}

TEST_F(Medals, AbsoluteCountsKeepTheLargerValue) {
    medals->UpdateMedal(M::ALLTRACKS, 5);
    // This medal takes a total and not an increment: 5 then 3 stays at 5 instead of becoming 8,
    // and 50 is cut to the target of 9.
    medals->UpdateMedal(M::ALLTRACKS, 3);
    EXPECT_EQ(Progress(M::ALLTRACKS), 5);
    medals->UpdateMedal(M::ALLTRACKS, 50);
    EXPECT_EQ(Progress(M::ALLTRACKS), 9);
    EXPECT_TRUE(medals->IsMedalObtained(M::ALLTRACKS));
    Progress(M::HIT25OPPONENTS) = 3;
    EXPECT_EQ(medals->GetMedalProgression(M::HIT25OPPONENTS), "3/25");
    EXPECT_FLOAT_EQ(medals->GetMedalProgressionFloat(M::HIT25OPPONENTS), 3.0f / 25.0f);
}

TEST_F(Medals, CheatLeavesEveryMedalOneShortAndAStringReportIsAnError) {
    // Sets progress one below the target, so 100 wins becomes 99 and a single further report
    // obtains the medal.
    medals->CheatNearlyGetAllMedals();
    EXPECT_EQ(Progress(M::WIN100RACES), 99);
    EXPECT_FALSE(medals->IsMedalObtained(M::WIN100RACES));
    medals->UpdateMedal(M::WIN100RACES, 1);
    EXPECT_TRUE(medals->IsMedalObtained(M::WIN100RACES));
    EXPECT_THROW(medals->UpdateMedal(M::LOSE1RACE, std::string("text")), DataError);
    // A number outside the known medals is refused with the same error as a value of the wrong
    // type.
    EXPECT_THROW(medals->UpdateMedal(11, 1), DataError);
}

TEST_F(Medals, WithoutAnInterfaceTheMedalStillCountsAndPortalsHearOfIt) {
    // With no interface to show the trophy, the manager logs a message and still records the
    // medal.
    Scripts::interfaceScript.reset();
    Data::branding = "Brelloc";
    Brelloc::Initialize();
    LogCapture log;
    medals->UpdateMedal(M::WIN1RACE, 1);
    medals->UpdateMedal(M::LOSE1RACE, 1);
    EXPECT_TRUE(medals->IsMedalObtained(M::WIN1RACE));
    EXPECT_TRUE(log.Contains("interface script not existent while awarding trophy"));
    ASSERT_NE(Brelloc::Api(), nullptr);
    EXPECT_EQ(Brelloc::Api()->submitted(), std::vector<std::string>{"Medal1=1"}) << "Medal2 has no portal flag";
    EXPECT_TRUE(log.Contains("Brelloc medal submitted Medal1"));
    // Branding is global state, so it is put back for the tests that follow.
    Data::branding = "None";
}

}  // namespace
}  // namespace wk::game
