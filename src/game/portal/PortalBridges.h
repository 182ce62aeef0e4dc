#pragma once
// The web portals' bridges and the phone publisher layer. A desktop build
// talks to none of them; the types exist so that start-up can name them.
#include "engine/core/Behaviour.h"

namespace wk::game {

class PlinovaManager : public Behaviour {};

class Brelloc {
public:
    static void Initialize() { initialized = true; }
    static inline bool initialized = false;
};

class JovarraScript {
public:
    static void Initialize() { initialized = true; }
    static inline bool initialized = false;
};

// Advertisements of phone builds.
class PublisherLayer {
public:
    static bool ShieldAddress() { return true; }
    static void ShowBanner() {}
};

}  // namespace wk::game
