// wildkart-sim sounds: renders every clip of the sound bank to WAV files
// (folders as in the clip names) and prints each clip's length and levels.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "content/sound/SoundBank.h"
#include "content/sound/Synth.h"
#include "content/sound/WavFile.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "sim/Command.h"

namespace wk::sim {
namespace {

int RunSounds(const Args& args) {
    const std::string out = Option(args, "--out");
    const std::string only = Option(args, "--only");
    if (out.empty()) {
        std::fprintf(stderr, "usage: wildkart-sim sounds --out DIR [--only TEXT]\n");
        return 2;
    }
    Log::SetEcho(true);
    const content::SoundBank& bank = content::GameSoundBank();
    int failures = 0;
    double totalMs = 0;
    std::printf("%-36s %7s %8s %8s %8s %8s\n", "sound", "seconds", "peak dB", "rms dB", "gated", "make ms");
    for (const std::string& name : bank.Names()) {
        if (!only.empty() && name.find(only) == std::string::npos) continue;
        const auto start = std::chrono::steady_clock::now();
        auto clip = bank.Make(name);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        totalMs += ms;
        std::vector<float> samples(clip->samples().size());
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(clip->samples()[i]) / 32768.0f;
        const content::Levels lv = content::Measure(samples, clip->channels());
        std::filesystem::path path = std::filesystem::path(out) / (name + ".wav");
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        std::string error;
        if (!content::WriteWav(*clip, path.string(), &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++failures;
            continue;
        }
        const char* verdict = lv.peakDb > -1.0f ? "  CLIPS" : lv.gatedRmsDb < -40 ? "  SILENT" : "";
        if (*verdict) ++failures;
        std::printf("%-36s %7.2f %8.1f %8.1f %8.1f %8.1f%s\n", name.c_str(), clip->length(), lv.peakDb, lv.rmsDb,
                    lv.gatedRmsDb, ms, verdict);
    }
    std::printf("made in %.0f ms; written to %s\n", totalMs, out.c_str());
    return failures ? 1 : 0;
}

Registration reg("sounds", "render every clip of the sound bank to WAV files --out DIR [--only TEXT]", RunSounds);

}  // namespace
}  // namespace wk::sim
