/*
 * Writes the clip's samples as a 44-byte RIFF/WAVE header followed by the sample data. Every
 * number goes out low byte first through two small helpers, so the file does not depend on the
 * machine's byte order.
 */
#include "content/sound/WavFile.h"

#include <cstdint>
#include <fstream>

#include "engine/audio/AudioClip.h"

namespace wk::content {

namespace {
void Put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void Put32(std::ofstream& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xffff));
    Put16(out, static_cast<uint16_t>(v >> 16));
}
}  // namespace

bool WriteWav(const AudioClip& clip, const std::string& path, std::string* error) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    const uint32_t channels = static_cast<uint32_t>(clip.channels());
    const uint32_t rate = static_cast<uint32_t>(clip.sampleRate());
    const std::vector<int16_t> samples = clip.CopySamples();
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The size leaves out the 8 bytes up to its own end: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    Put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, rate);
    // Bytes per second: stereo at 44100 Hz gives 176400.
    Put32(out, rate * channels * 2);
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, bytes);
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    if (!out) {
        if (error) *error = "write failed: " + path;
        return false;
    }
    return true;
}

}  // namespace wk::content
