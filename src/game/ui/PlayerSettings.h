#pragma once
// The player's settings beyond the Globals' own switches (music, sound,
// quality): music and sound volumes, mouse inversion and speed, the chase
// camera's view and the interface language. They are kept in the progress
// store under their own key "Settings", so that the stored progress keeps
// its entries; a missing or unreadable entry keeps its default (logged).
#include <string>

namespace wk::game {

class PlayerSettings {
public:
    // The camera views of the race: the chase view and the close driver view.
    static constexpr const char* kChaseView = "Chase";
    static constexpr const char* kDriverView = "Driver";
    static std::string cameraView;
    // "" until chosen: the system's language decides on the first start.
    static std::string language;

    static constexpr const char* kStoreKey = "Settings";
    // Reads the stored settings (once per process unless forced) and applies
    // the language, from the system's on the first start.
    static void Load(bool aForce = false);
    static void Save();
    // The "CarCameraSettings" entry of the current view.
    static const char* CameraSetting();
    // The interface language of a system locale ("zh_CN.UTF-8" → 简体中文, else English).
    static std::string LanguageForLocale(const std::string& aLocale);
    static void ResetForTests();

private:
    static bool pLoaded;
};

}  // namespace wk::game
