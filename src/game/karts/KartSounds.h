#pragma once
// Every sound a kart asks for passes through KartSounds::Play: flat and
// placed effects, the music volume and stopping all effects. They go to the
// audio manager, or to `sink` when a test installs one.
#include <functional>
#include <string>

namespace wk {
class Object;
}

namespace wk::game {

struct KartSound {
    enum class Kind { Flat, Placed, MusicVolume, StopAllEffects };
    Kind kind = Kind::Flat;
    std::string name;           // sound or music name
    Object* boundTo = nullptr;  // the object a placed sound follows
    float volume = 0;           // MusicVolume only
    std::string set;            // Placed only: the sound set, "" for the sound's own
};

class KartSounds {
public:
    static void Play(const KartSound& aSound);

    static void PlaySFX(const std::string& aName) { Play({KartSound::Kind::Flat, aName, nullptr, 0, ""}); }
    static void PlaySFX3D(const std::string& aName, Object* anObject, const std::string& aSet = "") {
        Play({KartSound::Kind::Placed, aName, anObject, 0, aSet});
    }
    static void SetMusicVolume(const std::string& aName, float aVolume) {
        Play({KartSound::Kind::MusicVolume, aName, nullptr, aVolume, ""});
    }
    static void StopAllSFX() { Play({KartSound::Kind::StopAllEffects, "", nullptr, 0, ""}); }

    static std::function<void(const KartSound&)> sink;
};

}  // namespace wk::game
