#pragma once
// The web portals' bridges and the phone publisher layer. A desktop build
// talks to none of them; the types exist so that start-up can name them.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace wk::game {

class PlinovaManager : public Behaviour {};

class Brelloc {
public:
    static void Initialize() { initialized = true; }
    // Medals reported to the portal, by name ("Medal3").
    static void MedalComplete(const std::string& aMedalName) { reportedMedals.push_back(aMedalName); }
    static inline bool initialized = false;
    static inline std::vector<std::string> reportedMedals;
};

class JovarraScript {
public:
    static void Initialize() { initialized = true; }
    static void SendAchievement(int aMedal) { reportedMedals.push_back(aMedal); }
    static inline bool initialized = false;
    static inline std::vector<int> reportedMedals;
};

// Advertisements of phone builds.
class PublisherLayer {
public:
    static bool ShieldAddress() { return true; }
    static void ShowBanner() {}
};

}  // namespace wk::game
