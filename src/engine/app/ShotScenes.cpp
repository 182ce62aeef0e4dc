/*
 * Keeps the screenshot scenes in one map, created on first use so that static registrations can
 * fill it.
 */
#include "engine/app/ShotScenes.h"

namespace wk {

std::map<std::string, ShotSceneSetup>& ShotScenes::All() {
    static std::map<std::string, ShotSceneSetup> scenes;
    return scenes;
}

const ShotSceneSetup* ShotScenes::Find(const std::string& name) {
    auto it = All().find(name);
    return it == All().end() ? nullptr : &it->second;
}

}  // namespace wk
