/*
 * Drives the game's sound manager without real output, in fixed frames of 1/60 s, and inspects the
 * AudioSource components it makes. Flat sounds go on the manager's own object and placed ones on
 * the object they are given, with their settings read from sound sets in the shared data. The
 * manager also keeps separate lists of effects and music, through which sounds are found, stopped,
 * muted and cleaned up. Volumes and switches are static members of Data, so the fixture resets
 * them around each test.
 */
#include "game/audio/GlobalAudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/data/Data.h"
#include "game/data/Scripts.h"
#include "game/data/StartUpAudio.h"
#include "game/data/TextLoader.h"

namespace wk::game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Half a second is 30 frames, so lifetimes given in clip lengths turn into small frame counts.
constexpr float kClipSeconds = 0.5f;

// The sets hold deliberate oddities: an unknown key (#Colour), an unknown roll-off mode (Sideways)
// and sets that leave out most values. The key is read as #RollofMode, with a single f before
// "Mode", so keep that spelling.
const char* kSets =
    "SoundSet_Begin\n"
    "Default [#MinDistance:5.0, #MaxDistance:50.0]\n"
    "Loop [#Loop:-1, #MinDistance:6.0, #MaxDistance:60.0]\n"
    "Effects/BlockBounce [#Volume:0.5, #Pitch:1.2, #DopplerLevel:0.3, #PanLevel:0.7, #Spread:90.0, "
    "#RollofMode:Linear, #Colour:Blue]\n"
    "Twice [#Loop:2, #RollofMode:Sideways]\n"
    "SoundSet_End\n";

struct GlobalAudioTest : ::testing::Test {
    Engine engine;
    Input* input = nullptr;
    GlobalAudio* audio = nullptr;
    Object* kart = nullptr;

    void SetUp() override {
        // Data and Scripts outlive the fixture, so they are cleared before the sound sets are
        // loaded and again in TearDown.
        Data::ResetForTests();
        Scripts::ResetForTests();
        Shared(kSets);
        engine.AddService<AudioSystem>(engine, std::make_unique<NullAudioDevice>());
        input = &engine.AddService<Input>();
        // The paths show how names are resolved: "Interface/Select" becomes
        // Audio/SFX/Interface/Select_SFX, music goes under Audio/Music with _MSC, and a bundle
        // sound is looked up under BundleAssets and the bundle's name.
        for (const char* path : {"Audio/SFX/Interface/Select_SFX", "Audio/SFX/Effects/Hammer_SFX",
                                 "Audio/SFX/Effects/BlockBounce_SFX", "Audio/Music/GameMusic_MSC",
                                 "BundleAssets/Shared/Audio/Effects/Hammer_SFX"}) {
            engine.resources().RegisterAsset(path, AssetKind::AudioClip, [] {
                // 0.5 s at 8000 Hz in one channel is 4000 samples, all of value 1000.
                return std::make_shared<AudioClip>(std::vector<int16_t>(static_cast<size_t>(kClipSeconds * 8000), 1000),
                                                   1, 8000);
            });
        }
        CreateGameAudioObject(engine)->MarkPersistent();
        // Creating the audio object has already registered the manager in Scripts, so it can be
        // read here before the first frame.
        audio = Scripts::audioManager.get();
        kart = engine.CreateObject("Kart");
        engine.RunFrame(kFrame);
    }
    void TearDown() override {
        Data::ResetForTests();
        Scripts::ResetForTests();
    }
    // Replaces the whole shared dictionary, so a test can swap in its own sound sets and nothing
    // from the earlier ones remains.
    static void Shared(const std::string& text) {
        Data::Shared = std::make_shared<Dict>();
        TextLoader::LoadText(text, *Data::Shared);
    }
    void Run(float seconds) {
        // Rounds instead of truncating: 0.45 s is 27 frames, and a float quotient just under 27
        // would otherwise lose one.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) engine.RunFrame(kFrame);
    }
    // Press and release each get their own frame, so that a second tap counts as a new press.
    void TapM() {
        input->SetKey("m", true);
        engine.RunFrame(kFrame);
        input->SetKey("m", false);
        engine.RunFrame(kFrame);
    }
};

