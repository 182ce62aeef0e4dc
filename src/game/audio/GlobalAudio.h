#pragma once
// Plays every sound of the game by name: flat effects and music on the
// audio object, 3D effects on the object they are bound to, shaped by a
// sound set of the Shared text. Every sound started is kept in one of two
// lists (effects, music), oldest first, so that it can be found by name,
// re-levelled, muted or stopped; entries whose source is gone are dropped
// by the next search and at least every LIST_CLEAN_TIME frames.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace wk {
class AudioSource;
class AudioClip;
}  // namespace wk

namespace wk::game {

class GlobalAudio : public Behaviour {
public:
    static constexpr int LIST_CLEAN_TIME = 60;

    // Registers itself as Scripts::audioManager.
    void Awake() override;
    // The M key and the periodic clean-up of the lists.
    void Update() override;

    // Flat effects; an empty bundle means the built-in resources.
    AudioSource* PlaySFX(const std::string& aBundle, const std::string& aSFXName, float aVolume, int aLoop);
    AudioSource* PlaySFX(const std::string& aSFXName);
    AudioSource* PlaySFX(const std::string& aSFXName, float aVolume);
    AudioSource* PlaySFX(const std::string& aSFXName, float aVolume, int aLoop);
    AudioSource* PlaySFX(const std::string& aBundle, const std::string& aSFXName);
    AudioSource* PlaySFX(const std::string& aBundle, const std::string& aSFXName, float aVolume);

    // Effects placed on an object; the short form uses the set named as the
    // sound itself. A set key of the wrong kind throws DataError.
    AudioSource* PlaySFX3D(const std::string& aBundle, const std::string& aSFXName, Object* anObjectToBindTo,
                           const std::string& aSet);
    AudioSource* PlaySFX3D(const std::string& aSFXName, Object* anObjectToBindTo);
    AudioSource* PlaySFX3D(const std::string& aSFXName, Object* anObjectToBindTo, const std::string& aSet);

    // Music, on the audio object unless bound to another.
    AudioSource* PlayMusic(const std::string& aBundle, const std::string& aMusicName, float aVolume, int aLoop,
                           Object* anObjectToBindTo);
    AudioSource* PlayMusic(const std::string& aMusicName);
    AudioSource* PlayMusic(const std::string& aMusicName, float aVolume);
    AudioSource* PlayMusic(const std::string& aMusicName, Object* anObjectToBindTo);
    AudioSource* PlayMusic(const std::string& aMusicName, float aVolume, int aLoop);
    AudioSource* PlayMusic(const std::string& aMusicName, float aVolume, int aLoop, Object* anObjectToBindTo);
    AudioSource* PlayMusic(const std::string& aBundle, const std::string& aMusicName);
    AudioSource* PlayMusic(const std::string& aBundle, const std::string& aMusicName, float aVolume);
    AudioSource* PlayMusic(const std::string& aBundle, const std::string& aMusicName, Object* anObjectToBindTo);
    AudioSource* PlayMusic(const std::string& aBundle, const std::string& aMusicName, float aVolume, int aLoop);

    void MuteSFX(bool aMuted);
    void MuteMusic(bool aMuted);
    void MuteAllAudio(bool aMuted);

    // Stop and remove the newest sound of that name (its clip's name without
    // the suffix: the last component of the played name).
    void StopSFX(const std::string& aName);
    void StopMusic(const std::string& aName);
    void StopAllSFX();
    void StopAllMusic();
    void StopAllAudio();

    AudioSource* GetSFX(const std::string& aName);
    AudioSource* GetMusic(const std::string& aName);
    // Volume := the global volume × aVolume, for the newest match.
    void SetSFXVolume(const std::string& aName, float aVolume);
    void SetMusicVolume(const std::string& aName, float aVolume);
    // Volume := aVolume for every listed sound.
    void SetAllSFXVolume(float aVolume);
    void SetAllMusicVolume(float aVolume);

    void CleanAudioSourcesList();
    void LogAllAudio();

    // Live entries of the lists, oldest first (tests and tools).
    std::vector<AudioSource*> SFXSources() const;
    std::vector<AudioSource*> MusicSources() const;
    // Entries of the lists, empty ones included.
    size_t SFXEntryCount() const { return pSFXAudioSources.size(); }
    size_t MusicEntryCount() const { return pMusicAudioSources.size(); }

private:
    using SourceList = std::vector<Ref<AudioSource>>;

    static std::shared_ptr<AudioClip> pFindClip(const std::string& aBundle, const std::string& aName,
                                                const char* aFolder, const char* aSuffix);
    static void pApplyLoop(AudioSource& aSource, int aLoop);
    // Newest live entry whose clip is named aClipName; empty entries met on
    // the way are dropped. Returns the index or -1.
    static int pFindNewest(SourceList& aList, const std::string& aClipName);
    static void pMute(SourceList& aList, bool aMuted);
    static void pStopAll(SourceList& aList);
    static void pSetAll(SourceList& aList, float aVolume);
    static void pRemove(AudioSource& aSource);
    static std::vector<AudioSource*> pLive(const SourceList& aList);

    SourceList pSFXAudioSources;
    SourceList pMusicAudioSources;
    int pCleanLists = LIST_CLEAN_TIME;
};

}  // namespace wk::game
