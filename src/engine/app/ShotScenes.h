#pragma once
// Scenes the screenshot command can build, by name ("test", later "menu"
// and "race"). A setup builds its objects (cameras included) into the
// engine; it reads its own options from the arguments ("--track T") and
// returns false with a message when it cannot.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace wk {

class Engine;

using ShotArgs = std::vector<std::string>;
using ShotSceneSetup = std::function<bool(Engine&, const ShotArgs&, std::string* error)>;

// The value after `key` in the arguments, or `fallback` when it is absent.
inline std::string ShotArg(const ShotArgs& args, const std::string& key, const std::string& fallback) {
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == key) return args[i + 1];
    return fallback;
}

// Whether `flag` stands among the arguments.
inline bool ShotFlag(const ShotArgs& args, const std::string& flag) {
    for (const std::string& a : args)
        if (a == flag) return true;
    return false;
}

class ShotScenes {
public:
    static std::map<std::string, ShotSceneSetup>& All();
    static void Register(const std::string& name, ShotSceneSetup setup) { All()[name] = std::move(setup); }
    static const ShotSceneSetup* Find(const std::string& name);
};

// For registration from an executable's sources:
//   static wk::ShotSceneRegistration reg("race", SetupRace);
struct ShotSceneRegistration {
    ShotSceneRegistration(const std::string& name, ShotSceneSetup setup) { ShotScenes::Register(name, std::move(setup)); }
};

}  // namespace wk
