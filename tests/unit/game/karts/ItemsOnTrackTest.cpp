// The computer drivers racing on every track with the crates, stars, vents
// and items of the game: they pick up crates, every kind of item is used
// somewhere, nobody is left stuck, and once nobody uses items any more
// every flying or dropped item is gone within its lifetime.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "KartFixture.h"
#include "game/karts/KartAI.h"
#include "game/karts/items/ItemBalloon.h"
#include "game/karts/items/ItemHammer.h"
#include "game/karts/items/ItemHoming.h"
#include "game/karts/items/ItemRocket.h"
#include "game/karts/items/ItemTornado.h"
#include "game/karts/items/ItemVent.h"
#include "game/race/ItemTables.h"
#include "game/race/PickupItem.h"
#include "game/race/PickupStar.h"

namespace wk::game::test {

class ItemsOnTrack : public KartFixture {
protected:
    int Flying() const {
        return static_cast<int>(engine->FindObjectsOfType<ItemRocket>().size() + engine->FindObjectsOfType<ItemHoming>().size() +
                                engine->FindObjectsOfType<ItemHammer>().size() + engine->FindObjectsOfType<ItemTornado>().size() +
                                engine->FindObjectsOfType<ItemBalloon>().size());
    }
    int Named(const std::string& aPart) const {
        int n = 0;
        for (Object* o : engine->AllActiveObjects()) n += o->name.find(aPart) != std::string::npos ? 1 : 0;
        return n;
    }
};

TEST_F(ItemsOnTrack, ComputerDriversUseEveryKindOfItemAcrossTheNineTracks) {
    const char* tracks[] = {"WesternTrack1", "WesternTrack2", "WesternTrack3", "CityTrack1", "CityTrack3",
                            "FarmTrack3", "JurassicTrack1", "JurassicTrack2", "JurassicTrack4"};
    std::map<std::string, int> used;
    bool first = true;
    for (const char* track : tracks) {
        SCOPED_TRACE(track);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        KartController::RegisterDriverClass("KartAI", [](Object& o) { return o.AddComponent<KartAI>(); });
        KartController::RegisterDriverClass("KartPlayer", [](Object& o) { return o.AddComponent<KartAI>(); });
        GameData::itemsUsed.clear();
        LoadTrackRace(track);
        ASSERT_GT(engine->FindObjectsOfType<PickupItem>().size(), 8u) << "crates stand on the track";
        ASSERT_GT(engine->FindObjectsOfType<PickupStar>().size(), 2u) << "and stars";
        LogCapture log;
        RunFrames(75 * 60);
        int crates = 0;
        for (const Ref<KartScript>& k : TrackData::kartList) {
            SCOPED_TRACE(k->controller->controllerCharacter);
            crates += k->controller->pGotFirstPickupCrate ? 1 : 0;
            EXPECT_GT(k->controller->laps + k->controller->trackProgression, 1.0f) << "every kart gets round";
        }
        EXPECT_GE(crates, 6) << "the computer drivers pick up crates";
        EXPECT_LE(log.Count("Reset Vehicle, pfiew!"), 4);
        for (const auto& [name, count] : GameData::itemsUsed) used[name] += count;

        // Nobody uses items any more: everything that flies or lies on the
        // road is gone once the longest lifetime (30 s) has passed.
        for (const Ref<KartScript>& k : TrackData::kartList) {
            k->controller->items.clear();
            k->controller->itemsCount.clear();
            k->controller->pGotFirstPickupCrate = false;
        }
        for (Object* o : engine->AllActiveObjects())
            if (o->GetComponent<PickupItem>()) engine->Destroy(o);
        RunFrames(31 * 60);
        EXPECT_EQ(Flying(), 0);
        EXPECT_EQ(Named("Puddle_Prefab"), 0);
        int helpers = 0;
        for (Object* o : engine->AllActiveObjects()) helpers += o->name.ends_with("AlignHelper") ? 1 : 0;
        EXPECT_EQ(helpers, 0) << "no alignment cube outlives its item";
    }
    for (const std::string& name : ItemTables::kItemNames) EXPECT_GT(used[name], 0) << name << " is used somewhere";
}

}  // namespace wk::game::test
