#pragma once
// Data-driven input sets: each registered player owns an ordered list of
// getters (keyboard, mouse, or kinds a derived player adds) that map action
// names to values. The manager pumps them once per frame and owns the pause key.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/data/DicEntry.h"

namespace wk::game {

class InputGetter {
public:
    virtual ~InputGetter() = default;
    virtual void UpdateInput() = 0;
    virtual float GetAction(const std::string& anAction) const = 0;
    virtual void Reset() = 0;
};

// Actions held as 1 while their key is down; key names are kept lower case.
class KeyboardInputGetter : public InputGetter {
public:
    explicit KeyboardInputGetter(const Dict& anInputSet);
    void UpdateInput() override;
    float GetAction(const std::string& anAction) const override;
    void Reset() override;

private:
    std::map<std::string, std::string> pInputParameters;
    std::map<std::string, float> pParameterValue;
};

// Actions held as 1 while their mouse button is down; not updated while the
// pointer is over an interface widget.
class MouseInputGetter : public InputGetter {
public:
    explicit MouseInputGetter(const Dict& anInputSet);
    void UpdateInput() override;
    float GetAction(const std::string& anAction) const override;
    void Reset() override;

private:
    std::map<std::string, int> pInputParameters;
    std::map<std::string, float> pParameterValue;
};

class PlayerInput {
public:
    void AddInputGetter(std::shared_ptr<InputGetter> aGetter);
    void UpdateInput();
    // The first getter's value above 0.01 in magnitude, else 0.
    float operator[](const std::string& anAction) const;
    void Lock() { pLocked = true; }
    void Unlock() { pLocked = false; }
    bool IsLocked() const { return pLocked; }
    void Reset();
    size_t GetterCount() const { return pInputGetters.size(); }

private:
    std::vector<std::shared_ptr<InputGetter>> pInputGetters;
    bool pLocked = false;
};

class PlayerBaseData : public std::enable_shared_from_this<PlayerBaseData> {
public:
    int index = 0;
    std::string name;
    PlayerInput input;

    virtual ~PlayerBaseData() = default;
    // Creates the player and appends it to Data::playerBaseList.
    static std::shared_ptr<PlayerBaseData> Create(const std::string& aPlayerName);

    void SetKeyInput();
    void AddInputSet(const std::string& anInputSet);
    virtual void AddInputSetSpecific(const Dict& anInputSet);

protected:
    explicit PlayerBaseData(const std::string& aPlayerName);
    // Registers an already constructed player (derived records).
    static void Register(const std::shared_ptr<PlayerBaseData>& aPlayer);
};

class InputManager {
public:
    void UpdateInput();
    void LockAllInput();
    void UnlockAllInput();
    void ResetInput();
    void AttemptPause();

private:
    void TogglePause();
};

}  // namespace wk::game
