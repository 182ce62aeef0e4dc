// The hosting page's calls into the game (web builds): a message by name
// with one text argument, sent to the active scene object of that name, as
// a portal page answers the game's start-information request; and where an
// object is, for the page's own checks.
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

extern "C" EMSCRIPTEN_KEEPALIVE void wk_page_message(const char* objectName, const char* method, const char* value) {
    if (!objectName || !method || !wk::Engine::HasActive()) return;
    wk::Object* target = wk::Engine::Active().Find(objectName);
    if (!target) {
        wk::Log::Warning(std::string("The page sent ") + method + " to " + objectName + ", which does not exist");
        return;
    }
    target->SendMessage(method, std::string(value ? value : ""));
}

// "x y z fx fy fz": the object's world position and forward direction, or
// "" when no object of that name is shown (active with all its parents).
extern "C" EMSCRIPTEN_KEEPALIVE const char* wk_page_object_pose(const char* objectName) {
    static std::string pose;
    pose.clear();
    wk::Object* o = objectName && wk::Engine::HasActive() ? wk::Engine::Active().Find(objectName) : nullptr;
    if (!o || !o->activeInHierarchy()) return pose.c_str();
    const wk::Vec3 p = o->transform().Position(), f = o->transform().Forward();
    char text[160];
    std::snprintf(text, sizeof text, "%g %g %g %g %g %g", p.x, p.y, p.z, f.x, f.y, f.z);
    pose = text;
    return pose.c_str();
}
#endif
