/*
 * Follows the game's sounds from their text descriptions to finished clips. The names the game
 * plays are gathered from a fixed list and from its sources, each is made by one shared bank, and
 * the samples are measured for peak, loudness, length and channels. Further tests look clips up
 * through an engine's resources, compare the two ends of loops, estimate the pitch of voices, feed
 * faulty descriptions to fresh banks and run the finishing step on made-up tones. The shared bank
 * is built on first use and handed out const, so the tests that read their own text create their
 * own.
 */
#include "content/sound/SoundBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "content/GameContent.h"
#include "content/sound/Synth.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace wk::content {
namespace {

// An entry serves both as the folder and as the start of the clip name, so a driver added here
// adds four names to PlayedNames.
const char* const kDrivers[] = {"Rhino", "Flamingo", "Cat", "Croc", "Dog", "GuineaPig", "Baboon", "Pig", "Parrot"};

// Every sound the game plays by name.
std::set<std::string> PlayedNames() {
    // Numbered variants are listed one by one, because the scan of the sources adds just the first
    // variant and would not notice a missing KartCollision2.
    std::set<std::string> names = {
        "Interface/Select", "Interface/ButtonBack", "Interface/ButtonRollover", "Interface/CharacterRollOver",
        "Interface/ButtonPlayGame!", "Interface/CountDown", "Interface/CountDownGo", "Interface/Item",
        "Interface/Lap", "Interface/RankFinish", "Interface/Results", "Interface/Star", "Interface/TitleScreen",
        "Interface/TitleZRT", "Interface/TitleKorvo", "Interface/Trophy",
        "Effects/BlockBounce", "Effects/BlockCrumple", "Effects/BlockThrow", "Effects/Hammer", "Effects/HammerHit",
        "Effects/HomingFire", "Effects/KartJump", "Effects/KartSpin", "Effects/Nitro", "Effects/PaintDrop",
        "Effects/PuddleSplash", "Effects/RocketFire", "Effects/TankTransform",
        "Effects/KartCollision1", "Effects/KartCollision2", "Effects/KartCollision3",
        "Effects/RocketExplosion1", "Effects/RocketExplosion2",
        "Effects/WaterSplash1", "Effects/WaterSplash2", "Effects/WaterSplash3",
        "Effects/KartEngineLoop", "Effects/KartEngineIdle", "Effects/KartSlide",
        "Effects/TankEngineLoop", "Effects/TankEngineIdle",
        "Jingles/FinalLap", "Jingles/GetReady", "Jingles/Lose", "Jingles/Win",
        "PaceNotes/Great", "PaceNotes/NicelyDone", "MenuMusic", "GameMusic"};
    // Pig gives Characters/Pig/PigCheer, PigHit, PigUse and PigHorn. The pattern in
    // NamesInGameSources has no Characters folder, so these names come from this loop alone.
    for (const char* d : kDrivers)
        for (const char* v : {"Cheer", "Hit", "Use", "Horn"})
            names.insert(std::string("Characters/") + d + "/" + d + v);
    return names;
}

// Names written in the game's own sources: "Interface/Lap", or clip paths
// such as "Audio/SFX/Effects/KartEngineLoop_SFX". A name the game numbers
// ("Effects/KartCollision" + n) counts through its first variant.
std::set<std::string> NamesInGameSources() {
    std::set<std::string> names;
    // Prefix and suffix are matched outside the captured group, so
    // "Audio/SFX/Effects/KartEngineLoop_SFX" yields Effects/KartEngineLoop. The character class
    // has no underscore, which keeps _SFX out of the name, and the closing quote must follow at
    // once, so a literal with a space or a further slash is not taken.
    const std::regex literal("\"(?:Audio/SFX/)?((?:Interface|Effects|Jingles|PaceNotes)/[A-Za-z0-9!]+)(?:_SFX)?\"");
    // The iterator throws if the folder does not exist, so a wrong WK_SOURCE_DIR fails the test
    // instead of quietly giving an empty set.
    for (const auto& f : std::filesystem::recursive_directory_iterator(std::string(WK_SOURCE_DIR) + "/src/game")) {
        if (f.path().extension() != ".cpp" && f.path().extension() != ".h") continue;
        std::ifstream in(f.path());
        std::stringstream text;
        text << in.rdbuf();
        // The regex iterators point into this string, so it has to be a named variable that
        // outlives the loop.
        const std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), literal), end; it != end; ++it) names.insert((*it)[1]);
    }
    return names;
}

