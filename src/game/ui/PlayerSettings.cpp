/*
 * Loads and saves the player's settings as one text in the progress store. Load parses the text
 * into a dictionary, checks each entry by itself and writes the good ones to Data, GameData and
 * the statics here, then settles the language and hands it to the interface's text table. Save
 * gathers the same values back into one text.
 */
#include "game/ui/PlayerSettings.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Localization.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/TextLoader.h"
#include "game/data/UserData.h"

namespace wk::game {

std::string PlayerSettings::cameraView = PlayerSettings::kChaseView;
std::string PlayerSettings::language;

bool PlayerSettings::pLoaded = false;

namespace {

using Type = DicEntry::EntryType;

// An absent entry is passed over silently and a refused one is logged. The setters write only
// after their checks, so in both cases the field keeps its present value.
template <class F>
void Read(const Dict& aStored, const char* aKey, F&& aSet) {
    const DicEntryPtr* e = aStored.Find(aKey);
    if (e && !aSet(**e)) Log::Warning(std::string("Settings: ") + aKey + " is not a setting of the right kind; kept as it was");
}

bool Number(const DicEntry& e, float& aField, float aMin, float aMax) {
    // A whole number such as 1 is accepted as 1.0. Any other type becomes -1e9, which lies below
    // the ranges used here and is refused.
    float v = e.type == Type::FLOAT ? e.f() : e.type == Type::INT ? float(e.i()) : -1e9f;
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(v >= aMin && v <= aMax)) return false;
    aField = v;
    return true;
}

}  // namespace

void PlayerSettings::Load(bool aForce) {
    if (pLoaded && !aForce) return;
    // Set before the reading, so a text that cannot be parsed is not tried again on the next plain
    // call.
    pLoaded = true;
    const std::string text = UserData::Store().GetString(kStoreKey, "");
    Dict stored;
    if (!text.empty()) {
        try {
            TextLoader::LoadText(text, stored);
        } catch (const DataError& e) {
            Log::Warning(std::string("Settings: the stored settings could not be read (") + e.what() + "); defaults kept");
            // Drops whatever was parsed before the error, so that half a text is never applied.
            stored = Dict();
        }
    }
    // Values out of range are refused, not clamped: a stored 1.5 leaves the volume as it was.
    Read(stored, "MusicVolume", [](const DicEntry& e) { return Number(e, Data::musicVolume, 0, 1); });
    Read(stored, "SFXVolume", [](const DicEntry& e) { return Number(e, Data::sfxVolume, 0, 1); });
    Read(stored, "Sensitivity", [](const DicEntry& e) { return Number(e, GameData::sensitivity, 0.1f, 20); });
    Read(stored, "InvertMouse", [](const DicEntry& e) {
        if (e.type != Type::BOOL) return false;
        GameData::invertMouse = e.b();
        return true;
    });
    Read(stored, "CameraView", [](const DicEntry& e) {
        if (e.type != Type::STRING || (e.s() != kChaseView && e.s() != kDriverView)) return false;
        cameraView = e.s();
        return true;
    });
    Read(stored, "Language", [](const DicEntry& e) {
        if (e.type != Type::STRING) return false;
        language = e.s();
        return true;
    });
    // Comes after the stored entry, so the system's locale decides only when no language is known
    // yet.
    if (language.empty()) language = LanguageForLocale(Platform::SystemLocale());
    if (Engine::HasActive()) {
        Localization& table = Localization::Of(Engine::Active());
        if (!table.HasLanguage(language)) {
            Log::Warning("Settings: no interface texts in " + language + "; English it is");
            // Replaces the setting itself, not just the table's language, so the next Save stores
            // the fallback.
            language = "English (US)";
        }
        table.SetLanguage(language);
    }
}

void PlayerSettings::Save() {
    Dict d;
    d.Set("MusicVolume", DicEntry::Make(Data::musicVolume));
    d.Set("SFXVolume", DicEntry::Make(Data::sfxVolume));
    d.Set("Sensitivity", DicEntry::Make(GameData::sensitivity));
    d.Set("InvertMouse", DicEntry::Make(GameData::invertMouse));
    d.Set("CameraView", DicEntry::Make(cameraView));
    d.Set("Language", DicEntry::Make(language));
    // Names the same entries as the dictionary above; a new setting belongs in both places and
    // needs its Read in Load.
    List keys;
    for (const char* k : {"MusicVolume", "SFXVolume", "Sensitivity", "InvertMouse", "CameraView", "Language"})
        keys.push_back(DicEntry::Make(std::string(k)));
    UserData::Store().SetString(kStoreKey, TextLoader::SaveText(d, &keys));
}

const char* PlayerSettings::CameraSetting() { return cameraView == kDriverView ? "KartNear" : "Kart"; }

std::string PlayerSettings::LanguageForLocale(const std::string& aLocale) {
    // Tests the start of the locale only, so any "zh" variant gets the Chinese texts.
    return aLocale.rfind("zh", 0) == 0 ? "简体中文" : "English (US)";
}

// Covers the statics of this class; the volumes and mouse settings in Data and GameData stay as
// they are.
void PlayerSettings::ResetForTests() {
    cameraView = kChaseView;
    language.clear();
    pLoaded = false;
}

}  // namespace wk::game
