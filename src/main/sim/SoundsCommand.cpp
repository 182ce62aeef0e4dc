// wildkart-sim sounds: renders every clip of the sound bank to WAV files
// (folders as in the clip names) and prints each clip's length and levels.
// With --mix it also records, through OpenAL Soft's wave driver, what a
// listener hears of a kart driving past with its engine, horn and music.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "content/sound/SoundBank.h"
#include "content/sound/Synth.h"
#include "content/sound/WavFile.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sim/Command.h"

namespace wk::sim {
namespace {

// Four seconds, in real time: the kart passes 8 units in front of the
// listener from left to right, sounding its horn as it passes.
bool RecordDriveBy(const content::SoundBank& bank, const std::filesystem::path& wav) {
    namespace fs = std::filesystem;
    // Opening a file for writing does not create its folder, and the configuration file below goes
    // there first.
    fs::create_directories(wav.parent_path());
    const fs::path conf = wav.parent_path() / "alsoft.conf";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // OpenAL reads it. The path is made absolute so that it does not depend on the working folder.
    std::ofstream(conf) << "[wave]\nfile = " << fs::absolute(wav).string() << "\n";
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    // Made before the device opens, so that the recording starts with the drive.
    auto engineLoop = bank.Make("Effects/KartEngineLoop"), hornClip = bank.Make("Characters/Pig/PigHorn"),
         musicClip = bank.Make("GameMusic");
    {
        // The enclosing block destroys the engine before the configuration file is removed and the
        // recording is looked for.
        Engine engine;
        AudioSystem& audio = AudioSystem::Install(engine, AudioOutput::System);
        // A device named null is taken to mean that the wave driver did not open; the caller then
        // reports it and counts a failure.
        if (audio.device().Name() == "null") return false;
        engine.CreateObject("Ears")->AddComponent<AudioListener>();
        Object* kart = engine.CreateObject("Kart");
        auto* motor = kart->AddComponent<AudioSource>();
        motor->clip = engineLoop;
        motor->loop = true;
        motor->pitch = 1.6f;
        motor->panLevel = 1;
        motor->minDistance = 5;
        motor->maxDistance = 50;
        motor->Play();
        auto* horn = kart->AddComponent<AudioSource>();
        horn->clip = hornClip;
        horn->minDistance = 5;
        horn->panLevel = 1;
        auto* music = engine.CreateObject("Music")->AddComponent<AudioSource>();
        music->clip = musicClip;
        music->volume = 0.35f;
        music->Play();
        const float frame = 1.0f / 60.0f;
        for (int i = 0; i < 240; ++i) {
            // x starts at -40 and grows by a third of a unit a frame: 0 at frame 120, just under
            // 40 at frame 239. That is 20 units a second, with the distance in front held at 8.
            kart->transform().SetPosition(Vec3(-40.0f + 80.0f * static_cast<float>(i) / 240.0f, 0, 8));
            // At frame 110 the kart is at about x = -3.3, a sixth of a second before its nearest
            // point, so the horn sounds through the pass.
            if (i == 110) horn->Play();
            engine.RunFrame(frame);
            // The device records by the wall clock while RunFrame takes only as long as its work.
            // Without this pause the 240 frames would rush by and the recording would hold far
            // less than four seconds.
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
        }
    }
    std::error_code ec;
    fs::remove(conf, ec);
    return fs::exists(wav);
}

int RunSounds(const Args& args) {
    const std::string out = Option(args, "--out");
    const std::string only = Option(args, "--only");
    if (out.empty()) {
        std::fprintf(stderr, "usage: wildkart-sim sounds --out DIR [--only TEXT] [--mix]\n");
        return 2;
    }
    Log::SetEcho(true);
    const content::SoundBank& bank = content::GameSoundBank();
    int failures = 0;
    double totalMs = 0;
    std::printf("%-36s %7s %8s %8s %8s %8s\n", "sound", "seconds", "peak dB", "rms dB", "gated", "make ms");
    for (const std::string& name : bank.Names()) {
        // A plain search within the whole name, case included: "Horn" finds
        // "Characters/Pig/PigHorn", "horn" does not.
        if (!only.empty() && name.find(only) == std::string::npos) continue;
        const auto start = std::chrono::steady_clock::now();
        auto clip = bank.Make(name);
        // The clock stops here, so the time covers making the clip and not measuring or writing
        // it.
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        totalMs += ms;
        const std::vector<int16_t> pcm = clip->CopySamples();
        std::vector<float> samples(pcm.size());
        // Scales 16-bit samples to the range from -1 to just under 1: 16384 becomes 0.5, -32768
        // becomes -1.
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(pcm[i]) / 32768.0f;
        const content::Levels lv = content::Measure(samples, clip->channels());
        // Slashes in a clip's name become folders: "Characters/Pig/PigHorn" goes to
        // Characters/Pig/PigHorn.wav below the output folder.
        std::filesystem::path path = std::filesystem::path(out) / (name + ".wav");
        std::error_code ec;
        // The error code is not looked at here; if the folder is missing, the write below fails
        // and reports it.
        std::filesystem::create_directories(path.parent_path(), ec);
        std::string error;
        if (!content::WriteWav(*clip, path.string(), &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++failures;
            // A clip that could not be written gets a message in place of its table row, and the
            // others still follow.
            continue;
        }
        // The first match wins: a peak of -0.5 dB with a gated level of -10 dB is reported as
        // clipping, not as too loud. The bounds are strict, so gated levels of exactly -40 and -12
        // pass.
        const char* verdict = lv.peakDb > -1.0f      ? "  CLIPS"
                              : lv.gatedRmsDb < -40   ? "  SILENT"
                              : lv.gatedRmsDb > -12   ? "  TOO LOUD"
                                                      : "";
        // A verdict counts as a failure although the file has been written, so one badly levelled
        // clip is enough for exit status 1.
        if (*verdict) ++failures;
        std::printf("%-36s %7.2f %8.1f %8.1f %8.1f %8.1f%s\n", name.c_str(), clip->length(), lv.peakDb, lv.rmsDb,
                    lv.gatedRmsDb, ms, verdict);
    }
    std::printf("made in %.0f ms; written to %s\n", totalMs, out.c_str());
    if (Flag(args, "--mix")) {
        const auto wav = std::filesystem::path(out) / "Mix" / "DriveBy.wav";
        // The recording makes its own clips from the bank, so --only does not affect it.
        if (RecordDriveBy(bank, wav)) {
            std::printf("drive-by recorded through OpenAL: %s\n", wav.string().c_str());
        } else {
            std::fprintf(stderr, "the OpenAL wave driver could not be opened\n");
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

Registration reg("sounds", "render every clip of the sound bank to WAV files --out DIR [--only TEXT] [--mix]", RunSounds);

}  // namespace
}  // namespace wk::sim