// The shipped descriptions, without the disk cache: tests make every clip.
const SoundBank& Bank() {
    static const SoundBank bank = SoundBank::ReadFolder(AssetsDir() + "/sounds");
    return bank;
}

// Maps 16-bit samples to floats from -1 to just under 1: -32768 becomes -1.0 and 32767 about
// 0.99997. The channels stay interleaved, so a caller that wants one channel must step by the
// channel count.
std::vector<float> Samples(const AudioClip& clip) {
    const std::vector<int16_t> pcm = clip.CopySamples();
    std::vector<float> out(pcm.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(pcm[i]) / 32768.0f;
    return out;
}

TEST(SoundBank, EveryNameTheGamePlaysHasAClipThatSoundsRight) {
    const SoundBank& bank = Bank();
    std::set<std::string> names = PlayedNames();
    // A name from the sources may be the stem of numbered variants: Effects/KartCollision goes in
    // as Effects/KartCollision1 if the bank has that. Otherwise it goes in as written, so a name
    // the bank lacks fails below and is not passed over.
    for (const std::string& n : NamesInGameSources()) names.insert(bank.Has(n + "1") ? n + "1" : n);
    for (const std::string& name : names) {
        ASSERT_TRUE(bank.Has(name)) << "no clip for " << name;
        auto clip = bank.Make(name);
        ASSERT_NE(clip, nullptr) << name;
        // The folder is dropped and a suffix added, so Interface/Lap becomes Lap_SFX. MenuMusic
        // has no slash: rfind returns npos, adding 1 wraps to 0, and the whole name is kept as
        // MenuMusic_MSC.
        EXPECT_EQ(clip->name, name.substr(name.rfind('/') + 1) + (bank.IsMusic(name) ? "_MSC" : "_SFX"));
        const Levels lv = Measure(Samples(*clip), clip->channels());
        // Peaks keep 1 dB of headroom, and the loudness must fall strictly inside a band 12 dB
        // wide, so that no sound drowns the others or gets lost among them.
        EXPECT_LT(lv.peakDb, -1.0f) << name << " clips";
        EXPECT_GT(lv.gatedRmsDb, -26.0f) << name << " is too quiet";
        EXPECT_LT(lv.gatedRmsDb, -14.0f) << name << " is too loud";
        if (bank.IsMusic(name)) {
            EXPECT_GE(clip->length(), 30.0f) << name;
            EXPECT_EQ(clip->channels(), 2) << name;
        } else {
            EXPECT_EQ(clip->channels(), 1) << name << " must be mono to be placed in the world";
            EXPECT_LT(clip->length(), 5.0f) << name;
        }
    }
}

TEST(SoundBank, ClipsAreRegisteredForBothKindsOfLookUpAndMadeOnce) {
    Engine engine;
    RegisterSoundBank(engine);
    auto select = engine.resources().Load<AudioClip>("Audio/SFX/Interface/Select_SFX", AssetKind::AudioClip);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->name, "Select_SFX");
    // Comparing with select checks identity, not equal content: the bundle path and the untyped
    // look-up must give the very clip made by the first load.
    EXPECT_EQ(engine.resources().Load("BundleAssets/Shared/Audio/Interface/Select_SFX", AssetKind::AudioClip), select);
    EXPECT_EQ(engine.resources().Load("Audio/SFX/Interface/Select_SFX", AssetKind::AudioClip), select);
    // These two cover path shapes that Select does not: the music folder with its _MSC suffix, and
    // a driver's own folder.
    EXPECT_TRUE(engine.resources().Has("Audio/Music/MenuMusic_MSC"));
    EXPECT_TRUE(engine.resources().Has("Audio/SFX/Characters/Pig/PigHorn_SFX"));
}

TEST(SoundBank, LoopsJoinWithoutAClick) {
    const SoundBank& bank = Bank();
    for (const char* name : {"Effects/KartEngineLoop", "Effects/KartEngineIdle", "Effects/KartSlide",
                             "Effects/TankEngineLoop", "Effects/TankEngineIdle", "Effects/Hammer",
                             "Effects/HomingFire", "Jingles/Win", "MenuMusic", "GameMusic"}) {
        auto clip = bank.Make(name);
        const auto s = Samples(*clip);
        const size_t ch = static_cast<size_t>(clip->channels()), frames = s.size() / ch;
        float largestStep = 0;
        // Follows the first channel: in a stereo clip the index takes samples 0, 2, 4 and so on.
        // The loop starts at 1 because each frame is compared with the one before it.
        for (size_t i = 1; i < frames; ++i) largestStep = std::max(largestStep, std::fabs(s[i * ch] - s[(i - 1) * ch]));
        // On repeat the last frame is followed by the first, so that jump may be no larger than
        // the biggest step inside the clip. The limit thus adapts to the sound, wide for noise and
        // narrow for a smooth tone. The extra 1e-4 is about three 16-bit steps of rounding.
        EXPECT_LE(std::fabs(s[0] - s[(frames - 1) * ch]), largestStep * 1.01f + 1e-4f) << name;
    }
}

