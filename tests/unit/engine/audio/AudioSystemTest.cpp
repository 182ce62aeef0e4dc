/*
 * Checks what the audio system decides for each source: gain, position, pitch, playing time and
 * who gets a voice. Most tests use a null device, whose voices keep the parameters they were
 * given, so results can be read without any sound. A source is tied to its voice by an id, with 0
 * for none, and the parameters appear once a frame has run after Play. The last two tests mix
 * through OpenAL Soft into a wave file and count the loud samples in it, which takes real time.
 */
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <functional>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SpatialMix.h"

namespace wk {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Makes a mono sine at 8000 samples per second; 0.3 s gives 2400 samples. Its peak of 12000 is far
// above the loudness threshold used on the mixed files.
std::shared_ptr<AudioClip> Tone(float seconds, float hz = 440) {
    std::vector<int16_t> pcm(static_cast<size_t>(seconds * 8000));
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>(12000 * std::sin(6.2831853f * hz * static_cast<float>(i) / 8000.0f));
    return std::make_shared<AudioClip>(std::move(pcm), 1, 8000);
}

struct AudioFixture : ::testing::Test {
    Engine engine;
    NullAudioDevice* device = nullptr;
    AudioSystem* audio = nullptr;
    Object* ears = nullptr;

    void SetUp() override { Install(64); }
    void Install(int voices) {
        auto d = std::make_unique<NullAudioDevice>(voices);
        // Taken before the move: from then on the audio system owns the device, and this pointer
        // only looks into it.
        device = d.get();
        audio = &engine.AddService<AudioSystem>(engine, std::move(d));
        ears = engine.CreateObject("Ears");
        ears->AddComponent<AudioListener>();
    }
    AudioSource* Play(const std::string& name, Vec3 at, float seconds = 1) {
        Object* o = engine.CreateObject(name);
        o->transform().SetPosition(at);
        auto* s = o->AddComponent<AudioSource>();
        s->clip = Tone(seconds);
        // Makes the source fully positional; at 0 it would ignore distance and direction.
        s->panLevel = 1;
        s->Play();
        return s;
    }
    // Null when the source holds no voice. Voices come and go as frames run, so look the voice up
    // again after each frame instead of keeping the pointer.
    const NullAudioDevice::Voice* VoiceOf(const AudioSource* s) const {
        auto it = device->Voices().find(audio->VoiceOf(*s));
        return it == device->Voices().end() ? nullptr : &it->second;
    }
    void Run(float seconds) {
        // Rounds to the nearest frame, because 0.25 s divided by 1/60 may land just under 15 and a
        // plain cast would then lose a frame.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) engine.RunFrame(kFrame);
    }
};

// With a minimum of 5 and a maximum of 50, the logarithmic gain is 5 / distance, so 10 gives 0.5,
// and it stays at 0.1 from 50 outwards. The linear gain falls to zero instead: (50 - 27.5) / 45 =
// 0.5. Up to the minimum both are 1.
TEST(AudioRolloff, LogarithmicAndLinearCurves) {
    struct Case {
        RolloffMode mode;
        float distance, expected;
    } cases[] = {{RolloffMode::Logarithmic, 2, 1},    {RolloffMode::Logarithmic, 10, 0.5f},
                 {RolloffMode::Logarithmic, 50, 0.1f}, {RolloffMode::Logarithmic, 500, 0.1f},
                 {RolloffMode::Linear, 5, 1},          {RolloffMode::Linear, 27.5f, 0.5f},
                 {RolloffMode::Linear, 50, 0},         {RolloffMode::Linear, 80, 0}};
    for (const Case& c : cases) EXPECT_NEAR(Rolloff(c.mode, c.distance, 5, 50), c.expected, 1e-4f) << c.distance;
}

TEST_F(AudioFixture, SourcesFollowTheirObjectsAndTheListener) {
    AudioSource* s = Play("Engine", Vec3(10, 0, 0));
    // Set after Play but before the first frame, which is early enough because the mix is worked
    // out as the frame runs. At distance 10 the gain is 5 / 10 = 0.5.
    s->minDistance = 5;
    s->dopplerLevel = 1;
    engine.RunFrame(kFrame);
    const auto* v = VoiceOf(s);
    ASSERT_NE(v, nullptr);
    EXPECT_GT(v->params.position.x, 0.5f);  // to the right of the ears
    EXPECT_NEAR(v->params.gain, 0.5f, 1e-3f);

    // Turned round, the listener hears it on the left.
    ears->transform().SetRotation(Quat::Euler(0, 180, 0));
    engine.RunFrame(kFrame);
    EXPECT_LT(VoiceOf(s)->params.position.x, -0.5f);

    // Driving towards the ears raises the pitch; driving away lowers it.
    ears->transform().SetRotation(Quat::Identity());
    // Half a unit per frame is 30 units per second. Nobody sets a speed, so the pitch has to come
    // from the change of position between frames.
    for (float x = 10; x > 6; x -= 0.5f) {
        s->object().transform().SetPosition(Vec3(x, 0, 0));
        engine.RunFrame(kFrame);
    }
    EXPECT_GT(VoiceOf(s)->params.pitch, 1.02f);
    for (float x = 6; x < 10; x += 0.5f) {
        s->object().transform().SetPosition(Vec3(x, 0, 0));
        engine.RunFrame(kFrame);
    }
    EXPECT_LT(VoiceOf(s)->params.pitch, 0.98f);
}

TEST_F(AudioFixture, FlatSourcesIgnoreDistanceAndMutedOnesFreeTheirVoice) {
    AudioSource* flat = Play("Music", Vec3(0, 0, 400));
    flat->panLevel = 0;
    flat->dopplerLevel = 1;
    engine.RunFrame(kFrame);
    ASSERT_NE(VoiceOf(flat), nullptr);
    // The distance of 400 would leave next to nothing of a positional source; with panLevel at 0
    // the gain stays full.
    EXPECT_FLOAT_EQ(VoiceOf(flat)->params.gain, 1.0f);

    flat->mute = true;
    Run(0.25f);
    EXPECT_EQ(VoiceOf(flat), nullptr);
    // A muted source gives up its voice but its clock runs on, so it still counts as playing.
    EXPECT_TRUE(flat->isPlaying());
    flat->mute = false;
    engine.RunFrame(kFrame);
    ASSERT_NE(VoiceOf(flat), nullptr);
    EXPECT_NEAR(VoiceOf(flat)->offset, 0.25f, 0.05f);  // picks up where it would be
}

TEST_F(AudioFixture, SourcesGoWithTheirObjects) {
    AudioSource* s = Play("Rocket", Vec3(1, 0, 0));
    engine.RunFrame(kFrame);
    // Makes sure there was a voice to lose; otherwise the empty list at the end would prove
    // nothing.
    ASSERT_EQ(device->Voices().size(), 1u);
    engine.Destroy(&s->object());
    // Destroy waits for the end of the frame, and that same frame must also drop the source and
    // its voice.
    engine.RunFrame(kFrame);
    EXPECT_EQ(audio->SourceCount(), 0u);
    EXPECT_TRUE(device->Voices().empty());
}

TEST_F(AudioFixture, CountedLoopRemovesItselfAfterItsPlays) {
    AudioSource* s = Play("Horn", Vec3(0, 0, 1), 0.5f);
    s->loop = true;
    // 1.5 s of a 0.5 s clip is three plays. After 1.4 s the third has run for 1.4 - 2 * 0.5 = 0.4
    // s, and by 1.6 s the component is gone.
    s->RemoveAfterPlaying(1.5f);
    // The reference turns false when the component is destroyed, where a plain pointer would
    // dangle.
    Ref<AudioSource> ref = s;
    Run(1.4f);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(ref->isPlaying());
    EXPECT_NEAR(ref->time(), 0.4f, 0.03f);  // third time round
    Run(0.2f);
    EXPECT_FALSE(ref);

    // Without a loop a source stops at the end of its clip and stays.
    AudioSource* once = Play("Once", Vec3(0, 0, 1), 0.3f);
    Run(0.5f);
    EXPECT_FALSE(once->isPlaying());
    // The position stays at the clip's end instead of going back to 0.
    EXPECT_FLOAT_EQ(once->time(), once->clip->length());
}

// A lower priority number matters more, so with two voices the sources at 1 and 10 are heard and
// the one at 128 is not, although it was started before the one at 10.
TEST(AudioVoices, LeastImportantGiveWayWhenVoicesRunOut) {
    Engine fresh;
    AudioSystem* audio = &fresh.AddService<AudioSystem>(fresh, std::make_unique<NullAudioDevice>(2));
    auto make = [&](int priority) {
        auto* s = fresh.CreateObject("S")->AddComponent<AudioSource>();
        s->clip = Tone(1);
        s->priority = priority;
        s->Play();
        return s;
    };
    AudioSource* music = make(1);
    AudioSource* chatter = make(128);
    AudioSource* effect = make(10);
    fresh.RunFrame(kFrame);
    EXPECT_NE(audio->VoiceOf(*music), 0u);
    EXPECT_NE(audio->VoiceOf(*effect), 0u);
    EXPECT_EQ(audio->VoiceOf(*chatter), 0u);
    effect->Stop();
    fresh.RunFrame(kFrame);
    // The source without a voice never stopped playing, so it takes the freed voice on the next
    // frame with no new call to Play.
    EXPECT_NE(audio->VoiceOf(*chatter), 0u);
}

TEST(AudioOutputChoice, HeadlessEnginesStaySilentWithoutTouchingTheSystem) {
    Engine headless;
    AudioSystem& audio = AudioSystem::Install(headless, AudioOutput::Auto);
    auto* s = headless.CreateObject("S")->AddComponent<AudioSource>();
    s->clip = Tone(0.2f);
    s->Play();
    headless.RunFrame(kFrame);
    EXPECT_EQ(audio.device().Name(), "null");
    EXPECT_NE(audio.VoiceOf(*s), 0u);  // still mixed, for tests to see
}

// A clip read from a source gives its samples where asked, silence past its
// end or where the source fails, and the same as a clip held in memory.
TEST(AudioClipSource, ReadsPiecesAndGivesSilenceWhereItHasNone) {
    // Each sample equals its own index, so the output shows which samples were read. When told to
    // fail it still fills the buffer, to prove that the clip throws away what a failed read has
    // written.
    struct Ramp : PcmSource {
        bool fail = false;
        bool Read(size_t first, size_t count, int16_t* out, bool) const override {
            for (size_t i = 0; i < count; ++i) out[i] = static_cast<int16_t>(first + i);
            return !fail;
        }
    };
    auto ramp = std::make_shared<Ramp>();
    AudioClip streamed(ramp, 11, 2, 8000), held(std::vector<int16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 2, 8000);
    EXPECT_TRUE(streamed.streamed());
    EXPECT_EQ(streamed.frames(), 5u);  // the odd sample is no whole frame
    EXPECT_EQ(streamed.CopySamples(), held.samples());
    int16_t out[4];
    // Starting at sample 8, only 8 and 9 belong to whole frames; the eleventh sample was dropped,
    // so the other two places are zero.
    streamed.ReadSamples(8, 4, out);
    EXPECT_EQ((std::vector<int16_t>(out, out + 4)), (std::vector<int16_t>{8, 9, 0, 0}));
    held.ReadSamples(8, 4, out);
    EXPECT_EQ((std::vector<int16_t>(out, out + 4)), (std::vector<int16_t>{8, 9, 0, 0}));
    ramp->fail = true;
    streamed.ReadSamples(0, 4, out);
    EXPECT_EQ((std::vector<int16_t>(out, out + 4)), (std::vector<int16_t>(4, 0)));
}

// Runs `frames` frames of 16 ms through OpenAL Soft's wave driver, which
// writes what it mixed to a file, and returns the file's bytes.
std::vector<char> MixThroughWaveDriver(int frames, const std::function<void(Engine&, int)>& eachFrame) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run side by side out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("wk_wave_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path wav = dir / "mix.wav", conf = dir / "alsoft.conf";
    // The temporary stream is closed at the end of this statement, so the settings are on disk
    // before the device is opened and reads them.
    std::ofstream(conf) << "[general]\nfrequency = 22050\n[wave]\nfile = " << wav.string() << "\n";
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    {
        Engine engine;
        AudioSystem& audio = AudioSystem::Install(engine, AudioOutput::System);
        EXPECT_NE(audio.device().Name(), "null") << "the wave driver did not open";
        engine.CreateObject("Ears")->AddComponent<AudioListener>();
        for (int i = 0; i < frames; ++i) {
            // Runs before the frame, so a source started here is mixed in that same frame.
            eachFrame(engine, i);
            engine.RunFrame(kFrame);
            // The driver mixes on its own thread at the pace of real time. Without the wait the
            // loop would end before there was anything to write.
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    }  // closing the device finishes the file
    std::ifstream in(wav, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove_all(dir);
    return bytes;
}

// Samples of the mix between the fractions `from` and `to` of its length
// that are not silence. The wave driver writes 16-bit or float samples
// after a 44-byte or extensible header; either way silence is zero bytes.
size_t Loud(const std::vector<char>& bytes, float from, float to) {
    size_t loud = 0;
    // Starts past the header and clears the lowest bit, so that a sample is not read from its
    // middle.
    const size_t begin = std::max<size_t>(80, static_cast<size_t>(from * bytes.size()) & ~size_t{1});
    for (size_t i = begin; i + 1 < bytes.size() && i < to * bytes.size(); i += 2) {
        // Samples are little-endian. Going through uint8_t stops a negative char from filling the
        // upper bits with ones.
        int16_t v = static_cast<int16_t>((static_cast<uint8_t>(bytes[i + 1]) << 8) | static_cast<uint8_t>(bytes[i]));
        if (std::abs(v) > 300) ++loud;
    }
    return loud;
}

// A short sequence played through the real device must leave sound in it.
TEST(OpenAlWaveDriver, MixesWhatIsPlayed) {
    // Kept outside the callback because one frame creates the sources and a later one starts the
    // second.
    AudioSource *a = nullptr, *b = nullptr;
    const auto mix = MixThroughWaveDriver(30, [&](Engine& engine, int frame) {
        if (frame == 0) {
            Object* o = engine.CreateObject("Beeps");
            o->transform().SetPosition(Vec3(2, 0, 3));
            a = o->AddComponent<AudioSource>();
            a->panLevel = 1;
            a->clip = Tone(0.15f, 440);
            a->Play();
            b = o->AddComponent<AudioSource>();
            b->clip = Tone(0.15f, 660);
        }
        if (frame == 10) b->Play();
    });
    // 22050 / 4 bytes are an eighth of a second of 16-bit mono, so a file with little more than a
    // header stops the test here.
    ASSERT_GT(mix.size(), 44u + 22050u / 4);
    EXPECT_GT(Loud(mix, 0, 1), 1000u);
}

// Long clips are streamed in short pieces: the sound must go on past the
// pieces first queued (a second's worth).
TEST(OpenAlWaveDriver, StreamsLongClipsPastTheirFirstPieces) {
    const auto mix = MixThroughWaveDriver(100, [](Engine& engine, int frame) {
        if (frame != 0) return;
        auto* music = engine.CreateObject("Music")->AddComponent<AudioSource>();
        music->clip = Tone(13.0f, 330);
        music->loop = true;
        music->Play();
    });
    ASSERT_GT(mix.size(), 44u + 22050u);
    // A hundred frames of at least 16 ms make about 1.6 s, so the last fifth starts near 1.28 s,
    // after the pieces queued at the start have run out.
    EXPECT_GT(Loud(mix, 0.8f, 1.0f), 2000u);
}

}  // namespace
}  // namespace wk