TEST_F(GlobalAudioTest, StartUpMakesTheAudioObjectWithListenerAndManager) {
    Object* go = engine.Find("GameAudio");
    ASSERT_NE(go, nullptr);
    EXPECT_NE(go->GetComponent<AudioListener>(), nullptr);
    EXPECT_EQ(go->GetComponent<GlobalAudio>(), audio);
}

TEST_F(GlobalAudioTest, SoundsAreFoundByTheLastComponentOfTheirName) {
    AudioSource* s = audio->PlaySFX("Interface/Select");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip->name, "Select_SFX");
    EXPECT_EQ(&s->object(), &audio->object());
    audio->StopSFX("Interface/Select");
    // The lists are keyed by "Select" alone, so the full path finds nothing and the stop above has
    // no effect.
    EXPECT_EQ(audio->GetSFX("Interface/Select"), nullptr);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(audio->GetSFX("Select"), s);
    audio->StopSFX("Select");
    EXPECT_FALSE(s->isPlaying());
    // Stopping by name drops the list entry at once, without waiting for the periodic clean-up.
    EXPECT_TRUE(audio->SFXSources().empty());

    AudioSource* m = audio->PlayMusic("GameMusic");
    EXPECT_EQ(audio->GetMusic("GameMusic"), m);
    EXPECT_EQ(audio->GetSFX("GameMusic"), nullptr);  // the lists are apart
}

TEST_F(GlobalAudioTest, TheNewestMatchIsTheOneAffected) {
    Data::sfxVolume = 0.8f;
    AudioSource* older = audio->PlaySFX("Interface/Select");
    AudioSource* newer = audio->PlaySFX("Interface/Select");
    audio->SetSFXVolume("Select", 0.5f);
    // The given volume is scaled by the global one, 0.5 * 0.8 = 0.4, while the older source keeps
    // 1 * 0.8.
    EXPECT_FLOAT_EQ(newer->volume, 0.4f);
    EXPECT_FLOAT_EQ(older->volume, 0.8f);
    audio->StopSFX("Select");
    EXPECT_FALSE(newer->isPlaying());
    EXPECT_TRUE(older->isPlaying());
    EXPECT_EQ(audio->GetSFX("Select"), older);
    engine.RunFrame(kFrame);
    // The stopped component itself only has to be gone after a frame, unlike its list entry.
    EXPECT_EQ(audio->object().GetComponents<AudioSource>().size(), 1u);  // the stopped source is removed

    audio->SetAllSFXVolume(0.3f);  // not scaled by the global volume
    EXPECT_FLOAT_EQ(older->volume, 0.3f);
}

TEST_F(GlobalAudioTest, LoopCountPlaysTheClipOneTimeMoreThenRemovesIt) {
    struct Case {
        int loop;
        float aliveAt, goneAt;  // in clip lengths; goneAt 0: never goes
    } cases[] = {{0, 0.9f, 1.2f}, {2, 2.9f, 3.2f}, {-1, 10.0f, 0}};
    for (const Case& c : cases) {
        // A Ref becomes empty when its source is destroyed, so it can still be tested after the
        // removal, where a raw pointer would dangle.
        Ref<AudioSource> s = audio->PlaySFX("Interface/Select", 1.0f, c.loop);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->loop, c.loop != 0);
        Run(c.aliveAt * kClipSeconds);
        EXPECT_TRUE(s && s->isPlaying()) << "loop " << c.loop;
        if (c.goneAt > 0) {
            Run((c.goneAt - c.aliveAt) * kClipSeconds);
            EXPECT_FALSE(s) << "loop " << c.loop;
        }
        audio->StopAllSFX();
    }
    // Music follows the same rule.
    Ref<AudioSource> m = audio->PlayMusic("GameMusic", 1.0f, 1);
    // Loop 1 gives two clip lengths, 60 frames. The checks fall at 57 and 66.
    Run(1.9f * kClipSeconds);
    EXPECT_TRUE(m);
    Run(0.3f * kClipSeconds);
    EXPECT_FALSE(m);
}

