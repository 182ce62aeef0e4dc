#pragma once
// Long-term achievements: medal n's target is Shared "Medals" -> "Medal<n>"
// -> "Data"; its progress lives in the Globals tree (GameData's
// medalProgression) and is stored with the rest of the progress.
#include <optional>
#include <string>

namespace wk::game {

class MedalsBaseManager {
public:
    virtual ~MedalsBaseManager() = default;

    void UpdateMedal(int aMedal, int aValue) { UpdateMedal(aMedal, aValue, std::nullopt); }
    void UpdateMedal(int aMedal, const std::string& aString) { UpdateMedal(aMedal, -999, aString); }
    void UpdateMedal(int aMedal, int aValue, const std::optional<std::string>& aString);
    bool IsMedalObtained(int aMedal);
    std::string GetMedalProgression(int aMedal);
    float GetMedalProgressionFloat(int aMedal);
    void CheatNearlyGetAllMedals();

protected:
    virtual std::optional<bool> IsMedalObtainedSpecific(int aMedal) = 0;
    virtual std::optional<std::string> GetMedalProgressionSpecific(int aMedal) = 0;
    virtual std::optional<float> GetMedalProgressionFloatSpecific(int aMedal) = 0;
    virtual void CheatNearlyGetAllMedalsSpecific() = 0;
    virtual std::optional<bool> UpdateMedalSpecific(int aMedal, int aValue, const std::optional<std::string>& aString) = 0;
    virtual void MedalObtained(int aMedal) {}

    // Throw DataError when the medal has no entry.
    static int Target(int aMedal);
    static int& Progress(int aMedal);
};

class MedalsManager : public MedalsBaseManager {
public:
    enum Medal {
        WIN1RACE = 1,
        LOSE1RACE = 2,
        BEATALLTIMES = 3,
        COLLECT100ITEMS = 4,
        HIT25OPPONENTS = 5,
        HIT100TURBOPADS = 6,
        ALLTRACKS = 7,
        ALLCHARACTERS = 8,
        WIN100RACES = 9,
        FIRSTPLACEALLTRACKS = 10,
    };

protected:
    std::optional<bool> IsMedalObtainedSpecific(int) override { return std::nullopt; }
    std::optional<std::string> GetMedalProgressionSpecific(int) override { return std::nullopt; }
    std::optional<float> GetMedalProgressionFloatSpecific(int) override { return std::nullopt; }
    void CheatNearlyGetAllMedalsSpecific() override {}
    // Medals 3, 7, 8 and 10 report absolute counts: the larger value counts.
    std::optional<bool> UpdateMedalSpecific(int aMedal, int aValue, const std::optional<std::string>& aString) override;
    void MedalObtained(int aMedal) override;
};

}  // namespace wk::game