TEST(SoundBank, VoicesDifferByDriver) {
    // The pitch of each cheer, from the strongest autocorrelation in the
    // middle of the clip: the small animals sound far higher than the rhino.
    const SoundBank& bank = Bank();
    auto pitch = [&](const std::string& name) {
        const auto s = Samples(*bank.Make(name));
        // Reads reach past the middle by the window plus the longest lag, so the clip must have
        // that many samples in its second half.
        const size_t mid = s.size() / 2, window = 2048;
        double best = -1;
        size_t bestLag = 0;
        // A lag is a period in samples, so this range covers pitches from 2000 Hz down to about 50
        // Hz.
        for (size_t lag = kSampleRate / 2000; lag < kSampleRate / 50; ++lag) {
            // The tiny starting energy keeps a silent window from dividing by zero.
            double sum = 0, energy = 1e-12;
            for (size_t i = 0; i < window; ++i) {
                sum += s[mid + i] * s[mid + i + lag];
                energy += s[mid + i + lag] * s[mid + i + lag];
            }
            // Dividing by the root of the shifted window's energy stops a louder stretch from
            // beating a better match. The fixed window's energy is the same for all lags and can
            // be left out. On a tie the shorter lag stays, which favours the true period over its
            // multiples.
            if (sum / std::sqrt(energy) > best) {
                best = sum / std::sqrt(energy);
                bestLag = lag;
            }
        }
        return static_cast<double>(kSampleRate) / static_cast<double>(bestLag);
    };
    const double rhino = pitch("Characters/Rhino/RhinoCheer");
    EXPECT_LT(rhino, 200);
    // The limit is relative to the measured rhino: if that cheer lies at 100 Hz, these must lie
    // above 300 Hz.
    for (const char* small : {"Characters/GuineaPig/GuineaPigCheer", "Characters/Parrot/ParrotCheer",
                              "Characters/Cat/CatCheer"})
        EXPECT_GT(pitch(small), rhino * 3) << small;
}