TEST_F(GlobalAudioTest, FlatEffectsAndMusicTakeTheirSettings) {
    Data::sfxVolume = 0.5f;
    Data::musicVolume = 0.6f;
    AudioSource* s = audio->PlaySFX("Interface/Select", 0.5f);
    EXPECT_EQ(s->priority, 10);
    // The requested volume times the global one: 0.5 * 0.5 here, and 0.5 * 0.6 for the music
    // below.
    EXPECT_FLOAT_EQ(s->volume, 0.25f);
    EXPECT_FLOAT_EQ(s->minDistance, 50);
    EXPECT_FLOAT_EQ(s->dopplerLevel, 0);
    EXPECT_FLOAT_EQ(s->panLevel, 0);  // not placed in the world
    EXPECT_TRUE(s->isPlaying());

    AudioSource* m = audio->PlayMusic("GameMusic", 0.5f, -1);
    EXPECT_EQ(m->priority, 1);
    EXPECT_FLOAT_EQ(m->volume, 0.3f);
    EXPECT_EQ(&m->object(), &audio->object());
    // Passing an object only changes which object carries the source. The music stays flat, as the
    // pan level shows.
    AudioSource* bound = audio->PlayMusic("GameMusic", kart);
    EXPECT_EQ(&bound->object(), kart);
    EXPECT_FLOAT_EQ(bound->panLevel, 0);
    EXPECT_EQ(audio->MusicSources().size(), 2u);
}

TEST_F(GlobalAudioTest, PlacedEffectsTakeTheirSoundSet) {
    Data::sfxVolume = 0.8f;
    AudioSource* hammer = audio->PlaySFX3D("Effects/Hammer", kart, "Loop");
    ASSERT_NE(hammer, nullptr);
    EXPECT_EQ(&hammer->object(), kart);
    EXPECT_TRUE(hammer->loop);
    // A negative time means that no timed removal is set.
    EXPECT_LT(hammer->removeAfter(), 0);  // loops until stopped
    EXPECT_FLOAT_EQ(hammer->minDistance, 6);
    EXPECT_FLOAT_EQ(hammer->maxDistance, 60);
    EXPECT_FLOAT_EQ(hammer->volume, 0.8f);
    EXPECT_EQ(hammer->rolloffMode, RolloffMode::Logarithmic);

    // The short form looks for a set named as the sound; unknown keys are ignored.
    AudioSource* bounce = audio->PlaySFX3D("Effects/BlockBounce", kart);
    // The set's #Volume of 0.5 is scaled by the global 0.8. The hammer's set names no volume, so
    // it got the full 0.8.
    EXPECT_FLOAT_EQ(bounce->volume, 0.4f);
    EXPECT_FLOAT_EQ(bounce->pitch, 1.2f);
    EXPECT_FLOAT_EQ(bounce->dopplerLevel, 0.3f);
    EXPECT_FLOAT_EQ(bounce->panLevel, 0.7f);
    EXPECT_FLOAT_EQ(bounce->spread, 90);
    EXPECT_EQ(bounce->rolloffMode, RolloffMode::Linear);
    EXPECT_FALSE(bounce->loop);

    // No set of that name: "Default", with the built-in shape for the rest.
    AudioSource* plain = audio->PlaySFX3D("Effects/Hammer", kart);
    EXPECT_EQ(plain->priority, 10);
    EXPECT_FLOAT_EQ(plain->dopplerLevel, 1);
    EXPECT_FLOAT_EQ(plain->panLevel, 1);
    EXPECT_FLOAT_EQ(plain->minDistance, 5);
    EXPECT_FLOAT_EQ(plain->maxDistance, 50);
    EXPECT_FALSE(plain->loop);

    // An unknown roll-off mode leaves it as it was; a set's Loop counts.
    AudioSource* twice = audio->PlaySFX3D("Effects/Hammer", kart, "Twice");
    EXPECT_EQ(twice->rolloffMode, RolloffMode::Logarithmic);
    // #Loop:2 follows the same rule as a loop argument: three clip lengths, 1.5 s.
    EXPECT_FLOAT_EQ(twice->removeAfter(), 3 * kClipSeconds);

    EXPECT_EQ(audio->PlaySFX3D("Effects/Hammer", nullptr), nullptr);
    EXPECT_NE(audio->PlaySFX3D("Shared", "Effects/Hammer", kart, "Loop"), nullptr);
    // The four sources above and the one from the bundle. The call with a null object added no
    // entry.
    EXPECT_EQ(audio->SFXSources().size(), 5u);
}

