/*
 * Turns the race's finish list into plain values the results list can show, looking up each kart's
 * name, driver and record mark.
 */
#include "game/ui/ResultsRows.h"

#include "game/data/GameData.h"
#include "game/data/Localize.h"
#include "game/karts/KartController.h"
#include "game/race/PickupsManager.h"

namespace wk::game {

std::vector<ResultRow> ResultRows() {
    std::vector<ResultRow> rows;
    for (const auto& [time, kart] : GameData::finishList) {
        if (rows.size() >= 8) break;
        // An empty reference gives no row and does not use up one of the eight places.
        const KartController* k = kart.get();
        if (!k) continue;
        ResultRow row;
        // The driver's name in the interface language, when the texts have one.
        const std::string key = k->controllerCharacter + "Name";
        const std::string local = Localize(key);
        // A text equal to its key counts as no translation, so the kart's own controllerName
        // stands in.
        row.name = local != key ? local : k->controllerName;
        row.character = k->controllerCharacter;
        row.time = time;
        if (!k->isAIController) {
            row.playerID = k->playerID;
            // An equal time is no record.
            row.newRecord = !GameData::splitScreen &&
                            GameData::playerData[0].playerControllerRaceTime < GameData::timeToBeat;
        }
        rows.push_back(row);
    }
    return rows;
}

int StarsOfRace() { return PickupsManager::starsCollected; }

}  // namespace wk::game