TEST(SoundBank, BadDescriptionsNameTheFileTheSoundAndTheKey) {
    // The message is searched for as a part of the logged line, so a case may leave out the file
    // or the sound.
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    } cases[] = {
        {"sounds/Effects.txt", "Boom_Begin\nLayer1 [#Wave:Wobble]\nBoom_End\n",
         "sounds/Effects.txt: sound Effects/Boom: key Layer1/Wave: unknown wave Wobble"},
        {"sounds/Effects.txt", "Boom_Begin\nLayer1 [#Wave:Sine, #Colour:Red]\nBoom_End\n",
         "sound Effects/Boom: key Layer1/Colour: unknown key"},
        {"sounds/Effects.txt", "Boom_Begin\nLayer1 [#Notes:[C5, H9]]\nBoom_End\n", "key Notes: not a number or a note"},
        {"sounds/Effects.txt", "Boom_Begin\nLoop true\nLayer1 [#Wave:Sine]\nBoom_End\n",
         "key Length: a loop needs its Length"},
        {"sounds/Effects.txt", "Boom_Begin\nLevel loud\nLayer1 [#Wave:Sine]\nBoom_End\n",
         "key Level: expected a number, got STRING"},
        {"sounds/Effects.txt", "Boom_Begin\nLevel -20.0\nBoom_End\n", "a sound needs at least one layer"},
        {"sounds/Effects.txt", "Boom_Begin\nLayer1 [#Wave:Sine, #Length:3600.0]\nBoom_End\n",
         "key Layer1/Length: at most 30 seconds"},
        {"sounds/Effects.txt", "Boom_Begin\nLayer1 [#Wave:Sine, #Repeat:100000]\nBoom_End\n",
         "key Layer1/Repeat: at most 256 repeats"},
        {"sounds/Characters.txt", "Yak_Begin\nPitch 90.0\nCheer [#Vowels:[a, y], #Pitches:[1.0, 1.1, 1.0, 1.0], "
                                  "#Lengths:[0.1, 0.1]]\nHorn [#Wave:Sine]\nYak_End\n",
         "sound Yak: key Cheer/Vowels: unknown vowel y"},
        {"sounds/Characters.txt", "Yak_Begin\nPitch 90.0\nYak_End\n", "sound Yak: key Horn: every driver needs a horn"},
        {"sounds/Music.txt", "Tune_Begin\nForm [A, B]\nA [#Chords:[1, 4]]\nTune_End\n",
         "sound Tune: key B: the form names a section that is not described"},
        {"sounds/Music.txt", "Tune_Begin\nForm [A]\nA [#Chords:[1, 9]]\nTune_End\n", "key A/Chords: degrees are 1 to 7"},
        {"sounds/Music.txt", "Tune_Begin\nForm [A]\nA [#Chords:[1], #Kick:x..x]\nTune_End\n",
         "key A/Kick: 16 steps of x, o and ."},
    };
    for (const Case& c : cases) {
        // A fresh bank and a fresh capture per case make sure that the one line counted below
        // belongs to this case.
        SoundBank bank;
        LogCapture log;
        bank.ReadText(c.file, c.text);
        // The text after << is evaluated only if the check fails, that is when there is a name, so
        // front() is not called on an empty list.
        EXPECT_TRUE(bank.Names().empty()) << c.text << bank.Names().front();
        ASSERT_EQ(log.Lines().size(), 1u) << c.text;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find(c.message), std::string::npos) << log.Lines()[0].text;
    }
    // A malformed text stops that file with its line.
    SoundBank bank;
    // The bracket opened on the second line is not closed. Unlike the cases above, this has to
    // throw and not just log, and ADD_FAILURE is reached if ReadText returns.
    try {
        bank.ReadText("sounds/Effects.txt", "Boom_Begin\nLayer1 [#Wave:Sine\nBoom_End\n");
        ADD_FAILURE() << "no error";
    } catch (const game::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("sounds/Effects.txt line 2"), std::string::npos) << e.what();
    }
    // One bad sound leaves the good ones of its file.
    LogCapture log;
    // This is the bank that has just thrown, so the exact list of names below also shows that it
    // can still read and kept nothing of Boom.
    bank.ReadText("sounds/Effects.txt", "Good_Begin\nLayer1 [#Wave:Sine]\nGood_End\nBad_Begin\nLayer1 [#Q:x]\nBad_End\n");
    EXPECT_EQ(bank.Names(), std::vector<std::string>{"Effects/Good"});
    EXPECT_NE(bank.Make("Effects/Good"), nullptr);
    EXPECT_EQ(bank.Make("Effects/Bad"), nullptr);
}

TEST(SoundFinish, ReachesTheLevelUnderTheCeiling) {
    // With clicks, two samples in 4410 have the full amplitude and the rest a hundredth of it,
    // which gives a high peak over a low average. Without them it is a plain sine.
    auto tone = [](float amplitude, float seconds, bool clicks) {
        std::vector<float> s(static_cast<size_t>(seconds * kSampleRate));
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = amplitude * (clicks ? (i % 4410 < 2 ? 1.0f : 0.01f) : std::sin(0.05f * static_cast<float>(i)));
        return s;
    };
    // The first tone has an RMS near -43 dB and must be raised, the second starts above full scale
    // and must be lowered. The clicks have a peak of -6 dB and an RMS near -39 dB: raised by 4.5
    // dB they meet the ceiling at about -34 dB, far short of -18.
    struct Case {
        std::vector<float> samples;
        float level;
        bool reachesLevel;  // a spiky sound is held back instead of squashed
    } cases[] = {{tone(0.01f, 1, false), -18, true}, {tone(1.5f, 1, false), -12, true}, {tone(0.5f, 1, true), -18, false}};
    for (Case& c : cases) {
        // Finish works in place, hence the non-const reference in the loop.
        Finish(c.samples, 1, c.level, -1.5f);
        const Levels lv = Measure(c.samples, 1);
        EXPECT_LE(lv.peakDb, -1.5f + 1e-3f);
        if (c.reachesLevel) EXPECT_NEAR(lv.gatedRmsDb, c.level, 0.6f);
        else EXPECT_LT(lv.gatedRmsDb, c.level);
    }
    std::vector<float> silence(1000, 0.0f);
    // Silence has no level to scale from, so the zeros must come out as zeros. Measure then
    // reports its floor of -180 where a logarithm of zero would give minus infinity.
    Finish(silence, 1, -18, -1.5f);
    EXPECT_EQ(Measure(silence, 1).peakDb, -180);
}

}  // namespace
}  // namespace wk::content