// Values are strictly typed: "1" is an int and is refused for the float Volume, and "1.0" is
// refused for the int Loop. A set that is not found falls back to "Default", so the error then
// names that key.
TEST_F(GlobalAudioTest, BadSoundSetsAreDataErrorsAndAddNothing) {
    struct Case {
        const char* text;
        const char* set;
        const char* message;
    } cases[] = {
        {"SoundSet_Begin\nDefault [#Volume:1]\nSoundSet_End\n", "Default",
         "SharedData.txt: key SoundSet/Default/Volume: Got uninitialized float"},
        {"SoundSet_Begin\nLoop [#Loop:1.0]\nSoundSet_End\n", "Loop", "key SoundSet/Loop/Loop: Got uninitialized int"},
        {"SoundSet_Begin\nLoop [#Loop:1]\nSoundSet_End\n", "Other", "key SoundSet/Default: Key not found: Default"},
        {"Pooling_Begin\nPoolDefaultSize 1\nPooling_End\n", "Default", "key SoundSet: Key not found: SoundSet"},
    };
    for (const Case& c : cases) {
        Shared(c.text);
        try {
            audio->PlaySFX3D("Effects/Hammer", kart, c.set);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const DataError& e) {
            // Only part of the message has to match, which lets some cases leave out the file name
            // at its start.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A failed call must leave nothing behind, neither a source on the kart nor an entry in the
    // list.
    EXPECT_TRUE(kart->GetComponents<AudioSource>().empty());
    EXPECT_TRUE(audio->SFXSources().empty());
}

TEST_F(GlobalAudioTest, MissingClipsAreLoggedAndReturnNone) {
    struct Case {
        // Each call is wrapped in a function because the overloads take different arguments. Two
        // strings select the bundle form, with the bundle's name first.
        std::function<AudioSource*()> play;
        const char* error;  // nullptr: nothing is logged
    } cases[] = {
        {[&] { return audio->PlaySFX("Effects/Nope"); }, "SFX sound not found: Audio/SFX/Effects/Nope_SFX"},
        {[&] { return audio->PlaySFX("Shared", "Nope"); }, "SFX sound not found in bundle Shared: Audio/Nope_SFX"},
        {[&] { return audio->PlayMusic("Nope"); }, "Music not found: Audio/Music/Nope_MSC"},
        {[&] { return audio->PlayMusic("Shared", "Nope"); }, "Music not found in bundle Shared: Audio/Nope_MSC"},
        {[&] { return audio->PlaySFX3D("Shared", "Nope", kart, "Default"); },
         "SFX sound not found in bundle Shared: Audio/Nope_SFX"},
        {[&] { return audio->PlaySFX3D("Effects/Nope", kart); }, nullptr},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the lines of one out of the counts of the next.
        LogCapture log;
        EXPECT_EQ(c.play(), nullptr);
        if (c.error) {
            // This has to be a fatal check, since the first line is indexed right after it.
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
            EXPECT_EQ(log.Lines()[0].text, c.error);
        } else {
            EXPECT_TRUE(log.Lines().empty()) << log.Text();
        }
    }
    EXPECT_TRUE(audio->object().GetComponents<AudioSource>().empty());
}

TEST_F(GlobalAudioTest, SwitchesMuteNewSoundsAndTheMKeyFlipsMuteAll) {
    Data::sfx = false;
    // Both sounds loop without end, so they are still there after the four frames of the two taps.
    AudioSource* effect = audio->PlaySFX("Interface/Select", 1.0f, -1);
    AudioSource* music = audio->PlayMusic("GameMusic", 1.0f, -1);
    EXPECT_TRUE(effect->mute);
    EXPECT_FALSE(music->mute);

    // With effects off, M mutes and unmutes the music only.
    TapM();
    EXPECT_TRUE(Data::muteAllSound);
    EXPECT_TRUE(music->mute);
    EXPECT_TRUE(effect->mute);
    TapM();
    EXPECT_FALSE(Data::muteAllSound);
    EXPECT_FALSE(music->mute);
    // Lifting mute-all does not override the effects switch: a source is silent while either of
    // them asks for it.
    EXPECT_TRUE(effect->mute);

    // Mute-all holds new sounds silent even with their switches on.
    Data::sfx = true;
    Data::muteAllSound = true;
    EXPECT_TRUE(audio->PlaySFX("Interface/Select")->mute);
    EXPECT_TRUE(audio->PlayMusic("GameMusic")->mute);
    EXPECT_TRUE(audio->PlaySFX3D("Effects/Hammer", kart)->mute);

    audio->MuteAllAudio(false);
    for (AudioSource* s : audio->SFXSources()) EXPECT_FALSE(s->mute);
    for (AudioSource* s : audio->MusicSources()) EXPECT_FALSE(s->mute);
}

TEST_F(GlobalAudioTest, GoneSourcesLeaveTheListsWithinACleanUp) {
    audio->PlaySFX3D("Effects/Hammer", kart, "Loop");
    audio->PlayMusic("GameMusic", 1.0f, -1, kart);
    audio->PlaySFX("Interface/Select", 1.0f, -1);
    engine.Destroy(kart);
    engine.RunFrame(kFrame);
    EXPECT_EQ(audio->SFXEntryCount(), 2u);  // the entry is empty, not yet dropped
    // SFXSources leaves out entries whose source is gone, while SFXEntryCount still counts them.
    EXPECT_EQ(audio->SFXSources().size(), 1u);
    // LIST_CLEAN_TIME is a number of frames, so this runs long enough for one clean-up to come
    // round wherever the counter stands.
    Run(GlobalAudio::LIST_CLEAN_TIME * kFrame);
    EXPECT_EQ(audio->SFXEntryCount(), 1u);
    // The only music was on the destroyed kart, whereas the looping "Select" sits on the manager's
    // object and survives.
    EXPECT_EQ(audio->MusicEntryCount(), 0u);

    audio->PlayMusic("GameMusic", 1.0f, -1);
    audio->StopAllAudio();
    // StopAllAudio empties both lists at once. The components follow within the next frame.
    EXPECT_EQ(audio->SFXEntryCount(), 0u);
    EXPECT_EQ(audio->MusicEntryCount(), 0u);
    engine.RunFrame(kFrame);
    EXPECT_TRUE(audio->object().GetComponents<AudioSource>().empty());
}

TEST_F(GlobalAudioTest, LogAllAudioNamesTheObjectsNewestFirst) {
    Object* block = engine.CreateObject("Block");
    audio->PlaySFX("Interface/Select");
    audio->PlaySFX3D("Effects/BlockBounce", block);
    audio->PlayMusic("GameMusic");
    // The capture starts after the sounds have been played, so it holds nothing but the output of
    // LogAllAudio.
    LogCapture log;
    audio->LogAllAudio();
    std::vector<std::string> lines;
    for (const LogLine& l : log.Lines()) lines.push_back(l.text);
    // The names are those of the carrying objects, not of the clips. "Block" was played after
    // "Select", whose source is on GameAudio, so it comes first.
    EXPECT_EQ(lines, (std::vector<std::string>{"LogAllAudio:", "SFX:", "Block", "GameAudio", "Music:", "GameAudio"}));
}

}  // namespace
}  // namespace wk::game
