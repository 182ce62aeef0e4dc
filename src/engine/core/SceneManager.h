#pragma once
// Registered scenes by name and build index. Loading is deferred to the end
// of the frame: a load replaces every object that is not persistent, an
// additive load builds the scene beside what is open.
#include <functional>
#include <string>
#include <vector>

namespace wk {

class Engine;

using SceneBuilder = std::function<void(Engine&)>;

class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    // Build index follows registration order unless given.
    void Register(const std::string& name, SceneBuilder builder, int buildIndex = -1);
    bool IsRegistered(const std::string& name) const { return Index(name) >= 0; }
    int Index(const std::string& name) const;
    std::string NameOf(int buildIndex) const;
    int Count() const { return static_cast<int>(scenes_.size()); }

    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    void AddScene(const std::string& name);

    // Scenes are built in code, so a registered scene is always fully available.
    bool CanStreamedLevelBeLoaded(const std::string& name) const { return IsRegistered(name); }
    bool CanStreamedLevelBeLoaded(int buildIndex) const { return !NameOf(buildIndex).empty(); }
    float GetStreamProgressForLevel(const std::string& name) const { return IsRegistered(name) ? 1.0f : 0.0f; }

    const std::string& ActiveScene() const { return active_; }
    int ActiveIndex() const { return Index(active_); }
    bool LoadPending() const { return !pending_.empty(); }
    // Names of the scenes currently open (the active one first).
    const std::vector<std::string>& OpenScenes() const { return open_; }

    // Runs the requested loads; the engine calls this at the end of a frame.
    void ProcessPending();
    // Builds a scene now (used at boot and by tests).
    void LoadImmediately(const std::string& name, bool additive);

private:
    struct SceneInfo {
        std::string name;
        int index;
        SceneBuilder builder;
    };
    struct Request {
        std::string name;
        bool additive;
    };
    Engine& engine_;
    std::vector<SceneInfo> scenes_;
    std::vector<Request> pending_;
    std::vector<std::string> open_;
    std::string active_;
};

}  // namespace wk
