/*
 * Keeps the progress of each medal and awards it when the target is reached. UpdateMedal first
 * offers a report to UpdateMedalSpecific and adds the value itself when that declines. If the
 * medal is then obtained, MedalObtained tells the portal and the interface shows the trophy. A
 * medal counts as obtained when progress equals target exactly, so whoever writes progress must
 * not pass the target.
 */
#include "game/race/MedalsManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/Scripts.h"
#include "game/portal/PortalBridges.h"
#include "game/ui/InterfaceScript.h"

namespace wk::game {
namespace {

// Medal 3 becomes "Medal3", the key for both its target in the Shared data and its progress.
std::string Key(int aMedal) { return "Medal" + std::to_string(aMedal); }

Dict& MedalEntry(int aMedal) { return *(*(*Data::Shared)["Medals"]->d())[Key(aMedal)]->d(); }

}  // namespace

int MedalsBaseManager::Target(int aMedal) { return MedalEntry(aMedal)["Data"]->i(); }

// Returns a reference into the progress tree, so assigning to it changes the stored value.
int& MedalsBaseManager::Progress(int aMedal) { return (*GameData::medalProgression)[Key(aMedal)]->i(); }

void MedalsBaseManager::UpdateMedal(int aMedal, int aValue, const std::optional<std::string>& aString) {
    // Further reports for an obtained medal end here, which keeps the award from being repeated.
    if (IsMedalObtained(aMedal)) return;
    // Tests whether an answer came back, not whether it is true: any value means handled.
    if (!UpdateMedalSpecific(aMedal, aValue, aString)) {
        if (aString) throw DataError("UpdateMedal called with string value must be handled by child!");
        int& progress = Progress(aMedal);
        // The cap keeps the equality test working: 98 plus 5 with a target of 100 gives 100, not
        // 103.
        progress = std::min(progress + aValue, Target(aMedal));
    }
    if (!IsMedalObtained(aMedal)) return;
    MedalObtained(aMedal);
    Log::Warning("Unlocked Medal: " + std::to_string(aMedal));
    if (InterfaceScript* ui = Scripts::interfaceScript.get()) {
        Log::Message("Trying to notify interfacescript!");
        ui->DisplayTrophy(aMedal);
    } else {
        Log::Error("interface script not existent while awarding trophy");
    }
}

bool MedalsBaseManager::IsMedalObtained(int aMedal) {
    if (auto specific = IsMedalObtainedSpecific(aMedal)) return *specific;
    return Progress(aMedal) == Target(aMedal);
}

std::string MedalsBaseManager::GetMedalProgression(int aMedal) {
    if (auto specific = GetMedalProgressionSpecific(aMedal)) return *specific;
    return std::to_string(Progress(aMedal)) + "/" + std::to_string(Target(aMedal));
}

float MedalsBaseManager::GetMedalProgressionFloat(int aMedal) {
    if (auto specific = GetMedalProgressionFloatSpecific(aMedal)) return *specific;
    return static_cast<float>(Progress(aMedal)) / static_cast<float>(Target(aMedal));
}

void MedalsBaseManager::CheatNearlyGetAllMedals() {
    for (auto& [key, entry] : *GameData::medalProgression) {
        // The tree may hold other entries; only whole numbers under a key that begins with "Medal"
        // are touched.
        if (entry->type != DicEntry::EntryType::INT || key.rfind("Medal", 0) != 0) continue;
        const int medal = std::stoi(key.substr(5));
        // One short of the target: 99 of 100. This also sets back obtained medals, which can then
        // be awarded again.
        entry->i() = Target(medal) - 1;
    }
    CheatNearlyGetAllMedalsSpecific();
}

std::optional<bool> MedalsManager::UpdateMedalSpecific(int aMedal, int aValue, const std::optional<std::string>&) {
    switch (aMedal) {
        case BEATALLTIMES:
        case ALLTRACKS:
        case ALLCHARACTERS:
        case FIRSTPLACEALLTRACKS: {
            int& progress = Progress(aMedal);
            // Takes the larger value, then caps it. With 4 stored and a target of 8, a report of 3
            // leaves 4, 6 gives 6 and 9 gives 8, so repeating a report changes nothing.
            progress = std::min(std::max(progress, aValue), Target(aMedal));
            return true;
        }
        default:
            return std::nullopt;
    }
}

void MedalsManager::MedalObtained(int aMedal) {
    if (Data::branding == "Brelloc") {
        // For this branding the medal's own entry decides: without the flag, or with it false,
        // nothing is sent. The branding tested last sends every medal.
        const DicEntryPtr* flag = MedalEntry(aMedal).Find("Brelloc");
        if (flag && (*flag)->b()) {
            Log::Warning("Reporting medal " + std::to_string(aMedal) + " to the portal");
            Brelloc::MedalComplete(Key(aMedal));
        }
    }
    if (Data::branding == "Jovarra") JovarraScript::SendAchievement(aMedal);
}

}  // namespace wk::game
