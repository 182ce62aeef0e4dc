/*
 * Plays effects and music by adding an audio source per sound, either to this object or to one the
 * caller names, and tracks them in two lists, oldest first. The short overloads funnel into one
 * full version per kind, which finds the clip, sets volume and mute from the shared settings,
 * arranges the removal and starts playback. The lists hold weak references, so a source that has
 * gone leaves an empty entry; each walk skips or erases those, and a periodic sweep clears the
 * rest. Stopping, muting and volume changes work on the same lists.
 */
#include "game/audio/GlobalAudio.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/audio/SoundSet.h"
#include "game/data/Data.h"
#include "game/data/Loader.h"
#include "game/data/Scripts.h"

namespace wk::game {

namespace {
constexpr int kEffectPriority = 10;
constexpr int kMusicPriority = 1;

// A group is silent when its own setting is off or everything is muted. New sources read this once
// as they start; later changes reach them through MuteSFX and MuteMusic.
bool EffectsMuted() { return !Data::sfx || Data::muteAllSound; }
bool MusicMuted() { return !Data::music || Data::muteAllSound; }
}  // namespace

// Publishes this instance, so other game code can reach it once it has awoken.
void GlobalAudio::Awake() { Scripts::audioManager = this; }

void GlobalAudio::Update() {
    // Reacts to the release of the key, so holding it down toggles once.
    if (const Input* input = engine().Get<Input>(); input && input->GetKeyUp("m")) {
        Data::muteAllSound = !Data::muteAllSound;
        // A group switched off in the settings is left alone; otherwise lifting the general mute
        // would make it audible.
        if (Data::sfx) MuteSFX(Data::muteAllSound);
        if (Data::music) MuteMusic(Data::muteAllSound);
    }
    // Counts updates, not seconds, between sweeps of the lists.
    if (--pCleanLists <= 0) {
        pCleanLists = LIST_CLEAN_TIME;
        CleanAudioSourcesList();
    }
}

// --- finding clips and applying the loop rule

std::shared_ptr<AudioClip> GlobalAudio::pFindClip(const std::string& aBundle, const std::string& aName,
                                                  const char* aFolder, const char* aSuffix) {
    // The suffix is part of the asset name in both places, but the folder matters only outside
    // bundles: the effect "Click" without a bundle is looked up as "Audio/SFX/Click_SFX".
    if (!aBundle.empty()) return Loader::Load<AudioClip>(Loader::LoadAudio(aBundle, aName + aSuffix));
    return Engine::Active().resources().Load<AudioClip>(std::string("Audio/") + aFolder + "/" + aName + aSuffix,
                                                        AssetKind::AudioClip);
}

// Needs the clip to be set already, since the removal time comes from its length. For a clip of 4
// s, 0 plays once and removes the source after 4 s, 2 loops and removes it after 12 s, and a
// negative count loops with no removal set.
void GlobalAudio::pApplyLoop(AudioSource& aSource, int aLoop) {
    const float length = aSource.clip ? aSource.clip->length() : 0.0f;
    aSource.loop = aLoop != 0;
    // A one-shot goes when it has played, a counted loop after n + 1 plays.
    if (aLoop >= 0) aSource.RemoveAfterPlaying(length * static_cast<float>(aLoop + 1));
}

// --- flat effects

AudioSource* GlobalAudio::PlaySFX(const std::string& aBundle, const std::string& aSFXName, float aVolume, int aLoop) {
    // The clip is resolved before a source is added, so a missing sound returns null and leaves
    // the object unchanged.
    auto clip = pFindClip(aBundle, aSFXName, "SFX", "_SFX");
    if (!clip) {
        if (!aBundle.empty()) Log::Error("SFX sound not found in bundle " + aBundle + ": Audio/" + aSFXName + "_SFX");
        else Log::Error("SFX sound not found: Audio/SFX/" + aSFXName + "_SFX");
        return nullptr;
    }
    auto* source = object().AddComponent<AudioSource>();
    source->priority = kEffectPriority;
    source->clip = clip;
    source->volume = Data::sfxVolume * aVolume;
    source->minDistance = 50;
    source->dopplerLevel = 0;
    // A muted sound is still started, so unmuting lets it be heard from wherever it has got to.
    source->mute = EffectsMuted();
    pApplyLoop(*source, aLoop);
    source->Play();
    // Appending keeps the newest last, which the searches by name rely on.
    pSFXAudioSources.push_back(source);
    return source;
}

AudioSource* GlobalAudio::PlaySFX(const std::string& aSFXName) { return PlaySFX("", aSFXName, 1, 0); }
AudioSource* GlobalAudio::PlaySFX(const std::string& aSFXName, float aVolume) { return PlaySFX("", aSFXName, aVolume, 0); }
AudioSource* GlobalAudio::PlaySFX(const std::string& aSFXName, float aVolume, int aLoop) {
    return PlaySFX("", aSFXName, aVolume, aLoop);
}
AudioSource* GlobalAudio::PlaySFX(const std::string& aBundle, const std::string& aSFXName) {
    return PlaySFX(aBundle, aSFXName, 1, 0);
}
AudioSource* GlobalAudio::PlaySFX(const std::string& aBundle, const std::string& aSFXName, float aVolume) {
    return PlaySFX(aBundle, aSFXName, aVolume, 0);
}

// --- effects placed on an object

AudioSource* GlobalAudio::PlaySFX3D(const std::string& aBundle, const std::string& aSFXName, Object* anObjectToBindTo,
                                    const std::string& aSet) {
    // Without an object there is no position to play from, so nothing is loaded or logged.
    if (!anObjectToBindTo) return nullptr;
    // The whole set is read before anything is added, so that bad data
    // leaves no half-made source behind.
    const SoundSet set = SoundSet::Read(aSet);
    auto clip = pFindClip(aBundle, aSFXName, "SFX", "_SFX");
    if (!clip) {
        if (!aBundle.empty()) Log::Error("SFX sound not found in bundle " + aBundle + ": Audio/" + aSFXName + "_SFX");
        return nullptr;
    }
    auto* source = anObjectToBindTo->AddComponent<AudioSource>();
    source->priority = kEffectPriority;
    source->clip = clip;
    source->volume = Data::sfxVolume;
    source->loop = false;
    source->pitch = 1;
    source->dopplerLevel = 1;
    source->rolloffMode = RolloffMode::Logarithmic;
    source->minDistance = 5;
    source->maxDistance = 50;
    source->panLevel = 1;
    source->spread = 0;
    // Comes after the defaults above, so that the set can override them, and before the loop rule,
    // which takes its count from the set.
    set.ApplyTo(*source, Data::sfxVolume);
    source->mute = EffectsMuted();
    pApplyLoop(*source, set.loop);
    source->Play();
    pSFXAudioSources.push_back(source);
    return source;
}

AudioSource* GlobalAudio::PlaySFX3D(const std::string& aSFXName, Object* anObjectToBindTo) {
    // The sound's own name doubles as the name of its set.
    return PlaySFX3D("", aSFXName, anObjectToBindTo, aSFXName);
}
AudioSource* GlobalAudio::PlaySFX3D(const std::string& aSFXName, Object* anObjectToBindTo, const std::string& aSet) {
    return PlaySFX3D("", aSFXName, anObjectToBindTo, aSet);
}

// --- music

AudioSource* GlobalAudio::PlayMusic(const std::string& aBundle, const std::string& aMusicName, float aVolume, int aLoop,
                                    Object* anObjectToBindTo) {
    // Music without a target plays from this object. A bound source lives on the target instead,
    // but is still listed here and answers to the same stop and mute calls.
    Object* target = anObjectToBindTo ? anObjectToBindTo : &object();
    auto clip = pFindClip(aBundle, aMusicName, "Music", "_MSC");
    if (!clip) {
        if (!aBundle.empty()) Log::Error("Music not found in bundle " + aBundle + ": Audio/" + aMusicName + "_MSC");
        else Log::Error("Music not found: Audio/Music/" + aMusicName + "_MSC");
        return nullptr;
    }
    auto* source = target->AddComponent<AudioSource>();
    source->priority = kMusicPriority;
    source->clip = clip;
    source->volume = Data::musicVolume * aVolume;
    source->mute = MusicMuted();
    pApplyLoop(*source, aLoop);
    source->Play();
    pMusicAudioSources.push_back(source);
    return source;
}

AudioSource* GlobalAudio::PlayMusic(const std::string& aMusicName) { return PlayMusic("", aMusicName, 1, 0, nullptr); }
AudioSource* GlobalAudio::PlayMusic(const std::string& aMusicName, float aVolume) {
    return PlayMusic("", aMusicName, aVolume, 0, nullptr);
}
AudioSource* GlobalAudio::PlayMusic(const std::string& aMusicName, Object* anObjectToBindTo) {
    return PlayMusic("", aMusicName, 1, 0, anObjectToBindTo);
}
AudioSource* GlobalAudio::PlayMusic(const std::string& aMusicName, float aVolume, int aLoop) {
    return PlayMusic("", aMusicName, aVolume, aLoop, nullptr);
}
AudioSource* GlobalAudio::PlayMusic(const std::string& aMusicName, float aVolume, int aLoop, Object* anObjectToBindTo) {
    return PlayMusic("", aMusicName, aVolume, aLoop, anObjectToBindTo);
}
AudioSource* GlobalAudio::PlayMusic(const std::string& aBundle, const std::string& aMusicName) {
    return PlayMusic(aBundle, aMusicName, 1, 0, nullptr);
}
AudioSource* GlobalAudio::PlayMusic(const std::string& aBundle, const std::string& aMusicName, float aVolume) {
    return PlayMusic(aBundle, aMusicName, aVolume, 0, nullptr);
}
AudioSource* GlobalAudio::PlayMusic(const std::string& aBundle, const std::string& aMusicName, Object* anObjectToBindTo) {
    return PlayMusic(aBundle, aMusicName, 1, 0, anObjectToBindTo);
}
AudioSource* GlobalAudio::PlayMusic(const std::string& aBundle, const std::string& aMusicName, float aVolume,
                                    int aLoop) {
    return PlayMusic(aBundle, aMusicName, aVolume, aLoop, nullptr);
}

// --- list walks

int GlobalAudio::pFindNewest(SourceList& aList, const std::string& aClipName) {
    // Walks from the end, so the latest of several sources with the same clip is found first.
    // Erasing an empty entry shifts only the ones already visited, and the returned index stays
    // valid until the list next changes.
    for (int i = static_cast<int>(aList.size()) - 1; i >= 0; --i) {
        AudioSource* s = aList[static_cast<size_t>(i)].get();
        if (!s) {
            aList.erase(aList.begin() + i);
            continue;
        }
        // Compares the full clip name, so callers pass the suffix along with the sound's name.
        if (s->clip && s->clip->name == aClipName) return i;
    }
    return -1;
}

void GlobalAudio::pMute(SourceList& aList, bool aMuted) {
    for (int i = static_cast<int>(aList.size()) - 1; i >= 0; --i) {
        // Going backwards makes it possible to erase empty entries during the walk without
        // skipping a neighbour.
        if (AudioSource* s = aList[static_cast<size_t>(i)].get()) s->mute = aMuted;
        else aList.erase(aList.begin() + i);
    }
}

// Silences the source first, then hands it to the engine for destruction. The list entry is left
// to the caller, which has to drop it.
void GlobalAudio::pRemove(AudioSource& aSource) {
    aSource.Stop();
    aSource.engine().Destroy(&aSource);
}

void GlobalAudio::pStopAll(SourceList& aList) {
    for (auto& entry : aList)
        if (AudioSource* s = entry.get()) pRemove(*s);
    // Entries are dropped together after the loop, because erasing inside it would invalidate the
    // iterator.
    aList.clear();
}

// Sets the volume exactly as given, without scaling by the shared settings.
void GlobalAudio::pSetAll(SourceList& aList, float aVolume) {
    for (auto& entry : aList)
        if (AudioSource* s = entry.get()) s->volume = aVolume;
}

// The pointers are a snapshot and do not own the sources; use them at once rather than storing
// them across frames.
std::vector<AudioSource*> GlobalAudio::pLive(const SourceList& aList) {
    std::vector<AudioSource*> out;
    for (const auto& entry : aList)
        if (AudioSource* s = entry.get()) out.push_back(s);
    return out;
}

void GlobalAudio::MuteSFX(bool aMuted) { pMute(pSFXAudioSources, aMuted); }
void GlobalAudio::MuteMusic(bool aMuted) { pMute(pMusicAudioSources, aMuted); }
void GlobalAudio::MuteAllAudio(bool aMuted) {
    MuteSFX(aMuted);
    MuteMusic(aMuted);
}

// Stops one source per call, the newest of that name. Older copies play on, and an unknown name
// does nothing.
void GlobalAudio::StopSFX(const std::string& aName) {
    int i = pFindNewest(pSFXAudioSources, aName + "_SFX");
    if (i < 0) return;
    // Destroyed before its entry is erased, since the index is the only handle on it here.
    pRemove(*pSFXAudioSources[static_cast<size_t>(i)]);
    pSFXAudioSources.erase(pSFXAudioSources.begin() + i);
}

void GlobalAudio::StopMusic(const std::string& aName) {
    int i = pFindNewest(pMusicAudioSources, aName + "_MSC");
    if (i < 0) return;
    pRemove(*pMusicAudioSources[static_cast<size_t>(i)]);
    pMusicAudioSources.erase(pMusicAudioSources.begin() + i);
}

void GlobalAudio::StopAllSFX() { pStopAll(pSFXAudioSources); }
void GlobalAudio::StopAllMusic() { pStopAll(pMusicAudioSources); }
void GlobalAudio::StopAllAudio() {
    StopAllSFX();
    StopAllMusic();
}

// Takes the name as given to PlaySFX, without suffix, and returns null when no live source has
// that clip.
AudioSource* GlobalAudio::GetSFX(const std::string& aName) {
    int i = pFindNewest(pSFXAudioSources, aName + "_SFX");
    return i < 0 ? nullptr : pSFXAudioSources[static_cast<size_t>(i)].get();
}

AudioSource* GlobalAudio::GetMusic(const std::string& aName) {
    int i = pFindNewest(pMusicAudioSources, aName + "_MSC");
    return i < 0 ? nullptr : pMusicAudioSources[static_cast<size_t>(i)].get();
}

void GlobalAudio::SetSFXVolume(const std::string& aName, float aVolume) {
    // Scaled by the shared volume as in PlaySFX: 0.5 with a setting of 0.8 gives 0.4. The result
    // is fixed at this moment and does not follow later changes of the setting.
    if (AudioSource* s = GetSFX(aName)) s->volume = Data::sfxVolume * aVolume;
}

void GlobalAudio::SetMusicVolume(const std::string& aName, float aVolume) {
    if (AudioSource* s = GetMusic(aName)) s->volume = Data::musicVolume * aVolume;
}

// Here the value becomes the final volume of each source, whereas the calls by name multiply it by
// the shared one.
void GlobalAudio::SetAllSFXVolume(float aVolume) { pSetAll(pSFXAudioSources, aVolume); }
void GlobalAudio::SetAllMusicVolume(float aVolume) { pSetAll(pMusicAudioSources, aVolume); }

// Removes only entries whose source is already gone; it stops nothing that is still playing.
void GlobalAudio::CleanAudioSourcesList() {
    auto empty = [](const Ref<AudioSource>& r) { return !r; };
    std::erase_if(pSFXAudioSources, empty);
    std::erase_if(pMusicAudioSources, empty);
}

void GlobalAudio::LogAllAudio() {
    Log::Message("LogAllAudio:");
    Log::Message("SFX:");
    // Newest first, and by the name of the object that carries the source, so sounds played on
    // this object all show the same name.
    for (auto it = pSFXAudioSources.rbegin(); it != pSFXAudioSources.rend(); ++it)
        if (AudioSource* s = it->get()) Log::Message(s->object().name);
    Log::Message("Music:");
    for (auto it = pMusicAudioSources.rbegin(); it != pMusicAudioSources.rend(); ++it)
        if (AudioSource* s = it->get()) Log::Message(s->object().name);
}

std::vector<AudioSource*> GlobalAudio::SFXSources() const { return pLive(pSFXAudioSources); }
std::vector<AudioSource*> GlobalAudio::MusicSources() const { return pLive(pMusicAudioSources); }

}  // namespace wk::game
