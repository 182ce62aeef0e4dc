/*
 * Keeps the table of registered scenes and a queue of load requests, and builds scenes by calling
 * their builders. LoadScene and AddScene only check the name and queue it; ProcessPending later
 * hands the surviving requests to LoadImmediately in order. A full load clears out the
 * non-persistent roots and becomes the active scene, while an additive one only joins the open
 * list.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace wk {

void SceneManager::Register(const std::string& name, SceneBuilder builder, int buildIndex) {
    if (buildIndex < 0) buildIndex = static_cast<int>(scenes_.size());
    for (auto& s : scenes_)
        if (s.name == name) {
            s.builder = std::move(builder);
            s.index = buildIndex;
            return;
        }
    scenes_.push_back({name, buildIndex, std::move(builder)});
}

int SceneManager::Index(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s.name == name) return s.index;
    return -1;
}

std::string SceneManager::NameOf(int buildIndex) const {
    for (const auto& s : scenes_)
        if (s.index == buildIndex) return s.name;
    return {};
}

void SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return;
    }
    pending_.push_back({name, false});
}

// An unknown index becomes an empty name, which takes the ordinary path for names that are not
// registered.
void SceneManager::LoadScene(int buildIndex) { LoadScene(NameOf(buildIndex)); }

void SceneManager::AddScene(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + name + "' couldn't be added because it is not registered");
        return;
    }
    pending_.push_back({name, true});
}

void SceneManager::ProcessPending() {
    std::vector<Request> requests;
    // Swapping empties the queue first, so a load requested by a builder waits for the next call
    // instead of changing the list being walked.
    requests.swap(pending_);
    // A full load wins over everything requested before it in the same frame.
    auto lastFull = std::find_if(requests.rbegin(), requests.rend(), [](const Request& r) { return !r.additive; });
    // The base of a reverse iterator lies one past its element, hence the step back. With add A,
    // load B, add C queued, B and then C are run and A is dropped.
    auto begin = lastFull == requests.rend() ? requests.begin() : std::prev(lastFull.base());
    for (auto it = begin; it != requests.end(); ++it) LoadImmediately(it->name, it->additive);
}

void SceneManager::LoadImmediately(const std::string& name, bool additive) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const SceneInfo& s) { return s.name == name; });
    if (it == scenes_.end()) return;
    if (!additive) {
        // The roots are gathered before any is destroyed, so the walk over the engine's objects
        // does not run while objects are being removed.
        std::vector<Object*> doomed;
        for (const auto& o : engine_.Objects())
            if (!o->Parent() && !o->persistent()) doomed.push_back(o.get());
        for (Object* o : doomed) engine_.DestroyImmediate(o);
        open_.clear();
        active_ = name;
    }
    open_.push_back(name);
    engine_.buildingScene_ = name;
    // Works on a copy, because a builder that registers scenes may reallocate scenes_ or replace
    // the very function that is running.
    SceneBuilder builder = it->builder;
    builder(engine_);
    engine_.buildingScene_.clear();
    engine_.FlushPending();
}

}  // namespace wk
